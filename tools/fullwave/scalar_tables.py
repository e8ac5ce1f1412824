#!/usr/bin/python3
"""Full-wave far-field tables for scalar feeds: a short cone (or none) on a
circular waveguide with coaxial rings around its mouth.

The set-up is the choke tables' own (choke_tables.py): TE11 launched by a
soft source with the mode's Bessel profile, uniform x-y mesh at 55 cells per
wavelength with the metal faces on mesh lines in z, 8-cell PML, a closed
recording box around the whole feed, one broadband run per design with the
fields kept at f/f0 = 0.96 ... 1.04, the full model.  All dimensions are in
wavelengths at f0.

Usage (Debian's python3-openems is a package of the system Python):
    /usr/bin/python3 tools/fullwave/scalar_tables.py check         # the set-up against a choke table
    /usr/bin/python3 tools/fullwave/scalar_tables.py table NAME [NAME...]|all
    /usr/bin/python3 tools/fullwave/scalar_tables.py efficiency NAME [NAME...]|all
    /usr/bin/python3 tools/fullwave/scalar_tables.py mesh-check NAME [--cells N]

`table` skips a design whose table is already written (--force remakes it),
so an interrupted sweep resumes where it stopped; each table is written as
soon as its run ends.
"""

import argparse
import os
import shutil
import sys
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import choke_tables as ct  # noqa: E402
import dish_efficiency  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
TABLE_DIR = os.path.join(REPO, 'share', 'feeds', 'scalar')
CHOKE_DIR = ct.TABLE_DIR
RUN_ROOT = os.environ.get('FULLWAVE_RUN_DIR', '/tmp/fullwave')
THREADS = 4
ct.THREADS = THREADS

WALL = ct.WALL
LAMBDA0 = ct.LAMBDA0
# Equivalent f/D of shallow and offset dishes reach 0.9.
FD_LIST = np.round(np.arange(0.30, 0.9001, 0.01), 2)

# D: waveguide inside diameter; M, L: the cone's mouth inside diameter and
# axial length (M = D, L = 0: no cone, the guide's own mouth); n rings of
# radial gap w (between the walls' faces, the first from the cone's outside
# at the mouth), walls 0.05 thick, h deep from their openings to the back
# plate, the openings s behind the mouth.  Wavelengths at f0.
DESIGNS = {
    'm140': dict(D=0.71, M=1.40, L=1.00, n=3, w=0.15, h=0.27, s=0.0),
    'm160': dict(D=0.71, M=1.60, L=1.30, n=3, w=0.15, h=0.27, s=0.0),
    'm120': dict(D=0.71, M=1.20, L=0.80, n=2, w=0.15, h=0.27, s=0.0),
    'm140r2': dict(D=0.71, M=1.40, L=1.00, n=2, w=0.15, h=0.27, s=0.0),
    'm140l14': dict(D=0.71, M=1.40, L=1.40, n=3, w=0.15, h=0.27, s=0.0),
    'm140r4': dict(D=0.71, M=1.40, L=1.00, n=4, w=0.15, h=0.27, s=0.0),
}
# The known case: the choke table h030 (one ring, no cone), which this
# generator must reproduce.
CHECK_NAME = 'h030'
CHECK = dict(D=0.71, M=0.71, L=0.0, n=1, w=0.60, h=0.30, s=0.15)


def cone_radius(d, z):
    """Inside radius of the guide or cone at z (mouth plane z = 0)."""
    a, am, L = d['D'] / 2, d['M'] / 2, d['L']
    if L <= 0 or z <= -L:
        return a
    return a + (am - a) * (z + L) / L


def layout(d):
    """Planes and radii in wavelengths; the ring keys follow choke_tables."""
    a, am = d['D'] / 2, d['M'] / 2
    L = {'a': a, 'am': am, 'throat': -d['L'], 'ring': d['n'] > 0}
    L['rings'] = []
    r = am + WALL
    for _ in range(d['n']):
        r_in = r + d['w']
        L['rings'].append((r_in, r_in + WALL))
        r = r_in + WALL
    L['rim'] = -d['s']
    L['plate_front'] = -(d['s'] + d['h'])
    L['plate_back'] = L['plate_front'] - WALL
    L['r_max'] = L['rings'][-1][1] if d['n'] else am + WALL
    rear_metal = min(L['plate_back'], L['throat'])
    L['port'] = min(L['throat'] - 0.9, rear_metal - 0.25)
    L['short'] = L['port'] - ct.guide_wavelength(d['D']) / 4
    L['back'] = L['short'] - WALL
    return L


