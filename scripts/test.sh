#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test
# offscreen: the store's, library's, access and application suites twice, on SQLite files and
# on a throw-away PostgreSQL server; then checks the Debian package. Ends with the time each
# part took.
set -euo pipefail
cd "$(dirname "$0")/.."

times=()
part() { # part "name" command... : runs the command and notes how long it took
  local name="$1" start=$SECONDS; shift
  "$@"
  times+=("$name $((SECONDS - start)) s")
}

part setup bash scripts/setup.sh
# The package's flags (scripts/buildflags.sh), so that its build later reuses these objects.
source scripts/buildflags.sh
part configure cmake -S . -B build "${belvira_cmake_flags[@]}" >/dev/null
part build cmake --build build

# pg_virtualenv (postgresql-common) makes a PostgreSQL cluster in a temporary folder (-t: also
# when run as root, so that runs side by side never share one), runs ctest with PGHOST,
# PGPORT, PGUSER and PGPASSWORD set for it, then stops and removes it. As many tests at once
# as the machine has cores.
run_tests() {
  (cd build && QT_QPA_PLATFORM=offscreen pg_virtualenv -t -o max_connections=200 sh -c '
    BELVIRA_PG_SERVER="postgresql://$PGUSER@$PGHOST:$PGPORT/postgres" \
        ctest --output-on-failure -j"$(nproc)" --timeout 300')
}
part tests run_tests

# The Debian package: built, installed, started, upgraded and removed on this machine
# (as root, or through sudo).
part package bash tests/package/check_package.sh

printf 'time: %s\n' "${times[@]}"
