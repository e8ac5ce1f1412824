#!/usr/bin/python3
"""Full-wave far-field tables for the horns that feed sizes: pyramidal and
conical horns and the open circular waveguide, on a grid of dimensions in
wavelengths.

Each node is a template written by the program's own menu (E for the
pyramidal horn, C for the cone) and put through the program's own
full-wave check, `quelmir simulate FILE --mesh normal`, whose model and far
field are described in the man page; the E- and H-plane cuts and the
whole-sphere power are read from the run's results.txt.  The open
waveguide is a cone whose mouth is 0.1 mm wider than its guide, one
wavelength long: a straight tube to within 0.5 % of its diameter.

The tables are read by feed, which adds the difference between a node's
full-wave cuts and its aperture-model cuts to the aperture model of the
horn being sized (see the README).

Usage:
    /usr/bin/python3 tools/fullwave/horn_tables.py table [NAME...|all] [--threads N] [--quelmir PATH]
    /usr/bin/python3 tools/fullwave/horn_tables.py list
    /usr/bin/python3 tools/fullwave/horn_tables.py check [NAME...]   # feed's horns against full wave

A sweep writes each node's table as soon as its run ends and skips the
nodes whose table is there, so that it resumes where it stopped.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
TABLE_DIR = os.path.join(REPO, 'share', 'feeds', 'horn')

C = 299792456.0            # m/s, as the program has it
F_MHZ = 10368.0            # any frequency would do: every length is in wavelengths
LAMBDA = C / (F_MHZ * 1e6) * 1e3   # mm
# The guides at the grid's frequency: WR-90 for the pyramidal horn (the
# standard guide feed takes at 10368 MHz, 0.791 x 0.351 wavelength) and a
# circular guide of 0.70 wavelength for the cone (feed's own).
WR90 = (22.86, 10.16)
CONE_GUIDE = 20.2

PYRAMIDS = [(A, B, L) for L in (1.5, 3.5) for B in (0.9, 1.3, 1.7, 2.2) for A in (1.2, 1.7, 2.2, 2.8)]
CONES = [(M, L) for L in (1.2, 2.5, 4.5) for M in (1.0, 1.4, 1.8, 2.2, 2.6)]
# Longer and wider horns beyond the grid, for shallow dishes (nodes are
# never blended, so they need not fill a grid).
PYRAMIDS += [(2.2, 1.7, 6.0), (2.8, 2.2, 6.0), (3.4, 2.7, 6.0)]
CONES += [(1.8, 6.5)]
GUIDES = [0.63, 0.64, 0.68, 0.72, 0.76]


def mm(x):
    """A length in wavelengths as the template writes it: three significant
    figures in mm (the menu rounds so), and the node is what is built."""
    v = x * LAMBDA
    return float('{:.3g}'.format(v))


def nodes():
    out = {}
    for A, B, L in PYRAMIDS:
        out['pyr_A{:03.0f}_B{:03.0f}_L{:03.0f}'.format(100 * A, 100 * B, 100 * L)] = dict(kind='pyramidal', A=mm(A), B=mm(B), L=mm(L))
    for M, L in CONES:
        out['cone_M{:03.0f}_L{:03.0f}'.format(100 * M, 100 * L)] = dict(kind='conical', M=mm(M), L=mm(L), G=CONE_GUIDE)
    for D in GUIDES:
        d = round(D * LAMBDA, 1)
        out['guide_D{:03.0f}'.format(100 * D)] = dict(kind='open', M=round(d + 0.1, 1), L=mm(1.0), G=d)
    return out


def menu_input(node, path):
    if node['kind'] == 'pyramidal':
        answers = ['', 'E', F_MHZ, WR90[0], WR90[1], node['L'], node['A'], node['B'], 'Y', 'table node', path, 'C', 'Q']
    else:
        answers = ['', 'C', F_MHZ, node['G'], node['M'], 'L', node['L'], 'Y', 'table node', path, 'C', 'Q']
    return '\n'.join(str(a) for a in answers) + '\n'


def read_results(path):
    """E-plane (E_theta at phi 90), H-plane (E_phi at phi 0), and the
    whole-sphere power, from simulate's results.txt."""
    field = {}
    for line in open(path):
        w = line.split()
        if w and w[0] == 'field':
            field[(float(w[1]), float(w[2]))] = (complex(float(w[3]), float(w[4])),
                                                 complex(float(w[5]), float(w[6])))
    th = sorted(set(k[0] for k in field))
    ph = sorted(set(k[1] for k in field))
    if ph[-1] <= 90.0:
        # The quarter phi 0 to 90 that simulate writes, mirrored as the
        # program mirrors it: across the E-plane E_theta(180 - phi) =
        # E_theta(phi), E_phi(180 - phi) = -E_phi(phi); across the H-plane
        # E_theta(-phi) = -E_theta(phi), E_phi(-phi) = E_phi(phi).
        for t in th:
            for p in ph:
                et, ep = field[(t, p)]
                field.setdefault((t, 180.0 - p), (et, -ep))
                field.setdefault((t, (360.0 - p) % 360.0), (-et, ep))
                field.setdefault((t, 180.0 + p), (-et, -ep))
        ph = sorted(set(k[1] for k in field))
    E = np.array([field[(t, 90.0)][0] for t in th])
    H = np.array([field[(t, 0.0)][1] for t in th])
    # Whole sphere: trapezoid in theta, periodic sum in phi.
    u = np.array([[abs(field[(t, p)][0]) ** 2 + abs(field[(t, p)][1]) ** 2 for p in ph] for t in th])
    ring = u.sum(axis=1) * np.radians(ph[1] - ph[0])
    thr = np.radians(th)
    P = np.trapz(ring * np.sin(thr), thr)
    ref = E[0]
    # The phi rings as the program samples a feed: Ludwig's third co-polar
    # field (y co-polar) and the power, integrated over phi, and the power
    # at phi = 45 degrees.
    phr = np.radians(ph)
    co = np.array([sum(field[(t, p)][0] * np.sin(r) + field[(t, p)][1] * np.cos(r) for p, r in zip(ph, phr))
                   for t in th]) * np.radians(ph[1] - ph[0])
    d45 = np.array([abs(field[(t, 45.0)][0]) ** 2 + abs(field[(t, 45.0)][1]) ** 2 for t in th])
    rings = dict(co=co / ref, power=ring / abs(ref) ** 2, d45=d45 / abs(ref) ** 2)
    return np.array(th), E / ref, H / ref, P / abs(ref) ** 2, rings


