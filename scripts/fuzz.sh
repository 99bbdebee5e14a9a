#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each one over its seed corpus and the hostile
# inputs kept as regressions, then fuzzes it for SECONDS (default 600; CI runs a few seconds).
# New inputs the fuzzer finds go to build/fuzz/corpus/NAME, crashes to build/fuzz/crashes/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. scripts/fuzz.sh 3600 email picture
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(email server_records server_config device_profile gpx_track
                                    picture scenario)
[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/crashes
for name in "${targets[@]}"; do
  work="build/fuzz/corpus/$name"
  mkdir -p "$work"
  seeds=(tests/fuzz/corpus/"$name")
  [ -d "tests/fuzz/regressions/$name" ] && seeds+=(tests/fuzz/regressions/"$name")
  echo "fuzz: $name for ${seconds}s"
  # -timeout: one input taking longer is a hang; -rss_limit_mb: a phone's budget, so an input
  # that makes the reader ask for gigabytes is a finding.
  ASAN_OPTIONS=detect_leaks=1 "build/fuzz/bin/fuzz_$name" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="build/fuzz/crashes/$name-" "$work" "${seeds[@]}" 2>&1 | tail -n 3
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzz: $name failed (see build/fuzz/crashes/)"; exit 1; }
done
