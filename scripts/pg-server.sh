#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests, reachable only through a socket
# in DIR (no TCP port), with a database "pos_test" that the user "pos" owns.
#
#   scripts/pg-server.sh start DIR   # writes DIR/conninfo, the connection string
#   scripts/pg-server.sh stop DIR    # stops the server and removes DIR
#
# As root the server runs as the "postgres" user, which PostgreSQL requires.
# Without the server programs installed, start says so and writes no
# conninfo: the tests that need a server then say they were skipped and why.
set -euo pipefail

cmd=${1:?start or stop}
dir=$(realpath -m "${2:?folder}")
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$cmd" in
  start)
    if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
      echo "PostgreSQL server programs are not installed: no server for the tests"
      exit 0
    fi
    "$0" stop "$dir" 2>/dev/null || true
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    as_owner "$bindir/initdb" -D "$dir/data" -A trust -U pos -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-k $dir -c listen_addresses='' -c fsync=off" start >/dev/null
    as_owner "$bindir/createdb" -h "$dir" -U pos pos_test
    echo "host=$dir user=pos dbname=pos_test" >"$dir/conninfo"
    chmod a+r "$dir/conninfo"
    ;;
  stop)
    if [ -n "$bindir" ] && [ -f "$dir/data/postmaster.pid" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
