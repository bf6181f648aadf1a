#!/usr/bin/env bash
# Installs what is needed, builds the program (not the tests), creates the database on first run,
# and starts the program. Arguments are passed on to it, except:
#   --demo  start on a sample agency in a program directory of its own (build/demo-home), made on
#           first use with its own key and filled by `dispatch-admin demo`; the real database is
#           never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
DEMO=0
ARGS=()
for a in "$@"; do
  if [ "$a" = "--demo" ]; then DEMO=1; else ARGS+=("$a"); fi
done
bash scripts/setup.sh
bash scripts/build.sh dispatch dispatch-admin
BUILD="$(pwd)/${BUILD_DIR:-build}"
BIN="$BUILD/bin"
if [ "$DEMO" = 1 ]; then
  HOME_DIR="$BUILD/demo-home"
  unset DISPATCH_DB_PASSWORD # the demo's own key file is used
else
  HOME_DIR="${DISPATCH_HOME:-$BIN}"
fi
DB="$HOME_DIR/data/dispatch.kvd"
if [ ! -f "$DB" ]; then
  random() { head -c 18 /dev/urandom | base64 | tr -d '/+=' ; }
  DB_PW="${DISPATCH_DB_PASSWORD:-$(random)}"
  ADMIN_PW="${DISPATCH_ADMIN_PASSWORD:-$(random)}"
  mkdir -p "$HOME_DIR"
  DISPATCH_HOME="$HOME_DIR" DISPATCH_DB_PASSWORD="$DB_PW" DISPATCH_ADMIN_PASSWORD="$ADMIN_PW" "$BIN/dispatch-admin" init
  if [ "$DEMO" = 1 ]; then
    # A half-made sample is removed, so the next run makes it again.
    DISPATCH_HOME="$HOME_DIR" "$BIN/dispatch-admin" demo || { rm -rf "$HOME_DIR"; exit 1; }
  fi
  echo "数据库：$DB（数据库密码保存在 $HOME_DIR/data/dispatch.key，仅所有者可读）"
  echo "超级用户初始密码：$ADMIN_PW   （请登录后立即更改）"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "没有图形显示：用 xvfb-run -a bash scripts/run.sh 在虚拟显示上运行。" >&2
fi
# The operator's manual and the program's details go into a program directory of its own too.
for f in readme.htm about.ini; do
  [ -f "$HOME_DIR/$f" ] || [ ! -f "$BIN/$f" ] || cp "$BIN/$f" "$HOME_DIR/$f"
done
export DISPATCH_HOME="$HOME_DIR"
exec "$BIN/dispatch" "${ARGS[@]}"
