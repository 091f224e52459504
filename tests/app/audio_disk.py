#!/usr/bin/env python3
"""The real program's sound, recorded by SDL's disk driver: the home screen and a question are heard (the
audio written while each is on screen is measured), --mute opens no device, and a machine without any
audio driver plays silently with one log line."""
import array
import math
import os
import queue
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path


class Game:
    def __init__(self, binary, profile, env, *flags):
        # A chosen language: the first start's language dialog would take the presses.
        self.process = subprocess.Popen([binary, "--headless", "--profile", str(profile), "--lang", "English",
                                         *flags, "--script", "-"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True, bufsize=1, env=env)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            self.lines.put(line)
        self.lines.put("")

    def send(self, *commands):
        for command in commands:
            self.process.stdin.write(command + "\n")
        self.process.stdin.write("echo --end--\n")
        self.process.stdin.flush()
        while True:
            line = self.lines.get(timeout=60)
            if not line:
                sys.exit("FAILED: the game stopped at " + commands[-1])
            if line.strip() == "--end--":
                return

    def close(self):
        self.process.stdin.write("quit\n")
        self.process.stdin.flush()
        return self.process.wait(timeout=30)


def levels(raw, start, end):
    """Peak and RMS in dBFS of the signed 16-bit samples between two byte offsets."""
    samples = array.array("h")
    samples.frombytes(raw[start - start % 4:end - end % 4])
    if sys.byteorder == "big":
        samples.byteswap()
    if not samples:
        return -200.0, -200.0
    peak = max(abs(s) for s in samples) / 32768
    rms = math.sqrt(sum(s * s for s in samples) / len(samples)) / 32768
    db = lambda v: 20 * math.log10(v) if v > 0 else -200.0
    return db(peak), db(rms)


def heard_while(game, record, what, seconds, *commands):
    """Runs the commands, then measures what the device writes during `seconds` of wall time."""
    game.send(*commands)
    before = record.stat().st_size if record.exists() else 0
    time.sleep(seconds)
    after = record.stat().st_size
    peak, rms = levels(record.read_bytes(), before, after)
    print("%s: %d bytes in %.1f s, peak %.1f dBFS, RMS %.1f dBFS" % (what, after - before, seconds, peak, rms))
    if after - before < 44100 * 4 * seconds / 2:
        sys.exit("FAILED: %s: the device wrote too little" % what)
    if rms < -50:
        sys.exit("FAILED: %s: silent" % what)


def log_lines(profile, text):
    log = Path(profile) / "quizladder.log"
    return [line for line in log.read_text().splitlines() if text in line] if log.exists() else []


def main():
    binary, work = sys.argv[1], Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    base = {k: v for k, v in os.environ.items() if not k.startswith("SDL_AUDIO") and not k.startswith("QUIZLADDER_")}
    record = work / "played.raw"

    env = dict(base, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=str(record), QUIZLADDER_ADS_ENABLED="0")
    game = Game(binary, work / "disk", env)
    heard_while(game, record, "home screen", 1.0, "wait 0.5")
    heard_while(game, record, "question", 1.0, "click playButton", "wait 0.5", "click playBtn", "wait 1",
                "click rung1", "wait 4.5")
    if game.close() != 0:
        sys.exit("FAILED: the recorded game did not end well")
    if not log_lines(work / "disk", "audio: disk device open"):
        sys.exit("FAILED: no line about the opened device")

    game = Game(binary, work / "muted", dict(base, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=str(work / "muted.raw")),
                "--mute")
    game.send("wait 1", "expect playButton Play")
    game.close()
    if (work / "muted.raw").exists() or not log_lines(work / "muted", "audio: muted, no audio device is opened"):
        sys.exit("FAILED: --mute opened a device")

    game = Game(binary, work / "none", dict(base, SDL_AUDIODRIVER="no-such-driver"))
    game.send("wait 1", "click playButton", "wait 0.5", "click closeButton", "wait 0.5", "expect playButton Play")
    if game.close() != 0:
        sys.exit("FAILED: a machine without audio did not play")
    lines = log_lines(work / "none", "audio:")
    if len(lines) != 1 or "no audio device, the game plays silently" not in lines[0]:
        sys.exit("FAILED: wanted one line about the missing device, got %r" % lines)
    print("audio ok")


main()
