#!/usr/bin/python3
"""Full-wave return-loss tables for coax-to-waveguide probe launchers.

A coaxial connector's pin enters a waveguide through its wall and stands
into the guide as a probe; the guide is closed a distance s behind the
probe and carries the wave away ahead of it.  The model (openEMS, FDTD)
gives the reflection at the connector over a wide band in one run.

Every length of a design is normalised to the guide (the broad wall a of a
rectangular guide, the diameter D of a circular one) and the frequency is
given as a/lambda (D/lambda), so one run of one shape serves every band:
the tables hold, per pin diameter d/a, probe length L/a and distance from
the short s/a, the complex reflection at the inside wall over a/lambda.

Usage (Debian's python3-openems is a package of the system Python):
    /usr/bin/python3 tools/fullwave/launcher_tables.py check
    /usr/bin/python3 tools/fullwave/launcher_tables.py mesh-check
    /usr/bin/python3 tools/fullwave/launcher_tables.py sweep FAMILY CONNECTOR [--engines N]
    /usr/bin/python3 tools/fullwave/launcher_tables.py designs FAMILY CONNECTOR
(each with --hat: the pin ending in a disc, tables FAMILY-CONNECTOR-hat.txt)
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

import numpy as np

for _alias, _type in (('float', float), ('int', int), ('complex', complex)):
    if not hasattr(np, _alias):
        setattr(np, _alias, _type)

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
TABLE_DIR = os.path.join(REPO, 'share', 'launchers')
RUN_ROOT = os.environ.get('FULLWAVE_RUN_DIR', '/tmp/fullwave')

C0 = 299792458.0
Z0 = 376.730313668
UNIT = 1e-3                  # drawing unit: mm
A_MODEL = 22.86              # mm: the guide's size inside the model (any value scales)
EPS_PTFE = 2.06

# Connectors as built: the pin and the PTFE round it, flush with the
# inside wall.  Only the ratio of the two enters the tables beside d/a.
CONNECTORS = {
    'sma': dict(pin=1.27, ptfe=4.10),
    'n': dict(pin=3.04, ptfe=10.20),
}
# Rectangular guides are modelled with b = 0.45 a, the middle of the
# standard guides' 0.40 to 0.50.
B_OVER_A = 0.45

# The sweep's axes.  d/a spans the standard guides with each connector
# (SMA from WR-137 to WR-42, N from WR-650 to WR-90 and their circular
# equivalents); L and s span the optima over the single-mode band.
GRIDS = {
    ('rect', 'sma'): dict(d=(0.035, 0.065, 0.12)),
    ('rect', 'n'): dict(d=(0.018, 0.045, 0.11)),
    ('circ', 'sma'): dict(d=(0.035, 0.065, 0.12)),
    ('circ', 'n'): dict(d=(0.018, 0.045, 0.11)),
}
L_GRID = {'rect': (0.13, 0.17, 0.21, 0.25, 0.29, 0.33, 0.37),
          'circ': (0.15, 0.20, 0.25, 0.30, 0.35, 0.40, 0.45)}
# The N pin is thin for its guides (d/a 0.018 in WR-650): its probes are
# long, and its sweep leaves out the two shortest.
L_GRID_N = {'rect': (0.21, 0.25, 0.29, 0.33, 0.37),
            'circ': (0.25, 0.30, 0.35, 0.40, 0.45)}
S_GRID = {'rect': (0.14, 0.20, 0.26, 0.32, 0.38, 0.45, 0.53, 0.62),
          'circ': (0.20, 0.28, 0.36, 0.44, 0.52, 0.60, 0.70, 0.80)}
# Frequencies kept, as a/lambda (rectangular: TE10 cut-off 0.5, TE20 1.0)
# or D/lambda (circular: TE11 cut-off 0.586, TM01 0.765, TE21 0.972).
F_GRID = {'rect': np.round(np.arange(0.56, 1.0001, 0.02), 4),
          'circ': np.round(np.arange(0.62, 1.0001, 0.02), 4)}

THREADS = 3
# A run that has not settled (its energy 40 dB down) by this many timesteps
# is not a result: in the circular guide with the thickest pins the field's
# energy stops falling at about -25 dB and grows again from about 25 000
# steps (the model goes unstable), and the reflection read off at the limit
# is noise (|S11| up to 18).
MAX_STEPS = 60000
# A converged run's |S11| stays within 0.5 % of 1; past this its field had
# not died away by the step limit.
MOST_REFLECTION = 1.02

# The top hat: a disc at the pin's end, as wide as the connector's PTFE
# (it passes through the PTFE's hole in the wall, so the probe goes in from
# outside with the jack) and a quarter of its diameter thick (SMA 4.10 by
# 1.03 mm, N 10.20 by 2.55 mm: sheet or rod a builder has).  Both are
# multiples of the pin, so the disc scales with the guide as every other
# length does and one table serves every band.  L runs from the inside wall
# to the disc's top face.
HAT_THICKNESS = 0.25          # of the disc's diameter
# A disc's capacitance at the tip lets the probe be shorter (on WR-90 with
# SMA about 0.18 a against the plain pin's 0.26, and farther from the
# short): its lengths start lower and step closer.  In the circular guide
# a probe with a disc 0.36 D or more long rings past the step limit (200 s
# a row) and the plain pin's optima lie at 0.24 to 0.33 D: its lengths
# stop at 0.32.
L_GRID_HAT = {'rect': (0.11, 0.14, 0.17, 0.20, 0.23, 0.26, 0.29, 0.32, 0.35),
              'circ': (0.12, 0.16, 0.20, 0.24, 0.28, 0.32)}


def hat_geometry(rd):
    """The disc's radius and thickness for a PTFE of radius rd."""
    return rd, HAT_THICKNESS * 2 * rd


