#!/usr/bin/env bash
# Sets up what is missing, builds Ostrel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependencias.sh
cmake --preset ostrel >/dev/null
cmake --build --preset ostrel --target Ostrel
exec build/ostrel/src/ostrel/Ostrel
