#!/usr/bin/env bash
# A private MariaDB server for the tests, on 127.0.0.1 with its own data
# folder and port: cp1256 character set, lower_case_table_names=1, one test
# database, one test user, who may also make the databases named vdo_test_*
# (one per test program run) and vdo_start_*.
#
#   scripts/mariadb-test-server.sh start DIR   creates DIR/mariadb afresh, starts the
#                                              server, writes DIR/mariadb/env (the
#                                              VDO_TEST_MYSQL_* exports for the tests)
#   scripts/mariadb-test-server.sh stop DIR    stops the server started there
#
# VDO_MARIADB_BUFFER_POOL and VDO_MARIADB_LOG_FILE set the InnoDB buffer pool
# and redo log (32M and 16M by default, enough for the tests); benchmarks at
# national size give them a gigabyte and a few hundred megabytes.
set -euo pipefail

action=${1:-}
base=${2:-}
if [ -z "$action" ] || [ -z "$base" ]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi
dir=$(mkdir -p "$base" && cd "$base" && pwd)/mariadb
pid_file=$dir/mariadbd.pid
# A short socket path: the server refuses one longer than about 100 bytes.
sock_file=${TMPDIR:-/tmp}/vdo-mariadb-$(printf '%s' "$dir" | cksum | cut -d' ' -f1).sock

stop_server() {
  [ -f "$pid_file" ] || return 0
  local pid
  pid=$(cat "$pid_file")
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    for _ in $(seq 1 150); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
  fi
  rm -f "$pid_file" "$sock_file"
}

case "$action" in
  stop)
    stop_server
    ;;
  start)
    server=$(command -v mariadbd || command -v mysqld || true)
    [ -x "$server" ] || server=/usr/sbin/mariadbd
    [ -x "$server" ] || { echo "mariadb-test-server: mariadbd not found" >&2; exit 1; }
    install_db=$(command -v mariadb-install-db || command -v mysql_install_db || true)
    [ -n "$install_db" ] || { echo "mariadb-test-server: mariadb-install-db not found" >&2; exit 1; }
    client=$(command -v mariadb || command -v mysql)

    stop_server
    rm -rf "$dir"
    mkdir -p "$dir/data" "$dir/tmp"
    user_opt=()
    [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)

    server_opts=(--no-defaults "${user_opt[@]}" --datadir="$dir/data" --tmpdir="$dir/tmp"
      --lower-case-table-names=1
      --character-set-server=cp1256 --collation-server=cp1256_general_ci
      --default-storage-engine=InnoDB
      --innodb-buffer-pool-size="${VDO_MARIADB_BUFFER_POOL:-32M}" --innodb-log-file-size="${VDO_MARIADB_LOG_FILE:-16M}"
      --innodb-flush-log-at-trx-commit=2 --skip-log-bin)

    "$install_db" "${server_opts[@]}" --auth-root-authentication-method=normal \
      --skip-test-db >"$dir/install.log" 2>&1 ||
      { echo "mariadb-test-server: mariadb-install-db failed:" >&2; cat "$dir/install.log" >&2; exit 1; }

    # Starts the server on a port; 0 once it answers, 2 when the port was
    # taken (another server may pick the same free port at the same moment),
    # 1 on any other failure.
    start_on() {
      local p=$1 pid
      : >"$dir/error.log"
      "$server" "${server_opts[@]}" --bind-address=127.0.0.1 --port="$p" \
        --socket="$sock_file" --pid-file="$pid_file" --skip-name-resolve \
        --log-error="$dir/error.log" >/dev/null 2>&1 &
      pid=$!
      for _ in $(seq 1 300); do
        if "$client" --no-defaults -uroot --socket="$sock_file" -e 'SELECT 1' >/dev/null 2>&1; then
          return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
          grep -qiE 'address already in use|bind on tcp/ip port' "$dir/error.log" && return 2
          return 1
        fi
        sleep 0.2
      done
      return 1
    }

    # A free port: from 33306 on, one that nothing listens on and that the
    # server can bind.
    ports=${VDO_TEST_MYSQL_PORT:-$(seq 33306 33405)}
    port=
    for p in $ports; do
      if [ -z "${VDO_TEST_MYSQL_PORT:-}" ] && (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then continue; fi
      rc=0
      start_on "$p" || rc=$?
      if [ "$rc" -eq 0 ]; then port=$p; break; fi
      if [ "$rc" -ne 2 ]; then
        echo "mariadb-test-server: the server did not start:" >&2
        tail -n 30 "$dir/error.log" >&2 || true
        stop_server
        exit 1
      fi
      rm -f "$pid_file" "$sock_file"
    done
    [ -n "$port" ] || { echo "mariadb-test-server: no free port" >&2; stop_server; exit 1; }

    password="vdo-test-$RANDOM$RANDOM"
    "$client" --no-defaults -uroot --socket="$sock_file" <<SQL
CREATE DATABASE vdo_test CHARACTER SET cp1256 COLLATE cp1256_general_ci;
CREATE USER 'vdo'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL ON vdo_test.* TO 'vdo'@'127.0.0.1';
-- A database of its own for each test program run (tests/data/own_test_database.h).
GRANT ALL ON \`vdo\\_test\\_%\`.* TO 'vdo'@'127.0.0.1';
-- Databases of their own for the tests that start the program on the server.
GRANT ALL ON \`vdo\\_start\\_%\`.* TO 'vdo'@'127.0.0.1';
SQL
    cat >"$dir/env" <<ENV
export VDO_TEST_MYSQL_HOST=127.0.0.1
export VDO_TEST_MYSQL_PORT=$port
export VDO_TEST_MYSQL_USER=vdo
export VDO_TEST_MYSQL_PASSWORD=$password
export VDO_TEST_MYSQL_DB=vdo_test
ENV
    echo "MariaDB test server on 127.0.0.1:$port (data in $dir)"
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
