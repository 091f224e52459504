"""A language name with a line break in it cannot forge a line of the game's log."""
import os
import shutil
import subprocess
import sys


def main():
    binary, profile = sys.argv[1], sys.argv[2]
    shutil.rmtree(profile, ignore_errors=True)
    forged = "Klingon\n2026-01-01T00:00:00Z error: forged line"
    result = subprocess.run([binary, "--headless", "--profile", profile, "--lang", forged, "--script", "-"],
                            input="quit\n", text=True, capture_output=True, timeout=60)
    if result.returncode != 0:
        sys.exit("the game failed: " + result.stderr)
    with open(os.path.join(profile, "quizladder.log"), encoding="utf-8") as log:
        lines = log.read().splitlines()
    refused = [line for line in lines if "--lang: unknown language" in line]
    if len(refused) != 1 or "Klingon\\n2026-01-01T00:00:00Z error: forged line" not in refused[0]:
        sys.exit("the refusal is not one escaped line:\n" + "\n".join(lines))
    if any(line.startswith("2026-01-01T00:00:00Z") for line in lines):
        sys.exit("a forged line made it into the log")


main()
