#!/usr/bin/env bash
# Builds the game and the development server, starts the server on loopback in the background
# (database and log under the user's data folder, a few simulated players), waits until its
# ports answer, then starts the game in a window. The server stops when the game ends; Ctrl-C
# ends both. A later start reuses the database, so accounts and scores stay.
# The ports are ZQ_HTTP_PORT (default 8080) and ZQ_RTMP_PORT (default 1935); the package's
# settings file is pointed at them.
set -euo pipefail
cd "$(dirname "$0")/.."

http_port="${ZQ_HTTP_PORT:-8080}"
rtmp_port="${ZQ_RTMP_PORT:-1935}"
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# Checked before the build, so that a taken port is known at once.
for entry in "ZQ_HTTP_PORT=$http_port" "ZQ_RTMP_PORT=$rtmp_port"; do
  name="${entry%%=*}"
  port="${entry#*=}"
  if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || ((port < 1 || port > 65535)); then
    echo "$name must be a port number from 1 to 65535, not \"$port\"." >&2
    exit 2
  fi
  if answers "$port"; then
    echo "Port $port on 127.0.0.1 is taken by another program; choose another with $name=PORT." >&2
    exit 1
  fi
done
if [ "$http_port" = "$rtmp_port" ]; then
  echo "ZQ_HTTP_PORT and ZQ_RTMP_PORT must differ." >&2
  exit 2
fi

mkdir -p build
build_log=build/play-build.log
echo "Building the game and the development server (the first build takes a few minutes)..."
if ! { cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_BUILD_TESTS=OFF &&
  cmake --build build/play -j "$(nproc)"; } >"$build_log" 2>&1; then
  cat "$build_log" >&2
  echo "The build failed (its output above is kept in $build_log)." >&2
  exit 1
fi

settings=build/play/package/config/settings.xml
sed -i -E -e "s#(https?://127\.0\.0\.1):[0-9]+/#\1:$http_port/#g" \
  -e "s#rtmp://127\.0\.0\.1:[0-9]+/#rtmp://127.0.0.1:$rtmp_port/#" "$settings"

data="${XDG_DATA_HOME:-$HOME/.local/share}/zulmo-quiz"
# The database and the log name players: the folder and what the server writes are the
# owner's only, also when an older start made them readable (the server tightens its files).
mkdir -p "$data"
chmod 700 "$data"
log="$data/devserver.log"
umask 077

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
echo "The development server answers on http://127.0.0.1:$http_port/api and" \
  "rtmp://127.0.0.1:$rtmp_port/zulmo (log: $log)."
echo "Starting the game: close the window or press Ctrl-C to stop."

# In the background, so that a Ctrl-C reaches the traps at once and ends the game too.
build/play/zulmo-quiz --package build/play/package "$@" &
client=$!
wait "$client"
