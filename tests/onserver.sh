#!/bin/sh
# Runs one test program on the PostgreSQL server named in BELVIRA_PG_SERVER (set by
# scripts/test.sh for the throw-away server it starts); skipped (77) when none is named.
if [ -z "${BELVIRA_PG_SERVER:-}" ]; then
    echo "no test server (BELVIRA_PG_SERVER): skipped"
    exit 77
fi
BELVIRA_TEST_SERVER="$BELVIRA_PG_SERVER" exec "$@"
