#!/usr/bin/env python3
"""The settings dialog through the real program: the home screen's settings button opens it, and its
sound switch turns "sound_enabled" off in the profile database, where it stays for the next start."""
import shutil
import sqlite3
import subprocess
import sys
from pathlib import Path


def run(binary, profile, script):
    # A chosen language: the first start's language dialog would take the presses.
    done = subprocess.run([binary, "--headless", "--profile", str(profile), "--lang", "English", "--script", "-"],
                          input=script, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        sys.exit("FAILED: %s%s" % (done.stdout, done.stderr))
    return done.stdout


def stored(profile, key):
    with sqlite3.connect(Path(profile) / "prefs.sqlite3") as db:
        row = db.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
    return None if row is None else row[0]


def main():
    binary, profile = sys.argv[1], Path(sys.argv[2])
    shutil.rmtree(profile, ignore_errors=True)
    run(binary, profile, "wait 0.5\nclick showSettingsButton\nwait 0.5\nexpect Settings/Panel/title Settings\n"
                         "click soundToggle\nwait 0.2\nclick closeButton\nwait 0.5\n")
    if stored(profile, "sound_enabled") != 0 or stored(profile, "music_enabled") not in (None, 1):
        sys.exit("FAILED: sound_enabled is %r, music_enabled %r" % (stored(profile, "sound_enabled"),
                                                                   stored(profile, "music_enabled")))
    # The next start shows the switch off; switched on again, it is stored on.
    out = run(binary, profile, "wait 0.5\nclick showSettingsButton\nwait 0.5\ndump soundToggle\n"
                               "click soundToggle\nwait 0.2\n")
    if "switch_off" not in out:
        sys.exit("FAILED: the switch does not show the stored setting: " + out)
    if stored(profile, "sound_enabled") != 1:
        sys.exit("FAILED: switched on again, sound_enabled is %r" % stored(profile, "sound_enabled"))
    print("settings ok")


main()
