#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests, reachable only through a socket
# (no TCP port), with a database "pos_test" that the user "pos" owns.
#
#   scripts/pg-server.sh start DIR   # writes DIR/conninfo, the connection string
#   scripts/pg-server.sh stop DIR    # stops the server and removes its files
#
# The server's files and socket live in a new folder under /tmp, named in
# DIR/server: a socket path must stay short, and the server's user must reach
# it wherever the build tree is. As root the server runs as the "postgres"
# user, which PostgreSQL requires. Without the server programs installed,
# start says so and writes no conninfo: the tests that need a server then say
# they were skipped and why.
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
    "$0" stop "$dir"
    mkdir -p "$dir"
    server=$(mktemp -d /tmp/pos-pg-XXXXXX)
    echo "$server" >"$dir/server"
    [ "$(id -u)" -eq 0 ] && chown postgres "$server"
    as_owner "$bindir/initdb" -D "$server/data" -A trust -U pos -E UTF8 --locale=C.UTF-8 \
      >"$server/initdb.log" 2>&1 || { cat "$server/initdb.log" >&2; exit 1; }
    # fsync off: a test server's data need not survive a power cut.
    as_owner "$bindir/pg_ctl" -D "$server/data" -l "$server/server.log" -w \
      -o "-k $server -c listen_addresses='' -c fsync=off" start >/dev/null ||
      { cat "$server/server.log" >&2; exit 1; }
    as_owner "$bindir/createdb" -h "$server" -U pos pos_test
    echo "host=$server user=pos dbname=pos_test" >"$dir/conninfo"
    ;;
  stop)
    if [ -f "$dir/server" ]; then
      server=$(cat "$dir/server")
      if [ -n "$bindir" ] && [ -f "$server/data/postmaster.pid" ]; then
        as_owner "$bindir/pg_ctl" -D "$server/data" -m fast -w stop >/dev/null || true
      fi
      case "$server" in /tmp/pos-pg-*) rm -rf "$server" ;; esac
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
