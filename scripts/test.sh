#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test
# offscreen: the store's, library's, access and application suites twice, on SQLite files and
# on a throw-away PostgreSQL server; then checks the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBELVIRA_WERROR=ON >/dev/null
cmake --build build
cd build
# pg_virtualenv (postgresql-common) makes a PostgreSQL cluster in a temporary folder (-t: also
# when run as root, so that runs side by side never share one), runs ctest with PGHOST,
# PGPORT, PGUSER and PGPASSWORD set for it, then stops and removes it.
QT_QPA_PLATFORM=offscreen pg_virtualenv -t -o max_connections=200 sh -c '
    BELVIRA_PG_SERVER="postgresql://$PGUSER@$PGHOST:$PGPORT/postgres" \
        ctest --output-on-failure -j2 --timeout 300'
# The Debian package: built, installed, started, upgraded and removed on this machine
# (as root, or through sudo).
cd ..
bash tests/package/check_package.sh
