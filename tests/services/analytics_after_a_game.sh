#!/bin/sh
# A game through the real program records its start, questions and wrong answer in analytics.jsonl;
# with analytics.enabled off nothing is recorded.
# Usage: analytics_after_a_game.sh PROGRAM DATA_DIR WORK_DIR SCRIPT
set -e
program=$1 data=$2 work=$3 script=$4
rm -rf "$work"
"$program" --headless --profile "$work/on" --data "$data" --lang English --seed 1 --script "$script" >/dev/null
file="$work/on/analytics.jsonl"
for event in '"name":"New_Game","parameters":{"language":"English"}' \
             '"name":"Question_English","parameters":{"current_question":1}' \
             '"name":"Question_English","parameters":{"current_question":2}' \
             '"name":"Wrong_Answers_English","parameters":{"name":"2-' \
             '"name":"Show_Leaderboard"'; do
    grep -qF "$event" "$file" || { echo "missing in analytics.jsonl: $event"; cat "$file"; exit 1; }
done
grep -qv '"time":"[0-9-]*T[0-9:]*Z"}$' "$file" && { echo "a line without its UTC time"; exit 1; }
QUIZLADDER_ANALYTICS_ENABLED=false "$program" --headless --profile "$work/off" --data "$data" --lang English \
    --seed 1 --script "$script" >/dev/null
[ ! -e "$work/off/analytics.jsonl" ] || { echo "recorded while switched off"; exit 1; }
echo "analytics ok"
