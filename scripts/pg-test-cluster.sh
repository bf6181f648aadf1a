#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: initdb into a temporary directory as the `postgres`
# user, a Unix socket in that directory and no TCP port.
#   pg-test-cluster.sh start   prints the connection string (conninfo) of the running cluster
#   pg-test-cluster.sh stop DIR  stops the cluster in DIR and removes it
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "pg-test-cluster: no PostgreSQL server installed (postgresql-15)" >&2; exit 1; }

as_postgres() {
  if [ "$(id -un)" = postgres ]; then "$@"; elif [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "${1:-}" in
start)
  dir=$(mktemp -d /tmp/dispatch-pg.XXXXXX)
  chmod 0755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  as_postgres "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  # The administrator signs in without a password; every other role needs its password, so the
  # tests can see a login refused.
  printf 'local all postgres trust\nlocal all all scram-sha-256\n' | as_postgres tee "$dir/data/pg_hba.conf" >/dev/null
  as_postgres "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -s \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c max_connections=200" start >&2 \
    || { cat "$dir/server.log" >&2; exit 1; }
  echo "host=$dir user=postgres dbname=postgres"
  ;;
stop)
  dir=${2:?pg-test-cluster.sh stop DIR}
  case "$dir" in /tmp/dispatch-pg.*) ;; *) echo "pg-test-cluster: not a test cluster: $dir" >&2; exit 1 ;; esac
  if [ -d "$dir/data" ]; then as_postgres "$bin/pg_ctl" -D "$dir/data" -m immediate -w -s stop >&2 || true; fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: pg-test-cluster.sh start | stop DIR" >&2
  exit 2
  ;;
esac
