"""The real program under a French and an Arabic desktop, and with --lang: the language is taken up, the
labels show (in English while the language has no texts of its own), and games climb past the first
rung (drawn from English while the language has no questions of its own), each gap logged once."""
import re
import shutil
import subprocess
import sys
from pathlib import Path

SCRIPT = """wait 0.5
expect playButton Play
expect reviewButton Review
click playButton
wait 0.5
expect playBtn Play
click playBtn
wait 1
click rung1
wait 5
dump questionText
quit
"""

DATA = Path(__file__).resolve().parents[2] / "data"

CASES = [
    # name, language the game must take up, environment, extra arguments
    ("french-desktop", "French", {"LANG": "fr_FR.UTF-8"}, []),
    ("arabic-desktop", "Arabic", {"LANG": "en_US.UTF-8", "LC_ALL": "ar_EG.UTF-8"}, []),
    ("french-flag", "French", {"LANG": "C.UTF-8"}, ["--lang", "French"]),
    ("arabic-flag", "Arabic", {"LANG": "C.UTF-8"}, ["--lang", "Arabic"]),
]


def fail(case, message, detail=""):
    sys.exit("FAILED %s: %s\n%s" % (case, message, detail))


def run(binary, work, name, env, args, more):
    profile = work / name
    environment = {"PATH": "/usr/bin:/bin", "HOME": str(work), "XDG_CONFIG_HOME": str(work / "config"),
                   "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}
    environment.update(env)
    command = [binary, "--headless", "--profile", str(profile), "--seed", "11"] + args + more
    return subprocess.run(command, input=SCRIPT, text=True, capture_output=True, env=environment,
                          timeout=300)


def main():
    binary, work = sys.argv[1], Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    for name, language, env, args in CASES:
        script = run(binary, work, name, env, args, ["--script", "-"])
        if script.returncode != 0:
            fail(name, "the script stopped", script.stdout + script.stderr)
        question = re.search(r'questionText "(.+)"', script.stdout)
        if not question:
            fail(name, "no question on the screen", script.stdout)

        bot = run(binary, work, name, env, args, ["--bot", "3"])
        result = re.search(r"games=(\d+) wins=\d+ questions=(\d+)", bot.stdout)
        if bot.returncode != 0 or not result:
            fail(name, "the bot did not finish", bot.stdout + bot.stderr)
        games, questions = int(result.group(1)), int(result.group(2))
        if games != 3 or questions <= games:
            fail(name, "games end on the first rung", bot.stdout)

        log = (work / name / "quizladder.log").read_text()
        # A gap is logged once per run (the script's and the bot's); a language that has its own
        # questions or texts by now logs no gap for them.
        missing = "questions/%s/Questions_1.txt: missing; rung 1 drawn from English" % language
        wanted = 0 if (DATA / "questions" / language).is_dir() else 2
        if log.count(missing) != wanted:
            fail(name, "wanted the line '%s' %d times" % (missing, wanted), log)
        wanted = 0 if (DATA / "i18n" / (language + ".json")).is_file() else 2
        if log.count("i18n/%s.json is missing; English phrases are shown" % language) != wanted:
            fail(name, "the missing phrase file is not logged once per run", log)
        print("%s: %s, question %r, %d games, %d questions" % (name, language, question.group(1), games,
                                                             questions))
    print("locales ok")


main()
