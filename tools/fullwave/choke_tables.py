#!/usr/bin/python3
"""Full-wave far-field tables for choke-ring (scalar) feeds.

A circular waveguide, excited in TE11 well behind its mouth, with one
coaxial choke ring around the mouth, is modelled with openEMS (FDTD).  All
dimensions are in wavelengths at f0; the tables are written in wavelengths
and degrees, so the absolute frequency used inside the model (10 GHz) does
not matter.

Usage (Debian's python3-openems is a package of the system Python):
    /usr/bin/python3 tools/fullwave/choke_tables.py table NAME [NAME...]
    /usr/bin/python3 tools/fullwave/choke_tables.py waveguide-check
    /usr/bin/python3 tools/fullwave/choke_tables.py mesh-check [NAME]
    /usr/bin/python3 tools/fullwave/choke_tables.py efficiency NAME [NAME...]
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

import numpy as np

# Debian's openEMS bindings still spell numpy's old scalar aliases, which
# numpy 1.24 dropped.
for _alias, _type in (('float', float), ('int', int), ('complex', complex)):
    if not hasattr(np, _alias):
        setattr(np, _alias, _type)

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import dish_efficiency  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
TABLE_DIR = os.path.join(REPO, 'share', 'feeds', 'choke')
RUN_ROOT = os.environ.get('FULLWAVE_RUN_DIR', '/tmp/fullwave')

C0 = 299792458.0          # m/s
Z0 = 376.730313668        # ohm, free-space wave impedance
F0 = 10e9                 # Hz; any value works, every length scales with it
UNIT = 1e-3               # drawing unit: mm
LAMBDA0 = C0 / F0 / UNIT  # mm

WALL = 0.05                                   # wall thickness, wavelengths
F_RATIOS = (0.96, 0.98, 1.00, 1.02, 1.04)
THETA = np.arange(0.0, 181.0, 1.0)
# The sphere is sampled in phi finely enough that the trapezoid sum is exact
# for the cos(2 phi) variation of a TE11-excited body of revolution and
# still good for the mesh's own fourfold ripple.
PHI = np.arange(0.0, 360.0, 7.5)
THREADS = 8

# Waveguide inside diameter D, ring radial width w (from the tube's outer
# wall to the ring's inner wall), ring depth h (ring opening to back plate),
# set-back s of the ring's opening behind the mouth.  All in wavelengths.
DESIGNS = {
    'published': dict(D=0.71, w=0.60, h=0.45, s=0.15),
    's005': dict(D=0.71, w=0.60, h=0.45, s=0.05),
    'h0375': dict(D=0.71, w=0.60, h=0.375, s=0.15),
    'h030': dict(D=0.71, w=0.60, h=0.30, s=0.15),
    'd080': dict(D=0.80, w=0.60, h=0.45, s=0.15),
}
OPEN_GUIDE = dict(D=0.77, w=None, h=None, s=None)

TE11_ROOT = 1.8411838   # first zero of J1'
TM01_ROOT = 2.4048256   # first zero of J0


def guide_wavelength(D, f_ratio=1.0):
    """Guide wavelength of TE11 in wavelengths at f0."""
    lam = 1.0 / f_ratio
    kc = TE11_ROOT / (D / 2)
    k = 2 * np.pi / lam
    return 2 * np.pi / np.sqrt(k * k - kc * kc)


def layout(design):
    """Planes and radii of the model, in wavelengths (mouth plane at z = 0)."""
    D = design['D']
    a = D / 2
    has_ring = design['w'] is not None
    L = {'a': a, 'tube_out': a + WALL, 'ring': has_ring}
    if has_ring:
        L['ring_in'] = a + WALL + design['w']
        L['ring_out'] = L['ring_in'] + WALL
        L['rim'] = -design['s']
        L['plate_front'] = -(design['s'] + design['h'])
        L['plate_back'] = L['plate_front'] - WALL
        r_max = L['ring_out']
        rear_metal = L['plate_back']
    else:
        r_max = L['tube_out']
        rear_metal = 0.0
    # TE11 is launched far enough behind the mouth (and behind the back
    # plate) that the evanescent modes the discrete source makes have died
    # out before they reach any discontinuity: the slowest, TM01, falls by
    # exp(-alpha * 0.9) < -20 dB for these diameters.
    L['port'] = min(-0.9, rear_metal - 0.25)
    # A short a quarter guide wavelength behind the soft source sends the
    # backward half of its wave forward in phase at f0.
    L['short'] = L['port'] - guide_wavelength(D) / 4
    L['back'] = L['short'] - WALL
    L['r_max'] = r_max
    return L


def mesh_lines(L, cells_per_lambda, quarter, margin=0.30, pml=8):
    """Mesh lines in mm.  x and y are uniform from 0 so that the symmetry
    planes sit on a mesh line and the quarter model mirrors into the full
    one; z carries every metal face exactly."""
    from CSXCAD.SmoothMeshLines import SmoothMeshLines
    d = LAMBDA0 / cells_per_lambda
    n = int(np.ceil((L['r_max'] + margin) * LAMBDA0 / d)) + pml
    half = np.arange(0, n + 1) * d
    xy = half if quarter else np.concatenate([-half[:0:-1], half])
    fixed = [L['back'], L['back'] + WALL, L['port'], 0.0]
    if L['ring']:
        fixed += [L['rim'], L['plate_front'], L['plate_back']]
    z_lo = L['back'] - margin
    z_hi = margin
    fixed = sorted(set([z_lo, z_hi] + fixed))
    z = np.array(SmoothMeshLines(np.array(fixed) * LAMBDA0, d, 1.3))
    z_pml_lo = z[0] - d * np.arange(pml, 0, -1)
    z_pml_hi = z[-1] + d * np.arange(1, pml + 1)
    z = np.concatenate([z_pml_lo, z, z_pml_hi])
    return xy, xy.copy(), z


def te11_mode(a_mm):
    """TE11 mode profile, E along y, in drawing units (from the Bessel-
    function field of the circular guide)."""
    kc = TE11_ROOT / a_mm
    j1p = '0.5*(j0({k}*rho)-jn(2,{k}*rho))'.format(k=repr(kc))
    er = '({c})*sin(a)*j1({k}*rho)/rho'.format(c=repr(-1 / kc ** 2), k=repr(kc))
    ea = '({c})*cos(a)*{j}'.format(c=repr(-1 / kc), j=j1p)
    hr = '({c})*cos(a)*{j}'.format(c=repr(1 / kc), j=j1p)
    ha = '({c})*sin(a)*j1({k}*rho)/rho'.format(c=repr(-1 / kc ** 2), k=repr(kc))
    inside = '(rho<{})'.format(repr(a_mm))
    e = ['({r}*cos(a)-{t}*sin(a))*{m}'.format(r=er, t=ea, m=inside),
         '({r}*sin(a)+{t}*cos(a))*{m}'.format(r=er, t=ea, m=inside), 0]
    h = ['({r}*cos(a)-{t}*sin(a))*{m}'.format(r=hr, t=ha, m=inside),
         '({r}*sin(a)+{t}*cos(a))*{m}'.format(r=hr, t=ha, m=inside), 0]
    return e, h, kc / UNIT


def add_metal(CSX, L):
    lam = LAMBDA0
    metal = CSX.AddMetal('feed')
    a, t = L['a'], WALL

    def shell(r_in, r_out, z0, z1):
        metal.AddCylindricalShell([0, 0, z0 * lam], [0, 0, z1 * lam],
                                  (r_in + r_out) / 2 * lam, (r_out - r_in) * lam,
                                  priority=10)

    shell(a, a + t, L['back'], 0.0)
    metal.AddCylinder([0, 0, L['back'] * lam], [0, 0, (L['back'] + t) * lam],
                      (a + t) * lam, priority=10)
    if L['ring']:
        shell(L['ring_in'], L['ring_out'], L['plate_back'], L['rim'])
        # The back plate is an annulus: it meets the tube's outside and
        # leaves the bore open.
        shell(a + t / 2, L['ring_out'], L['plate_back'], L['plate_front'])


def build(design, cells_per_lambda, quarter, sim_path):
    from CSXCAD import ContinuousStructure
    from openEMS import openEMS
    L = layout(design)
    FDTD = openEMS(NrTS=40000, EndCriteria=1e-4)
    # -20 dB at +-15 %: the five table frequencies sit in the flat top and
    # little energy goes near the TE11 cut-off, where it would ring.
    FDTD.SetGaussExcite(F0, 0.15 * F0)
    if quarter:
        # E along y: the plane x = 0 carries tangential E (magnetic wall),
        # on y = 0 the tangential E is odd and vanishes (electric wall).
        FDTD.SetBoundaryCond(['PMC', 'PML_8', 'PEC', 'PML_8', 'PML_8', 'PML_8'])
    else:
        FDTD.SetBoundaryCond(['PML_8'] * 6)
    CSX = ContinuousStructure()
    FDTD.SetCSX(CSX)
    grid = CSX.GetGrid()
    grid.SetDeltaUnit(UNIT)
    x, y, z = mesh_lines(L, cells_per_lambda, quarter)
    grid.SetLines('x', x)
    grid.SetLines('y', y)
    grid.SetLines('z', z)
    add_metal(CSX, L)

    a_mm = L['a'] * LAMBDA0
    e_func, h_func, kc = te11_mode(a_mm)
    lo = 0.0 if quarter else -a_mm
    d = LAMBDA0 / cells_per_lambda
    FDTD.AddWaveGuidePort(0, [lo, lo, L['port'] * LAMBDA0],
                          [a_mm, a_mm, L['port'] * LAMBDA0 + 4 * d],
                          'z', e_func, h_func, kc, excite=1)

    # The recording box lies in air all round the feed, tube end included.
    gap = 0.15 * LAMBDA0
    r = L['r_max'] * LAMBDA0 + gap
    start = [0.0 if quarter else -r, 0.0 if quarter else -r, L['back'] * LAMBDA0 - gap]
    stop = [r, r, gap]
    nf2ff = FDTD.CreateNF2FFBox(start=start, stop=stop,
                                frequency=[F0 * f for f in F_RATIOS])
    cells = len(x) * len(y) * len(z)
    return FDTD, nf2ff, cells, (len(x), len(y), len(z))


def openems_version():
    try:
        pkg = subprocess.run(['dpkg-query', '-W', '-f=${Version}', 'openems'],
                             capture_output=True, text=True).stdout.strip()
    except OSError:
        pkg = '?'
    return 'openEMS v0.0.35 (Debian package openems {})'.format(pkg)


def simulate(name, design, cells_per_lambda=55, quarter=False):
    """Runs the FDTD and returns the far field on the sphere, in SI units
    scaled to r = 1 m, and the run's facts."""
    tag = '{}_{}_{}'.format(name, cells_per_lambda, 'q' if quarter else 'f')
    sim_path = os.path.join(RUN_ROOT, tag)
    FDTD, nf2ff, cells, shape = build(design, cells_per_lambda, quarter, sim_path)
    t0 = time.time()
    log = run_logged(FDTD, sim_path)
    t_fdtd = time.time() - t0
    freqs = [F0 * f for f in F_RATIOS]
    res = nf2ff.CalcNF2FF(sim_path, freqs, THETA, PHI, center=[0, 0, 0])
    t_all = time.time() - t0
    steps = count_timesteps(log)
    facts = dict(cells=cells, shape=shape, seconds_fdtd=t_fdtd,
                 seconds=t_all, timesteps=steps, quarter=quarter,
                 cells_per_lambda=cells_per_lambda, sim_path=sim_path, nf2ff=nf2ff)
    return res, facts


