#!/usr/bin/env bash
# ./dev sources, the step that gives apt the deb-src entries the browser
# build's libraries come from, on apt folders of every shape (deb822 or
# one-line files, any name), with stand-ins for apt-get, apt-cache and sudo:
#   dev_sources.sh DEV
set -uo pipefail
dev=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
failures=0
bad() { echo "FAIL: $case: $*"; failures=$((failures + 1)); }

# The stand-ins: apt-cache finds the SDL2 source once an entry of ours holds
# a deb-src line; apt-get update fails while $d/update-fails exists.
mkdir -p "$d/bin"
cat >"$d/bin/apt-cache" <<'SH'
#!/bin/sh
cat "$DRAGRACE_APT_ETC"/sources.list.d/dragrace-src.* 2>/dev/null | grep -q '^Types: deb-src\|^deb-src ' && echo "Version: 2.26.5"
exit 0
SH
cat >"$d/bin/apt-get" <<SH
#!/bin/sh
[ -e "$d/update-fails" ] && { echo "E: The repository is not signed." >&2; exit 100; }
exit 0
SH
printf '#!/bin/sh\nexec "$@"\n' >"$d/bin/sudo"
chmod +x "$d/bin/"*

# case | files (name=content, \n for a line break; ; between files) | update fails | exit | dragrace-src.sources | dragrace-src.list
while IFS='|' read -r case files fails want sources list; do
  [ -z "$case" ] && continue
  etc=$d/etc/$RANDOM$RANDOM
  mkdir -p "$etc/sources.list.d"
  IFS=';' read -ra each <<<"$files"
  for f in "${each[@]}"; do printf '%b' "${f#*=}" >"$etc/${f%%=*}"; done
  rm -f "$d/update-fails"
  [ "$fails" = yes ] && touch "$d/update-fails"
  before=$(cd "$etc" && ls -R)
  out=$(DRAGRACE_APT_ETC=$etc PATH=$d/bin:$PATH "$dev" sources 2>&1)
  status=$?
  [ "$status" = "$want" ] || bad "exit status $status, not $want: $out"
  got_sources=$(tr '\n' '~' 2>/dev/null <"$etc/sources.list.d/dragrace-src.sources")
  got_list=$(tr '\n' '~' 2>/dev/null <"$etc/sources.list.d/dragrace-src.list")
  [ "$got_sources" = "$sources" ] || bad "dragrace-src.sources is '$got_sources', not '$sources'"
  [ "$got_list" = "$list" ] || bad "dragrace-src.list is '$got_list', not '$list'"
  if [ "$want" != 0 ]; then
    # One sentence: what failed and what to do; and the folder as it was.
    last=$(printf '%s\n' "$out" | grep '^dev: ' | tail -1)
    [[ $last == *" failed; "* ]] || bad "no line saying what failed and what to do: $out"
    [ "$(printf '%s\n' "$out" | grep -c '^dev: .* failed; ')" = 1 ] || bad "more than one failure line: $out"
    [ "$(cd "$etc" && ls -R)" = "$before" ] || bad "the apt folder changed: $(cd "$etc" && ls -R)"
  fi
  ls "$etc/sources.list.d" | grep -q 'dragrace-new' && bad "a half-written file is left"
done <<'CASES'
mmdebstrap's deb822 file|sources.list.d/0000main.sources=Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\n\nTypes: deb\nURIs: http://deb.debian.org/debian-security\nSuites: bookworm-security\nComponents: main\n|no|0|Types: deb-src~URIs: http://deb.debian.org/debian~Suites: bookworm bookworm-updates~Components: main~~Types: deb-src~URIs: http://deb.debian.org/debian-security~Suites: bookworm-security~Components: main~~|
a disabled stanza and one with sources already are left out|sources.list.d/debian.sources=Types: deb\nURIs: http://a/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n\nTypes: deb deb-src\nURIs: http://b/debian\nSuites: bookworm\nComponents: main\n\nTypes: deb\nURIs: http://c/debian\nSuites: bookworm\nComponents: main contrib\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n|no|0|Types: deb-src~URIs: http://c/debian~Suites: bookworm~Components: main contrib~Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg~~|
a one-line file of another name, options and a comment|sources.list.d/mirror.list=# deb http://old/debian bookworm main\ndeb [signed-by=/k.gpg] http://m/debian bookworm main\n  deb http://m/debian bookworm-updates main\n|no|0||deb-src [signed-by=/k.gpg] http://m/debian bookworm main~deb-src http://m/debian bookworm-updates main~
the classic sources.list beside a deb822 file|sources.list=deb http://l/debian bookworm main\n;sources.list.d/x.sources=Types: deb\nURIs: http://x/debian\nSuites: bookworm\nComponents: main\n|no|0|Types: deb-src~URIs: http://x/debian~Suites: bookworm~Components: main~~|deb-src http://l/debian bookworm main~
an empty file left by an earlier failed run|sources.list.d/dragrace-src.list=;sources.list.d/z.list=deb http://z/debian bookworm main\n|no|0||deb-src http://z/debian bookworm main~
no deb entry anywhere|sources.list.d/other.list=# nothing here\n|no|1||
apt cannot read the new entries|sources.list.d/a.list=deb http://a/debian bookworm main\n|yes|1||
CASES

if [ $failures -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "dev sources: every case as expected"
