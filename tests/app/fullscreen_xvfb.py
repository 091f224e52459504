#!/usr/bin/env python3
"""Full screen in the real window on a bare X server (no window manager to grant it): F11 makes the
window cover the display and the screen is drawn across it, not as a strip of a layout meant for a larger
window; F11 again gives back the window's own size and place; --fullscreen opens it covering the display.
Skips (77) where Xvfb or the X tools are missing."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77
SCREEN = (1280, 1024)


def need(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print("skipped: no " + ", ".join(missing))
        sys.exit(SKIP)


def x(env, *args):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=20).stdout


def geometry(env):
    """The game's window as the X server has it: (x, y, width, height), or None before it is mapped."""
    out = x(env, "xwininfo", "-name", "Quiz Ladder")
    fields = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        fields[key] = value.strip()
    try:
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))
    except (KeyError, ValueError):
        return None


def wait_for(what, check, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    sys.exit("FAILED: " + (what() if callable(what) else what))


def pixels(env, points):
    """The root window's colours at `points`, read from an xwd dump (24 or 32 bits a pixel)."""
    dump = subprocess.run(["xwd", "-root", "-silent"], env=env, capture_output=True, timeout=20).stdout
    header = struct.unpack(">25I", dump[:100])
    header_size, width, height, bits, line = header[0], header[4], header[5], header[11], header[12]
    colours = header[19]
    data = dump[header_size + colours * 12:]
    step = bits // 8
    little = header[7] == 0
    out = []
    for px, py in points:
        at = py * line + px * step
        raw = int.from_bytes(data[at:at + step], "little" if little else "big")
        out.append(raw & 0xFFFFFF)
    return out


def lit(env, points):
    return all(p != 0 for p in pixels(env, points))


def main():
    binary = sys.argv[1]
    need("Xvfb", "xwininfo", "xdotool", "xwd")
    work = tempfile.mkdtemp()
    n = 120
    while os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
        n += 1
    server = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "%dx%dx24" % SCREEN, "-br", "-nolisten",
                               "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    try:
        wait_for("Xvfb did not start", lambda: os.path.exists("/tmp/.X11-unix/X%d" % n), 10)
        env = dict(os.environ, DISPLAY=":%d" % n, SDL_VIDEODRIVER="x11")
        profile = os.path.join(work, "profile")
        # A chosen language, so that the first start's dialog is not what is on screen.
        subprocess.run([binary, "--headless", "--profile", profile, "--lang", "English", "--script", "/dev/null"],
                       check=True, timeout=60)

        def start(*args):
            return subprocess.Popen([binary, "--profile", profile, "--mute", *args], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def stop(process):
            process.terminate()
            process.wait(timeout=20)

        whole = (0, 0) + SCREEN
        # Points on the display left, right and in the middle of the window's own place: dark when only a
        # strip of the screen shows.
        across = [(400, 512), (SCREEN[0] // 2, 512), (880, 512), (SCREEN[0] // 2, 100)]

        game = start("--window", "540x960")
        windowed = wait_for("the window never showed", lambda: geometry(env))
        wait_for("the home screen was never drawn",
                 lambda: lit(env, [(windowed[0] + windowed[2] // 2, windowed[1] + windowed[3] // 2)]))
        x(env, "xdotool", "search", "--name", "Quiz Ladder", "windowfocus", "--sync")
        x(env, "xdotool", "key", "F11")
        wait_for(lambda: "F11 did not make the window cover the display (it is %s)" % (geometry(env),),
                 lambda: geometry(env) == whole)
        wait_for(lambda: "full screen shows a strip of the screen: %s at %s" % (pixels(env, across), across),
                 lambda: lit(env, across))
        x(env, "xdotool", "key", "F11")
        wait_for(lambda: "F11 again did not give the window its size and place back (%s, was %s)" %
                 (geometry(env), windowed), lambda: geometry(env) == windowed)
        stop(game)

        game = start("--fullscreen")
        wait_for(lambda: "--fullscreen did not cover the display (the window is %s)" % (geometry(env),),
                 lambda: geometry(env) == whole)
        wait_for(lambda: "--fullscreen shows a strip of the screen: %s" % pixels(env, across),
                 lambda: lit(env, across))
        stop(game)
        game = None
        print("fullscreen ok")
    finally:
        if game is not None and game.poll() is None:
            game.kill()
        server.terminate()
        server.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


main()
