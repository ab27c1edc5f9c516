#!/usr/bin/env bash
# The full-screen question as a player meets it, through the real game under a
# virtual X server with a window manager:
#  - drawn in the game's own window (no dialog program), answered with real
#    keys and a mouse click; the answer must take effect (the window goes full
#    screen or stays a window) and the keys that answered must not reach the
#    game (an Escape that said no does not also end it);
#  - shown by the desktop's dialog program: a stand-in zenity first on PATH
#    records its arguments and answers.
# Usage: message_box_check.sh BUILD_DIR   (exit 77 = skipped)
set -euo pipefail

build=$(cd "$1" && pwd)
game="$build/bin/porunka"
self=$(realpath "$0")

if [ "${2:-}" != inside ]; then
  for tool in xvfb-run openbox xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "skipped: needs $tool"; exit 77; }
  done
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$self" "$1" inside
fi

work=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
ln -s "$build/bin/Data" "$work/Data"
mkdir "$work/bin"
cat >"$work/bin/zenity" <<EOF
#!/bin/sh
printf '%s\n' "\$@" > "$work/zenity.args"
exit \$FAKE_ZENITY_EXIT
EOF
chmod +x "$work/bin/zenity"

frames=150
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Starts the game with the variables of game_env, waits for its window to
# show, answers with an xdotool command line (WID standing for the window) and
# leaves in $state "full" or "window" as the X server sees the window, the
# game's exit code in $game_exit and its trace in $work/trace.jsonl.
start_and_answer() {
  rm -f "$work/trace.jsonl" "$work/save.dat"
  env "${game_env[@]}" timeout 60 "$game" --base-dir "$work" --frames "$frames" --trace "$work/trace.jsonl" \
    2>"$work/err" &
  local pid=$! wid
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name 'ver\.1\.01' | head -n 1) || true
  sleep 0.5
  if [ -z "$wid" ]; then
    state="no window"
  elif [ -n "$*" ]; then
    xdotool windowactivate --sync "$wid" 2>/dev/null || true
    # shellcheck disable=SC2086 # the answer is a list of xdotool words
    xdotool ${*//WID/$wid} 2>/dev/null
  fi
  sleep 1.5
  if [ -z "$wid" ]; then
    state="no window"
  elif xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; then
    state=full
  else
    state=window
  fi
  game_exit=0
  wait "$pid" || game_exit=$?
}

# The box drawn in the window: answer -> how the window ends up.
#   buttons 196..308 (はい) and 332..444 (いいえ), 254..290 high, in a 640x480 window
while IFS='|' read -r answer expected; do
  game_env=(PORUNKA_MESSAGE_BOXES=window)
  start_and_answer "$answer"
  lines=$(wc -l <"$work/trace.jsonl" 2>/dev/null || echo 0)
  [ "$state" = "$expected" ] || fail "in-window box, '$answer': the window is '$state', not '$expected'"
  [ "$game_exit" = 0 ] || fail "in-window box, '$answer': exit code $game_exit"
  [ "$lines" = "$frames" ] || fail "in-window box, '$answer': $lines frames played, not $frames (a key reached the game)"
done <<'TABLE'
key Return|full
key z|full
key Right Return|window
key Right Left z|full
key Escape|window
key x|window
mousemove --window WID 388 272 click 1|window
mousemove --window WID 250 272 click 1|full
TABLE

# The stand-in zenity: its exit code is the answer.
export PATH="$work/bin:$PATH"
for answer in 0:full 1:window; do
  game_env=(FAKE_ZENITY_EXIT="${answer%%:*}")
  start_and_answer ""
  [ "$state" = "${answer#*:}" ] || fail "zenity answering ${answer%%:*}: the window is '$state'"
  [ "$game_exit" = 0 ] || fail "zenity answering ${answer%%:*}: exit code $game_exit"
done
expected_args=$'--question\n--title=ポルンカ!! ver.1.01\n--text=フルスクリーンモードにしますか？\n--no-markup\n--ok-label=はい\n--cancel-label=いいえ'
[ "$(cat "$work/zenity.args")" = "$expected_args" ] || fail "zenity was given: $(cat "$work/zenity.args")"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "message boxes: all answers took effect"
