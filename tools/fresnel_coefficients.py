#!/usr/bin/env python3
"""Coefficients of the far-field code's Fresnel integrals, at 50 digits.

    python3 tools/fresnel_coefficients.py > src/pattern/fresnel_coefficients.h

C(a) + j S(a) for a >= 0 is taken in two forms:
  - up to a = 1.5 from its power series, C = a P(a^4), S = a^3 Q(a^4), P
    and Q economised: a Chebyshev series in a^4 over the whole interval;
  - beyond it, C + j S = (1 + j)/2 - (g + j f) exp(j pi a^2 / 2) with the
    auxiliary functions f and g (Abramowitz and Stegun 7.3.5 to 7.3.10),
    smooth and slowly varying: a f and a^3 g on each interval as a
    Chebyshev series in v = 1/a (in 1/a^4 on the last, out to infinity,
    where both tend to their asymptotic series in 1/a^4).
Every piece is written as one polynomial pair in its own variable t from
-1 to 1, padded with zeros to a common length, so that one code sums any
(by Estrin's scheme).
The reference values come from mpmath; the script checks the pieces in
double precision, as the C++ sums them, and stops if one is off by more
than its bound.
"""
import sys

import mpmath as mp

mp.mp.dps = 50
SERIES_END = mp.mpf("1.5")
# (from a, to a, variable): v = 1/a, or 1/a^4 for "w".
PIECES = [("1.5", "1.8", "u"), ("1.8", "2.2", "u"), ("2.2", "2.7", "u"), ("2.7", "3.3", "u"),
          ("3.3", "4.2", "u"), ("4.2", "5.5", "u"), ("5.5", "inf", "w")]
# Relative size of the first Chebyshev coefficient left out.
CUT = mp.mpf("2e-17")
BOUND = 3e-16


def aux(a):
    """f(a) and g(a) from C and S (A&S 7.3.9, 7.3.10 solved for f and g)."""
    a = mp.mpf(a)
    c_half = mp.fresnelc(a) - mp.mpf(1) / 2
    s_half = mp.fresnels(a) - mp.mpf(1) / 2
    x = mp.pi * a * a / 2
    co, si = mp.cos(x), mp.sin(x)
    return c_half * si - s_half * co, -c_half * co - s_half * si


def series_pair(y):
    """P(y) = C(a)/a and Q(y) = S(a)/a^3, y = a^4, from the power series."""
    h = mp.pi / 2
    p = q = mp.mpf(0)
    for n in range(80):
        p += (-1) ** n * h ** (2 * n) * y**n / (mp.factorial(2 * n) * (4 * n + 1))
        q += (-1) ** n * h ** (2 * n + 1) * y**n / (mp.factorial(2 * n + 1) * (4 * n + 3))
    return p, q


def aux_pair(v, var):
    """a f and a^3 g at v; their limits 1/pi and 1/pi^2 at v = 0."""
    if v == 0:
        return 1 / mp.pi, 1 / mp.pi**2
    a = 1 / v if var == "u" else v ** (-mp.mpf(1) / 4)
    f, g = aux(a)
    return f * a, g * a**3


def chebyshev(func, lo, hi):
    """Chebyshev series of the pair func on [lo, hi], cut where both end."""
    n = 70
    nodes = [mp.cos(mp.pi * (k + mp.mpf(1) / 2) / n) for k in range(n)]
    values = [func((hi - lo) / 2 * t + (hi + lo) / 2) for t in nodes]
    series = []
    for part in (0, 1):
        coef = []
        for j in range(n):
            s = mp.fsum(values[k][part] * mp.cos(mp.pi * j * (k + mp.mpf(1) / 2) / n) for k in range(n))
            coef.append(2 * s / n)
        coef[0] /= 2
        for cut, c in enumerate(coef):
            if abs(c) < CUT * abs(coef[0]):
                series.append(coef[:cut])
                break
        else:
            sys.exit("no Chebyshev series converges on [%s, %s]" % (lo, hi))
    return series