def fact(results, key):
    for line in open(results):
        w = line.split()
        if w and w[0] == key:
            return w[1:]
    return None


def s11_dB(results):
    best = None
    for line in open(results):
        w = line.split()
        if w and w[0] == 's11':
            f, re, im = float(w[1]), float(w[2]), float(w[3])
            if best is None or abs(f - F_MHZ * 1e6) < abs(best[0] - F_MHZ * 1e6):
                best = (f, 20 * np.log10(max(abs(complex(re, im)), 1e-12)))
    return best[1]


def make(name, node, quelmir, threads):
    out = os.path.join(TABLE_DIR, name + '.txt')
    if os.path.exists(out):
        return False
    work = tempfile.mkdtemp(prefix='horn_', dir=os.environ.get('FULLWAVE_RUN_DIR', '/tmp'))
    try:
        tpl = os.path.join(work, 'node.PS')
        subprocess.run([quelmir], input=menu_input(node, tpl), text=True, capture_output=True, timeout=60)
        if not os.path.exists(tpl):
            print(name + ': the menu wrote no template', file=sys.stderr)
            return False
        keep = os.path.join(work, 'run')
        t0 = time.time()
        run = subprocess.run([quelmir, 'simulate', tpl, '--mesh', 'normal', '--threads', str(threads),
                              '--keep', keep], capture_output=True, text=True)
        if run.returncode != 0:
            print(name + ': simulate failed\n' + run.stderr[-2000:], file=sys.stderr)
            return False
        results = os.path.join(keep, 'results.txt')
        th, E, H, P, rings = read_results(results)
        write(name, node, th, E, H, P, rings, fact(results, 'cells')[0], time.time() - t0, s11_dB(results), out)
        print('{}: {} cells, {:.0f} s, directivity {:.2f} dBi'.format(
            name, fact(results, 'cells')[0], time.time() - t0, 10 * np.log10(4 * np.pi / P)))
        sys.stdout.flush()
        return True
    finally:
        shutil.rmtree(work, ignore_errors=True)


