#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each one over its seed corpus and the hostile
# inputs kept as regressions, then fuzzes it for SECONDS (default 600; CI runs a few seconds).
# Every target has its seed folder tests/fuzz/corpus/NAME. New inputs the fuzzer finds go to
# build/fuzz/corpus/NAME, crashes to build/fuzz/crashes/, each run's output to build/fuzz/logs/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. scripts/fuzz.sh 3600 email picture
set -euo pipefail
source "$(dirname "$0")/help.sh"
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in tests/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzzers
mkdir -p build/fuzz/crashes build/fuzz/logs
for name in "${targets[@]}"; do
  work="build/fuzz/corpus/$name"
  log="build/fuzz/logs/$name.log"
  mkdir -p "$work"
  seeds=(tests/fuzz/corpus/"$name")
  [ -d "tests/fuzz/regressions/$name" ] && seeds+=(tests/fuzz/regressions/"$name")
  # -timeout: one input taking longer is a hang; -rss_limit_mb: a phone's budget, so an input
  # that makes the reader ask for gigabytes is a finding.
  if ! ASAN_OPTIONS=detect_leaks=1 "build/fuzz/bin/fuzz_$name" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="build/fuzz/crashes/$name-" "$work" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $name failed; the input is in build/fuzz/crashes/, the whole output in $log"
    exit 1
  fi
  echo "fuzz: $name: $(grep '^Done ' "$log" | tail -n 1)"
done