def mesh_lines(L, cells_per_lambda, margin=0.30, pml=8):
    """As choke_tables.mesh_lines (full model), with the cone's throat as a
    fixed plane too."""
    from CSXCAD.SmoothMeshLines import SmoothMeshLines
    dcell = LAMBDA0 / cells_per_lambda
    n = int(np.ceil((L['r_max'] + margin) * LAMBDA0 / dcell)) + pml
    half = np.arange(0, n + 1) * dcell
    xy = np.concatenate([-half[:0:-1], half])
    fixed = [L['back'], L['back'] + WALL, L['port'], 0.0]
    if L['throat'] < 0:
        fixed.append(L['throat'])
    if L['ring']:
        fixed += [L['rim'], L['plate_front'], L['plate_back']]
    fixed = sorted(set([L['back'] - margin, margin] + fixed))
    z = np.array(SmoothMeshLines(np.array(fixed) * LAMBDA0, dcell, 1.3))
    z = np.concatenate([z[0] - dcell * np.arange(pml, 0, -1), z, z[-1] + dcell * np.arange(1, pml + 1)])
    return xy, xy.copy(), z


def add_metal(CSX, d, L, z_lines):
    lam = LAMBDA0
    metal = CSX.AddMetal('feed')

    def shell(r_in, r_out, z0, z1):
        metal.AddCylindricalShell([0, 0, z0 * lam], [0, 0, z1 * lam],
                                  (r_in + r_out) / 2 * lam, (r_out - r_in) * lam, priority=10)

    a, t = L['a'], WALL
    shell(a, a + t, L['back'], L['throat'])
    metal.AddCylinder([0, 0, L['back'] * lam], [0, 0, (L['back'] + t) * lam], (a + t) * lam, priority=10)
    if L['throat'] < 0:
        # The cone's wall, staircased on the z mesh as the engine would any
        # slanted face: one shell per cell, its inside radius taken at the
        # cell's middle, 0.05 thick along the wall's normal.
        slope = (L['am'] - a) / d['L']
        radial = t * np.sqrt(1 + slope * slope)
        zs = z_lines / lam
        zs = zs[(zs >= L['throat'] - 1e-9) & (zs <= 1e-9)]
        for z0, z1 in zip(zs[:-1], zs[1:]):
            r = cone_radius(d, (z0 + z1) / 2)
            shell(r, r + radial, z0, z1)
    for r_in, r_out in L['rings']:
        shell(r_in, r_out, L['plate_back'], L['rim'])
    if L['ring']:
        # The back plate is an annulus from the guide's or cone's outside.
        r0 = cone_radius(d, L['plate_back'])
        shell(r0 + t / 2, L['r_max'], L['plate_back'], L['plate_front'])


def build(d, cells_per_lambda):
    from CSXCAD import ContinuousStructure
    from openEMS import openEMS
    L = layout(d)
    FDTD = openEMS(NrTS=40000, EndCriteria=1e-4)
    FDTD.SetGaussExcite(ct.F0, 0.15 * ct.F0)
    FDTD.SetBoundaryCond(['PML_8'] * 6)
    CSX = ContinuousStructure()
    FDTD.SetCSX(CSX)
    grid = CSX.GetGrid()
    grid.SetDeltaUnit(ct.UNIT)
    x, y, z = mesh_lines(L, cells_per_lambda)
    grid.SetLines('x', x)
    grid.SetLines('y', y)
    grid.SetLines('z', z)
    add_metal(CSX, d, L, z)
    a_mm = L['a'] * LAMBDA0
    e_func, h_func, kc = ct.te11_mode(a_mm)
    dcell = LAMBDA0 / cells_per_lambda
    FDTD.AddWaveGuidePort(0, [-a_mm, -a_mm, L['port'] * LAMBDA0],
                          [a_mm, a_mm, L['port'] * LAMBDA0 + 4 * dcell],
                          'z', e_func, h_func, kc, excite=1)
    gap = 0.15 * LAMBDA0
    r = L['r_max'] * LAMBDA0 + gap
    nf2ff = FDTD.CreateNF2FFBox(start=[-r, -r, L['back'] * LAMBDA0 - gap], stop=[r, r, gap],
                                frequency=[ct.F0 * f for f in ct.F_RATIOS])
    return FDTD, nf2ff, len(x) * len(y) * len(z), (len(x), len(y), len(z))


