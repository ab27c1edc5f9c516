#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the source files of
# the layers kept clean (CHECKED below), compiled as the build folder compiles
# them (its compile_commands.json). Fails on any finding.
#   tests/tidy/check.sh BUILD_DIR [JOBS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:?usage: check.sh BUILD_DIR [JOBS]}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build/compile_commands.json is missing (configure the build first)" >&2
  exit 1
fi
tidy=$(command -v clang-tidy || command -v clang-tidy-14 || true)
if [ -z "$tidy" ]; then
  echo "tidy: clang-tidy is needed (apt-get install clang-tidy)" >&2
  exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# The layers kept clean so far; frontend, media, solver and editor still hold
# findings and join once they are fixed.
CHECKED=(src/core src/stage src/play src/render src/shell)
# Narrowing conversions are the g++ build's to police (-Wconversion): clang's
# flag of that name also counts every sign change, so it is off here.
find "${CHECKED[@]}" -name '*.cpp' -print0 | sort -z |
  xargs -0 -n 4 -P "$jobs" "$tidy" -p "$build" --quiet --extra-arg=-Wno-conversion >"$log" 2>&1 || status=$?
# Only the findings, each once (a header's finding shows in every file that includes it).
grep -E '(warning|error): ' "$log" | sort -u || true
if [ "$status" -ne 0 ]; then
  echo "tidy: findings above (or clang-tidy failed; its output follows)" >&2
  grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed|^Use -header-filter|NOLINT' "$log" | tail -40 >&2
  exit 1
fi
echo "tidy: ${CHECKED[*]} clean"
