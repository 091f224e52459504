"""Drives the game through --script - one command at a time, waiting for each answer."""
import select
import subprocess
import sys


def read_line(process, seconds=20):
    ready, _, _ = select.select([process.stdout], [], [], seconds)
    if not ready:
        sys.exit("no answer within %d s: the output was not flushed" % seconds)
    return process.stdout.readline().strip()


def main():
    binary, profile = sys.argv[1], sys.argv[2]
    process = subprocess.Popen([binary, "--headless", "--profile", profile, "--script", "-"],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    for command, answer in (("echo first", "first"), ("wait 0.5", None), ("echo second", "second")):
        process.stdin.write(command + "\n")
        process.stdin.flush()
        if answer is not None and read_line(process) != answer:
            sys.exit("unexpected answer to " + command)
    process.stdin.write("quit\n")
    process.stdin.flush()
    sys.exit(process.wait(timeout=20))


main()
