#!/usr/bin/env bash
# Builds the benchmark presets and runs every benchmark: the scaling and thread runs on the
# Linux stand-ins (Google Benchmark), the instructions of the stand-in's name lookups
# (callgrind), the bridge against direct calls and JNA and the Registry class against JNA (Java
# harnesses), the library against Wine's own registry functions (under wine64), and this
# build's stand-in against two earlier builds' in one process (A/B). Writes the raw results, summary.md and the plot scaling.png under
# build/bench-results/; with --copy-plot, copies the plot to docs/scaling.png too. Asserts
# nothing: a figure that misses its target shows as "not met" in the summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh libbenchmark-dev libjna-java gnuplot-nox python3 valgrind

for preset in bench-linux bench-windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

results=build/bench-results
mkdir -p "$results"
linux=build/bench-linux/out
# Five repetitions; the summary gives each figure's median and its spread over them.
repetitions=5
echo "=== scaling on the stand-in registry"
# Each figure and size runs in a process of its own, so what the C library's heap kept or gave
# back, and where it put an earlier tree, cannot move the figure; they take turns in a new
# random order in every repetition, so both sides of a ratio see the same moments of the machine.
rm -f "$results"/scaling-*.json
for repetition in $(seq "$repetitions"); do
  for run in $(shuf -e {List,Enumerate,ListBlocks,Copy,Delete,Memory}/{1000,10000,100000}); do
    "$linux/tree_scaling_bench" --benchmark_filter="^BM_$run(/|\$)" --benchmark_out_format=json \
      --benchmark_out="$results/scaling-${run/\//-}-$repetition.json" >/dev/null
  done
done
echo "=== the listing beside its floor, in one process"
# Both sizes of the listing and of its floor in one process, in random order within each
# repetition, as a program listing trees of different sizes sees them.
"$linux/tree_scaling_bench" --benchmark_filter='^BM_(List|ListFloor)/(1000|100000)$' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_out_format=json --benchmark_out="$results/listing-floor.json" >/dev/null
echo "=== reads on 1, 2, 4 and 8 threads"
# Repetitions in random order, so every thread count sees the same moments of the machine.
"$linux/read_threads_bench" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_out_format=json \
  --benchmark_out="$results/threads.json"
echo "=== instructions of the stand-in's name lookups (callgrind)"
# Counted, not timed: once inside the reads and once inside the copy.
for routine in regGetValue:readValues regCopyTree:copyTree; do
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="*${routine#*:}()" \
    --callgrind-out-file="$results/callgrind-${routine%%:*}.out" "$linux/lookup_instructions" \
    >"$results/lookups.json" 2>/dev/null
done
echo "=== this build against earlier ones, in one process (A/B)"
# Commit 0125506 is the build that the faster stand-in's targets are set against; a0f656c the
# faster stand-in before its store held UTF-16, which the Unicode store is set against.
for commit in 0125506 a0f656c; do
  "$linux/ab_compare" "$(bash scripts/ab-subject.sh "$commit")" "$linux/libDuzAbSubject.so" 101 \
    | tee "$results/ab-$commit.jsonl"
done
echo "=== the bridge, from Java"
DUZ_BENCH_VARIABLE="a value of some length" java -Djava.library.path="$linux:/usr/lib/x86_64-linux-gnu/jni" \
  -Djna.library.path="$linux" \
  -cp "$linux/DuzBridgeBench.jar:$linux/Duz64Izu221.jar:/usr/share/java/jna.jar" BridgeBench \
  | tee "$results/java.jsonl"
echo "=== the Registry class, from Java, against JNA"
java -Djava.library.path="$linux" -Djna.library.path="$linux" \
  -cp "$linux/DuzBridgeBench.jar:$linux/Duz64Izu221.jar:/usr/share/java/jna.jar" RegistryBench \
  | tee "$results/registry-class.jsonl"
echo "=== the library against Wine's registry functions"
source scripts/wine-prefix.sh
: >"$results/windows.jsonl"
for program in get_value_bench tree_bench environment_threads_bench; do
  cmake/wine-run.sh "build/bench-windows/out/$program.exe" | tr -d '\r' | tee -a "$results/windows.jsonl"
done
echo "=== the wineserver's requests of each tree copy"
# Traced by a wineserver of its own, in a prefix of its own: the trace comes from the server,
# so the server has to start with the traced program.
trace_prefix=$(mktemp -d /tmp/duz-wine-trace.XXXXXX)
(
  export WINEPREFIX=$trace_prefix WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
  WINEDEBUG=-all /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
  WINEDEBUG=+server /usr/lib/wine/wine64 build/bench-windows/out/tree_bench.exe --requests \
    >"$results/requests.json" 2>"$results/server-trace.txt"
  /usr/lib/wine/wineserver -k 2>/dev/null
  /usr/lib/wine/wineserver -w 2>/dev/null
) || true
rm -rf "$trace_prefix"

{
  echo "- Processors: $(nproc), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
  echo "- Memory: $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)"
  echo "- System: $(uname -sr), $(/usr/lib/wine/wine64 --version), $(java -version 2>&1 | head -1)"
  echo "- Load average at the end of the run: $(cut -d' ' -f1-3 /proc/loadavg)"
} >"$results/machine.md"
python3 bench/report.py "$results"
gnuplot -e "data='$results/scaling.dat'; out='$results/scaling.png'" bench/scaling.gp
# The page's plot changes only when asked, so a run leaves the tree as it was.
if [ "${1:-}" = "--copy-plot" ]; then cp "$results/scaling.png" docs/scaling.png; fi
cat "$results/machine.md" "$results/summary.md"