def monomial(cheb):
    """sum c_j T_j(t) as sum m_i t^i."""
    n = len(cheb)
    out = [mp.mpf(0)] * n
    t_prev, t_cur = [mp.mpf(1)], [mp.mpf(0), mp.mpf(1)]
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


class Piece:
    def __init__(self, lo_a, hi_a, var, func):
        self.lo_a, self.hi_a, self.var = lo_a, hi_a, var
        lo, hi = sorted((self.v(lo_a), self.v(hi_a)))
        self.scale = float(2 / (hi - lo))
        self.shift = float(-(hi + lo) / (hi - lo))
        self.pair = [[float(c) for c in monomial(s)] for s in chebyshev(func, lo, hi)]

    def v(self, a):
        if self.var == "y":
            return a**4
        if a == mp.inf:
            return mp.mpf(0)
        return 1 / a if self.var == "u" else a**-4

    def v_double(self, a):
        if self.var == "y":
            return a * a * (a * a)
        inv = 1 / a
        return inv if self.var == "u" else inv * inv * (inv * inv)


def estrin_pair(pair, length, t):
    """The pair summed as the C++ sums it: neighbours joined by t, then
    by t^2, t^4, ... (Estrin's scheme, short chains)."""
    p = [pair[0][i] if i < len(pair[0]) else 0.0 for i in range(length)]
    q = [pair[1][i] if i < len(pair[1]) else 0.0 for i in range(length)]
    power = t
    n = length
    while n > 1:
        for k in range(n // 2):
            p[k] = p[2 * k] + p[2 * k + 1] * power
            q[k] = q[2 * k] + q[2 * k + 1] * power
        if n % 2:
            p[n // 2], q[n // 2] = p[n - 1], q[n - 1]
        n = (n + 1) // 2
        power = power * power
    return p[0], q[0]


def check(series, pieces, length):
    """Largest error of C and S in double against mpmath, over 0 to 40,
    the phase rounded to double as the C++ rounds it (its own error is the
    same for any evaluation and is left out here)."""
    worst = 0.0
    for i in range(1, 4001):
        a = i * 0.01003
        if a <= SERIES_END:
            y = series.v_double(a)
            p, q = estrin_pair(series.pair, length, y * series.scale + series.shift)
            c, s = a * p, a * a * a * q
            ref_c, ref_s = mp.fresnelc(a), mp.fresnels(a)
        else:
            piece = next(pc for pc in pieces if a <= pc.hi_a)
            inv = 1 / a
            af, a3g = estrin_pair(piece.pair, length, piece.v_double(a) * piece.scale + piece.shift)
            f, g = af * inv, a3g * inv * inv * inv
            x = float(0.5 * (mp.pi * a * a))
            co, si = float(mp.cos(x)), float(mp.sin(x))
            c = 0.5 + f * si - g * co
            s = 0.5 - f * co - g * si
            fr, gr = aux(a)
            cr, sr = mp.cos(mp.mpf(x)), mp.sin(mp.mpf(x))
            ref_c = mp.mpf(1) / 2 + fr * sr - gr * cr
            ref_s = mp.mpf(1) / 2 - fr * cr - gr * sr
        worst = max(worst, float(abs(c - ref_c)), float(abs(s - ref_s)))
    return worst


def main():
    series = Piece(mp.mpf(0), SERIES_END, "y", series_pair)
    pieces = []
    for lo_a, hi_a, var in PIECES:
        hi = mp.inf if hi_a == "inf" else mp.mpf(hi_a)
        pieces.append(Piece(mp.mpf(lo_a), hi, var, lambda v, var=var: aux_pair(v, var)))
    length = max(len(part) for pc in [series] + pieces for part in pc.pair)
    worst = check(series, pieces, length)
    if worst > BOUND:
        sys.exit("the fits are off by %.3g" % worst)

    out = sys.stdout
    out.write("// Made by tools/fresnel_coefficients.py (mpmath, 50 digits); remade with\n")
    out.write("//   python3 tools/fresnel_coefficients.py > src/pattern/fresnel_coefficients.h\n")
    out.write("// Largest error of C and S from them over 0 to 40, the phase aside: %.2g.\n" % worst)
    out.write("#pragma once\n\nnamespace fresnel_coefficients {\n\n")
    out.write("// Each piece: a polynomial pair in t = v * scale + shift, the pair's\n")
    out.write("// coefficients of t^0, t^1, ...\n")
    out.write("inline constexpr int length = %d;\n" % length)
    out.write("struct Piece {\n    double to;  // the largest a of the piece\n    double scale, shift;\n")
    out.write("    double pair[length][2];\n};\n\n")
    out.write("// Up to a = 1.5: v = a^4, the pair P and Q, C = a P, S = a^3 Q; then\n")
    out.write("// v = 1/a, the pair a f and a^3 g; the last piece, v = 1/a^4, to infinity.\n")
    out.write("inline constexpr Piece pieces[] = {\n")
    for pc in [series] + pieces:
        to = "1e308" if pc.hi_a == mp.inf else mp.nstr(pc.hi_a, 17)
        out.write("    {%s,\n     %r,\n     %r,\n     {\n" % (to, pc.scale, pc.shift))
        for i in range(length):
            f = pc.pair[0][i] if i < len(pc.pair[0]) else 0.0
            g = pc.pair[1][i] if i < len(pc.pair[1]) else 0.0
            out.write("         {%r, %r},\n" % (f, g))
        out.write("     }},\n")
    out.write("};\n\n")
    out.write("// The piece of a: how many pieces end below it (none for NaN).\n")
    out.write("inline int piece_of(double a)\n{\n    return ")
    out.write("\n           + ".join("(a > %s ? 1 : 0)" % mp.nstr(pc.hi_a, 17) for pc in [series] + pieces[:-1]))
    out.write(";\n}\n\n")
    out.write("// The pair of a piece at t, by Estrin's scheme in the order this script\n")
    out.write("// checked: neighbouring coefficients joined by t, those sums by t^2,\n")
    out.write("// then t^4, ...: short chains instead of Horner's one.\n")
    out.write("inline void sum_pair(const double (&c)[length][2], double t, double& p, double& q)\n{\n")
    terms = ["c[%d][%%d]" % i for i in range(length)]
    power, level, n = "t", 0, length
    names = terms
    while n > 1:
        new_names = []
        for k in range(n // 2):
            new_names.append("x%d_%d" % (level, k))
            for part, var in ((0, "p"), (1, "q")):
                out.write("    const double %s%d_%d = %s + %s * %s;\n" % (var, level, k, names[2 * k] % part if "%" in names[2 * k] else names[2 * k].replace("x", var), names[2 * k + 1] % part if "%" in names[2 * k + 1] else names[2 * k + 1].replace("x", var), power))
        if n % 2:
            new_names.append(names[n - 1])
        names = new_names
        n = (n + 1) // 2
        square = "t%d" % (2 ** (level + 1))
        if n > 1:
            out.write("    const double %s = %s * %s;\n" % (square, power, power))
        power = square
        level += 1
    out.write("    p = %s;\n    q = %s;\n}\n" % tuple(names[0] % part if "%" in names[0] else names[0].replace("x", var) for part, var in ((0, "p"), (1, "q"))))
    out.write("\n}  // namespace fresnel_coefficients\n")
    degrees = ", ".join("%d/%d" % (len(pc.pair[0]), len(pc.pair[1])) for pc in [series] + pieces)
    sys.stderr.write("terms per piece: %s; largest error %.3g\n" % (degrees, worst))


if __name__ == "__main__":
    main()
