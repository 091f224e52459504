"""The real program under French, Arabic, Hindi and Japanese desktops, and with --lang: the language is
taken up, the labels show in it (in English for a device language the game does not take up by
itself), the first start asks for a language and the next one does not, and games climb past the first
rung (drawn from English while the language has no questions of its own), each gap logged once."""
import json
import re
import shutil
import subprocess
import sys
from pathlib import Path

DATA = Path(__file__).resolve().parents[2] / "data"


def phrase(language, name):
    return json.loads((DATA / "i18n" / (language + ".json")).read_text("utf-8"))[name]


def script(language, first_start):
    play = phrase(language, "Play")
    lines = ["wait 0.5"]
    if first_start:
        # The language dialog is up, in the device's language; closing it keeps that language.
        lines += ["expect SelectLanguage/Panel/title " + phrase(language, "SelectLanguageTitle"),
                  "expect playButton " + play,
                  "click SelectLanguage/Panel/okButton",
                  "wait 0.5"]
    lines += ["expect playButton " + play,
              "expect reviewButton " + phrase(language, "Review"),
              "click playButton",
              "wait 0.5",
              "expect playBtn " + play,
              "click playBtn",
              "wait 1",
              "click rung1",
              "wait 5",
              "dump questionText",
              "quit"]
    return "\n".join(lines) + "\n"


CASES = [
    # name, language the game must take up, environment, extra arguments
    ("french-desktop", "French", {"LANG": "fr_FR.UTF-8"}, []),
    ("arabic-desktop", "Arabic", {"LANG": "en_US.UTF-8", "LC_ALL": "ar_EG.UTF-8"}, []),
    ("hindi-desktop", "English", {"LANG": "hi_IN.UTF-8"}, []),  # Hindi is only ever chosen by hand
    ("japanese-desktop", "English", {"LANG": "ja_JP.UTF-8"}, []),
    ("french-flag", "French", {"LANG": "C.UTF-8"}, ["--lang", "French"]),
    ("arabic-flag", "Arabic", {"LANG": "C.UTF-8"}, ["--lang", "Arabic"]),
]


def fail(case, message, detail=""):
    sys.exit("FAILED %s: %s\n%s" % (case, message, detail))


def run(binary, work, name, env, args, more, text=""):
    profile = work / name
    environment = {"PATH": "/usr/bin:/bin", "HOME": str(work), "XDG_CONFIG_HOME": str(work / "config"),
                   "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy",
                   "QUIZLADDER_ADS_ENABLED": "0"}
    environment.update(env)
    command = [binary, "--headless", "--profile", str(profile), "--seed", "11"] + args + more
    return subprocess.run(command, input=text, text=True, capture_output=True, env=environment,
                          timeout=300)


def main():
    binary, work = sys.argv[1], Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    for name, language, env, args in CASES:
        first = run(binary, work, name, env, args, ["--script", "-"], script(language, not args))
        if first.returncode != 0:
            fail(name, "the script stopped", first.stdout + first.stderr)
        question = re.search(r'questionText "(.+)"', first.stdout)
        if not question:
            fail(name, "no question on the screen", first.stdout)

        # The next start asks for nothing.
        again = run(binary, work, name, env, args, ["--script", "-"], "wait 0.5\ndump\nquit\n")
        if again.returncode != 0 or "SelectLanguage" in again.stdout:
            fail(name, "the language dialog came back", again.stdout + again.stderr)

        bot = run(binary, work, name, env, args, ["--bot", "3"])
        result = re.search(r"games=(\d+) wins=\d+ questions=(\d+)", bot.stdout)
        if bot.returncode != 0 or not result:
            fail(name, "the bot did not finish", bot.stdout + bot.stderr)
        games, questions = int(result.group(1)), int(result.group(2))
        if games != 3 or questions <= games:
            fail(name, "games end on the first rung", bot.stdout)

        log = (work / name / "quizladder.log").read_text()
        # A gap is logged once per run that draws questions (the script's and the bot's); a language that
        # has its own questions by now logs no gap for them.
        missing = "questions/%s/Questions_1.txt: missing; rung 1 drawn from English" % language
        wanted = 0 if (DATA / "questions" / language).is_dir() else 2
        if log.count(missing) != wanted:
            fail(name, "wanted the line '%s' %d times" % (missing, wanted), log)
        if "Missing phrase" in log or "English phrases are shown" in log:
            fail(name, "a phrase or a phrase file is missing", log)
        print("%s: %s, question %r, %d games, %d questions" % (name, language, question.group(1), games,
                                                             questions))
    print("locales ok")


main()
