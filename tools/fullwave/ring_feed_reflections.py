#!/usr/bin/python3
"""The reflection of each choke-ring and scalar feed design at its own
waveguide, from the program's own full-wave check.

The far-field tables (choke_tables.py, scalar_tables.py) launch TE11 in the
tube and keep the field radiated; what the mouth and the rings send back
down the tube is not in them.  A builder's launcher is matched into a
matched guide (launcher_tables.py), so the feed as built returns what the
launcher and the mouth reflect together.  This runs `quelmir simulate
TEMPLATE --mesh normal` on each design's template at 10368 MHz (every
length in the design is in wavelengths, so one frequency serves) and keeps
|S11| at the waveguide port: TE11 launched at the table's launch plane, the
tube closed at the launcher's short as the template builds it.

Usage:
    /usr/bin/python3 tools/fullwave/ring_feed_reflections.py [--quelmir PATH] [--threads N] [--mesh normal]

Each design's row is written as soon as its run ends, and a design whose
row is there is skipped, so that a stopped run resumes.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(REPO, 'share', 'feeds', 'reflection', 'ring-feeds.txt')
FREQ = 10368
KINDS = (('choke', 'choke-ring feed', os.path.join(REPO, 'share', 'feeds', 'choke')),
         ('scalar', 'scalar feed', os.path.join(REPO, 'share', 'feeds', 'scalar')))

HEADER = """\
# The reflection of each choke-ring and scalar feed design at its own waveguide:
# |S11| in dB of TE11 at the port, at f0 (the design's lengths are in wavelengths,
# so it holds at every f0), from the program's own full-wave check of the
# design's template at {freq} MHz: quelmir simulate TEMPLATE --mesh {mesh}, TE11
# launched at the table's launch plane, the tube closed at its launcher's short.
# Columns: kind design S11_dB
# Remake: /usr/bin/python3 tools/fullwave/ring_feed_reflections.py
"""


def designs():
    for kind, title, folder in KINDS:
        for name in sorted(os.listdir(folder)):
            if re.fullmatch(r'[A-Za-z0-9]+\.txt', name):
                yield kind, title, name[:-4]


def done_rows():
    rows = {}
    if os.path.exists(OUT):
        for line in open(OUT):
            if line.strip() and not line.startswith('#'):
                kind, name, value = line.split()
                rows[(kind, name)] = float(value)
    return rows


def reflection(quelmir, title, name, mesh, threads, work):
    template = os.path.join(work, name + '.PS')
    with open(template, 'w') as f:
        f.write('%! PostScript \n% Template for {} {} for {} MHz\n'.format(title, name, FREQ))
    run = subprocess.run([quelmir, 'simulate', template, '--mesh', mesh, '--threads', str(threads)],
                         capture_output=True, text=True)
    found = re.search(r'\|S11\| at the waveguide port, dB\s+(-?[0-9.]+)', run.stdout)
    if run.returncode != 0 or not found:
        sys.exit('quelmir simulate failed for {}:\n{}{}'.format(name, run.stdout, run.stderr))
    return float(found.group(1))


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    p.add_argument('--quelmir', default=os.path.join(REPO, 'build', 'quelmir'))
    p.add_argument('--threads', type=int, default=4)
    p.add_argument('--mesh', default='normal', choices=('quick', 'normal', 'fine'))
    args = p.parse_args(argv)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    if not os.path.exists(OUT):
        with open(OUT, 'w') as f:
            f.write(HEADER.format(freq=FREQ, mesh=args.mesh))
    rows = done_rows()
    todo = [d for d in designs() if (d[0], d[2]) not in rows]
    with tempfile.TemporaryDirectory() as work:
        for n, (kind, title, name) in enumerate(todo, 1):
            value = reflection(args.quelmir, title, name, args.mesh, args.threads, work)
            with open(OUT, 'a') as f:
                f.write('{} {} {:.1f}\n'.format(kind, name, value))
            print('{}/{}: {} {}: |S11| {:.1f} dB'.format(n, len(todo), kind, name, value), flush=True)


if __name__ == '__main__':
    main(sys.argv[1:])
