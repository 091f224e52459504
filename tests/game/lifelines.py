#!/usr/bin/env python3
"""Plays lifelines.script through the real program and checks what its dumps show: the audience's four
shares add up to 100, fifty-fifty leaves exactly two answers with the right one (A) among them, and the
expert's answer dialog opens. Usage: lifelines.py PROGRAM DATA_DIR PROFILE_DIR"""
import os
import re
import shutil
import subprocess
import sys

program, data, profile = sys.argv[1:4]
script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lifelines.script")
shutil.rmtree(profile, ignore_errors=True)
run = subprocess.run([program, "--headless", "--profile", profile, "--data", data, "--lang", "English",
                      "--seed", "1", "--script", script], capture_output=True, text=True, timeout=120)
if run.returncode != 0:
    sys.exit("the script failed: " + run.stdout[-2000:] + run.stderr[-2000:])

sections = {}
name = None
for line in run.stdout.splitlines():
    if line.startswith("-- "):
        name = line[3:]
        sections[name] = []
    elif name is not None:
        sections[name].append(line)

def fail(message):
    sys.exit(message + "\n" + run.stdout)

scores = [int(m.group(1)) for line in sections.get("audience", [])
          if (m := re.match(r'^\d+ Score "(\d+)%"$', line))]
if len(scores) != 4 or sum(scores) != 100:
    fail("the audience's shares are %s, not four that add up to 100" % scores)

answers = {m.group(1) for line in sections.get("fifty-fifty", [])
           if (m := re.match(r"^\d+ answerButtons(\d) button", line))}
if len(answers) != 2 or "0" not in answers:
    fail("after fifty-fifty the answers on screen are %s, not two with A among them" % sorted(answers))

expert = sections.get("expert", [])
if not expert or not expert[0].split()[1:2] == ["ExpertAnswer"]:
    fail("no expert's answer after choosing the first expert")
if not any(re.match(r'^\d+ helpText "\S', line) for line in expert):
    fail("the expert's answer has no sentence")

print("shares", scores, "answers left", sorted(answers))
print("lifelines ok")
