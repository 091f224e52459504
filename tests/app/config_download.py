"""The real program fetches its configuration from a local web server, keeps a valid answer for the
next start, and neither keeps nor uses an invalid one.

Three starts on one profile: the server answers a valid configuration, then an invalid one, then is
gone. The social page button shows which configuration is in force: its page comes from it, and a
headless run logs the address it would open."""
import http.server
import shutil
import sqlite3
import subprocess
import sys
import threading
from pathlib import Path

VALID = '{"adPeriod": 60, "rewardedVideoAmount": [250, 3], "facebookPageID": "served-page"}'
INVALID = '{"rewardedVideoAmount": "lots", "facebookPageID": "bad-page"}'
SCRIPT = "wait 2\nclick socialPageButton\nwait 0.5\nquit\n"


class Server:
    def __init__(self):
        self.body = VALID
        self.paths = []
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                outer.paths.append(self.path)
                data = outer.body.encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join(timeout=10)


def run(binary, work, root):
    env = {
        "PATH": "/usr/bin:/bin",
        "HOME": str(work),
        "XDG_CONFIG_HOME": str(work / "config"),
        "LANG": "C.UTF-8",
        "QUIZLADDER_CONFIG_ROOT_URL": root,
        "QUIZLADDER_CONFIG_VERSION": "v7",
        "QUIZLADDER_SOCIAL_PAGE_URL": "https://social.test/",
        "SDL_VIDEODRIVER": "dummy",
        "SDL_AUDIODRIVER": "dummy",
        "QUIZLADDER_ADS_ENABLED": "0",
    }
    log = work / "profile" / "quizladder.log"
    before = log.read_text() if log.exists() else ""
    done = subprocess.run([binary, "--headless", "--profile", str(work / "profile"), "--lang", "English",
                           "--script", "-"], input=SCRIPT, text=True, capture_output=True, env=env,
                          timeout=120)
    if done.returncode != 0:
        sys.exit("the game failed: " + done.stdout + done.stderr)
    return log.read_text()[len(before):]


def stored(work):
    db = sqlite3.connect(str(work / "profile" / "prefs.sqlite3"))
    try:
        return db.execute("SELECT type, value FROM prefs WHERE key = 'game_config_v7'").fetchone()
    finally:
        db.close()


def check(condition, message, log=""):
    if not condition:
        sys.exit("FAILED: " + message + ("\n--- log of that run ---\n" + log if log else ""))


def main():
    binary, work = sys.argv[1], Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    server = Server()
    root = "http://127.0.0.1:%d/" % server.port
    try:
        log = run(binary, work, root)
        check(server.paths == ["/v7/config.txt"], "one request for /v7/config.txt, got %s" % server.paths)
        check(stored(work) == ("string", VALID), "the valid answer is stored: %s" % (stored(work),), log)

        server.body = INVALID
        log = run(binary, work, root)
        check(server.paths[1:] == ["/v7/config.txt"], "the second start asks again")
        check("open: no opener here for https://social.test/served-page" in log,
              "the stored configuration is in force on the next start", log)
        check("invalid configuration" in log, "the invalid answer is logged", log)
        check("bad-page" not in log, "the invalid answer is not used", log)
        check(stored(work) == ("string", VALID), "the invalid answer is not stored", log)
    finally:
        server.stop()

    log = run(binary, work, root)  # the server is gone
    check("Error: GetDataFromServer" in log, "a failed request is logged", log)
    check("open: no opener here for https://social.test/served-page" in log,
          "without a server the stored configuration stays in force", log)
    print("config download ok")


main()
