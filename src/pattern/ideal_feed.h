// Feeds defined by their cuts or a formula rather than a mouth; a formula's
// is the same field in every plane with no cross-polar part (E_theta =
// F sin phi, E_phi = F cos phi), the phase centre at the mouth. The textbook yardsticks of dish
// illumination, sampled like a horn's pattern (feed_pattern.h). Angles in
// radians, the wavelength in mm. Pure computation.
#pragma once

#include "pattern/feed_pattern.h"

#include <functional>
#include <vector>

// A feed known by its two principal cuts alone, E_theta = E sin phi and
// E_phi = H cos phi (one mode of azimuthal order one): Ludwig's co-polar
// field E sin^2 phi + H cos^2 phi and the power |E|^2 sin^2 phi +
// |H|^2 cos^2 phi integrate over phi to pi (E + H) and pi (|E|^2 + |H|^2).
// E and H are sampled alike from 0 to pi, 2 * steps_90 + 1 samples.
FeedPattern two_cut_feed(double wavelength, std::vector<Complex> E, std::vector<Complex> H);

// `field` from 0 to pi off axis, sampled every quarter degree.
FeedPattern symmetric_feed(double wavelength, const std::function<Complex(double theta)>& field);

// cos^q(theta) in field in the forward half-space and nothing behind: about
// 10 dB down at 2 acos(10^(-1/(2q))) across.
FeedPattern cos_q_feed(double q, double wavelength);
