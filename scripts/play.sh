#!/usr/bin/env bash
# Builds the game and the development server, starts the server on loopback in the background
# (database and log under the user's data folder, a few simulated players), waits until its
# ports answer, then starts the game in a window. The server stops when the game ends; Ctrl-C
# ends both. A later start reuses the database, so accounts and scores stay.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_BUILD_TESTS=OFF
cmake --build build/play -j "$(nproc)"

data="${XDG_DATA_HOME:-$HOME/.local/share}/zulmo-quiz"
mkdir -p -m 700 "$data"
log="$data/devserver.log"
# The ports of the package's settings file (API_URL, RED5_URL and RED5_REMOTE_URL).
http_port=8080
rtmp_port=1935

server=""
client=""
stop() {
  for pid in $client $server; do
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid"
      wait "$pid" || true
    fi
  done
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

build/play/tools/devserver/zulmo-devserver --http "127.0.0.1:$http_port" \
  --rtmp "127.0.0.1:$rtmp_port" --db "$data/devserver.db" --bots 5 >>"$log" 2>&1 &
server=$!

answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
server_failed() {
  echo "The development server $1; the end of its log ($log):" >&2
  tail -n 5 "$log" >&2
  exit 1
}

ready=""
for _ in $(seq 100); do
  kill -0 "$server" 2>/dev/null || server_failed "did not start"
  if answers "$http_port" && answers "$rtmp_port"; then
    ready=yes
    break
  fi
  sleep 0.1
done
[ -n "$ready" ] || server_failed "did not answer within 10 s"

# In the background, so that a Ctrl-C reaches the traps at once and ends the game too.
build/play/zulmo-quiz --package build/play/package "$@" &
client=$!
wait "$client"
