#!/usr/bin/env bash
# --fullscreen on X screens of other sizes with no window manager: the game's
# frame is the screen's size and the screen shows it everywhere (by pixels).
#   fullscreen_fills.sh DRAGRACE
set -u
bin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# KEEP=1 keeps the captures and names their folder.
[ -n "${KEEP:-}" ] && trap - EXIT && echo "$dir"
cat > "$dir/menu.script" <<SCRIPT
pref set PP int 1
seconds 2
screenshot $dir/frame.png
print frame
seconds 60
SCRIPT
for size in 1600x900 1024x768; do
  rm -f "$dir/frame.png" "$dir/screen.xwd" "$dir/prefs.sqlite3"*
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
    "$1" --fullscreen --prefs "$2/prefs.sqlite3" --script "$2/menu.script" > "$2/out.txt" 2>&1 &
    game=$!
    for _ in $(seq 600); do
      grep -q "^frame = " "$2/out.txt" 2>/dev/null && break
      kill -0 $game 2>/dev/null || break
      sleep 0.1
    done
    xwd -root -silent > "$2/screen.xwd"
    kill $game 2>/dev/null
    wait $game 2>/dev/null
    exit 0' _ "$bin" "$dir"
  if [ ! -s "$dir/frame.png" ] || [ ! -s "$dir/screen.xwd" ]; then
    cat "$dir/out.txt"
    echo "FAIL: $size: no frame or no screen capture"
    exit 1
  fi
  python3 "$here/fullscreen_compare.py" "$dir/screen.xwd" "$dir/frame.png" "${size%x*}" "${size#*x}" || exit 1
done
exit 0