def run_logged(FDTD, sim_path):
    """Runs the engine with its console output (written by the C++ engine
    straight to file descriptor 1) kept in sim_path/../NAME.log as well."""
    log_path = sim_path + '.log'
    sys.stdout.flush()
    saved = os.dup(1)
    with open(log_path, 'w') as log:
        os.dup2(log.fileno(), 1)
        try:
            FDTD.Run(sim_path, cleanup=True, verbose=0, numThreads=THREADS)
        finally:
            sys.stdout.flush()
            os.dup2(saved, 1)
            os.close(saved)
    with open(log_path) as f:
        return f.read()


def count_timesteps(log):
    for line in log.splitlines():
        if line.startswith('Time for '):
            return int(line.split()[2])
    return None


def sphere_power(Et, Ep):
    """Power through the sphere from E_theta, E_phi (V at r = 1 m) on the
    THETA x PHI grid: trapezoid in theta, periodic sum in phi."""
    th = np.radians(THETA)
    dphi = np.radians(PHI[1] - PHI[0])
    u = (np.abs(Et) ** 2 + np.abs(Ep) ** 2) / (2 * Z0)
    ring = u.sum(axis=1) * dphi
    return np.trapz(ring * np.sin(th), th)


def cuts(res, n):
    """Co-polar E- and H-plane and the phi = 45 cross-polar (Ludwig's third
    definition, y co-polar) at frequency index n, V at r = 1 m."""
    Et, Ep = res.E_theta[n], res.E_phi[n]
    i0 = int(np.argmin(np.abs(PHI - 0.0)))
    i45 = int(np.argmin(np.abs(PHI - 45.0)))
    i90 = int(np.argmin(np.abs(PHI - 90.0)))
    e_plane = Et[:, i90]
    h_plane = Ep[:, i0]
    x45 = (Et[:, i45] - Ep[:, i45]) / np.sqrt(2)
    return e_plane, h_plane, x45, sphere_power(Et, Ep)


