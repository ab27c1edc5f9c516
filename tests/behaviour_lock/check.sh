#!/usr/bin/env bash
# The behaviour lock: the game's behaviour, frozen as checksums.
#
# Plays every shipped replay (30 built-in stages, 30 sample-set stages) and a
# few scripted tours of the screens through the real game, headless, with a
# fixed seed. Each run leaves a trace of every frame, screenshots and the save
# file it wrote. Their checksums must equal tests/behaviour_lock/expected.txt.
#
# A change meant to keep behaviour (a refactor, an optimisation) must pass this
# check untouched. A change meant to alter behaviour (a new stage, a rule fix)
# re-records the checksums with --update and says so in its commit.
#
#   tests/behaviour_lock/check.sh [--bin DIR] [--keep DIR] [--update] [--only NAME]
#     --bin DIR    folder of the built game (default: build/bin)
#     --keep DIR   keep the traces and screenshots there (to diff two builds)
#     --update     write the checksums instead of comparing them
#     --only NAME  run only the runs whose name starts with NAME
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="$root/build/bin"
keep=""
update=0
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin="$(cd "$2" && pwd)"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    --update) update=1; shift ;;
    --only) only="$2"; shift 2 ;;
    *) echo "behaviour lock: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
game="$bin/porunka"
set_file="$bin/サンプルステージ.pnksd"
[ -x "$game" ] || { echo "behaviour lock: no game at $game (build it first)" >&2; exit 2; }
[ -f "$set_file" ] || { echo "behaviour lock: no sample set at $set_file" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/out"
mkdir -p "$out"

# One line per run: NAME|KEYS|FRAMES|SCREENSHOT-EVERY|GAME ARGUMENTS
jobs="$work/jobs"
: >"$jobs"
last_frame() { awk '$1 ~ /^[0-9]+$/ { f = $1 } END { print f + 0 }' "$1"; }
for n in $(seq -w 1 30); do
  keys="$root/data/replays/stage$n.keys"
  echo "stage$n|$keys|$(( $(last_frame "$keys") + 1200 ))|60|--stage $((10#$n))" >>"$jobs"
done
for n in $(seq -w 1 30); do
  keys="$root/data/replays/sample$n.keys"
  echo "sample$n|$keys|$(( $(last_frame "$keys") + 1200 ))|60|--stage-set @SET@ --custom-stage $((10#$n))" >>"$jobs"
done
# Scripted tours: the first comment line of each script holds its frames,
# screenshot interval and game arguments.
for keys in "$here"/scenes/*.keys; do
  name="$(basename "$keys" .keys)"
  header="$(sed -n '1s/^# run: //p' "$keys")"
  read -r frames every args <<<"$header"
  echo "$name|$keys|$frames|$every|${args:-}" >>"$jobs"
done
if [ -n "$only" ]; then
  grep "^$only" "$jobs" >"$jobs.only" || true
  mv "$jobs.only" "$jobs"
fi

run_one() {
  IFS='|' read -r name keys frames every args <<<"$1"
  local dir="$work/runs/$name"
  mkdir -p "$dir"
  ln -s "$bin/Data" "$dir/Data"
  cp "$set_file" "$dir/set.pnksd"
  local shots=()
  for ((f = 0; f < frames; f += every)); do
    shots+=(--screenshot "$f:$out/$name-$(printf %05d "$f").png")
  done
  # shellcheck disable=SC2086
  "$game" --headless --seed 7 --base-dir "$dir" --input "$keys" --frames "$frames" \
    --trace "$out/$name.jsonl" "${shots[@]}" ${args//@SET@/$dir/set.pnksd} \
    >"$dir/stdout" 2>"$dir/stderr" || echo "exit $?" >>"$dir/stderr"
  cat "$dir/stderr" "$dir/stdout" >"$out/$name.log"
  if [ -f "$dir/save.dat" ]; then cp "$dir/save.dat" "$out/$name.save.dat"; fi
}
export -f run_one
export work out bin set_file game
xargs -d '\n' -P "$(nproc 2>/dev/null || echo 2)" -I{} bash -c 'run_one "$@"' _ {} <"$jobs"

# Messages printed by the game name the temporary folder; keep only their shape.
sed -i "s#$work/runs/[^/]*#RUN#g" "$out"/*.log

actual="$work/actual.txt"
(cd "$out" && sha256sum -- * | sort -k2) >"$actual"
runs=$(wc -l <"$jobs")
files=$(wc -l <"$actual")
[ -n "$keep" ] && { mkdir -p "$keep"; cp -r "$out"/. "$keep"/; }

expected="$here/expected.txt"
if [ "$update" = 1 ]; then
  if [ -n "$only" ]; then
    echo "behaviour lock: --update records every run; drop --only" >&2
    exit 2
  fi
  cp "$actual" "$expected"
  echo "behaviour lock: recorded $runs runs, $files files"
  exit 0
fi
if [ -n "$only" ]; then
  grep -F -f <(awk '{print "  " $2}' "$actual") "$expected" >"$work/expected.only" || true
  expected="$work/expected.only"
fi
if diff -u "$expected" "$actual" >"$work/diff"; then
  echo "behaviour lock: $runs runs, $files files, all identical"
  exit 0
fi
echo "behaviour lock: CHANGED (expected on the left, this build on the right):" >&2
grep -E '^[-+][0-9a-f]' "$work/diff" | head -40 >&2
echo "behaviour lock: rerun with --keep DIR on both builds and diff the files named above" >&2
exit 1
