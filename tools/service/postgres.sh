#!/usr/bin/env bash
# A throw-away PostgreSQL for the service's tests and benchmarks, in a folder of its own and
# on a loopback port, never the machine's own server.
#   tools/service/postgres.sh start DIR   prints the store address (postgresql://...)
#   tools/service/postgres.sh stop DIR    stops it (the folder stays; remove it yourself)
# The server refuses to run as root: under root it runs as the user "nobody", so every folder
# above DIR must let others pass (a fresh folder right under /tmp does).
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: postgres.sh start|stop DIR" >&2; exit 2; }
cmd="$1" dir="$2"
BIN="$(printf '%s\n' /usr/lib/postgresql/*/bin | sort -V | tail -1)"
[ -x "$BIN/pg_ctl" ] || { echo "postgres.sh: no PostgreSQL server installed (./tumble setup installs it)" >&2; exit 77; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
    [ "$(id -u)" -eq 0 ] && chown nobody "$dir"
    as_owner test -w "$dir" || { echo "postgres.sh: the server's user cannot reach $dir (a folder above it is closed)" >&2; exit 1; }
    as_owner "$BIN/initdb" -D "$dir/data" -A trust -U tumble -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    # A port the kernel has not handed out lately; another one when it is taken after all.
    for _ in 1 2 3 4 5 6 7 8; do
      port=$((20000 + RANDOM % 40000))
      if as_owner "$BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 start \
          -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off" >/dev/null; then
        echo "$port" >"$dir/port"
        echo "postgresql://tumble@127.0.0.1:$port/postgres"
        exit 0
      fi
    done
    tail -5 "$dir/server.log" >&2
    exit 1 ;;
  stop)
    [ -d "$dir/data" ] && as_owner "$BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null ;;
  *) echo "usage: postgres.sh start|stop DIR" >&2; exit 2 ;;
esac