def write(name, node, th, E, H, P, rings, cells, seconds, s11, out):
    lam = LAMBDA
    if node['kind'] == 'pyramidal':
        dims = 'pyramidal {:.6f} {:.6f} {:.6f} {:.6f} {:.6f}'.format(
            WR90[0] / lam, WR90[1] / lam, node['A'] / lam, node['B'] / lam, node['L'] / lam)
        words = ('Pyramidal horn: guide {} x {} mm, mouth {} x {} mm, axial length {} mm'
                 .format(WR90[0], WR90[1], node['A'], node['B'], node['L']))
    else:
        dims = '{} {:.6f} {:.6f} {:.6f}'.format('open' if node['kind'] == 'open' else 'conical',
                                                node['G'] / lam, node['M'] / lam, node['L'] / lam)
        words = ('Conical horn: guide {} mm, mouth {} mm, axial length {} mm'
                 .format(node['G'], node['M'], node['L']))
    lines = [
        '# Horn far field from the program\'s full-wave check: ' + name,
        '# ' + words + ' at {} MHz (wavelength {:.4f} mm).'.format(F_MHZ, lam),
        '# quelmir simulate --mesh normal (lambda/55, quarter model, walls two cells thick);',
        '# {} cells, {:.0f} s on the machine that made it; |S11| {:.1f} dB.'.format(cells, seconds, s11),
        '# Phase reference: the centre of the mouth plane. E = E_theta at phi = 90 deg (E-plane),',
        '# H = E_phi at phi = 0 (H-plane), scaled so that E(0) = 1; P is the whole-sphere power in',
        '# the units in which the radiation intensity is |field|^2 (directivity = 4 pi |E(0)|^2 / P).',
        '# Remake: /usr/bin/python3 tools/fullwave/horn_tables.py table ' + name,
        '# dimensions ' + dims + ' (kind, then guide, mouth, length in wavelengths)',
        '# power 1.00 {:.6f}'.format(P),
        '# Rings: "# ring theta co_re co_im power d45", the co-polar field (Ludwig 3, y co-polar) and the',
        '# power integrated over phi, and the power at phi = 45 deg, in the same units.',
    ]
    for i, t in enumerate(th):
        lines.append('# ring {:.0f} {:.6e} {:.6e} {:.6e} {:.6e}'.format(
            t, rings['co'][i].real, rings['co'][i].imag, rings['power'][i], rings['d45'][i]))
    for i, t in enumerate(th):
        lines.append('1.00 {:.0f} {:.6e} {:.6e} {:.6e} {:.6e}'.format(t, E[i].real, E[i].imag, H[i].real, H[i].imag))
    with open(out + '.part', 'w') as f:
        f.write('\n'.join(lines) + '\n')
    os.replace(out + '.part', out)


