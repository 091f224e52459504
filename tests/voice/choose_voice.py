"""The voice dialog through the real program: on the play screen the voice button opens "SelectVoice" with
the English voices espeak-ng has, the first of them is stored as the voice once the list is built, and
choosing the second stores that one under the English voice key, where the next start keeps it."""
import shutil
import sqlite3
import subprocess
import sys
from pathlib import Path

TO_QUESTION = """wait 0.5
click playButton
wait 0.5
click playBtn
wait 1
click rung1
wait 4
click voiceIcon
wait 0.4
expect voiceButton0 Voice 0
expect voiceButton1 Voice 1
"""

ENV = {"PATH": "/usr/bin:/bin", "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy",
       "QUIZLADDER_ADS_ENABLED": "0"}


def fail(message, detail=""):
    sys.exit("FAILED: %s\n%s" % (message, detail))


def play(binary, profile, work, script):
    env = dict(ENV, HOME=str(work), XDG_CONFIG_HOME=str(work / "config"))
    run = subprocess.run([binary, "--headless", "--profile", str(profile), "--lang", "English", "--seed", "3",
                          "--script", "-"], input=script, text=True, capture_output=True, env=env, timeout=300)
    if run.returncode != 0:
        fail("the script stopped", run.stdout + run.stderr)
    return run.stdout


def stored_voice(profile):
    db = sqlite3.connect(str(profile / "prefs.sqlite3"))
    row = db.execute("SELECT value FROM prefs WHERE key = 'voice_name_1'").fetchone()
    db.close()
    return row[0] if row else None


def main():
    binary, work = sys.argv[1], Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    profile = work / "profile"

    play(binary, profile, work, TO_QUESTION + "quit\n")
    first = stored_voice(profile)
    if first is None or not first.startswith("en-us-"):
        fail("the list did not store the first English voice", str(first))

    out = play(binary, profile, work, TO_QUESTION + "click voiceButton1\nwait 0.1\ndump voiceScrollRect\nquit\n")
    chosen = stored_voice(profile)
    if chosen is None or not chosen.startswith("en-us-") or chosen == first:
        fail("voiceButton1 did not store another English voice", "%s -> %s\n%s" % (first, chosen, out))

    # Another start builds the list again: the choice stands.
    out = play(binary, profile, work, TO_QUESTION + "quit\n")
    if stored_voice(profile) != chosen:
        fail("the choice was not kept", out)
    print("first %s, chosen %s" % (first, chosen))
    print("choose voice ok")


main()
