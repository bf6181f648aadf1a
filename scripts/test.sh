#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test; the tests that need a database server run
# against a throwaway PostgreSQL cluster started here and stopped whatever the result.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cluster_script="$PWD/scripts/pg-test-cluster.sh"
conninfo=$(bash "$cluster_script" start)
cluster=$(sed -E 's/^host=([^ ]+).*/\1/' <<<"$conninfo")
trap 'bash "$cluster_script" stop "$cluster"' EXIT
cd "${BUILD_DIR:-build}"
DISPATCH_TEST_SERVER="$conninfo" QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
