#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test
# offscreen, then checks the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBELVIRA_WERROR=ON >/dev/null
cmake --build build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 300
# The Debian package: built, installed, started, upgraded and removed on this machine
# (as root, or through sudo).
cd ..
bash tests/package/check_package.sh
