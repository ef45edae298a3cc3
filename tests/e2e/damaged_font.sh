#!/usr/bin/env bash
# The windowed game with damaged font files (DRAGRACE_FONT_DIR): it draws its
# first frames with the other face or the one built into it, says so once a
# face, and runs its script to the end. Under Xvfb.
#   damaged_font.sh GAME
set -u
game=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
installed=/usr/share/fonts/truetype/dejavu
regular=DejaVuSans.ttf bold=DejaVuSans-Bold.ttf
printf 'frames 3\nscreenshot %s/shot.png\nexpect scene == menu\n' "$d" >"$d/menu.script"

# Ways to damage a font file: FILE is the copy to damage.
cut() { head -c 2000 "$installed/$2" >"$1"; }
junk() { yes 'not a font' | head -c 5000 >"$1"; }
# The directory's glyf record says the table runs far past the file's end.
tables() {
  python3 -c '
import struct, sys
d = bytearray(open(sys.argv[2], "rb").read())
for i in range(struct.unpack(">H", d[4:6])[0]):
    r = 12 + 16 * i
    if d[r:r+4] == b"glyf": d[r+12:r+16] = struct.pack(">I", 0x7fffffff)
open(sys.argv[1], "wb").write(d)' "$1" "$installed/$2"
}
intact() { cp "$installed/$2" "$1"; }
missing() { rm -f "$1"; }

fail=0
# what | regular | bold | lines the game must say, joined by &
while IFS='|' read -r what hurtRegular hurtBold expected; do
  rm -rf "$d/fonts" "$d/shot.png"
  mkdir "$d/fonts"
  $hurtRegular "$d/fonts/$regular" "$regular"
  $hurtBold "$d/fonts/$bold" "$bold"
  out=$(DRAGRACE_FONT_DIR="$d/fonts" timeout 120 "$game" --prefs "$d/p.sqlite3" --script "$d/menu.script" 2>&1)
  status=$?
  said=$(grep -c 'cannot be used' <<<"$out")
  if [ "$status" -ne 0 ] || [ ! -s "$d/shot.png" ]; then
    echo "FAIL: $what: exit status $status, screenshot $(test -s "$d/shot.png" && echo taken || echo missing)"
    echo "$out" | tail -5
    fail=1
  elif [ "$said" -ne "$(awk -F'&' '{print NF}' <<<"$expected")" ]; then
    echo "FAIL: $what: said $said times:"
    grep 'cannot be used' <<<"$out"
    fail=1
  else
    IFS='&' read -ra wanted <<<"$expected"
    for w in "${wanted[@]}"; do
      grep -qF -- "$w" <<<"$out" || { echo "FAIL: $what: not said: $w"; fail=1; }
    done
    echo "ok: $what"
  fi
done <<CASES
regular cut to 2000 bytes|cut|intact|$regular cannot be used (a table runs past the end of the file); its text is drawn with $d/fonts/$bold instead
bold is garbage|intact|junk|$bold cannot be used (not a TrueType font); its text is drawn with $d/fonts/$regular instead
both with a table past the end|tables|tables|$regular cannot be used (a table runs past the end of the file); its text is drawn with the face built into the game instead&$bold cannot be used (a table runs past the end of the file); its text is drawn with the face built into the game instead
both missing|missing|missing|$regular cannot be used (missing or empty); its text is drawn with the face built into the game instead&$bold cannot be used (missing or empty)
CASES
exit $fail
