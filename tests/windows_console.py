#!/usr/bin/env python3
"""The Windows program in a console, under wine on a pseudo-terminal: a
key typed with Alt at the menu is one "Huh?", and a description and a
file name typed with letters outside ASCII land as the same bytes as the
UTF-8 answer file of a scripted session gives on every system (the
console's input is taken as typed, not in its code page), and the
console shows the name as typed.

    windows_console.py PROGRAM SESSIONS_FOLDER
"""
import os
import pty
import select
import shutil
import sys
import tempfile
import time
import tty

program, sessions = os.path.realpath(sys.argv[1]), sys.argv[2]
expected = os.path.join(sessions, "names_utf8.files")
work = tempfile.mkdtemp()
pid, fd = pty.fork()
if pid == 0:
    os.chdir(work)
    os.environ["PAPERSIZE"] = "a4"
    # Raw from the start, so that an Enter typed before wine has set the
    # terminal up reaches it as CR, not turned into LF.
    tty.setraw(0)
    os.execv(program, [program])

shown = b""


def wait_for(text, seconds=60):
    """Reads the screen until TEXT has appeared since the last wait."""
    global shown
    end = time.time() + seconds
    while text.encode() not in shown:
        if time.time() > end:
            sys.exit("never shown: %r; the screen: %r" % (text, shown[-600:]))
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            try:
                shown += os.read(fd, 65536)
            except OSError:
                sys.exit("the program ended before showing %r" % text)
    seen, shown = shown, shown[shown.index(text.encode()) + len(text.encode()):]
    return seen


def answer(prompt, typed):
    wait_for(prompt)
    os.write(fd, typed.encode())


try:
    answer("Hit <ENTER> key to continue", "\r")
    wait_for("   Quit")
    os.write(fd, b"\x1bh")  # Alt+H, as a terminal sends it
    answer("Huh?", "")
    answer("Enter C to continue:", "c\r")
    wait_for("   Quit")
    os.write(fd, b"d")
    for prompt, typed in [("Frequency in MHz", "10368\r"), ("Diameter of dish", "600\r"),
                          ("f/D ratio [Yes or No]", "n\r"), ("Depth of dish", "90\r"),
                          ("template [Yes or No]", "y\r"),
                          ("description line:", "H\u00f6he \u00b5\u00b0 \u20ac\r"),
                          ("File name for dish template", "\"h\u00f6rn.PS\"\r")]:
        answer(prompt, typed)
    wait_for(": h\u00f6rn.pdf")
    answer("Enter C to continue:", "c\r")
    wait_for("   Quit")
    os.write(fd, b"q")
    deadline = time.time() + 60
    while time.time() < deadline:
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            try:
                os.read(fd, 65536)
            except OSError:  # the program has closed the terminal
                time.sleep(0.1)
    else:
        sys.exit("the program did not end after Q")
    failed = False
    want = sorted(os.listdir(expected))
    got = sorted(os.listdir(work))
    if got != want:
        print("files written: %s, expected: %s" % (got, want))
        failed = True
    for name in set(want) & set(got):
        with open(os.path.join(expected, name), "rb") as a, open(os.path.join(work, name), "rb") as b:
            if a.read() != b.read():
                print("%s differs from the session's" % name)
                failed = True
    sys.exit(1 if failed else 0)
finally:
    shutil.rmtree(work, ignore_errors=True)
