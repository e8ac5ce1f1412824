#!/usr/bin/env python3
"""Coefficients of the far-field code's Fresnel integrals, at 50 digits.

    python3 tools/fresnel_coefficients.py > src/pattern/fresnel_coefficients.h

C(a) + j S(a) for a >= 0 is taken in two forms:
  - up to a = 1.5 the power series, C = a P(a^4), S = a^3 Q(a^4), cut where
    the next term falls below 1e-17 of the sum;
  - beyond it, C + j S = (1 + j)/2 - (g + j f) exp(j pi a^2 / 2) with the
    auxiliary functions f and g (Abramowitz and Stegun 7.3.5 to 7.3.10),
    smooth and slowly varying: a f and a^3 g on each interval as a
    Chebyshev series in u = 1/a (or in 1/a^4 out to infinity, where both
    tend to their asymptotic series in 1/a^4), summed as a polynomial in
    the interval's own variable t from -1 to 1.
The reference values come from mpmath's Fresnel integrals; the script
checks each fit in double precision, as the C++ evaluates it, and stops
if one is off by more than its bound.
"""
import sys

import mpmath as mp

mp.mp.dps = 50
SERIES_END = mp.mpf("1.5")
# (from a, to a, variable): the variable is u = 1/a or w = 1/a^4.
PIECES = [("1.5", "2.5", "u"), ("2.5", "4", "u"), ("4", "inf", "w")]
# Relative size of the first Chebyshev coefficient left out.
CUT = mp.mpf("2e-17")


def aux(a):
    """f(a) and g(a) from C and S (A&S 7.3.9, 7.3.10 solved for f and g)."""
    a = mp.mpf(a)
    c_half = mp.fresnelc(a) - mp.mpf(1) / 2
    s_half = mp.fresnels(a) - mp.mpf(1) / 2
    x = mp.pi * a * a / 2
    co, si = mp.cos(x), mp.sin(x)
    return c_half * si - s_half * co, -c_half * co - s_half * si


def scaled(which, a):
    """a f(a) or a^3 g(a); their limits 1/pi and 1/pi^2 at infinity."""
    if a == mp.inf:
        return 1 / mp.pi if which == "f" else 1 / mp.pi**2
    f, g = aux(a)
    return f * a if which == "f" else g * a**3


def to_a(v, var):
    if v == 0:
        return mp.inf
    return 1 / v if var == "u" else v ** (-mp.mpf(1) / 4)


def from_a(a, var):
    if a == mp.inf:
        return mp.mpf(0)
    return 1 / a if var == "u" else a**-4


def chebyshev(func, lo, hi, terms):
    n = terms + 10
    nodes = [mp.cos(mp.pi * (k + mp.mpf(1) / 2) / n) for k in range(n)]
    values = [func((hi - lo) / 2 * t + (hi + lo) / 2) for t in nodes]
    coef = []
    for j in range(n):
        s = mp.fsum(values[k] * mp.cos(mp.pi * j * (k + mp.mpf(1) / 2) / n) for k in range(n))
        coef.append(2 * s / n)
    coef[0] /= 2
    for cut, c in enumerate(coef):
        if abs(c) < CUT * abs(coef[0]):
            return coef[:cut]
    sys.exit("no Chebyshev series converges on [%s, %s]" % (lo, hi))


def monomial(cheb):
    """sum c_j T_j(t) as sum m_i t^i."""
    n = len(cheb)
    t_prev, t_cur = [mp.mpf(1)], [mp.mpf(0), mp.mpf(1)]
    out = [mp.mpf(0)] * n
    out[0] += cheb[0]
    if n > 1:
        out[1] += cheb[1]
    for j in range(2, n):
        t_next = [mp.mpf(0)] * (j + 1)
        for i, c in enumerate(t_cur):
            t_next[i + 1] += 2 * c
        for i, c in enumerate(t_prev):
            t_next[i] -= c
        for i, c in enumerate(t_next):
            out[i] += cheb[j] * c
        t_prev, t_cur = t_cur, t_next
    return out


def horner(coefs, t):
    s = 0.0
    for c in reversed(coefs):
        s = s * t + c
    return s


def series():
    """Coefficients of P and Q in y = a^4, and their length."""
    h = mp.pi / 2
    y = SERIES_END**4
    p, q = [], []
    for n in range(40):
        p.append((-1) ** n * h ** (2 * n) / (mp.factorial(2 * n) * (4 * n + 1)))
        q.append((-1) ** n * h ** (2 * n + 1) / (mp.factorial(2 * n + 1) * (4 * n + 3)))
        if abs(p[-1]) * y**n < 1e-18 and abs(q[-1]) * y**n < 1e-18:
            return p, q
    sys.exit("series too long")


