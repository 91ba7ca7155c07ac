#!/usr/bin/env bash
# Cross-builds the libraries ZEB Reader links on Windows from Debian's own
# source packages, once, into a prefix of the cache folder:
#   scripts/windows/deps.sh PREFIX [all|nonqt]
# "nonqt" builds only what the programs and tests without Qt need
# (googletest and the JSON headers). Each library is marked done in the
# prefix when it built, so a second run only builds what is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
prefix="$1"
what="${2:-all}"
jobs="${ZEB_JOBS:-$(nproc)}"
toolchain="$root/cmake/mingw-w64.cmake"
sources="$prefix/../sources"
mkdir -p "$prefix" "$sources"

done_mark() { [ -f "$prefix/.done-$1" ]; }
mark_done() { touch "$prefix/.done-$1"; }

# The unpacked source of a Debian source package (patches applied): the
# newest version that can be fetched (a security archive may list a version
# whose files it no longer holds).
source_of() {
  local package="$1" pattern="$2" dir version
  dir=$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$pattern*" | head -n1)
  if [ -z "$dir" ]; then
    for version in $(apt-cache showsrc "$package" | awk '/^Version:/ {print $2}' | sort -rV | uniq); do
      if (cd "$sources" && apt-get source -q "$package=$version" >"$sources/$package.log" 2>&1); then break; fi
    done
    dir=$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$pattern*" | head -n1)
  fi
  [ -n "$dir" ] || { echo "deps: cannot fetch the source of $package (log: $sources/$package.log)" >&2; return 1; }
  echo "$dir"
}

cmake_build() {  # name source-dir cmake-options...
  local name="$1" src="$2"
  shift 2
  local build="$prefix/../build-$name"
  rm -rf "$build"
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZEB_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$build.log" 2>&1 ||
    { tail -n 40 "$build.log" >&2; echo "deps: configuring $name failed (log: $build.log)" >&2; exit 1; }
  nice cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 ||
    { tail -n 40 "$build.log" >&2; echo "deps: building $name failed (log: $build.log)" >&2; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1
  rm -rf "$build"
  mark_done "$name"
}

# The JSON library is headers only: the build machine's copy, with its
# package files, moved under the prefix so that nothing else of /usr is seen.
if ! done_mark json; then
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  mark_done json
fi

if ! done_mark googletest; then
  echo "deps: googletest"
  cmake_build googletest /usr/src/googletest -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
fi
[ "$what" = nonqt ] && exit 0

if ! done_mark qtbase; then
  echo "deps: qtbase (tens of minutes)"
  # Only what the reader uses: Core, Gui, Widgets, PrintSupport and Test,
  # with the Windows platform plugin and styles. The host's Qt tools (moc,
  # rcc, uic) are the same version and do the build machine's part.
  src=$(source_of qt6-base qt6-base-)
  cmake_build qtbase "$src" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
    -DFEATURE_dynamicgl=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_testlib=ON -DFEATURE_printsupport=ON -DFEATURE_widgets=ON -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
fi

zlib_options=(-DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.dll.a)

if ! done_mark libpng; then
  echo "deps: libpng"
  src=$(source_of libpng1.6 libpng1.6-)
  cmake_build libpng "$src" -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF "${zlib_options[@]}"
fi

if ! done_mark libzip; then
  echo "deps: libzip"
  src=$(source_of libzip libzip-)
  cmake_build libzip "$src" -DBUILD_SHARED_LIBS=ON -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=ON -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF "${zlib_options[@]}"
fi

if ! done_mark curl; then
  echo "deps: curl"
  # Windows' own TLS (Schannel), no OpenSSL; only what an HTTP client needs.
  src=$(source_of curl curl-)
  cmake_build curl "$src" -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF -DUSE_LIBIDN2=OFF \
    -DUSE_NGHTTP2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DCURL_DISABLE_LDAP=ON -DCURL_ZLIB=ON -DENABLE_UNICODE=ON \
    "${zlib_options[@]}"
fi