def simulate(name, d, cells_per_lambda=55):
    sim_path = os.path.join(RUN_ROOT, 'scalar_{}_{}'.format(name, cells_per_lambda))
    # The engine starts from the working folder, which the last run's
    # clean-up may have removed.
    os.makedirs(RUN_ROOT, exist_ok=True)
    os.chdir(RUN_ROOT)
    FDTD, nf2ff, cells, shape = build(d, cells_per_lambda)
    print('{}: {} cells ({} x {} x {}), running on {} threads ...'.format(name, cells, *shape, THREADS))
    sys.stdout.flush()
    t0 = time.time()
    log = ct.run_logged(FDTD, sim_path)
    t_fdtd = time.time() - t0
    res = nf2ff.CalcNF2FF(sim_path, [ct.F0 * f for f in ct.F_RATIOS], ct.THETA, ct.PHI, center=[0, 0, 0])
    facts = dict(cells=cells, shape=shape, seconds_fdtd=t_fdtd, seconds=time.time() - t0,
                 timesteps=ct.count_timesteps(log), cells_per_lambda=cells_per_lambda, sim_path=sim_path)
    return ct.normalised(res), facts


def remake_command(name):
    return '/usr/bin/python3 tools/fullwave/scalar_tables.py table {}'.format(name)


def header(name, d, facts):
    L = layout(d)
    cone = ('a cone from it to the mouth of inside diameter M {:.3f}, cone length L {:.3f} (along the axis),'
            if d['L'] > 0 else 'no cone (the guide\'s own mouth): mouth inside diameter M {:.3f}, cone length L {:.3f},')
    rings = ', '.join('{:.3f}/{:.3f}'.format(2 * ri, 2 * ro) for ri, ro in L['rings'])
    lines = [
        'Scalar feed far field from a full-wave FDTD model: {}'.format(name),
        'Dimensions in wavelengths at f0: waveguide inside diameter D {:.3f},'.format(d['D']),
        cone.format(d['M'], d['L']),
        'ring count n {}, radial gap w {:.3f} between the walls (the first from the cone\'s outside'.format(d['n'], d['w']),
        'at the mouth), ring depth h {:.3f} (opening to back plate), set-back s {:.3f} (the rings\''.format(d['h'], d['s']),
        'openings behind the mouth), walls {:.2f}.'.format(WALL),
        'Ring inside/outside diameters {}; back plate an annulus {:.3f} behind the mouth.'.format(rings, -L['plate_back']),
        'TE11 (E along y) launched {:.3f} behind the mouth; the tube is closed {:.3f} behind the mouth.'.format(-L['port'], -L['back']),
        'Model: {}; full model with {} cells per wavelength at f0'.format(ct.openems_version(), facts['cells_per_lambda']),
        '(uniform in x and y, metal faces on mesh lines in z, the cone staircased), {} cells ({} x {} x {}),'.format(
            facts['cells'], *facts['shape']),
        '{} timesteps, energy end criterion -40 dB, 8-cell PML; far field from a closed recording box'.format(facts['timesteps']),
        'in air around the whole feed.  Run time {:.0f} s on {} threads.'.format(facts['seconds'], THREADS),
        'Phase reference: the centre of the mouth plane (theta = 0 is the axis, out of the mouth).',
        'Fields: co-polar E-plane = E_theta at phi = 90 deg, co-polar H-plane = E_phi at phi = 0 deg.',
        'For this body of revolution E_theta = E(theta) sin(phi), E_phi = H(theta) cos(phi) on the sphere.',
        'Normalisation, per frequency: E(0) = 1 (real); |E_theta|^2 + |E_phi|^2 is the radiation',
        'intensity in units in which the whole-sphere integral of it is P, given by the line',
        '"# power f/f0 P" for that frequency (directivity = 4 pi |field|^2 / P).  P is integrated',
        'over the FDTD far-field sphere (theta 1 deg, phi 7.5 deg).  "# cuts-power f/f0 Pc" gives',
        'pi * integral over theta of (|E|^2 + |H|^2) sin(theta), the sphere rebuilt from the two cuts.',
        'Columns: f/f0  theta_deg  E_re  E_im  H_re  H_im',
        'Remake: ' + remake_command(name),
    ]
    return ['# ' + s for s in lines]


