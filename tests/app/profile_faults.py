"""Faults of the profile through the real program: a profile that cannot be opened, one written with
other store salts, and a lock held by another program while a game is played."""
import glob
import hashlib
import os
import select
import shutil
import sqlite3
import subprocess
import sys
import tempfile

BINARY = sys.argv[1]
NOBODY = 65534


def fail(message):
    sys.exit("FAIL: " + message)


def run(profile, script, env=None, extra=(), user=None):
    """Runs a whole script; returns (status, stdout, stderr)."""
    def drop():
        os.setgid(NOBODY)
        os.setuid(NOBODY)
    process = subprocess.run([BINARY, "--headless", "--profile", profile, "--script", "-", *extra],
                             input=script, capture_output=True, text=True, timeout=120,
                             env=dict(os.environ, **(env or {})),
                             preexec_fn=drop if user == "nobody" else None)
    return process.returncode, process.stdout, process.stderr


def expect_ok(result, what):
    status, out, err = result
    if status != 0:
        fail("%s: status %d\n%s%s" % (what, status, out, err))
    return out


def snapshot(folder):
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name == "quizladder.log":
            continue
        files[name] = "folder" if os.path.isdir(path) else hashlib.sha256(open(path, "rb").read()).hexdigest()
    return files


def played_profile(folder):
    """A profile with one game played: coins, counters and settings stored."""
    expect_ok(run(folder, "", extra=("--bot", "1", "--seed", "7")), "bot game")
    return folder


def rows(file):
    db = sqlite3.connect(file)
    result = db.execute("SELECT key, type, value FROM prefs ORDER BY key").fetchall()
    db.close()
    return result


def unopenable(work):
    """Files the store cannot open are left exactly as they were, and the window says why."""
    cases = [("wal-is-a-folder", lambda p: os.mkdir(p + "-wal"), None, "Is a directory")]
    if os.geteuid() == 0:
        def foreign_shm(p):
            with open(p + "-shm", "wb") as shm:
                shm.write(b"\0" * 32768)
            os.chmod(p + "-shm", 0o600)
        cases.append(("shm-of-another-user", foreign_shm, "nobody", "Permission denied"))
    for name, make, user, why in cases:
        folder = played_profile(os.path.join(work, name))
        if user == "nobody":
            os.chmod(work, 0o755)
            for path in [folder] + glob.glob(folder + "/*"):
                os.chown(path, NOBODY, NOBODY)
        make(os.path.join(folder, "prefs.sqlite3"))
        before = snapshot(folder)
        out = expect_ok(run(folder, "wait 1\nexpect titleText Your profile cannot be opened\n"
                                    "dump messageText\nclick quitButton\nwait 1\n", user=user), name)
        if why not in out:
            fail("%s: the reason is not shown: %s" % (name, out))
        after = snapshot(folder)
        for file, digest in before.items():
            if after.get(file) != digest:
                fail("%s: %s was changed or moved" % (name, file))
        for file in after:
            if file not in before and not (file.endswith("-wal") and os.path.getsize(os.path.join(folder, file)) == 0):
                fail("%s: %s was made" % (name, file))
        log = open(os.path.join(folder, "quizladder.log")).read()
        if "the profile cannot be opened" not in log:
            fail(name + ": not in the log")
    print("unopenable ok")


def other_salts(work):
    """Another salt reads nothing as zero and writes nothing; --start-afresh keeps a copy first."""
    folder = played_profile(os.path.join(work, "salts"))
    file = os.path.join(folder, "prefs.sqlite3")
    coins = expect_ok(run(folder, "wait 0.5\ndump coinBalanceText\n"), "coins")
    written = rows(file)
    other = {"QUIZLADDER_STORE_SALT": "42"}
    out = expect_ok(run(folder, "wait 1\nexpect titleText Written with other salts\nclick quitButton\nwait 1\n",
                        env=other), "other salts")
    if rows(file) != written:
        fail("a value was written under the other salt")
    status, out, err = run(folder, "", env=other, extra=("--bot", "1"))
    if rows(file) != written:
        fail("the bot wrote under the other salt")
    if "other store salts" not in err:
        fail("the bot run did not say why it stopped: " + err)
    out = expect_ok(run(folder, "wait 1\nexpect coinBalanceText 500\nquit\n", env=other,
                        extra=("--start-afresh",)), "start afresh")
    copies = glob.glob(file + ".other-salts-*")
    if len(copies) != 1:
        fail("no copy kept: %s" % os.listdir(folder))
    if rows(copies[0]) != written:
        fail("the copy differs from the profile as it was")
    # The copy, opened with the salts it was written with, still holds the coins.
    kept = os.path.join(work, "kept")
    os.mkdir(kept)
    shutil.copy(copies[0], os.path.join(kept, "prefs.sqlite3"))
    if expect_ok(run(kept, "wait 0.5\ndump coinBalanceText\n"), "kept copy") != coins:
        fail("the copy does not read back the old balance")
    print("other salts ok")


def held_lock(work):
    """Another program holds the profile's lock during a game: the window says progress is not saved,
    the game goes on, and once the lock is free everything is written."""
    folder = os.path.join(work, "lock")
    expect_ok(run(folder, "wait 0.2\n"), "fresh profile")
    file = os.path.join(folder, "prefs.sqlite3")
    other = sqlite3.connect(file, isolation_level=None)
    other.execute("BEGIN IMMEDIATE")
    # A chosen language, so that the first start's language dialog does not take the presses.
    process = subprocess.Popen([BINARY, "--headless", "--profile", folder, "--lang", "English", "--script", "-"],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    pending = [""]

    def ask(command):
        """Sends a command and an echo behind it; returns what came before the echo."""
        process.stdin.write(command + "\necho .\n")
        process.stdin.flush()
        while "\n.\n" not in "\n" + pending[0]:
            ready, _, _ = select.select([process.stdout], [], [], 60)
            if not ready:
                fail("no answer to " + command)
            chunk = os.read(process.stdout.fileno(), 65536).decode()
            if chunk == "":
                fail("the game ended at " + command)
            pending[0] += chunk
        answer, _, pending[0] = ("\n" + pending[0]).partition("\n.\n")
        return answer

    for command in ("wait 1", "click playButton", "wait 1", "click playBtn", "wait 1", "click rung1", "wait 6"):
        ask(command)
    banner = ask("dump ProfileBanner")
    if "Progress is not being saved: another program holds the lock" not in banner:
        fail("no word of the held lock: " + banner)
    if "num_games" in dict((k, v) for k, _, v in other.execute("SELECT key, type, value FROM prefs")):
        fail("written through the lock")
    other.execute("COMMIT")
    other.close()
    ask("wait 3")
    banner = ask("dump ProfileBanner")
    if "Progress is saved again" not in banner:
        fail("no word of saving again: " + banner)
    process.stdin.write("quit\n")
    process.stdin.flush()
    if process.wait(timeout=60) != 0:
        fail("the game failed")
    keys = [key for key, _, _ in rows(file)]
    for key in ("coin", "num_games", "num_questions"):
        if key not in keys:
            fail(key + " was not written once the lock was free")
    log = open(os.path.join(folder, "quizladder.log")).read()
    if log.count("progress is not being saved") != 1 or "saving again" not in log:
        fail("the log does not tell it once: " + log)
    print("held lock ok")


def main():
    work = tempfile.mkdtemp(prefix="quizladder-faults-")
    try:
        {"unopenable": unopenable, "salts": other_salts, "lock": held_lock}[sys.argv[2]](work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
