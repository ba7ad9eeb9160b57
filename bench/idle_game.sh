#!/bin/bash
# The real game window idle on the sign-in screen under a private Xvfb display: wake-ups a
# second of the game's threads and the share of a core it used, over five seconds after it
# settles. Usage: bench/idle_game.sh [BUILD_DIR] (default build/bench).
set -euo pipefail
build=${1:-build/bench}
display=:$((90 + RANDOM % 500))
Xvfb "$display" -screen 0 720x1280x24 >/dev/null 2>&1 &
xvfb=$!
store=$(mktemp -d)
cleanup() {
    kill "${game:-}" "$xvfb" 2>/dev/null || true
    rm -rf "$store"
}
trap cleanup EXIT
sleep 1
DISPLAY=$display ZQ_STORE_DIR=$store "$build/zulmo-quiz" --package "$build/package" >/dev/null 2>&1 &
game=$!
sleep 5
switches() { awk '/ctxt_switches/ {s += $2} END {print s}' /proc/"$game"/task/*/status; }
ticks() { awk '{print $14 + $15}' /proc/"$game"/stat; }
s0=$(switches) t0=$(ticks)
sleep 5
s1=$(switches) t1=$(ticks)
hz=$(getconf CLK_TCK)
echo "idle game window over 5 s: $(((s1 - s0) / 5)) wake-ups/s," \
    "$(echo "scale=3; 100 * ($t1 - $t0) / $hz / 5" | bc) % of a core"
