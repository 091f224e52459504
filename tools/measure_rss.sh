#!/usr/bin/env bash
# Peak resident memory of the game's real window over whole games, under a virtual X display, next to a
# bare SDL window showing one text. A developer's measurement, not a test.
#   tools/measure_rss.sh [--games N] [--screen WxH] [--build DIR]
# Needs Xvfb (apt-get install xvfb) and a build of the tools (make build). A game takes about a minute:
# it is played in real time, as a player would.
set -euo pipefail
games=1 screen=1280x1024 build=build/release
while (($#)); do
  case "$1" in
    --games) games=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--games N] [--screen WxH] [--build DIR]" >&2; exit 2 ;;
  esac
done
command -v Xvfb >/dev/null || { echo "$0: needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
for tool in window_game bare_window; do
  [[ -x $build/tools/window/$tool ]] || { echo "$0: no $build/tools/window/$tool (make build)" >&2; exit 2; }
done

source "$(dirname "$0")/virtual_display.sh"

# The reference: a bare window with one line of text, measured once it has settled.
"$build/tools/window/bare_window" &
bare=$!
sleep 2
bare_peak=$(awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' "/proc/$bare/status")
kill "$bare"
wait "$bare" 2>/dev/null || true

echo "bare_window_peak_mib=$bare_peak"
"$build/tools/window/window_game" --profile "$work/profile" --games "$games" 2>/dev/null | tail -n 1
