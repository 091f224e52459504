#!/bin/bash
# Starts a throwaway report server for the end-to-end test: PostgreSQL and the REST server on
# 127.0.0.1, free ports, everything under DIR. Prints "BASE_URL APP_ID" on stdout; the master key is in
# DIR/secrets/master.key. Stop with stop.sh DIR, which ends both by the process ids kept in DIR.
# Exit 77 when node, npm or PostgreSQL are not there (the caller reports a skip).
set -euo pipefail
DIR=${1:?usage: start.sh DIR}
VERSION=${PARSE_SERVER_VERSION:-9.10.0}
APP_ID=quizladder-e2e
say() { printf 'report server: %s\n' "$*" >&2; }

mkdir -p "$DIR"; DIR=$(cd "$DIR" && pwd)
case "$DIR" in *[[:space:]]*) say "DIR must not contain spaces"; exit 2 ;; esac
command -v node >/dev/null && command -v npm >/dev/null || { say "no node/npm"; exit 77; }
PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$PGBIN" ] && [ -x "$PGBIN/initdb" ] || { say "no PostgreSQL server"; exit 77; }

free_port() { node -e 'const s=require("net").createServer();s.listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})'; }
PG_PORT=$(free_port); PORT=$(free_port)
[ "$PG_PORT" != "$PORT" ] || PORT=$(free_port)

# parse-server, once per folder: REPORT_SERVER_NPM_DIR (shared between runs) or DIR/npm.
NPM_DIR=${REPORT_SERVER_NPM_DIR:-$DIR/npm}
if [ "$(node -p 'require(process.argv[1]).version' "$NPM_DIR/node_modules/parse-server/package.json" 2>/dev/null)" != "$VERSION" ]; then
  mkdir -p "$NPM_DIR"
  echo '{"name":"quizladder-report-server","private":true}' > "$NPM_DIR/package.json"
  (cd "$NPM_DIR" && npm install --no-audit --no-fund --loglevel=error "parse-server@$VERSION" >&2) \
    || { say "npm install failed"; exit 77; }
fi

mkdir -p -m 700 "$DIR/secrets"
rand() { head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n'; }
[ -s "$DIR/secrets/master.key" ] || (umask 077; rand > "$DIR/secrets/master.key")
[ -s "$DIR/secrets/db.pw" ] || (umask 077; rand > "$DIR/secrets/db.pw")

# initdb refuses root: the cluster then belongs to the postgres user.
if [ "$(id -u)" = 0 ]; then
  as_pg() { runuser -u postgres -- "$@"; }
  chmod o+x "$DIR"
else
  as_pg() { "$@"; }
fi
mkdir -p "$DIR/pg"; chmod 700 "$DIR/pg"
[ "$(id -u)" = 0 ] && chown postgres:postgres "$DIR/pg"
if [ ! -f "$DIR/pg/data/PG_VERSION" ]; then
  as_pg "$PGBIN/initdb" -D "$DIR/pg/data" -U postgres -E UTF8 --locale=C.UTF-8 --auth-local=trust \
    --auth-host=scram-sha-256 --no-instructions > "$DIR/initdb.log" 2>&1 || { say "initdb failed"; exit 1; }
fi
as_pg mkdir -p -m 700 "$DIR/pg/sock"
as_pg "$PGBIN/pg_ctl" -D "$DIR/pg/data" -l "$DIR/pg/postgres.log" -w -t 60 \
  -o "-p $PG_PORT -c listen_addresses=127.0.0.1 -c unix_socket_directories=$DIR/pg/sock -c fsync=off -c synchronous_commit=off" \
  start > /dev/null || { say "postgres did not start"; exit 1; }
head -n 1 "$DIR/pg/data/postmaster.pid" > "$DIR/postgres.pid"

DB_PW=$(cat "$DIR/secrets/db.pw")
as_pg "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$DIR/pg/sock" -p "$PG_PORT" -U postgres -d postgres \
  -v pw="$DB_PW" > /dev/null <<'SQL'
DROP DATABASE IF EXISTS reports WITH (FORCE);
DROP ROLE IF EXISTS reporter;
CREATE ROLE reporter LOGIN PASSWORD :'pw';
CREATE DATABASE reports OWNER reporter;
SQL

# Every option through the environment, so that the key never shows in the process list.
mkdir -p "$DIR/logs"
(
  cd "$NPM_DIR"
  export PARSE_SERVER_APPLICATION_ID=$APP_ID PARSE_SERVER_MASTER_KEY=$(cat "$DIR/secrets/master.key") \
    PARSE_SERVER_DATABASE_URI="postgres://reporter:$DB_PW@127.0.0.1:$PG_PORT/reports" \
    PARSE_SERVER_HOST=127.0.0.1 PORT=$PORT PARSE_SERVER_URL="http://127.0.0.1:$PORT/parse" \
    PARSE_SERVER_MOUNT_PATH=/parse PARSE_SERVER_LOGS_FOLDER="$DIR/logs"
  exec setsid node node_modules/parse-server/bin/parse-server > "$DIR/parse.log" 2>&1 < /dev/null
) &
echo $! > "$DIR/parse.pid"

for _ in $(seq 1 300); do
  if [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$PORT/parse/health")" = 200 ]; then
    echo "http://127.0.0.1:$PORT $APP_ID"
    exit 0
  fi
  kill -0 "$(cat "$DIR/parse.pid")" 2>/dev/null || break
  sleep 0.1
done
say "the server did not come up; see $DIR/parse.log"
tail -n 20 "$DIR/parse.log" >&2 || true
exit 1
