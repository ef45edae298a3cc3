#!/usr/bin/env bash
# Runs two_player_photo_finish.script and judges each of its races from what
# it printed at the frame the winner was decided: both cars crossed into the
# end point in that frame (a photo finish), and the winner is the car further
# along the road (the cars are alike and equally fast, so further along is
# ahead), named on the result.
#   photo_finish.sh DRAGRACE SCRIPT
set -u
bin=$1 script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# DRAGRACE_EMULATOR: how to start a game built for another machine (qemu).
if ! ${DRAGRACE_EMULATOR:-} "$bin" --headless --prefs "$dir/p.sqlite3" --script "$script" >"$dir/out" 2>&1; then
  cat "$dir/out"
  echo "FAIL: the script did not run to the end"
  exit 1
fi
cat "$dir/out"
awk -F' = ' '
  /^tag:Player.position.z/ { z1 = $2 }
  /^tag:player1.position.z/ { z2 = $2 }
  /^EndPointRacemul.crossed1/ { c1 = $2 }
  /^EndPointRacemul.crossed2/ { c2 = $2 }
  /^GameMngermul.winner =/ { w = $2 }
  /^GameMngermul.winnerName.text/ {
    races++
    if (c1 <= 0 || c2 <= 0) { print "FAIL: race " races ": not both cars in at the deciding frame"; bad = 1 }
    if (z1 == z2) { print "FAIL: race " races ": the cars are level"; bad = 1 }
    ahead = z1 > z2 ? 1 : 2
    if (w != ahead) { print "FAIL: race " races ": car " w " won, car " ahead " was ahead"; bad = 1 }
    name = ahead == 1 ? "Ann  wins" : "Bob  wins"
    if ($2 != name && $2 != "\"" name "\"") { print "FAIL: race " races ": the result reads " $2; bad = 1 }
    if (ahead == 1) one = 1; else two = 1
  }
  END {
    if (races != 2) { print "FAIL: expected two races, read " races; exit 1 }
    if (!one || !two) { print "FAIL: each car should be ahead once"; exit 1 }
    exit bad
  }' "$dir/out" || exit 1
echo "each photo finish went to the car ahead"
