#!/usr/bin/env bash
# Times kasaneru-cli run against rsync and cp on the same trees, side by side:
#   (a) first full copy of 100,000 small files in 1,000 folders
#   (b) a second run where nothing changed
#   (c) a run where 1% of the files changed
#   (d) a mirror run after 1% of the source was deleted
#   (e) a first copy of 20 files of 100 MB
# and the peak memory of (a). Results go to WORK/results/ (markdown and JSON per case).
# usage: bench/engine_vs_rsync.sh [BUILD_DIR] [WORK_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
work=${2:-$(mktemp -d /var/tmp/kasaneru-bench.XXXXXX)}
runs=${3:-5}
cli="$build/bin/kasaneru-cli"
mkdir -p "$work/results"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

echo "trees in $work"
[ -d "$work/src" ] || python3 bench/generate_tree.py small "$work/src"
[ -d "$work/lsrc" ] || python3 bench/generate_tree.py large "$work/lsrc"
python3 bench/make_pattern.py "$work/copy.kpt" "$work/src" "$work/dst-k"
python3 bench/make_pattern.py "$work/mirror.kpt" "$work/src" "$work/dst-k" --mirror
python3 bench/make_pattern.py "$work/large.kpt" "$work/lsrc" "$work/ldst-k"

run_k() { echo "$cli run $1 > /dev/null"; }
bench() {  # name, warmup runs, timed runs, hyperfine arguments…
  local name=$1 warmup=$2 count=$3
  shift 3
  hyperfine --warmup "$warmup" --runs "$count" --export-markdown "$work/results/$name.md" \
    --export-json "$work/results/$name.json" "$@"
}

bench a-first-copy 0 "$runs" \
  --prepare "rm -rf '$work/dst-k' '$work/dst-r' '$work/dst-c'" \
  -n kasaneru "$(run_k "$work/copy.kpt")" \
  -n "rsync -a" "rsync -a '$work/src/' '$work/dst-r/'" \
  -n "cp -a" "cp -a '$work/src' '$work/dst-c'"

echo "peak memory of (a), KB:" | tee "$work/results/a-memory.txt"
for tool in kasaneru rsync; do
  rm -rf "$work/dst-k" "$work/dst-r"
  if [ $tool = kasaneru ]; then
    /usr/bin/time -f "kasaneru %M" "$cli" run "$work/copy.kpt" > /dev/null 2>> "$work/results/a-memory.txt"
  else
    /usr/bin/time -f "rsync %M" rsync -a "$work/src/" "$work/dst-r/" 2>> "$work/results/a-memory.txt"
  fi
done
cat "$work/results/a-memory.txt"

bench b-unchanged 1 "$runs" \
  -n kasaneru "$(run_k "$work/copy.kpt")" \
  -n "rsync -a" "rsync -a '$work/src/' '$work/dst-r/'"

bench c-one-percent-changed 1 "$runs" \
  --prepare "python3 bench/touch_percent.py '$work/src'" \
  -n kasaneru "$(run_k "$work/copy.kpt")" \
  -n "rsync -a" "rsync -a '$work/src/' '$work/dst-r/'"

# Take 1% of the source away once; before every timed run the destinations get them back.
if [ ! -d "$work/reserve" ]; then
  mkdir -p "$work/reserve"
  (cd "$work/src" && find . -type f | sort | awk 'NR % 100 == 50' > "$work/deleted.txt")
  rsync -a --files-from="$work/deleted.txt" "$work/src/" "$work/reserve/"
  (cd "$work/src" && xargs rm -f < "$work/deleted.txt")
fi
bench d-mirror-one-percent-deleted 1 "$runs" \
  --prepare "cp -a '$work/reserve/.' '$work/dst-k/' && cp -a '$work/reserve/.' '$work/dst-r/'" \
  -n kasaneru "$(run_k "$work/mirror.kpt")" \
  -n "rsync -a --delete" "rsync -a --delete '$work/src/' '$work/dst-r/'"

# Both commands end with sync, so that the page cache writing back one copy does not land in the
# time of the other.
bench e-large-files 0 3 \
  --prepare "rm -rf '$work/ldst-k' '$work/ldst-c' && sync" \
  -n kasaneru "$(run_k "$work/large.kpt") && sync" \
  -n "cp -a" "cp -a '$work/lsrc' '$work/ldst-c' && sync"

python3 - "$work/results" <<'PY'
import json, os, sys
folder = sys.argv[1]
for name in sorted(f for f in os.listdir(folder) if f.endswith(".json")):
    results = json.load(open(os.path.join(folder, name)))["results"]
    means = {r["command"]: r["mean"] for r in results}
    base = [c for c in means if c != "kasaneru"][0]
    print(f"{name[:-5]}: kasaneru {means['kasaneru']:.3f} s, {base} {means[base]:.3f} s, "
          f"ratio {means['kasaneru'] / means[base]:.2f}")
PY