# The checks: dishes for which feed sizes a horn, each put through the
# full-wave check as feed -o writes it.  (name, feed's options, the dish's
# options for simulate, the same dish as the test reads it.)
CHECKS = [
    ('tv_pyramidal', '--freq 10368 --focal 480 --width 730 --height 800 --guide-h 22.86 --guide-e 10.16',
     '--focal 480 --width 730 --height 800', 'offset 480 730 800'),
    ('tv_conical', '--freq 10368 --focal 480 --width 730 --height 800 --guide-dia 20.2',
     '--focal 480 --width 730 --height 800', 'offset 480 730 800'),
    ('fd080_conical', '--freq 10368 --diameter 900 --fd 0.8 --guide-dia 20', '--fd 0.8', 'fd 0.8'),
    ('fd080_pyramidal', '--freq 10368 --diameter 900 --fd 0.8 --guide-h 22.86 --guide-e 10.16', '--fd 0.8', 'fd 0.8'),
    ('fd062_conical', '--freq 10368 --diameter 900 --fd 0.62 --guide-dia 20.2', '--fd 0.62', 'fd 0.62'),
    ('fd050', '--freq 10368 --diameter 600 --fd 0.5', '--fd 0.5', 'fd 0.5'),
    ('fd045_pyramidal', '--freq 10368 --diameter 900 --fd 0.45', '--fd 0.45', 'fd 0.45'),
    ('fd045_conical', '--freq 10368 --diameter 900 --fd 0.45 --guide-dia 19.5', '--fd 0.45', 'fd 0.45'),
    ('fd100_pyramidal', '--freq 10368 --diameter 900 --fd 1.0', '--fd 1.0', 'fd 1.0'),
    ('fd100_conical', '--freq 10368 --diameter 900 --fd 1.0 --guide-dia 20.2', '--fd 1.0', 'fd 1.0'),
    ('tv_pyramidal_wr75', '--freq 10368 --focal 480 --width 730 --height 800 --guide-h 19.05 --guide-e 9.525',
     '--focal 480 --width 730 --height 800', 'offset 480 730 800'),
    ('off360_pyramidal', '--freq 10368 --focal 360 --width 540 --clearance 30', '--focal 360 --width 540 --clearance 30',
     'offset 360 540 clearance 30'),
    ('fd065_dualmode', '--freq 10368 --diameter 900 --fd 0.65 --guide-dia 19', '--fd 0.65', 'fd 0.65'),
    ('fd055_dualmode', '--freq 10368 --diameter 900 --fd 0.55 --guide-dia 19', '--fd 0.55', 'fd 0.55'),
    ('g5760_fd070', '--freq 5760 --diameter 1500 --fd 0.7', '--fd 0.7', 'fd 0.7'),
    ('g5760_fd070_pyramidal', '--freq 5760 --diameter 1500 --fd 0.7 --guide-h 40.39 --guide-e 20.19', '--fd 0.7',
     'fd 0.7'),
    ('tv_conical_g215', '--freq 10368 --focal 480 --width 730 --height 800 --guide-dia 21.5',
     '--focal 480 --width 730 --height 800', 'offset 480 730 800'),
    ('g24048_fd070_pyramidal', '--freq 24048 --diameter 600 --fd 0.7 --guide-h 10.67 --guide-e 4.32', '--fd 0.7',
     'fd 0.7'),
    ('g2320_off_pyramidal', '--freq 2320 --focal 480 --width 730 --height 800 --guide-h 86.36 --guide-e 43.18',
     '--focal 480 --width 730 --height 800', 'offset 480 730 800'),
    ('g5760_fd070_conical', '--freq 5760 --diameter 1500 --fd 0.7 --guide-dia 36.5', '--fd 0.7', 'fd 0.7'),
]
CHECK_FILE = os.path.join(REPO, 'share', 'feeds', 'horn_checks.txt')


def dual_mode_options(kind, report):
    """A dual-mode template is read as a plain cone unless simulate is told."""
    if 'dual' not in kind:
        return []
    line = [l for l in report.splitlines() if 'Straight section' in l][0]
    return ['--dual-mode', '--straight', line.split('=')[1].split()[0]]


def check(names, quelmir, threads):
    """Each check dish: feed's chosen horn, its template through simulate at
    the normal mesh, and a line of figures appended to horn_checks.txt (a
    check already there is skipped)."""
    done = set()
    if os.path.exists(CHECK_FILE):
        done = {line.split()[0] for line in open(CHECK_FILE) if line.strip() and not line.startswith('#')}
    else:
        with open(CHECK_FILE, 'w') as f:
            f.write('# The horns feed sizes, put through the program\'s full-wave check (quelmir simulate\n'
                    '# --mesh normal) as feed -o writes them.  Columns: name, kind, MHz, the modelled lengths in mm\n'
                    '# (pyramidal: guide H E, mouth H E, length; conical: guide, mouth, length; dual-mode: guide,\n'
                    '# mouth, cone, straight), "|", the dish, "|", feed\'s aperture efficiency, full wave\'s and\n'
                    '# the aperture model\'s (simulate\'s columns), in %.\n'
                    '# Remake: /usr/bin/python3 tools/fullwave/horn_tables.py check\n')
    for name, feed_opts, sim_opts, dish in CHECKS:
        if name in done or (names and name not in names):
            continue
        work = tempfile.mkdtemp(prefix='hcheck_', dir=os.environ.get('FULLWAVE_RUN_DIR', '/tmp'))
        try:
            tpl = os.path.join(work, 'feed.PS')
            fr = subprocess.run([quelmir, 'feed'] + feed_opts.split() + ['-o', tpl], capture_output=True, text=True)
            m = [l for l in fr.stdout.splitlines() if l.startswith('CHOSEN: ')]
            if fr.returncode != 0 or not m or not os.path.exists(tpl):
                print(name + ': feed wrote no template\n' + fr.stdout[-800:] + fr.stderr, file=sys.stderr)
                continue
            feed_eff = float(m[0].split('aperture efficiency')[1].split('%')[0])
            kind = m[0][len('CHOSEN: '):].split(',')[0].replace(' ', '_')
            sr = subprocess.run([quelmir, 'simulate', tpl, '--mesh', 'normal', '--threads', str(threads)]
                                + sim_opts.split() + dual_mode_options(kind, fr.stdout),
                                capture_output=True, text=True)
            if sr.returncode != 0:
                print(name + ': simulate failed\n' + sr.stderr[-1500:], file=sys.stderr)
                continue
            eff = [l for l in sr.stdout.splitlines() if l.startswith('Aperture efficiency, %')][0].split()
            what = [l for l in sr.stdout.splitlines() if 'axial length' in l or 'mouth' in l][0]
            lengths = [w for w in what.replace(',', ' ').split() if w.replace('.', '', 1).isdigit()]
            # simulate's line leaves out the dual-mode feed's straight section.
            lengths += dual_mode_options(kind, fr.stdout)[2:]
            freq = feed_opts.split()[1]
            line = '{} {} {} {} | {} | {:.1f} {} {}'.format(name, kind, freq, ' '.join(lengths), dish, feed_eff,
                                                             eff[-2], eff[-1])
            with open(CHECK_FILE, 'a') as f:
                f.write(line + '\n')
            print(line)
            sys.stdout.flush()
        finally:
            shutil.rmtree(work, ignore_errors=True)


