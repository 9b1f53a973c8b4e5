#!/usr/bin/env python3
"""Drives the program by keyboard alone and checks what Orca says, step by
step, against a table of expected phrases.

    drive.py [--only VARIANT] STEPS ORCA_DEBUG_LOG TRANSCRIPT COUNTS [FIRST_OFFSET]

For each step of STEPS it sends the step's keys with xdotool to the focused
window, waits until Orca's debug log has been quiet for a while (the speech
is settled), takes the "SPEECH OUTPUT" lines written since the step began
(Orca logs what it speaks and what Say All speaks so), and checks the
step's expectations in order. Every step's speech is appended to
TRANSCRIPT. Prints "ok - " or "FAILED - " for each expectation and the
step's speech after a failure, and writes "PASSED FAILED", the two counts,
into COUNTS. The first step's speech begins at the byte FIRST_OFFSET of the
log (by default where the log ends when it starts).

The table: a line "step: NAME" begins a step, then
    keys: K1 K2 ...    xdotool key names, or type:TEXT to type TEXT
    say: PHRASE        PHRASE is spoken, after the phrase checked before it
    once: PHRASE       the same, and PHRASE is spoken exactly once in the step
    not: PHRASE        PHRASE is not spoken in the step
A line that holds for one variant of the program only (one browser) starts
with that variant's name, "firefox say: PHRASE", and a step of one variant
only, "chromium step: NAME", with all its lines; they are taken when
drive.py is given --only with that name, and skipped otherwise.
Blank lines and lines starting with # are ignored.
"""

import os
import re
import subprocess
import sys
import time

QUIET_SECONDS = float(os.environ.get("SPEECH_QUIET_SECONDS", "3"))
STEP_DEADLINE = 90  # seconds for Orca's log to settle after a step's keys
KEY_DELAY = 0.3      # between two keys of a step, as a pupil types

# What Orca speaks, and each line of a Say All (which Orca logs apart).
SPEECH_LINE = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*)'\s*(\{.*\})?\s*$")
SAY_ALL_LINE = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - \w+ SAY ALL: \[[^]]*\] '(.*)' \(\d+-\d+, current: \d+\)$")


def read_steps(path, variant):
    steps, skipping = [], False
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            kind, _, value = line.partition(":")
            kind, value = kind.strip(), value.strip()
            only, _, kind = kind.rpartition(" ")
            if kind == "step":
                # A step of another variant, and its lines, are skipped.
                skipping = bool(only) and only != variant
            if skipping or (only and only != variant):
                continue
            if kind == "step":
                steps.append({"name": value, "keys": [], "checks": []})
            elif not steps:
                sys.exit(f"{path}:{number}: an expectation before the first step")
            elif kind == "keys":
                steps[-1]["keys"] += value.split(" ") if not value.startswith("type:") else [value]
            elif kind in ("say", "once", "not"):
                steps[-1]["checks"].append((kind, value))
            else:
                sys.exit(f"{path}:{number}: unknown line kind '{kind}'")
    return steps


def utterances(log, start):
    """The utterances of the log from byte offset `start`."""
    with open(log, "rb") as file:
        file.seek(start)
        text = file.read().decode("utf-8", "replace")
    lines = []
    for line in text.split("\n"):
        # A multi-line message continues on lines indented by 18 blanks.
        if lines and line.startswith(" " * 18) and lines[-1] is not None:
            lines[-1] += " " + line.strip()
            continue
        lines.append(line)
    said = []
    for line in lines:
        match = SPEECH_LINE.match(line or "") or SAY_ALL_LINE.match(line or "")
        if match:
            said.append(match.group(1))
    return said


def settle(log, start):
    """Waits until the log has grown past `start` and then stayed the same for
    QUIET_SECONDS. Returns None, or what it waited for when the deadline
    passed."""
    deadline = time.monotonic() + STEP_DEADLINE
    size, since = os.path.getsize(log), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.2)
        now = os.path.getsize(log)
        if now != size:
            size, since = now, time.monotonic()
        elif size > start and time.monotonic() - since >= QUIET_SECONDS:
            return None
    if size == start:
        return f"Orca's log to change within {STEP_DEADLINE} s"
    return f"Orca's log to stay quiet for {QUIET_SECONDS} s within {STEP_DEADLINE} s"


def send(key):
    if key.startswith("type:"):
        command = ["xdotool", "type", "--delay", "150", key[len("type:"):]]
    else:
        command = ["xdotool", "key", "--clearmodifiers", key]
    subprocess.run(command, check=True, timeout=60)


def main():
    arguments = sys.argv[1:]
    variant = None
    if arguments[:1] == ["--only"]:
        variant, arguments = arguments[1], arguments[2:]
    steps_path, log, transcript_path, counts_path = arguments[:4]
    first_offset = int(arguments[4]) if len(arguments) > 4 else None
    passed = failed = 0
    # Each expectation printed with the variant it was checked in.
    prefix = f"{variant}: " if variant else ""
    with open(transcript_path, "w", encoding="utf-8") as transcript:
        for step in read_steps(steps_path, variant):
            start = os.path.getsize(log) if first_offset is None else first_offset
            first_offset = None
            for index, key in enumerate(step["keys"]):
                if index:
                    time.sleep(KEY_DELAY)
                send(key)
            problem = settle(log, start)
            said = utterances(log, start)
            transcript.write(f"== {step['name']} ({' '.join(step['keys'])})\n")
            transcript.writelines(f"{line}\n" for line in said)
            transcript.flush()
            if problem:
                failed += 1
                print(f"FAILED - {prefix}{step['name']}: waited for {problem}")
            spoken = "\n".join(said)
            position, step_failed = 0, bool(problem)
            for kind, phrase in step["checks"]:
                if kind == "not":
                    ok = phrase not in spoken
                else:
                    found = spoken.find(phrase, position)
                    ok = found >= 0 and (kind == "say" or spoken.count(phrase) == 1)
                    if found >= 0:
                        position = found + len(phrase)
                label = {"say": "says", "once": "says once", "not": "does not say"}[kind]
                if ok:
                    passed += 1
                    print(f"ok - {prefix}{step['name']}: {label} « {phrase} »")
                else:
                    failed += 1
                    step_failed = True
                    print(f"FAILED - {prefix}{step['name']}: {label} « {phrase} »")
            if step_failed:
                print("  what Orca said in this step:")
                for line in said or ["(nothing)"]:
                    print(f"    {line}")
            if problem and not said:
                # Orca or the program is gone or stuck: the next steps would
                # each wait in vain.
                failed += 1
                print("FAILED - the remaining steps: not run, Orca said nothing in this one")
                break
    with open(counts_path, "w", encoding="utf-8") as counts:
        counts.write(f"{passed} {failed}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