def normalised(res):
    """Per frequency: the cuts in units where the E-plane co-polar field on
    axis is 1 (real), and the whole-sphere power in the same units."""
    out = []
    for n, fr in enumerate(F_RATIOS):
        e, h, x, p = cuts(res, n)
        ref = e[0] / np.sqrt(2 * Z0)
        scale = 1 / ref
        e = e / np.sqrt(2 * Z0) * scale
        h = h / np.sqrt(2 * Z0) * scale
        x = x / np.sqrt(2 * Z0) * scale
        peak = np.max(np.abs(res.E_theta[n]) ** 2 + np.abs(res.E_phi[n]) ** 2) / (2 * Z0)
        peak /= abs(ref) ** 2
        p = p / abs(ref) ** 2
        out.append(dict(f=fr, E=e, H=h, X=x, P=p, peak=peak,
                        Dmax_openems=float(np.atleast_1d(res.Dmax)[n])))
    return out


def directivity_dbi(entry):
    """On the axis, and the largest anywhere on the sphere: a choke feed
    for a deep dish has its beam's maximum off the axis."""
    return (10 * np.log10(4 * np.pi / entry['P']),
            10 * np.log10(4 * np.pi * entry['peak'] / entry['P']))


def cuts_power(entry):
    """Whole-sphere power rebuilt from the two cuts, as for a TE11-excited
    body of revolution: E_theta = E(theta) sin(phi), E_phi = H(theta) cos(phi)."""
    th = np.radians(THETA)
    return np.pi * np.trapz((np.abs(entry['E']) ** 2 + np.abs(entry['H']) ** 2)
                            * np.sin(th), th)


