#!/usr/bin/env bash
# The name of the cache folder for one set of dependency versions: the
# newest source version apt offers of each library, and the cross compiler's.
set -euo pipefail
newest() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n1; }
compiler=$(x86_64-w64-mingw32-g++-posix -dumpversion)
key="qtbase-$(newest qt6-base)_libpng-$(newest libpng1.6)_libzip-$(newest libzip)_curl-$(newest curl)_googletest-$(dpkg-query -W -f='${Version}' googletest)_gcc-$compiler"
echo "${key//[^A-Za-z0-9._+-]/_}"
