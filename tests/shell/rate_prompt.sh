#!/bin/sh
# The rating prompt through the real program: offered after three games, five stars and the store
# button open the store page; a later start after a day does not ask again.
# Usage: rate_prompt.sh PROGRAM DATA_DIR WORK_DIR SCRIPT
set -e
program=$1 data=$2 work=$3 script=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export QUIZLADDER_STORE_PAGE_URL=https://store.example/apps/ QUIZLADDER_FEEDBACK_MAIL=players@quiz.example
"$program" --headless --profile "$work/profile" --data "$data" --lang English --seed 1 --script "$script"
grep -qF "open: no opener here for https://store.example/apps/org.quizladder.game" "$work/profile/quizladder.log" ||
    { echo "the store page was not opened"; exit 1; }
printf 'wait 0.5\nclock 90000\nclick playButton\nwait 0.5\nclick playBtn\nwait 1.5\nback\nwait 0.5\nclick leaveGameButton\nwait 2.5\nabsent RateGame/Panel\necho asked once\n' >again.script
"$program" --headless --profile "$work/profile" --data "$data" --lang English --script again.script | grep -q "asked once" ||
    { echo "asked again after going to the store"; exit 1; }
echo "rate prompt ok"