def length_grid(connector, family, hat):
    if hat:
        return L_GRID_HAT[family]
    return L_GRID_N[family] if connector == 'n' else L_GRID[family]


def connector_geometry(connector, d_over_a):
    c = CONNECTORS[connector]
    rp = d_over_a * A_MODEL / 2
    return rp, rp * c['ptfe'] / c['pin']


def clean(lines, tol):
    """Sorted mesh lines with none closer than tol (the engine's timestep
    follows its smallest cell)."""
    out = []
    for v in sorted(lines):
        if not out or v - out[-1] > tol:
            out.append(v)
    return out


def graded(fixed, fine_lo, fine_hi, h_fine, h_max, ratio=1.35):
    """Mesh lines: uniform h_fine over [fine_lo, fine_hi] (the pin and its
    PTFE) with the given fixed lines, graded by at most ratio to h_max."""
    from CSXCAD.SmoothMeshLines import SmoothMeshLines
    n = max(1, int(np.ceil((fine_hi - fine_lo) / h_fine)))
    fine = list(np.linspace(fine_lo, fine_hi, n + 1))
    lines = clean([v for v in fixed if v < fine_lo - 0.5 * h_fine or v > fine_hi + 0.5 * h_fine] + fine,
                  0.5 * h_fine)
    out = np.array(SmoothMeshLines(np.array(lines), h_max, ratio))
    return np.array(clean(out, 0.4 * h_fine))


def z_mesh(z_lo, Lmm, top, h_fine, h_max, disc=0.0):
    """Along the probe: the PTFE line at two fine cells, fine cells about
    the wall and the probe's tip (and a disc's lower face disc below it),
    graded to h_max across the guide."""
    from CSXCAD.SmoothMeshLines import SmoothMeshLines
    coax = list(np.arange(z_lo, -2 * h_fine, 2 * h_fine))
    wall = list(np.arange(-2 * h_fine, 2.01 * h_fine, h_fine))
    tip = list(Lmm + np.arange(-2, 2.01) * h_fine)
    if disc > 0:
        tip += list(Lmm - disc + np.arange(-2, 2.01) * h_fine)
    lines = clean(coax + wall + [v for v in tip if 2.5 * h_fine < v < top - h_fine] + [top], 0.5 * h_fine)
    return np.array(clean(SmoothMeshLines(np.array(lines), h_max, 1.35), 0.4 * h_fine))