def remake_command(name):
    return '/usr/bin/python3 tools/fullwave/choke_tables.py table {}'.format(name)


def header(name, design, facts, remake):
    L = layout(design)
    d = design
    lines = [
        'Choke-ring (scalar) feed far field from a full-wave FDTD model: {}'.format(name),
        'Dimensions in wavelengths at f0: waveguide inside diameter D {:.3f}, ring radial'.format(d['D']),
        'width w {:.3f} (tube outside to ring inside), ring depth h {:.3f} (opening to back'.format(d['w'], d['h']),
        'plate), set-back s {:.3f} (ring opening behind the waveguide mouth), walls {:.2f}.'.format(d['s'], WALL),
        'Ring inside diameter {:.3f}, outside diameter {:.3f}; back plate an annulus'.format(2 * L['ring_in'], 2 * L['ring_out']),
        '{:.3f} behind the mouth.  TE11 (E along y) launched {:.3f} behind the mouth;'.format(-L['plate_back'], -L['port']),
        'the tube is closed {:.3f} behind the mouth.'.format(-L['back']),
        'Model: {}; {} with {} cells per wavelength at f0'.format(
            openems_version(), 'quarter model (magnetic wall x = 0, electric wall y = 0, far field mirrored)'
            if facts['quarter'] else 'full model', facts['cells_per_lambda']),
        '(uniform in x and y, metal faces on mesh lines in z), {} cells ({} x {} x {}), {} timesteps,'.format(
            facts['cells'], *facts['shape'], facts['timesteps']),
        'energy end criterion -40 dB, 8-cell PML; far field from a closed recording box',
        'in air around the whole feed.  Run time {:.0f} s on {} threads.'.format(facts['seconds'], THREADS),
        'Phase reference: the centre of the waveguide mouth plane (theta = 0 is the axis, out of the mouth).',
        'Fields: co-polar E-plane = E_theta at phi = 90 deg, co-polar H-plane = E_phi at phi = 0 deg.',
        'For this body of revolution E_theta = E(theta) sin(phi), E_phi = H(theta) cos(phi) on the sphere.',
        'Normalisation, per frequency: E(0) = 1 (real); |E_theta|^2 + |E_phi|^2 is the radiation',
        'intensity in units in which the whole-sphere integral of it is P, given by the line',
        '"# power f/f0 P" for that frequency (directivity = 4 pi |field|^2 / P).  P is integrated',
        'over the FDTD far-field sphere (theta 1 deg, phi 7.5 deg).  "# cuts-power f/f0 Pc" gives',
        'pi * integral over theta of (|E|^2 + |H|^2) sin(theta), the sphere rebuilt from the two cuts.',
        'Columns: f/f0  theta_deg  E_re  E_im  H_re  H_im',
        'Remake: ' + remake,
    ]
    return ['# ' + s for s in lines]


