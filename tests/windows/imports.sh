#!/usr/bin/env bash
# Lists what every program and DLL of a Windows folder imports, and fails
# when an import is neither in the folder (or its platforms/ and styles/)
# nor a DLL that every Windows has (system-dlls.txt beside this script).
#   imports.sh FOLDER
set -euo pipefail
folder="$1"
here="$(cd "$(dirname "$0")" && pwd)"
system=$(grep -v '^#' "$here/system-dlls.txt")
shipped=$(find "$folder" -iname '*.dll' -printf '%f\n' | tr 'A-Z' 'a-z')
missing=0
while IFS= read -r -d '' binary; do
  imports=$(x86_64-w64-mingw32-objdump -p "$binary" | awk '/DLL Name:/ {print $3}' | sort -u)
  echo "${binary#"$folder"/}: $(echo $imports)"
  for dll in $imports; do
    lower=$(echo "$dll" | tr 'A-Z' 'a-z')
    if ! grep -qxF "$lower" <<<"$shipped" && ! grep -qxF "$lower" <<<"$system"; then
      echo "  MISSING: $dll"
      missing=$((missing + 1))
    fi
  done
done < <(find "$folder" \( -iname '*.exe' -o -iname '*.dll' \) -print0 | sort -z)
[ "$missing" -eq 0 ] || { echo "$missing imports are neither shipped nor part of Windows"; exit 1; }
echo "every import is shipped or part of Windows"