def build(family, connector, d, L, s, cells=1.0, ahead=1.0, guide=None, hat=False):
    """The model in mm; returns the engine, the port and the frequencies.
    d, L, s are over a (rectangular) or D (circular); guide overrides the
    model's guide with (a, b) or (D,) in mm and d, L, s then in mm too.
    hat: the pin ends in a disc (hat_geometry), its top face L from the wall."""
    from CSXCAD import ContinuousStructure
    from openEMS import openEMS
    from openEMS.ports import WaveguidePort

    if guide is None:
        size = A_MODEL
        rp, rd = connector_geometry(connector, d)
        Lmm, smm = L * size, s * size
        b = B_OVER_A * size
    else:
        size = guide[0]
        c = CONNECTORS[connector]
        rp, rd = d / 2, d / 2 * c['ptfe'] / c['pin']
        Lmm, smm = L, s
        b = guide[1] if family == 'rect' else None
    fr = F_GRID[family]
    f_lo, f_hi = fr[0] * C0 / (size * UNIT), fr[-1] * C0 / (size * UNIT)
    f0, fc = (f_lo + f_hi) / 2, (f_hi - f_lo) / 2 * 1.15
    lam_min = C0 / (f0 + fc) / UNIT
    h_max = lam_min / 26 / cells
    h_fine = min(rp / 2.0, (rd - rp) / 3.0, h_max) / cells
    r_hat, t_hat = hat_geometry(rd) if hat else (0.0, 0.0)

    FDTD = openEMS(NrTS=MAX_STEPS, EndCriteria=1e-4)
    FDTD.SetGaussExcite(f0, fc)
    CSX = ContinuousStructure()
    FDTD.SetCSX(CSX)
    grid = CSX.GetGrid()
    grid.SetDeltaUnit(UNIT)

    # The probe stands along z at x = y = 0 from the wall z = 0; the guide
    # runs along y, closed at y = -s, matched (PML) beyond y = ahead.
    pml = 8
    y_end = max(ahead * size, smm + 0.6 * size)
    coax_len = max(4 * rd, 3.0) + pml * h_fine * 2
    z_lo = -coax_len
    if family == 'rect':
        half = size / 2
        x = graded([-half, half], -rd, rd, h_fine, h_max)
        z = z_mesh(z_lo, Lmm, b, h_fine, h_max, t_hat)
        FDTD.SetBoundaryCond(['PEC', 'PEC', 'PEC', 'PML_%d' % pml, 'PML_%d' % pml, 'PEC'])
    else:
        R = size / 2
        m = 2 * h_max
        x = graded([-R - m, R + m], -rd, rd, h_fine, h_max)
        z = z_mesh(z_lo, Lmm, 2 * R + m, h_fine, h_max, t_hat)
        FDTD.SetBoundaryCond(['PEC', 'PEC', 'PEC', 'PML_%d' % pml, 'PML_%d' % pml, 'PEC'])
    yl = graded([-smm, y_end], max(-rd, -smm), rd, h_fine, h_max)
    y_pml = yl[-1] + h_max * np.arange(1, pml + 1)
    y = np.concatenate([yl, y_pml])
    grid.SetLines('x', x)
    grid.SetLines('y', y)
    grid.SetLines('z', z)

    big = 10 * size
    metal = CSX.AddMetal('wall')
    air = CSX.AddMaterial('guide', epsilon=1.0)
    ptfe = CSX.AddMaterial('ptfe', epsilon=EPS_PTFE)
    pin = CSX.AddMetal('pin')
    # The wall: everything not carved out is metal; the short is the
    # model's own boundary at y = -s.
    metal.AddBox([-big, -big, -big], [big, big, big], priority=1)
    if family == 'rect':
        air.AddBox([-size / 2, -smm, 0.0], [size / 2, big, b], priority=5)
    else:
        R = size / 2
        air.AddCylinder([0, -smm, R], [0, big, R], R, priority=5)
    ptfe.AddCylinder([0, 0, -big], [0, 0, 0.0], rd, priority=6)
    pin.AddCylinder([0, 0, -big], [0, 0, Lmm], rp, priority=10)
    if hat:
        pin.AddCylinder([0, 0, Lmm - t_hat], [0, 0, Lmm], r_hat, priority=10)

    n = np.sqrt(EPS_PTFE)
    mask = '(rho>{})*(rho<{})'.format(repr(rp), repr(rd))
    e_func = ['cos(a)/(rho+1e-12)*' + mask, 'sin(a)/(rho+1e-12)*' + mask, 0]
    h_func = ['-sin(a)/(rho+1e-12)*' + mask, 'cos(a)/(rho+1e-12)*' + mask, 0]
    zp = z[pml + 2]
    zm = z[pml + 5]
    port = WaveguidePort(CSX, 1, [-rd * 1.2, -rd * 1.2, zp], [rd * 1.2, rd * 1.2, zm],
                         'z', e_func, h_func, 0.0, excite=1)
    port.ref_index = n
    cells_total = len(x) * len(y) * len(z)
    freqs = fr * C0 / (size * UNIT)
    return FDTD, port, freqs, cells_total, (len(x), len(y), len(z)), zp


def run(tag, family, connector, d, L, s, cells=1.0, ahead=1.0, guide=None, threads=THREADS, hat=False):
    os.makedirs(RUN_ROOT, exist_ok=True)
    sim_path = os.path.join(RUN_ROOT, 'launcher_' + tag)
    FDTD, port, freqs, ncell, shape, zp = build(family, connector, d, L, s, cells, ahead, guide, hat)
    t0 = time.time()
    log_path = sim_path + '.log'
    sys.stdout.flush()
    saved = os.dup(1)
    cwd = os.getcwd()
    with open(log_path, 'w') as log:
        os.dup2(log.fileno(), 1)
        try:
            FDTD.Run(sim_path, cleanup=True, verbose=0, numThreads=threads)
        finally:
            sys.stdout.flush()
            os.dup2(saved, 1)
            os.close(saved)
            os.chdir(cwd)
    seconds = time.time() - t0
    # The reference plane is moved from the port (measured from its start)
    # up the PTFE line to z = 0, the inside wall.
    port.CalcPort(sim_path, freqs, ref_impedance=Z0 / np.sqrt(EPS_PTFE), ref_plane_shift=-zp)
    s11 = port.uf_ref / port.uf_inc
    steps = None
    with open(log_path) as f:
        for line in f:
            if line.startswith('Time for '):
                steps = int(line.split()[2])
    shutil.rmtree(sim_path, ignore_errors=True)
    return s11, dict(cells=ncell, shape=shape, seconds=seconds, steps=steps)


def rl_db(s11):
    return -20 * np.log10(np.maximum(np.abs(s11), 1e-9))


def check():
    """WR-90 at 10368 MHz with an SMA pin: the folk rule and the known good design."""
    f = 10368e6
    lam = C0 / f / UNIT
    guide = (22.86, 10.16)
    for name, L, s in (('folk rule', 7.23, 9.33), ('known good', 5.5, 6.0)):
        for cells in (1.0, SWEEP_CELLS, CHECK_CELLS):
            s11, facts = run('check', 'rect', 'sma', 1.27, L, s, cells=cells, guide=guide, threads=THREADS)
            fr = F_GRID['rect'] * C0 / (22.86 * UNIT)
            rl = rl_db(s11)
            at = np.interp(f, fr, rl)
            print('{}: L {} mm, s {} mm, mesh x{}: RL {:.1f} dB at 10368 MHz; {} cells, {} steps, {:.0f} s'.format(
                name, L, s, cells, at, facts['cells'], facts['steps'], facts['seconds']))
            print('   ' + ' '.join('{:.0f}:{:.1f}'.format(ff / 1e6, r) for ff, r in zip(fr, rl)))
            sys.stdout.flush()


