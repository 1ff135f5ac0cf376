#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
set -euo pipefail

packages=(
  g++ cmake make ccache pkg-config clang-format
  libsqlite3-dev sqlite3
  libcups2-dev cups cups-client cups-filters
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  # The photo window's camera: Qt Multimedia, and GStreamer's V4L2 source for a USB camera.
  qt6-multimedia-dev gstreamer1.0-plugins-good
  libxlsxwriter-dev unzip
  libcurl4-openssl-dev
  # The server store for several tills: libpq, and a server the tests start for themselves.
  libpq-dev postgresql
  libzint-dev libqrencode-dev libpng-dev zbar-tools
  fonts-wqy-microhei
  xvfb xauth
  locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, for the test that numbers in statements never follow it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE.utf-\?8$'; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  $sudo_cmd locale-gen >/dev/null
fi
