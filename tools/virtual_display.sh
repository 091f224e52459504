# Sourced by the measuring scripts: a virtual X display of our own (the first free number from 90 on)
# of size $screen, a scratch folder $work, both gone when the script ends; DISPLAY is set.
n=90
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
work=$(mktemp -d)
Xvfb ":$n" -screen 0 "${screen}x24" -br -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.05; done
[[ -e /tmp/.X11-unix/X$n ]] || { echo "$0: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$n"
