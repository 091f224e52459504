#!/usr/bin/env python3
"""Kills the real game at random moments and checks that the profile survives each time.

Each run plays bot games on one profile and is killed with SIGKILL after a random time. After every kill
the profile must pass SQLite's integrity check, every enciphered value must still read, no counter may go
back, and what the game had reported as committed (each change of the wallet and of the right answers and
wins is reported to its leaderboard, and so to the log, right after it is written) must be in the file.

    tools/kill_loop.py build/release/quizladder build/release/qlprofile --runs 250
"""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

MONOTONE = ["num_games", "num_questions", "num_correct_answers", "num_rightanswers", "num_wins",
            "num_won_games", "win_coins"]
BOARDS = {"top_experts": "num_rightanswers", "top_winners": "num_wins", "top_richest": "coin"}


def read_profile(qlprofile, folder):
    result = subprocess.run([qlprofile, "--profile", folder], capture_output=True, text=True, timeout=60)
    lines = result.stdout.splitlines()
    integrity = lines[0][len("integrity "):] if lines and lines[0].startswith("integrity ") else result.stderr
    values = {}
    for line in lines[1:]:
        key, kind, value = line.split("\t", 2)
        values[key] = (kind, value)
    return result.returncode, integrity, values


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("qlprofile")
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--max-seconds", type=float, default=2.0, help="longest time before a kill")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="quizladder-kill-")
    folder = os.path.join(work, "profile")
    log_file = os.path.join(folder, "quizladder.log")
    problems = []
    previous = {}
    gap = 0  # right answers counted whose statistics twin a kill cut off
    coin_gap = 0
    stats = {"runs": 0, "killed_before_any_write": 0, "coin_changed_after_last_report": 0,
             "kill_between_credit_and_count": 0, "reports_checked": 0}
    started = time.time()
    try:
        for run in range(args.runs):
            offset = os.path.getsize(log_file) if os.path.exists(log_file) else 0
            game = subprocess.Popen([args.game, "--headless", "--profile", folder, "--bot", "1000000",
                                     "--seed", str(args.seed * 100000 + run)],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.02, args.max_seconds))
            game.send_signal(signal.SIGKILL)
            game.wait()
            stats["runs"] += 1
            if not os.path.exists(os.path.join(folder, "prefs.sqlite3")):
                stats["killed_before_any_write"] += 1
                continue
            status, integrity, values = read_profile(args.qlprofile, folder)
            where = "run %d" % run
            if status != 0 or integrity != "ok":
                problems.append("%s: integrity %s" % (where, integrity))
                continue
            number = {}
            for key, (kind, value) in values.items():
                if kind == "enciphered":
                    if value == "unreadable":
                        problems.append("%s: %s cannot be read" % (where, key))
                    else:
                        number[key] = float(value)
            for key in MONOTONE:
                if number.get(key, 0) < previous.get(key, 0):
                    problems.append("%s: %s went back from %s to %s" % (where, key, previous[key], number.get(key, 0)))
            with open(log_file, errors="replace") as log:
                log.seek(offset)
                text = log.read()
            for board, key in BOARDS.items():
                scores = re.findall(r"leaderboard %s: score (-?\d+)" % board, text)
                if not scores:
                    continue
                stats["reports_checked"] += len(scores)
                last, stored = int(scores[-1]), number.get(key, 500 if key == "coin" else 0)
                if key == "coin":
                    # One more change may have been written before its report when the kill came.
                    if stored != last:
                        stats["coin_changed_after_last_report"] += 1
                elif stored not in (last, last + 1):
                    problems.append("%s: %s is %s but %s was reported" % (where, key, stored, last))
            # Counted one after the other, two counters part only when a kill falls between them.
            new_gap = number.get("num_rightanswers", 0) - number.get("num_correct_answers", 0)
            if new_gap - gap not in (0, 1):
                problems.append("%s: the right-answer counters drifted apart (%s)" % (where, new_gap))
            gap = new_gap
            # The bot stakes nothing: the coins are the first 500 and every prize, and win_coins counts
            # the same prizes just after; so the difference only grows, by one prize at most per kill.
            new_coin_gap = number.get("coin", 500) - 500 - number.get("win_coins", 0)
            if new_coin_gap < coin_gap:
                problems.append("%s: coins lost: %s below the prizes counted" % (where, coin_gap - new_coin_gap))
            elif new_coin_gap > coin_gap:
                stats["kill_between_credit_and_count"] += 1
            coin_gap = new_coin_gap
            if number.get("ruby", 10) > previous.get("ruby", 10):
                problems.append("%s: rubies went up without a credit" % where)
            previous = number
    finally:
        elapsed = time.time() - started
        shutil.rmtree(work, ignore_errors=True)
    stats["games_counted"] = int(previous.get("num_games", 0))
    stats["questions_counted"] = int(previous.get("num_questions", 0))
    stats["problems"] = len(problems)
    stats["seconds"] = round(elapsed, 1)
    for problem in problems[:20]:
        print(problem)
    print(" ".join("%s=%s" % item for item in stats.items()))
    sys.exit(1 if problems else 0)


main()
