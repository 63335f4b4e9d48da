#!/usr/bin/env bash
# Times the window's run against the command line's on the same pattern when nothing changed
# (a second run over 100,000 small files): the window is started with -s on the offscreen
# platform, runs the pattern at start and closes after it.
# usage: bench/gui_vs_cli.sh [BUILD_DIR] [WORK_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
work=${2:-$(mktemp -d /var/tmp/kasaneru-gui-bench.XXXXXX)}
runs=${3:-5}
mkdir -p "$work/results" "$work/data/komorebi/KSLite" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=offscreen

[ -d "$work/src" ] || python3 bench/generate_tree.py small "$work/src"
# The window takes its pattern from the default place.
pattern="$work/data/komorebi/KSLite/Default_lite.kpt"
python3 bench/make_pattern.py "$pattern" "$work/src" "$work/dst"
"$build/bin/kasaneru-cli" run "$pattern" > /dev/null   # the first, full copy

hyperfine --warmup 1 --runs "$runs" --export-markdown "$work/results/gui-unchanged.md" \
  --export-json "$work/results/gui-unchanged.json" \
  -n "kasaneru -s" "'$build/bin/kasaneru' -s 2> /dev/null" \
  -n "kasaneru-cli run" "'$build/bin/kasaneru-cli' run '$pattern' > /dev/null"
cat "$work/results/gui-unchanged.md"
