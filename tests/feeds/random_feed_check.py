#!/usr/bin/env python3
"""Random command lines for `quelmir feed`, each run with a limit on its
processor time and its memory: every one must end by itself with status 0,
1 or 2 (never by a signal), within the time, with one refusal line or a
report, and with no nan or inf in what it prints. Plausible dishes and
guides mostly, absurd numbers now and then. The seed is fixed, so that a
failure is the same on every run; QUELMIR_RANDOM_FEED_SEED and
QUELMIR_RANDOM_FEED_LINES try others.

It takes about 15 s of four cores, so it runs in a step of CI with
QUELMIR_RANDOM_FEED_TEST=1 only (ctest -L random_feed), and is skipped
(status 77) elsewhere.

Usage: random_feed_check.py QUELMIR"""

import concurrent.futures
import math
import os
import random
import re
import resource
import subprocess
import sys
import tempfile

# Each run's processor time, the bound that feed keeps for every dish it
# takes; the slowest is printed (0.26 s on the machine this was written on).
CPU_LIMIT_S = 1.0
MEMORY_LIMIT = 1 << 30  # bytes of address space
NOT_A_NUMBER = re.compile(r"(?<![a-z])-?(nan|inf)(?![a-z])", re.IGNORECASE)


def number(rng, low, high):
    """Log-uniform from low to high, now and then an absurd value."""
    roll = rng.random()
    if roll < 0.04:
        return rng.choice(["0", "-1", "1e-300", "1e300", "1e308", "-1e308", "4.9e-324", "1e-30"])
    return "%.6g" % math.exp(rng.uniform(math.log(low), math.log(high)))


def command_line(rng):
    args = ["feed"]
    inches = rng.random() < 0.1
    if inches:
        args.append("--inches")
    scale = 1 / 25.4 if inches else 1
    # Mostly the amateur bands, sometimes any frequency at all.
    freq = rng.choice([1296, 2320, 3400, 5760, 10368, 24048, 47088, 76032, 122250]) * rng.uniform(0.9, 1.1)
    if rng.random() < 0.85:
        args += ["--freq", "%.6g" % freq]
    else:
        args += ["--freq", number(rng, 1, 1e9)]
    wavelength = 299792.456 / freq * scale
    # Dishes from 3 to 500 wavelengths across, their f/D and shape a little
    # past the ranges taken.
    if rng.random() < 0.65:
        args += ["--diameter", number(rng, 3 * wavelength, 500 * wavelength)]
        if rng.random() < 0.8:
            args += ["--fd", "%.4g" % rng.uniform(0.15, 3.2)]
        else:
            args += ["--depth", number(rng, 0.02 * wavelength, 200 * wavelength)]
    else:
        width = number(rng, 3 * wavelength, 500 * wavelength)
        across = float(width) if 0 < float(width) < 1e300 else 1000
        args += ["--focal", "%.6g" % (across * rng.uniform(0.2, 2.5)), "--width", width]
        roll = rng.random()
        if roll < 0.4:
            args += ["--height", "%.6g" % (across * rng.uniform(0.95, 1.6))]
        elif roll < 0.7:
            args += ["--clearance", "%.6g" % (across * rng.uniform(-0.6, 1.0))]
        if rng.random() < 0.2:
            args += ["--aim", "%.4g" % rng.uniform(-200, 200)]
    # A builder's guide: about the size that serves, or any size.
    roll = rng.random()
    near = rng.random() < 0.7
    if roll < 0.1:
        h = "%.4g" % (wavelength * rng.uniform(0.55, 1.0)) if near else number(rng, 1 * scale, 300 * scale)
        e = "%.4g" % (float(h) * rng.uniform(0.3, 0.6)) if near else number(rng, 0.5 * scale, 150 * scale)
        args += ["--guide-h", h, "--guide-e", e]
    elif roll < 0.2:
        args += ["--guide-dia", "%.4g" % (wavelength * rng.uniform(0.6, 0.8)) if near
                 else number(rng, 1 * scale, 300 * scale)]
    return args


def limits():
    resource.setrlimit(resource.RLIMIT_CPU, (int(CPU_LIMIT_S) + 3, int(CPU_LIMIT_S) + 4))
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))


def run(program, args):
    """Status (negative: the signal), output, errors and processor time."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        child = subprocess.Popen([program] + args, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                 preexec_fn=limits)
        _, raw, usage = os.wait4(child.pid, 0)
        child.returncode = 0  # reaped here, with its own times
        status = -os.WTERMSIG(raw) if os.WIFSIGNALED(raw) else os.WEXITSTATUS(raw)
        out.seek(0)
        err.seek(0)
        return (status, out.read().decode("utf-8", "replace"), err.read().decode("utf-8", "replace"),
                usage.ru_utime + usage.ru_stime)


def faults(status, out, err):
    found = []
    if status < 0:
        found.append("ended by signal %d" % -status)
    elif status not in (0, 1, 2):
        found.append("status %d" % status)
    if NOT_A_NUMBER.search(out) or NOT_A_NUMBER.search(err):
        found.append("nan or inf in the output")
    if status == 0 and err:
        found.append("status 0 with an error line")
    if status in (1, 2) and (out or err.count("\n") != 1 or not err.startswith("quelmir feed: ")):
        found.append("a refusal that is not one line")
    return found


def main():
    if os.environ.get("QUELMIR_RANDOM_FEED_TEST") != "1":
        print("the random feed runs take a minute: set QUELMIR_RANDOM_FEED_TEST=1 to run them")
        return 77
    program = sys.argv[1]
    seed = int(os.environ.get("QUELMIR_RANDOM_FEED_SEED", "35"))
    lines = int(os.environ.get("QUELMIR_RANDOM_FEED_LINES", "300"))
    rng = random.Random(seed)
    cases = [command_line(rng) for _ in range(lines)]

    failed = 0
    worst = (0.0, [])
    accepted = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for args, (status, out, err, cpu) in zip(cases, pool.map(lambda a: run(program, a), cases)):
            found = faults(status, out, err)
            if cpu > CPU_LIMIT_S:
                found.append("%.2f s of processor time" % cpu)
            if status == 0:
                accepted += 1
            if cpu > worst[0]:
                worst = (cpu, args)
            if found:
                failed += 1
                print("FAULT: quelmir %s: %s\n  %s" % (" ".join(args), "; ".join(found), err.strip()[:300]))
    print("%d lines (seed %d), %d taken, %d faults; the slowest %.2f s: quelmir %s"
          % (lines, seed, accepted, failed, worst[0], " ".join(worst[1])))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