def write_table(name, design, data, facts, path):
    lines = header(name, design, facts, remake_command(name))
    for e in data:
        lines.append('# power {:.2f} {:.6f}'.format(e['f'], e['P']))
    for e in data:
        lines.append('# cuts-power {:.2f} {:.6f}'.format(e['f'], cuts_power(e)))
    for e in data:
        lines.append('# directivity {:.2f} {:.3f} {:.3f} (dBi, on the axis and peak)'.format(
            e['f'], *directivity_dbi(e)))
    for e in data:
        for i, th in enumerate(THETA):
            lines.append('{:.2f} {:.0f} {:.6e} {:.6e} {:.6e} {:.6e}'.format(
                e['f'], th, e['E'][i].real, e['E'][i].imag, e['H'][i].real, e['H'][i].imag))
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


def write_cross(name, data, path):
    lines = ['# Cross-polar field of the choke feed {} at phi = 45 deg (Ludwig 3, y co-polar):'.format(name),
             '# (E_theta - E_phi)/sqrt(2), same units and phase reference as {}.txt.'.format(name),
             '# Columns: f/f0  theta_deg  X_re  X_im',
             '# Remake: ' + remake_command(name)]
    for e in data:
        for i, th in enumerate(THETA):
            lines.append('{:.2f} {:.0f} {:.6e} {:.6e}'.format(
                e['f'], th, e['X'][i].real, e['X'][i].imag))
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


def make_table(name):
    design = DESIGNS[name]
    res, facts = simulate(name, design)
    data = normalised(res)
    os.makedirs(TABLE_DIR, exist_ok=True)
    write_table(name, design, data, facts, os.path.join(TABLE_DIR, name + '.txt'))
    write_cross(name, data, os.path.join(TABLE_DIR, name + '.xpol.txt'))
    report_run(name, data, facts)
    shutil.rmtree(facts['sim_path'], ignore_errors=True)
    efficiency([name])


def report_run(name, data, facts):
    print('{}: {} cells, {} timesteps, FDTD {:.0f} s, total {:.0f} s'.format(
        name, facts['cells'], facts['timesteps'], facts['seconds_fdtd'], facts['seconds']))
    for e in data:
        print('  f/f0 {:.2f}: directivity {:.2f} dBi on the axis, {:.2f} dBi peak (openEMS {:.2f}),'
              ' cuts/sphere power {:.4f}'.format(e['f'], *directivity_dbi(e),
                                                 10 * np.log10(e['Dmax_openems']), cuts_power(e) / e['P']))
    sys.stdout.flush()


