#!/bin/bash
# Reliability check of backup, restore and compaction: runs each in a loop (maint_worker), kills it
# with SIGKILL at a random moment, and checks after every kill that the database opens with its key
# and passes the engine's integrity check. Usage: kill_check.sh <build dir> [kills per operation]
set -u
build=$(cd "${1:?build dir}" && pwd)
per=${2:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home="$work/home"
mkdir -p "$home" "$work/out"
export DISPATCH_HOME="$home" DISPATCH_DB_PASSWORD=kill-check-key DISPATCH_ADMIN_PASSWORD=a
"$build/bin/dispatch-admin" init >/dev/null || exit 1
"$build/bin/dispatch-admin" demo --customers 1500 >/dev/null || exit 1
worker="$build/bin/maint_worker"
# Two different backups to restore from in turn.
"$worker" "$home" backup "$work/out" & pid=$!; sleep 1.5; kill -9 $pid; wait $pid 2>/dev/null
cp "$work/out/dispatch.kvb" "$work/a.kvb"
"$build/bin/dispatch-admin" demo --customers 300 --force >/dev/null || exit 1
"$worker" "$home" backup "$work/out" & pid=$!; sleep 1.5; kill -9 $pid; wait $pid 2>/dev/null
cp "$work/out/dispatch.kvb" "$work/b.kvb"
kills=0
bad=0
for op in backup restore compact; do
  for ((i = 0; i < per; ++i)); do
    case $op in
      backup) "$worker" "$home" backup "$work/out" & ;;
      restore) "$worker" "$home" restore "$work/a.kvb" "$work/b.kvb" & ;;
      compact) "$worker" "$home" compact & ;;
    esac
    pid=$!
    sleep "0.$(printf '%03d' $((RANDOM % 900 + 20)))"
    if kill -9 $pid 2>/dev/null; then
      kills=$((kills + 1))
    fi
    wait $pid 2>/dev/null
    if ! "$worker" "$home" check >/dev/null; then
      bad=$((bad + 1))
      echo "after a kill during $op: the database fails its check" >&2
    fi
  done
done
echo "kills: $kills, databases failing their check afterwards: $bad"
[ "$bad" -eq 0 ]
