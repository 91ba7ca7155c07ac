#!/usr/bin/env bash
# Adds a deb-src entry for every Debian archive the machine already takes
# binary packages from, so that `apt-get source` works; does nothing when
# such entries exist. Reads both the one-line (sources.list) and the
# deb822 (*.sources) formats.
set -euo pipefail
out=/etc/apt/sources.list.d/zebreader-deb-src.sources
[ -f "$out" ] && exit 0
if grep -rqsE '^\s*deb-src\s' /etc/apt/sources.list /etc/apt/sources.list.d/*.list ||
   grep -rqsE '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources; then
  exit 0
fi
entries=""
# deb822: copy each stanza whose types include deb and whose address is a
# Debian archive, as deb-src.
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  entries+=$(awk '
    function flush() {
      if (types ~ /(^| )deb( |$)/ && uris ~ /debian/) {
        printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uris, suites, comps
        if (key != "") printf "Signed-By: %s\n", key
        printf "\n"
      }
      types = uris = suites = comps = key = ""
    }
    /^[[:space:]]*$/ { flush(); next }
    /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
    /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
    /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
    /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
    /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); key = $0 }
    END { flush() }' "$file")$'\n'
done
# One-line entries: "deb [options] URI suite components..."
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  while read -r type rest; do
    [ "$type" = deb ] || continue
    options=""
    if [[ "$rest" == \[* ]]; then options="${rest%%]*}]"; rest="${rest#*] }"; fi
    read -r uri suite comps <<<"$rest"
    [[ "$uri" == *debian* ]] || continue
    entries+="Types: deb-src"$'\n'"URIs: $uri"$'\n'"Suites: $suite"$'\n'"Components: $comps"$'\n'
    if [[ "$options" =~ signed-by=([^] ]+) ]]; then entries+="Signed-By: ${BASH_REMATCH[1]}"$'\n'; fi
    entries+=$'\n'
  done <"$file"
done
if [ -z "${entries//$'\n'/}" ]; then
  echo "debsrc: no Debian archive found in the machine's apt sources" >&2
  exit 1
fi
printf '%s' "$entries" >"$out"
apt-get update -q