def waveguide_check(quarter):
    """Open 0.77-wavelength circular waveguide, for comparison with its TE11
    aperture directivity."""
    name = 'open_guide'
    res, facts = simulate(name, OPEN_GUIDE, quarter=quarter)
    data = normalised(res)
    report_run(name + (' (quarter model)' if quarter else ' (full model)'), data, facts)
    print('  TE11 aperture result for D 0.77: 8.6 dBi')
    shutil.rmtree(facts['sim_path'], ignore_errors=True)


def table_directivity(name):
    """Directivity at f0 (on the axis, peak) from a table's header."""
    with open(os.path.join(TABLE_DIR, name + '.txt')) as f:
        for line in f:
            w = line.split()
            if len(w) >= 5 and w[:3] == ['#', 'directivity', '1.00']:
                return float(w[3]), float(w[4])
    raise ValueError('no directivity at f0 in the table of ' + name)


def mesh_check(name):
    """The same design at lambda/70 against its lambda/55 table."""
    design = DESIGNS[name]
    res, facts = simulate(name, design, cells_per_lambda=70)
    data = normalised(res)
    report_run('{} at lambda/70'.format(name), data, facts)
    rows = dish_efficiency.efficiency_table(dish_efficiency.from_entries(data), 1.0)
    best = dish_efficiency.best_row(rows)
    fine = directivity_dbi(data[2])
    coarse = table_directivity(name)
    table = dish_efficiency.read_table(os.path.join(TABLE_DIR, name + '.txt'))
    best55 = dish_efficiency.best_row(dish_efficiency.efficiency_table(table, 1.0))
    print('{} at f0: directivity on the axis {:.2f} dBi at lambda/55, {:.2f} dBi at lambda/70 ({:+.2f} dB);'
          ' peak {:.2f} and {:.2f} dBi ({:+.2f} dB)'.format(
              name, coarse[0], fine[0], coarse[0] - fine[0], coarse[1], fine[1], coarse[1] - fine[1]))
    print('  best f/D {:.2f} at {:.2f} % (lambda/55), {:.2f} at {:.2f} % (lambda/70)'.format(
        best55['fd'], 100 * best55['eta_best'], best['fd'], 100 * best['eta_best']))
    shutil.rmtree(facts['sim_path'], ignore_errors=True)


def efficiency(names):
    for name in names:
        path = os.path.join(TABLE_DIR, name + '.txt')
        feed = dish_efficiency.read_table(path)
        rows = dish_efficiency.efficiency_table(feed, 1.0)
        dish_efficiency.print_rows(name, rows)
        dish_efficiency.write_rows(name, rows, os.path.join(TABLE_DIR, name + '.efficiency.txt'),
                                   '/usr/bin/python3 tools/fullwave/choke_tables.py efficiency {}'.format(name))


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    sub = p.add_subparsers(dest='cmd', required=True)
    t = sub.add_parser('table')
    t.add_argument('names', nargs='+', choices=sorted(DESIGNS) + ['all'])
    w = sub.add_parser('waveguide-check')
    w.add_argument('--quarter', action='store_true', help='quarter model with symmetry walls instead of the full model')
    m = sub.add_parser('mesh-check')
    m.add_argument('name', nargs='?', default='published', choices=sorted(DESIGNS))
    e = sub.add_parser('efficiency')
    e.add_argument('names', nargs='+', choices=sorted(DESIGNS) + ['all'])
    args = p.parse_args(argv)
    if args.cmd == 'table':
        for n in (list(DESIGNS) if 'all' in args.names else args.names):
            make_table(n)
    elif args.cmd == 'waveguide-check':
        waveguide_check(args.quarter)
    elif args.cmd == 'mesh-check':
        mesh_check(args.name)
    else:
        efficiency(list(DESIGNS) if 'all' in args.names else args.names)


if __name__ == '__main__':
    main(sys.argv[1:])
