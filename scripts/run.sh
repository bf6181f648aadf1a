#!/usr/bin/env bash
# Installs what is needed, builds, creates the database on first run, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BIN="$(pwd)/${BUILD_DIR:-build}/bin"
HOME_DIR="${DISPATCH_HOME:-$BIN}"
DB="$HOME_DIR/data/dispatch.kvd"
if [ ! -f "$DB" ]; then
  random() { head -c 18 /dev/urandom | base64 | tr -d '/+=' ; }
  DB_PW="${DISPATCH_DB_PASSWORD:-$(random)}"
  ADMIN_PW="${DISPATCH_ADMIN_PASSWORD:-$(random)}"
  DISPATCH_HOME="$HOME_DIR" DISPATCH_DB_PASSWORD="$DB_PW" DISPATCH_ADMIN_PASSWORD="$ADMIN_PW" "$BIN/dispatch-admin" init
  echo "数据库：$DB（数据库密码保存在 $HOME_DIR/data/dispatch.key，仅所有者可读）"
  echo "超级用户初始密码：$ADMIN_PW   （请登录后立即更改）"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "没有图形显示：用 xvfb-run -a bash scripts/run.sh 在虚拟显示上运行。" >&2
fi
export DISPATCH_HOME="$HOME_DIR"
exec "$BIN/dispatch" "$@"
