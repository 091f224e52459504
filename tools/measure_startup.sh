#!/usr/bin/env bash
# How soon the game's window appears, next to a bare SDL window showing one text, under a virtual X
# display: the time from starting the program to its window being mapped, to its first frame, and (for
# the game) to the home screen drawn over that first frame. Runs alternate between the two programs so
# that both see the same machine; medians are printed. A developer's measurement, not a test.
#   tools/measure_startup.sh [--runs N] [--screen WxH] [--build DIR]
# Needs Xvfb (apt-get install xvfb) and a build of the tools (make build).
set -euo pipefail
runs=21 screen=1280x1024 build=build/release
while (($#)); do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--screen WxH] [--build DIR]" >&2; exit 2 ;;
  esac
done
command -v Xvfb >/dev/null || { echo "$0: needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
for tool in tools/window/window_probe tools/window/bare_window quizladder; do
  [[ -x $build/$tool ]] || { echo "$0: no $build/$tool (make build)" >&2; exit 2; }
done

source "$(dirname "$0")/virtual_display.sh"

# A profile that has started once and has its language, as a returning player's has.
"$build/quizladder" --headless --profile "$work/profile" --lang English --script /dev/null
probe=$build/tools/window/window_probe
for ((i = 0; i < runs; i++)); do
  "$probe" --runs 1 -- "$build/tools/window/bare_window" | grep '^run' >>"$work/bare"
  "$probe" --runs 1 --next -- "$build/quizladder" --profile "$work/profile" | grep '^run' >>"$work/game"
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
field() { grep -o "$1=[0-9.-]*" "$2" | cut -d= -f2 | median; }
bm=$(field mapped_ms "$work/bare") bf=$(field first_frame_ms "$work/bare")
gm=$(field mapped_ms "$work/game") gf=$(field first_frame_ms "$work/game") gn=$(field next_frame_ms "$work/game")
echo "bare_window: mapped_ms=$bm first_frame_ms=$bf"
echo "quizladder:  mapped_ms=$gm first_frame_ms=$gf home_screen_ms=$gn"
awk -v bm="$bm" -v bf="$bf" -v gm="$gm" -v gf="$gf" \
  'BEGIN {printf "ratio: mapped %.2fx, first frame %.2fx (%d runs each)\n", gm / bm, gf / bf, '"$runs"'}'