def add_rings(cache):
    """Adds the ring lines to tables written without them, from the
    simulate cache's entries of the same runs (matched by their cuts)."""
    entries = []
    for fn in os.listdir(cache):
        try:
            entries.append(read_results(os.path.join(cache, fn)))
        except Exception:
            pass
    for fn in sorted(os.listdir(TABLE_DIR)):
        path = os.path.join(TABLE_DIR, fn)
        text = open(path).read()
        if '# ring ' in text:
            continue
        E = np.array([complex(float(l.split()[2]), float(l.split()[3])) for l in text.splitlines()
                      if l and not l.startswith('#')])
        match = [e for e in entries if len(e[1]) == len(E) and np.max(np.abs(e[1] - E)) < 1e-5]
        if len(match) != 1:
            print(fn + ': {} runs match'.format(len(match)))
            continue
        th, _, _, _, rings = match[0]
        lines = text.splitlines()
        at = max(i for i, l in enumerate(lines) if l.startswith('# power'))
        extra = ['# Rings: "# ring theta co_re co_im power d45", the co-polar field (Ludwig 3, y co-polar) and the',
                 '# power integrated over phi, and the power at phi = 45 deg, in the same units.']
        for i, t in enumerate(th):
            extra.append('# ring {:.0f} {:.6e} {:.6e} {:.6e} {:.6e}'.format(
                t, rings['co'][i].real, rings['co'][i].imag, rings['power'][i], rings['d45'][i]))
        lines[at + 1:at + 1] = extra
        with open(path, 'w') as f:
            f.write('\n'.join(lines) + '\n')
        print(fn + ': rings added')


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    sub = p.add_subparsers(dest='cmd', required=True)
    t = sub.add_parser('table')
    t.add_argument('names', nargs='*', default=['all'])
    t.add_argument('--threads', type=int, default=4)
    t.add_argument('--quelmir', default=os.path.join(REPO, 'build', 'quelmir'))
    t.add_argument('--only', default='', help='a prefix: pyr, cone or guide')
    sub.add_parser('list')
    r = sub.add_parser('rings')
    r.add_argument('--cache', default=os.path.expanduser('~/.cache/quelmir/simulate'))
    c = sub.add_parser('check')
    c.add_argument('names', nargs='*')
    c.add_argument('--threads', type=int, default=4)
    c.add_argument('--quelmir', default=os.path.join(REPO, 'build', 'quelmir'))
    args = p.parse_args(argv)
    all_nodes = nodes()
    if args.cmd == 'check':
        check(args.names, os.path.abspath(args.quelmir), args.threads)
        return
    if args.cmd == 'rings':
        add_rings(args.cache)
        return
    if args.cmd == 'list':
        for n, v in all_nodes.items():
            print(n, v)
        return
    os.makedirs(TABLE_DIR, exist_ok=True)
    names = list(all_nodes) if 'all' in args.names else args.names
    names = [n for n in names if n.startswith(args.only)]
    done = 0
    for i, n in enumerate(names):
        print('[{}/{}] {}'.format(i + 1, len(names), n))
        sys.stdout.flush()
        done += make(n, all_nodes[n], os.path.abspath(args.quelmir), args.threads)
    print('{} new tables'.format(done))


if __name__ == '__main__':
    main(sys.argv[1:])