def check(pieces, p, q):
    """Largest error of C and S in double against mpmath, over 0 to 40."""
    worst = 0.0
    for i in range(1, 4001):
        a = i * 0.01003
        ref_c, ref_s = mp.fresnelc(a), mp.fresnels(a)
        if a <= SERIES_END:
            y = a * a * a * a
            c = a * horner(p, y)
            s = a * a * a * horner(q, y)
        else:
            for lo, hi, var, fc, gc, scale, shift in pieces:
                if a <= hi:
                    break
            v = 1 / a if var == "u" else 1 / (a * a * a * a)
            t = v * scale + shift
            inv = 1 / a
            f = horner(fc, t) * inv
            g = horner(gc, t) * inv * inv * inv
            x = 0.5 * (mp.pi * a * a)
            x = float(x)
            co, si = float(mp.cos(x)), float(mp.sin(x))
            c = 0.5 + f * si - g * co
            s = 0.5 - f * co - g * si
            # The phase rounded to double, as the C++ computes it: its own
            # error is the same for any evaluation and is left out here.
            xr = mp.mpf(x)
            cr, sr = mp.cos(xr), mp.sin(xr)
            fr, gr = aux(a)
            ref_c = mp.mpf(1) / 2 + fr * sr - gr * cr
            ref_s = mp.mpf(1) / 2 - fr * cr - gr * sr
        worst = max(worst, float(abs(c - ref_c)), float(abs(s - ref_s)))
    return worst


def main():
    p, q = series()
    pieces = []
    for lo_a, hi_a, var in PIECES:
        lo_a = mp.mpf(lo_a)
        hi_a = mp.inf if hi_a == "inf" else mp.mpf(hi_a)
        lo, hi = sorted((from_a(lo_a, var), from_a(hi_a, var)))
        fits = []
        for which in "fg":
            cheb = chebyshev(lambda v: scaled(which, to_a(v, var)), lo, hi, 60)
            fits.append([float(c) for c in monomial(cheb)])
        scale = 2 / (hi - lo)
        shift = -(hi + lo) / (hi - lo)
        pieces.append((lo_a, hi_a, var, fits[0], fits[1], float(scale), float(shift)))
    worst = check(pieces, [float(c) for c in p], [float(c) for c in q])
    if worst > 3e-16:
        sys.exit("the fits are off by %.3g" % worst)

    out = sys.stdout
    out.write("// Made by tools/fresnel_coefficients.py (mpmath, 50 digits); remade with\n")
    out.write("//   python3 tools/fresnel_coefficients.py > src/pattern/fresnel_coefficients.h\n")
    out.write("// Largest error of C and S from them over 0 to 40, the phase aside: %.2g.\n" % worst)
    out.write("#pragma once\n\nnamespace fresnel_coefficients {\n\n")
    out.write("// C = a P(a^4), S = a^3 Q(a^4) up to a = series_end.\n")
    out.write("inline constexpr double series_end = %s;\n" % mp.nstr(SERIES_END, 17))

    def array(name, values):
        out.write("inline constexpr double %s[] = {\n" % name)
        for v in values:
            out.write("    %s,\n" % repr(float(v)))
        out.write("};\n")

    array("series_P", p)
    array("series_Q", q)
    out.write("\n// a f(a) and a^3 g(a) beyond: polynomials in t = v * scale + shift, v = 1/a\n")
    out.write("// (or 1/a^4 on the last piece, out to infinity), from a = `from` up to\n")
    out.write("// `to`.\n")
    for i, (lo_a, hi_a, var, fc, gc, scale, shift) in enumerate(pieces):
        out.write("\n// Piece %d: a from %s to %s, v = %s.\n" % (i, mp.nstr(lo_a, 5), "infinity" if hi_a == mp.inf else mp.nstr(hi_a, 5), "1/a" if var == "u" else "1/a^4"))
        if hi_a != mp.inf:
            out.write("inline constexpr double piece%d_to = %s;\n" % (i, mp.nstr(hi_a, 17)))
        out.write("inline constexpr double piece%d_scale = %s;\n" % (i, repr(scale)))
        out.write("inline constexpr double piece%d_shift = %s;\n" % (i, repr(shift)))
        array("piece%d_f" % i, fc)
        array("piece%d_g" % i, gc)
    out.write("\n}  // namespace fresnel_coefficients\n")


if __name__ == "__main__":
    main()
