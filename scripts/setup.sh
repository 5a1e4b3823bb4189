#!/usr/bin/env bash
# Installs what Belvira needs to build, run and test on Debian 12.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache dpkg-dev
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n
  libpq-dev postgresql postgresql-common
  qt6-charts-dev libqt6opengl6-dev
  libsimpleini-dev libsqlite3-dev
  libcurl4-openssl-dev ca-certificates python3-aiosmtpd
  libgl-dev
  xvfb xauth
  desktop-file-utils
  fonts-liberation2 poppler-utils
  libzint-dev zbar-tools
  libcsv-dev
  strace
  libcpp-httplib-dev wrk chromium chromium-driver python3-selenium
)

bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
