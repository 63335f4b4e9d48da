#!/usr/bin/env bash
# Times loading a pattern of 10,000 source rows, display texts included, through kasaneru-cli.
# usage: bench/pattern_load.sh [BUILD_DIR] [ROWS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rows=${2:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 bench/generate_pattern.py "$work" "$rows"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
cli="$build/bin/kasaneru-cli"
hyperfine --warmup 2 --runs 10 \
  -n "show ${rows} rows" "$cli show '$work/bench.kpt' > /dev/null" \
  -n "show --json ${rows} rows" "$cli show --json '$work/bench.kpt' > /dev/null"
