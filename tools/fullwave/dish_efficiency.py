"""Aperture efficiency of a centre-fed paraboloid lit by a tabulated feed.

Physical optics over the paraboloid's aperture: the feed's field at the
focus is reflected into the aperture plane, where a feed field
E_theta = A(theta) sin(phi), E_phi = B(theta) cos(phi) (a body of
revolution excited in TE11) gives the co-polar aperture field
(A sin^2 + B cos^2) / r and the cross-polar (A - B) sin cos / r, with
r = 2 f / (1 + cos theta).  Integrated over phi and with rho = 2 f tan(theta/2),
d rho = r d theta, the co-polar sum gives

    eta_ap = cot^2(theta0/2) |integral_0^theta0 (A + B) tan(theta/2) dtheta|^2
             / (P / pi),

P the feed's whole-sphere power in the units of A and B; spillover is the
power inside theta0 over P and illumination is eta_ap over spillover (taper,
phase and cross-polar loss together).  Moving the feed so that the focus
lies d wavelengths ahead of its phase reference multiplies its field by
exp(-j 2 pi d cos theta).  Plain numpy, no FDTD: lengths in wavelengths.
"""

import numpy as np

FD_LIST = np.round(np.arange(0.30, 0.6001, 0.01), 2)
# Fine grid for the integrals: the 1-degree table interpolated linearly in
# its real and imaginary parts.
FINE_STEP_DEG = 0.02
POSITIONS = np.arange(-0.60, 1.2001, 0.002)  # wavelengths, focus ahead of the reference


def read_table(path):
    """Feed table -> {f/f0: dict(theta=deg, A=complex, B=complex, P=float)}."""
    power = {}
    rows = []
    with open(path) as f:
        for line in f:
            s = line.split()
            if not s:
                continue
            if s[0] == '#':
                if len(s) >= 4 and s[1] == 'power':
                    power[round(float(s[2]), 4)] = float(s[3])
                continue
            rows.append([float(v) for v in s])
    data = np.array(rows)
    feed = {}
    for fr in sorted(set(np.round(data[:, 0], 4))):
        sel = data[np.isclose(data[:, 0], fr)]
        feed[fr] = dict(theta=sel[:, 1], A=sel[:, 2] + 1j * sel[:, 3],
                        B=sel[:, 4] + 1j * sel[:, 5], P=power[fr])
    return feed


def from_entries(entries):
    """The same structure from the generator's own normalised results."""
    theta = np.arange(0.0, 181.0, 1.0)
    return {round(e['f'], 4): dict(theta=theta, A=e['E'], B=e['H'], P=e['P']) for e in entries}


def rim_angle(fd):
    """Half-angle the rim subtends at the focus, radians."""
    return 2 * np.arctan(1 / (4 * fd))


def _fine(cut):
    th_deg = np.arange(0.0, 180.0 + 1e-9, FINE_STEP_DEG)
    A = np.interp(th_deg, cut['theta'], cut['A'].real) + 1j * np.interp(th_deg, cut['theta'], cut['A'].imag)
    B = np.interp(th_deg, cut['theta'], cut['B'].real) + 1j * np.interp(th_deg, cut['theta'], cut['B'].imag)
    return np.radians(th_deg), A, B


def _cumtrapz(y, x):
    out = np.zeros(y.shape, dtype=y.dtype)
    out[..., 1:] = np.cumsum(0.5 * (y[..., 1:] + y[..., :-1]) * np.diff(x), axis=-1)
    return out


def efficiency_table(feed, f_ratio, f_over_d=FD_LIST, f_scale=None):
    """Rows for each f/D: spillover, illumination and aperture efficiency with
    the reference at the focus, and the best efficiency over the axial
    position with that position (wavelengths at f0; focus ahead of the
    reference is positive).  At f/f0 != 1 the wavelength is 1/f_ratio."""
    cut = feed[round(f_ratio, 4)]
    th, A, B = _fine(cut)
    P = cut['P']
    k = 2 * np.pi * f_ratio
    t2 = np.tan(th / 2)
    # Co-polar integrand for every trial position at once.
    shift = np.exp(-1j * k * np.outer(POSITIONS, np.cos(th)))
    co = _cumtrapz(shift * ((A + B) * t2)[None, :], th)
    power = np.pi * _cumtrapz((np.abs(A) ** 2 + np.abs(B) ** 2) * np.sin(th), th)
    i_zero = int(np.argmin(np.abs(POSITIONS)))
    rows = []
    for fd in f_over_d:
        t0 = rim_angle(fd)
        j = int(round(np.degrees(t0) / FINE_STEP_DEG))
        # The last partial step to the exact rim angle, linearly.
        frac = (t0 - th[j]) / (th[1] - th[0])
        jn = min(j + 1, len(th) - 1)
        co_t = co[:, j] + frac * (co[:, jn] - co[:, j])
        pw_t = power[j] + frac * (power[jn] - power[j])
        eta = np.pi * np.abs(co_t) ** 2 / (np.tan(t0 / 2) ** 2 * P)
        spill = pw_t / P
        best = int(np.argmax(eta))
        rows.append(dict(fd=float(fd), spill=spill, illum0=eta[i_zero] / spill,
                         eta0=eta[i_zero], eta_best=eta[best], illum_best=eta[best] / spill,
                         position=float(POSITIONS[best])))
    return rows


def best_row(rows):
    return max(rows, key=lambda r: r['eta_best'])


def print_rows(name, rows):
    print('{}: centre-fed paraboloid at f/f0 = 1'.format(name))
    print('   f/D  spill%  illum%  eff%(mouth at focus)  illum%  eff%(best)  position/lambda')
    for r in rows:
        print('  {:.2f}  {:6.2f}  {:6.2f}  {:6.2f}                {:6.2f}  {:6.2f}      {:+.3f}'.format(
            r['fd'], 100 * r['spill'], 100 * r['illum0'], 100 * r['eta0'],
            100 * r['illum_best'], 100 * r['eta_best'], r['position']))
    b = best_row(rows)
    print('  best f/D {:.2f}: {:.2f} % with the focus {:+.3f} lambda ahead of the mouth'.format(
        b['fd'], 100 * b['eta_best'], b['position']))


def write_rows(name, rows, path, remake, kind='choke feed'):
    b = best_row(rows)
    lines = ['# Centre-fed paraboloid lit by the {} {} at f/f0 = 1, from {}.txt:'.format(kind, name, name),
             '# physical optics over the aperture, the feed field at the focus, spillover',
             '# from the whole-sphere power "# power" of the table.',
             '# Columns: f/D  aperture_efficiency(best axial position)  position_lambda',
             '# position: focus ahead of the mouth plane, in wavelengths (positive = ahead).',
             '# best f/D {:.2f} at {:.4f}'.format(b['fd'], b['eta_best']),
             '# Remake: ' + remake]
    for r in rows:
        lines.append('{:.2f} {:.4f} {:+.3f}'.format(r['fd'], r['eta_best'], r['position']))
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
