"""The paraboloid integration against closed forms: python3 -m unittest
discover tools/fullwave (numpy only, no FDTD)."""

import os
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dish_efficiency as de  # noqa: E402

THETA = np.arange(0.0, 181.0, 1.0)


def feed_of(A, B):
    th = np.radians(THETA)
    P = np.pi * np.trapz((np.abs(A) ** 2 + np.abs(B) ** 2) * np.sin(th), th)
    return {1.0: dict(theta=THETA, A=A.astype(complex), B=B.astype(complex), P=P)}


def cos2_feed():
    """Power pattern cos^2 in front, nothing behind."""
    c = np.cos(np.radians(THETA))
    A = np.where(c > 0, c, 0.0)
    return feed_of(A, A.copy())


def cos2_efficiency(fd):
    """Closed form for the cos^2 power pattern (Silver, Microwave Antenna
    Theory and Design, section 12.6)."""
    h = de.rim_angle(fd) / 2
    return 24 * (np.sin(h) ** 2 + np.log(np.cos(h))) ** 2 / np.tan(h) ** 2


class Efficiency(unittest.TestCase):
    def test_cos2_feed_matches_closed_form(self):
        for fd, row in zip(de.FD_LIST, de.efficiency_table(cos2_feed(), 1.0)):
            self.assertAlmostEqual(row['eta0'], cos2_efficiency(fd), delta=2e-3, msg='f/D %.2f' % fd)

    def test_uniform_aperture_feed_is_lossless(self):
        # sec^2(theta/2) up to the rim exactly undoes the space attenuation;
        # the rim at 60 degrees, where the 1-degree table ends the field
        # with a ramp that spills a little over 1 %.
        fd = 1 / (4 * np.tan(np.radians(30)))
        A = np.where(THETA <= 60, 1 / np.cos(np.radians(THETA) / 2) ** 2, 0.0)
        row = de.efficiency_table(feed_of(A, A.copy()), 1.0, [fd])[0]
        self.assertAlmostEqual(row['spill'], 1.0, delta=0.02)
        self.assertAlmostEqual(row['illum0'], 1.0, delta=0.005)

    def test_best_position_finds_a_displaced_phase_centre(self):
        # The cos^2 feed with its phase centre 0.15 wavelength ahead of the
        # table's reference: the focus belongs 0.15 ahead of it too.
        feed = cos2_feed()
        shift = np.exp(1j * 2 * np.pi * 0.15 * np.cos(np.radians(THETA)))
        feed[1.0]['A'] = feed[1.0]['A'] * shift
        feed[1.0]['B'] = feed[1.0]['B'] * shift
        for fd, row in zip(de.FD_LIST, de.efficiency_table(feed, 1.0)):
            self.assertAlmostEqual(row['position'], 0.15, delta=0.003)
            self.assertAlmostEqual(row['eta_best'], cos2_efficiency(fd), delta=2e-3)
            self.assertLess(row['eta0'], row['eta_best'])

    def test_table_round_trip(self):
        feed = cos2_feed()
        cut = feed[1.0]
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, 'feed.txt')
            with open(path, 'w') as f:
                f.write('# a comment\n# power 1.00 {:.9f}\n'.format(cut['P']))
                for th, a, b in zip(THETA, cut['A'], cut['B']):
                    f.write('1.00 {:.0f} {:.9e} {:.9e} {:.9e} {:.9e}\n'.format(th, a.real, a.imag, b.real, b.imag))
            back = de.read_table(path)
        self.assertAlmostEqual(back[1.0]['P'], cut['P'], places=6)
        np.testing.assert_allclose(back[1.0]['A'], cut['A'], atol=1e-9)


if __name__ == '__main__':
    unittest.main()
