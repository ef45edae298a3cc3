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
# The cover comes 0.4 s of the real clock in; a window's script runs its
# frames as fast as they draw, so 20 s of frames make sure it has come and
# the layout has followed, however fast the machine.
seconds 20
screenshot $dir/frame.png
print frame
seconds 60
SCRIPT
# One size, once: the game's frame against the screen's capture.
try_size() {
  local size=$1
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
    return 1
  fi
  python3 "$here/fullscreen_compare.py" "$dir/screen.xwd" "$dir/frame.png" "${size%x*}" "${size#*x}"
}
# A machine busy with other tests can stall the window's first frames: a
# size gets three tries.
for size in 1600x900 1024x768; do
  ok=0
  for attempt in 1 2 3; do
    if try_size "$size"; then ok=1; break; fi
    echo "($size: try $attempt of 3 did not match)"
  done
  [ "$ok" = 1 ] || exit 1
done
exit 0