SWEEP_CELLS = 1.5     # mesh factor of the tables (1.0: lambda/26 at the top frequency, pin d/4)
CHECK_CELLS = 2.0     # the second mesh


def table_name(family, connector, hat=False):
    return '{}-{}{}'.format(family, connector, '-hat' if hat else '')


def table_path(family, connector, hat=False):
    return os.path.join(TABLE_DIR, table_name(family, connector, hat) + '.txt')


def unsettled_path(family, connector, hat=False):
    """Rows whose run reached MAX_STEPS: kept beside the table, out of it
    (the program does not read them), so that a sweep does not run them again."""
    return os.path.join(TABLE_DIR, table_name(family, connector, hat) + '.unsettled.txt')


def remake_command(family, connector, hat=False):
    return '/usr/bin/python3 tools/fullwave/launcher_tables.py sweep {} {}{}'.format(
        family, connector, ' --hat' if hat else '')


def openems_version():
    try:
        pkg = subprocess.run(['dpkg-query', '-W', '-f=${Version}', 'openems'],
                             capture_output=True, text=True).stdout.strip()
    except OSError:
        pkg = '?'
    return 'openEMS (Debian package openems {})'.format(pkg)


def table_header(family, connector, hat=False):
    c = CONNECTORS[connector]
    size = 'a (the broad wall, inside)' if family == 'rect' else 'D (the inside diameter)'
    fq = 'a/lambda' if family == 'rect' else 'D/lambda'
    guide = ('Rectangular guide, b = {:.2f} a, the probe on the broad wall\'s centre line, along E.'.format(B_OVER_A)
             if family == 'rect' else
             'Circular guide, the probe radial (across the guide), exciting TE11 polarised along it.')
    lines = [
        'Coax-to-waveguide probe launcher: reflection at the connector from a full-wave FDTD model.',
        guide,
        'Connector {}: PTFE (eps_r {}) {:.3f} times the pin diameter, flush with the inside wall;'.format(
            connector.upper(), EPS_PTFE, c['ptfe'] / c['pin']),
    ] + ([
        'a pin ending in a disc (top hat) as wide as the PTFE and {:.2f} of that thick, its top face'.format(
            HAT_THICKNESS),
        'L from the inside wall; the guide closed (short) s behind the probe\'s axis,'] if hat else [
        'a plain pin standing L into the guide; the guide closed (short) s behind the probe\'s axis,']) + [
        'matched (PML) ahead.  Lengths over the guide size {}.'.format(size),
        'Frequency as {}: columns after d L s are Re S11, Im S11 at {} = {}.'.format(
            fq, fq, ' '.join('{:.2f}'.format(v) for v in F_GRID[family])),
        'S11 is referred to the 50-ohm line\'s own impedance, at the plane of the inside wall.',
        'Model: {}; mesh lambda/{:.0f} at the top frequency, the pin {:.0f} cells across,'.format(
            openems_version(), 26 * SWEEP_CELLS, 4 * SWEEP_CELLS),
        'energy end criterion -40 dB, TEM mode port in the PTFE line (which runs into a PML).',
        'Columns: d/size  L/size  s/size  then Re Im per frequency',
        'Remake: ' + remake_command(family, connector, hat),
    ]
    keys = ['family ' + family, 'connector ' + connector,
            'ptfe-over-pin {:.4f}'.format(c['ptfe'] / c['pin']),
            'frequencies ' + ' '.join('{:.2f}'.format(v) for v in F_GRID[family])]
    if family == 'rect':
        keys.append('b-over-a {:.2f}'.format(B_OVER_A))
    if hat:
        keys += ['disc-over-pin {:.4f}'.format(c['ptfe'] / c['pin']),
                 'disc-thickness-over-disc {:.2f}'.format(HAT_THICKNESS)]
    return ['# ' + x for x in lines] + ['#: ' + k for k in keys]


def rewrite_header(family, connector, hat=False):
    """The table's header as this script writes it now, its rows kept."""
    path = table_path(family, connector, hat)
    with open(path) as f:
        rows = [line for line in f if not line.startswith('#') and line.strip()]
    with open(path + '.new', 'w') as f:
        f.write('\n'.join(table_header(family, connector, hat)) + '\n')
        f.writelines(rows)
    os.replace(path + '.new', path)


# The design chosen from a table: the widest band of 20 dB return loss
# centred on the design frequency, the larger return loss at the centre
# between equal bands.  The program's own search (src/launchers/) is the
# same, step for step; its tests recompute the designs files from the
# tables with it.
GOOD_RL = 20.0
BAND_STEP = 0.0025     # of f0, the centred band's steps
EDGE_STEP = 0.001      # of f0, the band edges' steps
COARSE = 0.01
FINE = 0.001


