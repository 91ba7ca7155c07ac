#!/usr/bin/env bash
# Lays out dist/windows/ZEB Reader/ from a Windows build: the programs, the
# help file, the example, every DLL they load (the MinGW runtime included,
# found by following each file's imports), Qt's Windows platform plugin and
# styles. Then packs a portable ZIP and the installer beside it.
#   dist.sh BUILD_DIR PREFIX
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build="$(cd "$1" && pwd)"
prefix="$2"
version=$(sed -n 's/^project(ZEBReader VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist="$root/dist/windows"
folder="$dist/ZEB Reader"
rm -rf "$dist"
mkdir -p "$folder/platforms" "$folder/styles"

cp "$build/src/shell/zebwin.exe" "$build/src/tools/zebtool.exe" "$build/src/tools/zebtool-full.exe" "$folder/"
cp "$build/src/shell/ZEBWIN.ZEB" "$build/examples/MOONFALL.ZEB" "$folder/"
# The Windows platform plugin for the reader; the offscreen one for
# zebtool's printing and downloads, which open no window.
cp "$prefix/plugins/platforms/qwindows.dll" "$prefix/plugins/platforms/qoffscreen.dll" "$folder/platforms/"
cp "$prefix"/plugins/styles/*.dll "$folder/styles/"
x86_64-w64-mingw32-strip --strip-unneeded "$folder"/*.exe

# Where DLLs are looked for: the cross-built libraries, the MinGW runtime.
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
search=("$prefix/bin" "$gcc_runtime" /usr/x86_64-w64-mingw32/lib /usr/x86_64-w64-mingw32/bin)
system=$(grep -v '^#' tests/windows/system-dlls.txt)
queue=("$folder"/*.exe "$folder"/platforms/*.dll "$folder"/styles/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
  binary="${queue[0]}"
  queue=("${queue[@]:1}")
  for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | awk '/DLL Name:/ {print $3}'); do
    lower=$(echo "$dll" | tr 'A-Z' 'a-z')
    grep -qxF "$lower" <<<"$system" && continue
    [ -n "$(find "$folder" -maxdepth 1 -iname "$dll" -print -quit)" ] && continue
    found=""
    for dir in "${search[@]}"; do
      found=$(find "$dir" -maxdepth 1 -iname "$dll" -print -quit 2>/dev/null)
      [ -n "$found" ] && break
    done
    if [ -z "$found" ]; then
      echo "dist: $dll, which $(basename "$binary") imports, is nowhere to be found" >&2
      exit 1
    fi
    cp "$found" "$folder/"
    queue+=("$folder/$(basename "$found")")
  done
done
# Debugging symbols stay in the build; what ships is stripped.
x86_64-w64-mingw32-strip --strip-unneeded "$folder"/*.dll "$folder"/platforms/*.dll "$folder"/styles/*.dll
bash tests/windows/imports.sh "$folder"

# The portable ZIP: the folder as it is; the program keeps its files in it.
(cd "$dist" && rm -f "ZEBReader-$version-portable.zip" && zip -qr "ZEBReader-$version-portable.zip" "ZEB Reader")

# The installer, with the list of what it installs (the uninstaller removes
# exactly that).
windows_path() { echo "$1" | sed 's|/|\\|g'; }
(cd "$folder" && find . -type f | sort) | while read -r file; do
  file="${file#./}"
  dir=$(dirname "$file")
  [ "$dir" = . ] && dir="" || dir="\\$(windows_path "$dir")"
  echo "SetOutPath \"\$INSTDIR$dir\""
  echo "File \"$folder/$file\""
done >"$dist/install-files.nsh"
echo 'SetOutPath "$INSTDIR"' >>"$dist/install-files.nsh"
{
  (cd "$folder" && find . -type f | sort) | while read -r file; do
    echo "Delete \"\$INSTDIR\\$(windows_path "${file#./}")\""
  done
  (cd "$folder" && find . -type d ! -name . | sort -r) | while read -r dir; do
    echo "RMDir \"\$INSTDIR\\$(windows_path "${dir#./}")\""
  done
} >"$dist/uninstall-files.nsh"
makensis -V2 -DVERSION="$version" -DDIST="$dist" -DICON="$build/generated/zebreader.ico" \
  -DOUTFILE="$dist/ZEBReader-$version-setup.exe" scripts/windows/zebreader.nsi
echo "dist: $(du -sh "$folder" | cut -f1) in the folder;" \
  "ZIP $(du -h "$dist/ZEBReader-$version-portable.zip" | cut -f1);" \
  "installer $(du -h "$dist/ZEBReader-$version-setup.exe" | cut -f1)"