def write_table(name, d, data, facts, folder):
    lines = header(name, d, facts)
    lines += ['# power {:.2f} {:.6f}'.format(e['f'], e['P']) for e in data]
    lines += ['# cuts-power {:.2f} {:.6f}'.format(e['f'], ct.cuts_power(e)) for e in data]
    lines += ['# directivity {:.2f} {:.3f} {:.3f} (dBi, on the axis and peak)'.format(e['f'], *ct.directivity_dbi(e))
              for e in data]
    for e in data:
        for i, th in enumerate(ct.THETA):
            lines.append('{:.2f} {:.0f} {:.6e} {:.6e} {:.6e} {:.6e}'.format(
                e['f'], th, e['E'][i].real, e['E'][i].imag, e['H'][i].real, e['H'][i].imag))
    os.makedirs(folder, exist_ok=True)
    tmp = os.path.join(folder, name + '.txt.part')
    with open(tmp, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    xl = ['# Cross-polar field of the scalar feed {} at phi = 45 deg (Ludwig 3, y co-polar):'.format(name),
          '# (E_theta - E_phi)/sqrt(2), same units and phase reference as {}.txt.'.format(name),
          '# Columns: f/f0  theta_deg  X_re  X_im',
          '# Remake: ' + remake_command(name)]
    for e in data:
        for i, th in enumerate(ct.THETA):
            xl.append('{:.2f} {:.0f} {:.6e} {:.6e}'.format(e['f'], th, e['X'][i].real, e['X'][i].imag))
    with open(os.path.join(folder, name + '.xpol.txt'), 'w') as f:
        f.write('\n'.join(xl) + '\n')
    os.replace(tmp, os.path.join(folder, name + '.txt'))


def make_table(name, force):
    path = os.path.join(TABLE_DIR, name + '.txt')
    if os.path.exists(path) and not force:
        print('{}: table already written, skipped (--force remakes it)'.format(name))
        return
    data, facts = simulate(name, DESIGNS[name])
    write_table(name, DESIGNS[name], data, facts, TABLE_DIR)
    ct.report_run(name, data, facts)
    shutil.rmtree(facts['sim_path'], ignore_errors=True)
    efficiency([name])


def efficiency(names):
    for name in names:
        feed = dish_efficiency.read_table(os.path.join(TABLE_DIR, name + '.txt'))
        rows = dish_efficiency.efficiency_table(feed, 1.0, FD_LIST)
        dish_efficiency.print_rows(name, rows)
        dish_efficiency.write_rows(name, rows, os.path.join(TABLE_DIR, name + '.efficiency.txt'),
                                   '/usr/bin/python3 tools/fullwave/scalar_tables.py efficiency {}'.format(name),
                                   'scalar feed')


def compare(name, fine, coarse, label_fine, label_coarse):
    """Directivity and best centre-fed efficiency of two tables of a design."""
    for fr in (0.96, 1.00, 1.04):
        rf = dish_efficiency.best_row(dish_efficiency.efficiency_table(fine, fr, FD_LIST))
        rc = dish_efficiency.best_row(dish_efficiency.efficiency_table(coarse, fr, FD_LIST))
        print('  f/f0 {:.2f}: best f/D {:.2f} at {:.2f} % ({}), {:.2f} at {:.2f} % ({}), {:+.2f} points'.format(
            fr, rf['fd'], 100 * rf['eta_best'], label_fine, rc['fd'], 100 * rc['eta_best'], label_coarse,
            100 * (rf['eta_best'] - rc['eta_best'])))
    for fd in (0.40, 0.60, 0.78):
        ef = dish_efficiency.efficiency_table(fine, 1.0, [fd])[0]['eta_best']
        ec = dish_efficiency.efficiency_table(coarse, 1.0, [fd])[0]['eta_best']
        print('  f/D {:.2f} at f0: {:.2f} % against {:.2f} % ({:+.2f} points)'.format(fd, 100 * ef, 100 * ec, 100 * (ef - ec)))


def check():
    """The choke design h030 built by this generator, against its shipped table."""
    folder = os.path.join(RUN_ROOT, 'scalar_check')
    path = os.path.join(folder, CHECK_NAME + '.txt')
    if not os.path.exists(path):
        data, facts = simulate('check_' + CHECK_NAME, CHECK)
        write_table(CHECK_NAME, CHECK, data, facts, folder)
        ct.report_run('check ' + CHECK_NAME, data, facts)
        shutil.rmtree(facts['sim_path'], ignore_errors=True)
    mine = dish_efficiency.read_table(path)
    shipped = dish_efficiency.read_table(os.path.join(CHOKE_DIR, CHECK_NAME + '.txt'))
    print('set-up check: {} from this generator against share/feeds/choke/{}.txt'.format(CHECK_NAME, CHECK_NAME))
    for fr in ct.F_RATIOS:
        dm, ds = directivity_of(path, fr), directivity_of(os.path.join(CHOKE_DIR, CHECK_NAME + '.txt'), fr)
        print('  f/f0 {:.2f}: directivity axis/peak {:.3f}/{:.3f} dBi against {:.3f}/{:.3f}'.format(fr, *dm, *ds))
    compare(CHECK_NAME, mine, shipped, 'this generator', 'shipped')


def directivity_of(path, fr):
    with open(path) as f:
        for line in f:
            w = line.split()
            if len(w) >= 5 and w[:2] == ['#', 'directivity'] and abs(float(w[2]) - fr) < 1e-6:
                return float(w[3]), float(w[4])
    raise ValueError('no directivity at {} in {}'.format(fr, path))


def mesh_check(name, cells):
    folder = os.path.join(RUN_ROOT, 'scalar_mesh_{}'.format(cells))
    path = os.path.join(folder, name + '.txt')
    if not os.path.exists(path):
        data, facts = simulate(name, DESIGNS[name], cells_per_lambda=cells)
        write_table(name, DESIGNS[name], data, facts, folder)
        ct.report_run('{} at lambda/{}'.format(name, cells), data, facts)
        shutil.rmtree(facts['sim_path'], ignore_errors=True)
    print('mesh check: {} at lambda/{} against its lambda/55 table'.format(name, cells))
    compare(name, dish_efficiency.read_table(path), dish_efficiency.read_table(os.path.join(TABLE_DIR, name + '.txt')),
            'lambda/{}'.format(cells), 'lambda/55')


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    sub = p.add_subparsers(dest='cmd', required=True)
    sub.add_parser('check')
    t = sub.add_parser('table')
    t.add_argument('names', nargs='+', choices=sorted(DESIGNS) + ['all'])
    t.add_argument('--force', action='store_true')
    e = sub.add_parser('efficiency')
    e.add_argument('names', nargs='+', choices=sorted(DESIGNS) + ['all'])
    m = sub.add_parser('mesh-check')
    m.add_argument('name', choices=sorted(DESIGNS))
    m.add_argument('--cells', type=int, default=70)
    args = p.parse_args(argv)
    if args.cmd == 'check':
        check()
    elif args.cmd == 'table':
        for n in (list(DESIGNS) if 'all' in args.names else args.names):
            make_table(n, args.force)
    elif args.cmd == 'efficiency':
        efficiency(list(DESIGNS) if 'all' in args.names else args.names)
    else:
        mesh_check(args.name, args.cells)


if __name__ == '__main__':
    main(sys.argv[1:])
