#!/bin/sh
# Plays scripts through the real program one after another on one fresh profile, as a player who
# closes the game and starts it again: a later script sees what an earlier one stored.
# Usage: run_scripts.sh PROGRAM DATA_DIR PROFILE_DIR SCRIPT...
set -e
program=$1
data=$2
profile=$3
shift 3
rm -rf "$profile"
for script in "$@"; do
    "$program" --headless --profile "$profile" --data "$data" --lang English --seed 1 --script "$script"
done
