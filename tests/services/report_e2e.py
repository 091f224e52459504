"""A question report from the real program reaches a real report server.

Starts the server with parse/start.sh (PostgreSQL and the REST server on 127.0.0.1), makes the report
class exist (a create without the master key needs it), plays a question through quizladder --headless
with only the application id configured, reports it twice (the play screen's control with a typed
answer, the continue dialog's button with a letter), reads the stored objects back and compares them
field by field. Exit 77 (a skip) when node or PostgreSQL are missing.

usage: report_e2e.py QUIZLADDER DATA_DIR WORK_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
QUESTION = 'Which word is "hello" in Greek — Γειά σου, or O\'Brien\'s \\ guess?'
ANSWERS = ["Γειά", 'Hello "there"', "Καλημέρα", "O'Brien \\ slash"]
TYPED = 'It\'s "Γειά σου", not that'


def fixture_data(shipped, root):
    data = os.path.join(root, "data")
    os.makedirs(os.path.join(data, "questions", "English"))
    for entry in os.listdir(shipped):
        if entry != "questions":
            os.symlink(os.path.join(shipped, entry), os.path.join(data, entry))
    record = "\n".join([QUESTION] + ANSWERS + ["1"]) + "\n"
    for rung in range(1, 16):
        with open(os.path.join(data, "questions", "English", f"Questions_{rung}.txt"), "w", encoding="utf-8") as f:
            f.write(record)
    return data


def request(method, url, app_id, key=None, body=None):
    headers = {"X-Parse-Application-Id": app_id, "Content-Type": "application/json"}
    if key:
        headers["X-Parse-Master-Key"] = key
    data = json.dumps(body).encode() if body is not None else None
    req = urllib.request.Request(url, data=data, headers=headers, method=method)
    with urllib.request.urlopen(req, timeout=10) as answer:
        return json.loads(answer.read().decode("utf-8"))


def main():
    binary, shipped, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    root = tempfile.mkdtemp(prefix="report-e2e-", dir=work)
    os.chmod(root, 0o711)  # the database server runs as its own user and must get through
    server_dir = os.path.join(root, "server")
    env = dict(os.environ, REPORT_SERVER_NPM_DIR=os.path.join(work, "npm"))
    started = subprocess.run(["bash", os.path.join(HERE, "parse", "start.sh"), server_dir], env=env,
                             stdout=subprocess.PIPE, text=True)
    if started.returncode == 77:
        print("SKIPPED: the report end-to-end test needs node 20+ and PostgreSQL, which are not installed")
        return 77
    try:
        if started.returncode != 0:
            print("the report server did not start")
            return 1
        base, app_id = started.stdout.split()
        with open(os.path.join(server_dir, "secrets", "master.key")) as f:
            key = f.read().strip()
        url = base + "/parse/classes/OrvelloReport"
        # The class comes into being with its first object, which only the master key may create.
        request("POST", url, app_id, key, {"questionID": "seed", "language": "English", "questionNumber": 0,
                                           "questionBody": "", "ourAnswer": "A", "yourAnswer": "A"})

        data = fixture_data(shipped, root)
        script = "\n".join([
            "wait 0.5", "click playButton", "wait 0.5", "click playBtn", "wait 1", "click rung1", "wait 4",
            # The play screen's control: the fifth choice with a typed answer, sent by Enter in the field.
            "click reportQuestionButton", "wait 0.5", "click reportChoice4", "type " + TYPED + "\\n", "wait 1",
            # A wrong answer, then the continue dialog's report button: the letter C.
            "click answerButtons1", "wait 2.5", "click reportButton", "wait 0.5", "click reportChoice2",
            "click sendReportButton", "wait 2", "echo reports sent", "quit"]) + "\n"
        game_env = dict(os.environ, QUIZLADDER_REPORTS_BASE_URL=base, QUIZLADDER_REPORTS_APPLICATION_ID=app_id,
                        XDG_CONFIG_HOME=os.path.join(root, "config"), SDL_AUDIODRIVER="dummy")
        game_env.pop("QUIZLADDER_REPORTS_MASTER_KEY", None)
        profile = os.path.join(root, "profile")
        run = subprocess.run([binary, "--headless", "--profile", profile, "--data", data, "--lang", "English", "--script", "-"],
                             input=script, text=True, capture_output=True, env=game_env, timeout=120)
        print(run.stdout, end="")
        if run.returncode != 0 or "reports sent" not in run.stdout:
            print("the game's script failed:", run.stderr)
            return 1

        stored = request("GET", url + "?order=createdAt", app_id, key)["results"]
        reports = [r for r in stored if r.get("questionID") != "seed"]
        body = QUESTION + "\n" + "\n".join(ANSWERS) + "\n"
        expected = [
            {"questionID": "English_1_0", "language": "English", "questionNumber": 1, "questionBody": body,
             "ourAnswer": "A", "yourAnswer": TYPED},
            {"questionID": "English_1_0", "language": "English", "questionNumber": 1, "questionBody": body,
             "ourAnswer": "A", "yourAnswer": "C"},
        ]
        failed = len(reports) != len(expected)
        if failed:
            print(f"{len(reports)} reports stored, expected {len(expected)}")
        for got, want in zip(reports, expected):
            for field, value in want.items():
                if got.get(field) != value:
                    failed = True
                    print(f"{field}: stored {got.get(field)!r}, sent {value!r}")
        with open(os.path.join(profile, "quizladder.log"), encoding="utf-8") as f:
            log = f.read()
        for secret in (key, app_id):
            if secret in log:
                failed = True
                print("the log holds a secret")
        if log.count("report: sent (HTTP 201)") != 2:
            failed = True
            print("the log does not show two reports sent")
        if failed:
            return 1
        print("report e2e ok")
        return 0
    finally:
        subprocess.run(["bash", os.path.join(HERE, "parse", "stop.sh"), server_dir])
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
