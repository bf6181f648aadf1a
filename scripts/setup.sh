#!/usr/bin/env bash
# Installs the Debian packages the program is built and tested with.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools qt6-translations-l10n libqt6svg6
  libsqlcipher-dev libsodium-dev libxlsxwriter-dev libquazip1-qt6-dev libfreexl-dev libzip-dev
  fonts-noto-cjk libbenchmark-dev xvfb xauth clang-format poppler-utils
  libpq-dev postgresql-15
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
