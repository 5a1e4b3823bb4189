#!/usr/bin/env bash
# Installs what is missing, builds Belvira and starts it on its data folder
# (~/.local/share/belvira unless --data-dir DIR is given).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target belvira
exec build/src/belvira "$@"
