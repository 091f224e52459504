#!/usr/bin/env python3
"""Plays the real program headless up to a chosen question and writes a screenshot of it, to look at how
a question is drawn (its characters, its wrapping) without playing there by hand.

    tools/play_to_rung.py build/debug/quizladder --rung 13 --record 39 --out rung13.png

Every rung before it is answered right: the driver reads each question from the screen and looks its
right answer up in the question files. The chosen record is put next in the draw order of its rung's file
before the game starts. Uses a fresh profile of its own."""
import argparse
import queue
import sqlite3
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

LETTERS = ["answerOneText", "answerTwoText", "answerThreeText", "answerFourText"]


class Game:
    def __init__(self, binary, profile, language):
        self.process = subprocess.Popen(
            [binary, "--headless", "--profile", str(profile), "--lang", language, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            self.lines.put(line)
        self.lines.put("")

    def send(self, command):
        """Sends one command and returns its output lines (an echo marks the end)."""
        self.process.stdin.write(command + "\necho --end--\n")
        self.process.stdin.flush()
        lines = []
        while True:
            try:
                line = self.lines.get(timeout=60)
            except queue.Empty:
                line = ""
            if not line:
                sys.exit("the game stopped at '%s': %s" % (command, "".join(lines)))
            if line.strip() == "--end--":
                return lines
            lines.append(line.rstrip("\n"))

    def text(self, name):
        for line in self.send("dump"):
            parts = line.split(" ", 2)
            if len(parts) == 3 and parts[1] == name and parts[2].startswith('"'):
                return parts[2][1:-1].replace('\\"', '"').replace("\\\\", "\\")
        return None

    def close(self):
        self.process.stdin.write("quit\n")
        self.process.stdin.flush()
        self.process.wait(timeout=30)


def records(folder, language, rung):
    lines = [l.strip() for l in (folder / language / ("Questions_%d.txt" % rung)).read_text("utf-8")
             .splitlines() if l.strip()]
    return [lines[i:i + 6] for i in range(0, len(lines) - 5, 6)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--rung", type=int, required=True)
    parser.add_argument("--record", type=int, required=True, help="0-based record of that rung's file")
    parser.add_argument("--out", required=True)
    parser.add_argument("--language", default="English")
    parser.add_argument("--data", default=str(Path(__file__).resolve().parent.parent / "data"))
    args = parser.parse_args()
    questions = Path(args.data) / "questions"

    with tempfile.TemporaryDirectory() as profile:
        first = Game(args.binary, profile, args.language)  # makes the profile
        first.close()
        db = sqlite3.connect(str(Path(profile) / "prefs.sqlite3"))
        db.execute("INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?, 'int', ?)",
                   ("%s_%d_index" % (args.language, args.rung), args.record))
        db.commit()
        db.close()

        game = Game(args.binary, profile, args.language)
        for command in ("wait 0.5", "click playButton", "wait 0.5", "click playBtn", "wait 1"):
            game.send(command)
        for rung in range(1, args.rung + 1):
            for _ in range(80):
                tree = game.send("dump")
                if any(" answerButtons0 button on" in line for line in tree):
                    break
                if any(" rung%d button on" % rung in line for line in tree):
                    game.send("click rung%d" % rung)
                game.send("wait 0.25")
            else:
                sys.exit("rung %d: the answers never became clickable" % rung)
            if rung == args.rung:
                game.send("screenshot " + str(Path(args.out).resolve()))
                print("rung %d: %s" % (rung, game.text("questionText")))
                break
            question = game.text("questionText")
            record = next((r for r in records(questions, args.language, rung) if r[0] == question), None)
            if record is None:
                sys.exit("rung %d: question %r is not in the files" % (rung, question))
            game.send("click answerButtons%d" % (int(record[5]) - 1))
            game.send("wait 3")
        game.close()


main()
