#!/bin/bash
# The desktop bench: the bare SDL2 floor, then the game on its title, its stage
# select and stage 29 played by its replay, each 30 s in a window under Xvfb.
# usage: tools/bench/run.sh [BIN_DIR]   (from the project's root; BIN_DIR defaults to build/bin)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 "$here/floor.c" -o "$work/floor" $(sdl2-config --cflags --libs)
# A copy of the game's folder, so the runs neither read nor write the build's save file.
cp -r "$bin/Data" "$work/Data"
printf '0 -\n40 Enter\n41 -\n100 Enter\n101 -\n' >"$work/select.keys"
game="$bin/porunka --windowed --base-dir $work"
python3 "$here/side_by_side.py" floor="$work/floor" title="$game" \
    select="$game --input $work/select.keys" \
    stage29="$game --input $root/data/replays/stage29.keys --stage 29"
