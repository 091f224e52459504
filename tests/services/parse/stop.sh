#!/bin/bash
# Stops what start.sh DIR started, by the process ids it kept, and only if they are still those
# programs.
DIR=${1:?usage: stop.sh DIR}
stop() {  # pidfile, expected command, signal
  [ -s "$1" ] || return 0
  local pid; pid=$(cat "$1")
  if tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q "$2"; then
    kill "-$3" "$pid" 2>/dev/null
    # A zombie still answers kill -0; its state in /proc says it is gone.
    for _ in $(seq 1 100); do
      state=$(sed -n 's/^[0-9]* (.*) \([A-Z]\).*/\1/p' "/proc/$pid/stat" 2>/dev/null)
      [ -z "$state" ] || [ "$state" = Z ] && break
      sleep 0.1
    done
  fi
  rm -f "$1"
}
stop "$DIR/parse.pid" parse-server TERM
stop "$DIR/postgres.pid" postgres INT
