#!/usr/bin/env bash
# A headless run maps neither SDL2 (the window opens it on first use) nor an
# audio server's client (OpenAL's loopback mix needs no device backend):
# together some eighty libraries on a desktop Linux.
#   headless_libraries.sh GAME
set -u
game=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
# As a player would start it, without the tests' ALSOFT_DRIVERS; glibc's
# loader lists every library it maps, at start and later.
printf 'load level1\nframes 30\n' |
  env -u ALSOFT_DRIVERS LD_DEBUG=files "$game" --headless --prefs "$d/p.sqlite3" --script - 2>"$d/maps" >/dev/null
status=$?
[ "$status" -eq 0 ] || { echo "FAIL: the run exited with $status"; tail -20 "$d/maps"; exit 1; }
grep -q 'file=libc\.so' "$d/maps" || { echo "FAIL: the loader listed nothing (LD_DEBUG unsupported?)"; exit 1; }
if grep -E 'file=lib(SDL2|pulse|jack)' "$d/maps"; then
  echo "FAIL: the headless run mapped the libraries above"
  exit 1
fi
echo "ok: $(grep -cE 'file=\S+ +\[0\]; +(needed|dynamically loaded) by' "$d/maps") libraries mapped; no SDL2, PulseAudio or JACK"
