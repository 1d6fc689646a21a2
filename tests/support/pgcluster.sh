#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the test run. Usage:
#   pgcluster.sh start STATE_DIR   initdb + start; writes STATE_DIR/url (role morvane, password
#                                  "morvane-test", database postgres) and STATE_DIR/home
#   pgcluster.sh stop STATE_DIR    stops the cluster and removes its files
# The cluster listens on 127.0.0.1 only, on a port the kernel hands out, with password
# authentication, and on a Unix socket in its own directory. initdb refuses to run as root,
# so as root the server runs as the unprivileged user postgres. Any failure is fatal.
set -euo pipefail
action="$1"
state="$2"
bin=/usr/lib/postgresql/15/bin
[ -x "$bin/initdb" ] || bin="$(dirname "$(command -v initdb 2>/dev/null || echo /nonexistent/initdb)")"
[ -x "$bin/initdb" ] || { echo "pgcluster: initdb not found (install postgresql)" >&2; exit 1; }

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
start)
  mkdir -p "$state"
  if [ -f "$state/home" ] && [ -d "$(cat "$state/home")" ]; then
    "$0" stop "$state" || true
  fi
  home="$(mktemp -d /tmp/morvane-pg.XXXXXX)"
  chmod 755 "$home"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$home"
  echo "$home" >"$state/home"
  pwfile="$home/pw"
  echo "morvane-test" | as_server tee "$pwfile" >/dev/null
  as_server "$bin/initdb" -D "$home/data" -U morvane --pwfile="$pwfile" -A scram-sha-256 \
    -E UTF8 --locale=C.UTF-8 >"$home/initdb.log" 2>&1 ||
    { cat "$home/initdb.log" >&2; echo "pgcluster: initdb failed" >&2; exit 1; }
  port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  as_server "$bin/pg_ctl" -D "$home/data" -l "$home/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $home -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=100" \
    start >/dev/null ||
    { cat "$home/server.log" >&2; echo "pgcluster: the server did not start" >&2; exit 1; }
  echo "postgresql://morvane:morvane-test@127.0.0.1:$port/postgres" >"$state/url"
  echo "pgcluster: running on 127.0.0.1:$port ($home)"
  ;;
stop)
  [ -f "$state/home" ] || exit 0
  home="$(cat "$state/home")"
  if [ -d "$home/data" ]; then
    as_server "$bin/pg_ctl" -D "$home/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$home" "$state/url" "$state/home"
  ;;
*)
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
  ;;
esac