def lagrange_weights(nodes, x, order):
    """Indices and weights of the Lagrange polynomial through `order`
    neighbouring nodes (all of them when there are fewer)."""
    n = len(nodes)
    m = min(order, n)
    i = int(np.searchsorted(nodes, x)) - 1
    lo = min(max(i - (m // 2 - 1), 0), n - m)
    idx = list(range(lo, lo + m))
    w = []
    for j in idx:
        v = 1.0
        for k in idx:
            if k != j:
                v *= (x - nodes[k]) / (nodes[j] - nodes[k])
        w.append(v)
    return idx, w


class Table:
    def __init__(self, family, connector, hat=False):
        self.family = family
        rows = read_rows(table_path(family, connector, hat))
        ds = sorted(set(k[0] for k in rows))
        Ls = sorted(set(k[1] for k in rows))
        ss = sorted(set(k[2] for k in rows))
        full = [d for d in ds if all((d, L, s) in rows for L in Ls for s in ss)]
        self.d = np.array(full)
        self.L = np.array(Ls)
        self.s = np.array(ss)
        self.f = np.array(F_GRID[family])
        self.v = np.array([[[rows[(d, L, s)] for s in ss] for L in Ls] for d in full])
        # A row whose run ended at the step limit before its field died
        # away (a thick, long probe near the short) shows a reflection
        # above 1; no design is taken where the interpolation leans on one.
        self.unsure = np.abs(self.v).max(axis=3) > MOST_REFLECTION
        self.ptfe = CONNECTORS[connector]['ptfe'] / CONNECTORS[connector]['pin']

    def at(self, d, L, s, f):
        (i, wi), (j, wj), (k, wk), (m, wm) = (
            lagrange_weights(np.log(self.d), np.log(d), 3), lagrange_weights(self.L, L, 4),
            lagrange_weights(self.s, s, 4), lagrange_weights(self.f, f, 4))
        block = self.v[i[0]:i[-1] + 1, j[0]:j[-1] + 1, k[0]:k[-1] + 1, m[0]:m[-1] + 1]
        return np.einsum('ijkm,i,j,k,m->', block, wi, wj, wk, wm)

    def leans_on_unsure(self, d, L, s):
        (i, _), (j, _), (k, _) = (lagrange_weights(np.log(self.d), np.log(d), 3), lagrange_weights(self.L, L, 4),
                                  lagrange_weights(self.s, s, 4))
        return bool(self.unsure[i[0]:i[-1] + 1, j[0]:j[-1] + 1, k[0]:k[-1] + 1].any())

    def rl(self, d, L, s, f):
        if self.leans_on_unsure(d, L, s):
            return float('-inf')
        return -20 * np.log10(max(abs(self.at(d, L, s, f)), 1e-9))

    def inside(self, f):
        return self.f[0] - 1e-12 <= f <= self.f[-1] + 1e-12


def score(t, d, L, s, x0):
    rl0 = t.rl(d, L, s, x0)
    if rl0 < GOOD_RL:
        return (-1, rl0)
    k = 0
    while True:
        lo, hi = x0 * (1 - (k + 1) * BAND_STEP), x0 * (1 + (k + 1) * BAND_STEP)
        if not (t.inside(lo) and t.inside(hi)):
            break
        if t.rl(d, L, s, lo) < GOOD_RL or t.rl(d, L, s, hi) < GOOD_RL:
            break
        k += 1
    return (k, rl0)


def steps(lo, hi, step):
    n = int(np.floor((hi - lo) / step + 1e-9))
    return [lo + i * step for i in range(n + 1)]


def limits(t, d):
    """The probe's length and distance from the short the table may give:
    the pin clear of the far wall, the PTFE's hole clear of the short."""
    L_hi = t.L[-1]
    if t.family == 'rect':
        L_hi = min(L_hi, 0.8 * B_OVER_A)
    s_lo = max(t.s[0], d * t.ptfe / 2 + 0.02)
    return t.L[0], L_hi, s_lo, t.s[-1]


def best_design(t, d, x0):
    L_lo, L_hi, s_lo, s_hi = limits(t, d)
    best = None
    for L in steps(L_lo, L_hi, COARSE):
        for s in steps(s_lo, s_hi, COARSE):
            sc = score(t, d, L, s, x0)
            if best is None or sc > best[0]:
                best = (sc, L, s)
    _, Lc, sc0 = best
    for L in steps(max(L_lo, Lc - COARSE), min(L_hi, Lc + COARSE), FINE):
        for s in steps(max(s_lo, sc0 - COARSE), min(s_hi, sc0 + COARSE), FINE):
            sc = score(t, d, L, s, x0)
            if sc > best[0]:
                best = (sc, L, s)
    (k, rl0), L, s = best
    lo = hi = None
    if rl0 >= GOOD_RL:
        lo = hi = 1.0
        while t.inside(x0 * (lo - EDGE_STEP)) and t.rl(d, L, s, x0 * (lo - EDGE_STEP)) >= GOOD_RL:
            lo -= EDGE_STEP
        while t.inside(x0 * (hi + EDGE_STEP)) and t.rl(d, L, s, x0 * (hi + EDGE_STEP)) >= GOOD_RL:
            hi += EDGE_STEP
    return dict(L=L, s=s, rl=rl0, lo=lo, hi=hi)


def read_rows(path):
    rows = {}
    if not os.path.exists(path):
        return rows
    with open(path) as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            w = [float(v) for v in line.split()]
            rows[(round(w[0], 4), round(w[1], 4), round(w[2], 4))] = np.array(w[3::2]) + 1j * np.array(w[4::2])
    return rows


def sweep(family, connector, threads, cells=SWEEP_CELLS, d_values=None, reverse=False, hat=False,
          L_values=None):
    path = table_path(family, connector, hat)
    os.makedirs(TABLE_DIR, exist_ok=True)
    done = read_rows(path)
    done.update(read_rows(unsettled_path(family, connector, hat)))
    try:
        # Two engines may fill one table (each its own pin diameters): the
        # header is written once, and every row is one appended line.
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
        with os.fdopen(fd, 'w') as f:
            f.write('\n'.join(table_header(family, connector, hat)) + '\n')
    except FileExistsError:
        pass
    ds = d_values or GRIDS[(family, connector)]['d']
    Ls = length_grid(connector, family, hat)
    if L_values:
        Ls = [L for L in Ls if any(abs(L - v) < 1e-9 for v in L_values)]
    todo = [(d, L, s) for d in ds for L in Ls for s in S_GRID[family]
            if (round(d, 4), round(L, 4), round(s, 4)) not in done]
    if reverse:
        todo.reverse()
    total = len(todo) + len(done)
    t_start = time.time()
    for n, (d, L, s) in enumerate(todo):
        # Another engine on the same pin diameter (from the other end,
        # --reverse) may have written this row since: the table is read
        # again before each run.
        if (round(d, 4), round(L, 4), round(s, 4)) in read_rows(path) or (
                round(d, 4), round(L, 4), round(s, 4)) in read_rows(unsettled_path(family, connector, hat)):
            continue
        s11, facts = run('{}_{}_{}'.format(family, connector, os.getpid()), family, connector, d, L, s,
                         cells=cells, threads=threads, hat=hat)
        # Where the two engines meet, both may have run the last row: it is
        # written once.
        if (round(d, 4), round(L, 4), round(s, 4)) in read_rows(path):
            continue
        settled = facts['steps'] is not None and facts['steps'] < MAX_STEPS
        with open(path if settled else unsettled_path(family, connector, hat), 'a') as f:
            f.write('{:.4f} {:.4f} {:.4f} '.format(d, L, s)
                    + ' '.join('{:.5f} {:.5f}'.format(v.real, v.imag) for v in s11) + '\n')
        elapsed = time.time() - t_start
        left = elapsed / (n + 1) * (len(todo) - n - 1)
        print('{} {}/{}: d {:.3f} L {:.3f} s {:.3f}: best RL {:.1f} dB; {} cells, {} steps, {:.0f} s;'
              ' about {:.0f} min left{}'.format(table_name(family, connector, hat), len(done) + n + 1, total, d, L,
                                              s, rl_db(s11).max(), facts['cells'], facts['steps'],
                                              facts['seconds'], left / 60,
                                              '' if settled else '; not settled: kept out of the table'))
        sys.stdout.flush()


DESIGN_X = {'rect': (0.65, 0.72, 0.79, 0.86, 0.93), 'circ': (0.66, 0.70, 0.74, 0.80, 0.88)}


def designs_path(family, connector, hat=False):
    return os.path.join(TABLE_DIR, table_name(family, connector, hat) + '.designs.txt')


def guide_wavelength(family, x0):
    """Guide wavelength over the free-space one at size/lambda = x0."""
    cut = 0.5 if family == 'rect' else TE11_CUTOFF
    return 1 / np.sqrt(1 - (cut / x0) ** 2)


TE11_CUTOFF = 1 / 1.706   # D/lambda at the TE11 cut-off, as the program takes it


def designs(family, connector, hat=False):
    """The chosen design at a few frequencies for each pin diameter of the
    table, in wavelengths: what the program's search must give again."""
    t = Table(family, connector, hat)
    size = 'a' if family == 'rect' else 'D'
    name = table_name(family, connector, hat)
    lines = ['# Probe launchers chosen from {}.txt: the widest 20 dB band centred on f0,'.format(name),
             '# the larger return loss at f0 between equal bands (search at 0.01, then 0.001 of {}).'.format(size),
             '# Columns: d/{s}  {s}/lambda0  L/lambda0  s/lambda0  s/lambda_g  RL_dB  band_lo  band_hi'.format(s=size),
             '# (L from the inside wall, s from the short to the probe\'s axis, the 20 dB band as f/f0;',
             '# 0 0 where f0 itself is short of 20 dB.)',
             '# Remake: /usr/bin/python3 tools/fullwave/launcher_tables.py designs {} {}{}'.format(
                 family, connector, ' --hat' if hat else '')]
    for d in t.d:
        for x0 in DESIGN_X[family]:
            r = best_design(t, d, x0)
            lg = guide_wavelength(family, x0)
            lines.append('{:.4f} {:.3f} {:.4f} {:.4f} {:.4f} {:.2f} {:.3f} {:.3f}'.format(
                d, x0, r['L'] * x0, r['s'] * x0, r['s'] * x0 / lg, r['rl'], r['lo'] or 0, r['hi'] or 0))
            print(lines[-1])
            sys.stdout.flush()
    with open(designs_path(family, connector, hat), 'w') as f:
        f.write('\n'.join(lines) + '\n')


# Guides of the table and the known WR-90 case, for the direct
# full-wave check of the designs the tables give: (family, connector,
# guide mm, frequency MHz).
VERIFY = [
    ('rect', 'sma', (22.86, 10.16), 10368.0),
    ('rect', 'sma', (34.85, 15.80), 5760.0),
    ('rect', 'sma', (10.668, 4.318), 24048.0),
    ('rect', 'n', (165.1, 82.55), 1296.0),
    ('circ', 'sma', (20.5,), 10368.0),
    ('circ', 'n', (165.0,), 1296.0),
    ('circ', 'n', (90.0,), 2304.0),
    ('rect', 'n', (34.85, 15.80), 5760.0),
    ('rect', 'n', (58.17, 29.08), 3400.0),
    # SMA pins a little beyond circ-sma's, which the program extrapolates.
    ('circ', 'sma', (18.5,), 10368.0),
    ('circ', 'sma', (38.0,), 5760.0),
]
# The top hat's: two of the program's designs with SMA.
VERIFY_HAT = [
    ('rect', 'sma', (22.86, 10.16), 10368.0),
    ('rect', 'sma', (34.85, 15.80), 5760.0),
    ('rect', 'sma', (19.05, 9.525), 10368.0),
    ('circ', 'sma', (36.3,), 5760.0),
]


def verify(cells, only=None, threads=THREADS, hat=False):
    """Each guide's design from the table, run directly at the guide's own
    size (the rectangular guide's own b) on the given mesh: the return loss
    at f0 and the band against what the table says."""
    for n, (family, connector, guide, fmhz) in enumerate(VERIFY_HAT if hat else VERIFY):
        if only is not None and n not in only:
            continue
        t = Table(family, connector, hat)
        size = guide[0]
        lam = C0 / (fmhz * 1e6) / UNIT
        x0 = size / lam
        pin = CONNECTORS[connector]['pin']
        r = best_design(t, pin / size, x0)
        Lmm, smm = r['L'] * size, r['s'] * size
        s11, facts = run('verify{}'.format(n), family, connector, pin, Lmm, smm, cells=cells,
                         guide=guide if family == 'rect' else (size,), threads=threads, hat=hat)
        fr = F_GRID[family] * C0 / (size * UNIT)
        rl = rl_db(s11)
        fine = np.linspace(fr[0], fr[-1], 2001)
        rl_fine = np.interp(fine, fr, rl)
        at = np.interp(fmhz * 1e6, fr, rl)
        good = fine[rl_fine >= GOOD_RL]
        print('{} {} at {:.0f} MHz: L {:.2f} mm, s {:.2f} mm; table {:.1f} dB, band {} to {} MHz;'
              ' direct (mesh x{}) {:.1f} dB, 20 dB from {} to {} MHz; {} cells, {:.0f} s'.format(
                  table_name(family, connector, hat), 'x'.join(str(g) for g in guide), fmhz, Lmm, smm, r['rl'],
                  '%.0f' % (r['lo'] * fmhz) if r['lo'] else '-', '%.0f' % (r['hi'] * fmhz) if r['hi'] else '-',
                  cells, at, '%.0f' % (good.min() / 1e6) if len(good) else '-',
                  '%.0f' % (good.max() / 1e6) if len(good) else '-', facts['cells'], facts['seconds']))
        sys.stdout.flush()


def mesh_check(hat=False):
    """WR-90 at 10368 MHz with an SMA pin, the table's design (its b 0.45 a)
    on the finer mesh: a 3 x 3 grid of probe length and distance from the
    short 0.3 mm apart round it, interpolated (three-point Lagrange in each)
    and searched as the tables are, against the table's own design and
    return loss."""
    t = Table('rect', 'sma', hat)
    size, fmhz = A_MODEL, 10368.0
    x0 = size / (C0 / (fmhz * 1e6) / UNIT)
    d = 1.27 / size
    r = best_design(t, d, x0)
    L0, s0 = r['L'] * size, r['s'] * size
    fr = F_GRID['rect'] * C0 / (size * UNIT)
    print('table design (mesh x{}): L {:.2f} mm, s {:.2f} mm, {:.1f} dB at f0, 20 dB band {:.0f} to {:.0f} MHz'.format(
        SWEEP_CELLS, L0, s0, r['rl'], r['lo'] * fmhz, r['hi'] * fmhz))
    step = 0.3
    offs = (-step, 0.0, step)
    grid = {}
    for dL in offs:
        for ds in offs:
            s11, facts = run('mesh', 'rect', 'sma', 1.27, L0 + dL, s0 + ds, cells=CHECK_CELLS,
                             guide=(size, B_OVER_A * size), threads=THREADS, hat=hat)
            grid[(dL, ds)] = s11
            print('  mesh x{}: L {:.2f} s {:.2f}: {:.1f} dB at f0 ({} cells, {} steps, {:.0f} s)'.format(
                CHECK_CELLS, L0 + dL, s0 + ds, np.interp(fmhz * 1e6, fr, rl_db(s11)), facts['cells'],
                facts['steps'], facts['seconds']))
            sys.stdout.flush()

    class Local:
        family = 'rect'
        f = t.f

        def rl(self, d_, L, s_, f):
            (j, wj), (k, wk), (m, wm) = (lagrange_weights(np.array(offs), L - L0, 3),
                                         lagrange_weights(np.array(offs), s_ - s0, 3),
                                         lagrange_weights(t.f, f, 4))
            v = 0j
            for a, wa in zip(j, wj):
                for b, wb in zip(k, wk):
                    v += wa * wb * np.dot(wm, grid[(offs[a], offs[b])][m[0]:m[-1] + 1])
            return -20 * np.log10(max(abs(v), 1e-9))

        def inside(self, f):
            return t.inside(f)

    loc = Local()
    best = None
    for L in np.arange(L0 - 0.45, L0 + 0.4501, 0.01):
        for s_ in np.arange(s0 - 0.45, s0 + 0.4501, 0.01):
            rl0 = loc.rl(d, L, s_, x0)
            k = 0
            if rl0 >= GOOD_RL:
                while (t.inside(x0 * (1 - (k + 1) * BAND_STEP)) and t.inside(x0 * (1 + (k + 1) * BAND_STEP))
                       and loc.rl(d, L, s_, x0 * (1 - (k + 1) * BAND_STEP)) >= GOOD_RL
                       and loc.rl(d, L, s_, x0 * (1 + (k + 1) * BAND_STEP)) >= GOOD_RL):
                    k += 1
            else:
                k = -1
            if best is None or (k, rl0) > best[0]:
                best = ((k, rl0), L, s_)
    (k, rl0), Lb, sb = best
    print('mesh x{}: the table\'s design {:.1f} dB at f0 (table {:.1f} dB); best L {:.2f} mm, s {:.2f} mm'
          ' ({:+.2f}, {:+.2f} mm from the table\'s), {:.1f} dB, centred 20 dB band +-{:.2f} %'.format(
              CHECK_CELLS, loc.rl(d, L0, s0, x0), r['rl'], Lb, sb, Lb - L0, sb - s0, rl0, 100 * k * BAND_STEP))


def mesh_curve(hat=False):
    """The WR-90 design of mesh_check run directly on both meshes: its return
    loss over the band beside the table's, and the largest difference where
    either is below 25 dB (a deeper match's figure in dB is not a measure of
    anything a builder sees)."""
    t = Table('rect', 'sma', hat)
    size, fmhz = A_MODEL, 10368.0
    x0 = size / (C0 / (fmhz * 1e6) / UNIT)
    d = 1.27 / size
    r = best_design(t, d, x0)
    curves = {'table': np.array([t.rl(d, r['L'], r['s'], f) for f in t.f])}
    for cells in (SWEEP_CELLS, CHECK_CELLS):
        s11, facts = run('curve', 'rect', 'sma', 1.27, r['L'] * size, r['s'] * size, cells=cells,
                         guide=(size, B_OVER_A * size), threads=THREADS, hat=hat)
        curves['x{}'.format(cells)] = rl_db(s11)
    names = list(curves)
    print('a/lambda ' + ' '.join('{:>7}'.format(n) for n in names))
    for n, f in enumerate(t.f):
        print('{:8.2f} '.format(f) + ' '.join('{:7.1f}'.format(curves[k][n]) for k in names))
    for a, b in (('table', 'x{}'.format(SWEEP_CELLS)), ('x{}'.format(SWEEP_CELLS), 'x{}'.format(CHECK_CELLS))):
        low = (curves[a] < 25) | (curves[b] < 25)
        print('{} against {}: largest difference {:.2f} dB where either is below 25 dB'.format(
            a, b, np.max(np.abs(curves[a] - curves[b])[low])))


def main(argv):
    global THREADS
    p = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    sub = p.add_subparsers(dest='cmd', required=True)
    sub.add_parser('check')
    w = sub.add_parser('sweep')
    w.add_argument('family', choices=('rect', 'circ'))
    w.add_argument('connector', choices=sorted(CONNECTORS))
    w.add_argument('--threads', type=int, default=THREADS)
    w.add_argument('--d', type=float, nargs='*', help='only these pin diameters over the guide size')
    w.add_argument('--reverse', action='store_true',
                   help='from the last design backwards (a second engine on the same table)')
    w.add_argument('--L', type=float, nargs='*',
                   help='only these probe lengths (a third engine, in the middle of the grid)')
    w.add_argument('--hat', action='store_true', help='the pin ending in a disc (top hat)')
    g = sub.add_parser('designs')
    g.add_argument('family', choices=('rect', 'circ'))
    g.add_argument('connector', choices=sorted(CONNECTORS))
    g.add_argument('--hat', action='store_true')
    v = sub.add_parser('verify')
    v.add_argument('--cells', type=float, default=SWEEP_CELLS)
    v.add_argument('--only', type=int, nargs='*')
    v.add_argument('--hat', action='store_true')
    v.add_argument('--threads', type=int, default=THREADS)
    for name in ('mesh-check', 'mesh-curve'):
        m = sub.add_parser(name)
        m.add_argument('--hat', action='store_true')
        m.add_argument('--threads', type=int, default=THREADS)
    h = sub.add_parser('header')
    h.add_argument('family', choices=('rect', 'circ'))
    h.add_argument('connector', choices=sorted(CONNECTORS))
    h.add_argument('--hat', action='store_true')
    args = p.parse_args(argv)
    THREADS = getattr(args, 'threads', THREADS)
    if args.cmd == 'designs':
        designs(args.family, args.connector, args.hat)
    elif args.cmd == 'verify':
        verify(args.cells, args.only, args.threads, args.hat)
    elif args.cmd == 'mesh-check':
        mesh_check(args.hat)
    elif args.cmd == 'mesh-curve':
        mesh_curve(args.hat)
    elif args.cmd == 'header':
        rewrite_header(args.family, args.connector, args.hat)
    elif args.cmd == 'check':
        check()
    elif args.cmd == 'sweep':
        sweep(args.family, args.connector, args.threads, d_values=args.d, reverse=args.reverse, hat=args.hat,
              L_values=args.L)


if __name__ == '__main__':
    main(sys.argv[1:])
