#!/usr/bin/env bash
# Checks run after the normal tests (bash setup.sh test):
#  1. every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer;
#     any sanitizer report fails the run;
#  2. a bounded libFuzzer run of every reader of outside bytes, from the seed
#     corpora in tests/fuzz/corpus.
# The sanitizer build uses the project's usual compiler (build-asan); the fuzz
# targets need clang and get a folder of their own (build-fuzz), in which only
# the game library and the targets are built.
# Expects the normal build in build/ (its generated data is reused).
#
# Knobs: PORUNKA_FUZZ_SECONDS (per fuzz target, default 30),
#        PORUNKA_ASAN_DIR, PORUNKA_FUZZ_DIR (the build folders, default build-asan, build-fuzz),
#        PORUNKA_DATA_FROM (the folder holding the generated data, default build/bin),
#        PORUNKA_LONG_PLAY_FRAMES (frames per stage of the long random play, default 20000),
#        PORUNKA_ASAN_FULL=1 (also the replay sweeps under the sanitizers),
#        PORUNKA_EXTRA_ONLY=asan|fuzz (run one half only).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${PORUNKA_FUZZ_SECONDS:-30}
asan=${PORUNKA_ASAN_DIR:-build-asan}
fuzz=${PORUNKA_FUZZ_DIR:-build-fuzz}
data_from=${PORUNKA_DATA_FROM:-build/bin}
only=${PORUNKA_EXTRA_ONLY:-}
if ! command -v clang++ >/dev/null; then
  echo "extra checks: clang++ is needed (apt-get install clang)" >&2
  exit 1
fi

# Any sanitizer report ends the program with an error and fails its test.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
# The hardening tests run the game as an unprivileged user, who may not be able
# to read inside this checkout (a private temporary folder, say): the leak
# suppressions go to a world-readable copy.
lsan_supp="$(mktemp /tmp/porunka-lsan-XXXXXX.supp)"
cp "$root/tests/fuzz/lsan.supp" "$lsan_supp"
chmod 644 "$lsan_supp"
trap 'rm -f "$lsan_supp"' EXIT
export LSAN_OPTIONS="suppressions=$lsan_supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

if [ -z "$only" ] || [ "$only" = asan ]; then
  echo "== Sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer) =="
  start=$(date +%s)
  cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPORUNKA_SANITIZE=ON -DPORUNKA_BUILD_DATA=OFF
  cmake --build "$asan" -j "$jobs"
  # The generated data does not depend on the sanitizers: take the normal
  # build's (every entry of build/bin except the programs).
  for entry in "$data_from"/*; do
    name=$(basename "$entry")
    if [ -f "$entry" ] && [ -x "$entry" ]; then continue; fi
    rm -rf "$asan/bin/$name"
    cp -r "$entry" "$asan/bin/$name"
  done
  # Runs in a real window load the display's drivers, which keep memory the
  # leak checker cannot name once they are unloaded: those runs are checked
  # for every memory error but leaks.
  # The two replay sweeps (every stage played to its clear, some 4 minutes
  # under the sanitizers) are left to the normal run unless PORUNKA_ASAN_FULL=1:
  # the long random play of test_hardening covers every stage under them.
  skip='^WindowRun\.'
  if [ "${PORUNKA_ASAN_FULL:-0}" != 1 ]; then
    skip="$skip|^Replays\.Every(BuiltInStage|SampleSetStage)Clears\$"
  fi
  ctest --test-dir "$asan" --output-on-failure -j "$jobs" --timeout 900 -E "$skip"
  ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
    ctest --test-dir "$asan" --output-on-failure -j "$jobs" --timeout 900 -R '^WindowRun\.'
  echo "Sanitizer build and tests: $(( $(date +%s) - start )) s"
fi

if [ -z "$only" ] || [ "$only" = fuzz ]; then
  echo "== Fuzzing (libFuzzer, ${fuzz_seconds} s per target) =="
  start=$(date +%s)
  cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DPORUNKA_SANITIZE=ON -DPORUNKA_FUZZ=ON -DPORUNKA_BUILD_DATA=OFF
  targets=()
  for src in tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$src" .cpp)")
  done
  cmake --build "$fuzz" -j "$jobs" --target "${targets[@]}"

  # One fuzzer per core at a time. New inputs go to a scratch corpus (listed
  # first), never into the seeds kept in the repository.
  work=$fuzz/runs
  rm -rf "$work"
  mkdir -p "$work"
  run_one() {
    local name=$1 corpus=${1#fuzz_} max_len=4096
    case "$corpus" in
      stage_set) max_len=120000 ;;
      fmf_map) max_len=20000 ;;
      stage_source) max_len=16384 ;;
    esac
    mkdir -p "$work/$corpus" "$work/$corpus-crashes"
    if "$fuzz"/fuzz/"$name" "$work/$corpus" "tests/fuzz/corpus/$corpus" \
        -max_total_time="$fuzz_seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/$corpus-crashes/" >"$work/$name.log" 2>&1; then
      echo ok >"$work/$name.status"
    else
      echo failed >"$work/$name.status"
    fi
  }
  pids=()
  for name in "${targets[@]}"; do
    run_one "$name" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
      wait "${pids[0]}"
      pids=("${pids[@]:1}")
    fi
  done
  wait

  failed=0
  printf '%-20s %12s %8s %8s %8s  %s\n' target executions seconds coverage features result
  for name in "${targets[@]}"; do
    log="$work/$name.log"
    execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
    secs=$(grep -o 'stat::slowest_unit_time_sec\|Done [0-9]* runs in [0-9]* second' "$log" | grep -o '[0-9]* second' | awk '{print $1}' | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | awk '{print $2}')
    status=$(cat "$work/$name.status")
    printf '%-20s %12s %8s %8s %8s  %s\n' "$name" "${execs:-?}" "${secs:-?}" "${cov:-?}" "${ft:-?}" "$status"
    if [ "$status" != ok ]; then
      failed=1
      echo "---- $name found a fault; its log ends:"
      tail -60 "$log"
      ls "$work/${name#fuzz_}-crashes/" || true
    fi
  done
  echo "Fuzzing: $(( $(date +%s) - start )) s"
  if [ "$failed" -ne 0 ]; then
    echo "A fuzz target failed; the input that shows it is in $work/*-crashes/" >&2
    exit 1
  fi
fi
