// Feeds defined by a formula rather than a mouth: the same field in every
// plane with no cross-polar part (E_theta = F sin phi, E_phi = F cos phi),
// the phase centre at the mouth. The textbook yardsticks of dish
// illumination, sampled like a horn's pattern (feed_pattern.h). Angles in
// radians, the wavelength in mm. Pure computation.
#pragma once

#include "pattern/feed_pattern.h"

#include <functional>

// `field` from 0 to pi off axis, sampled every quarter degree.
FeedPattern symmetric_feed(double wavelength, const std::function<Complex(double theta)>& field);

// cos^q(theta) in field in the forward half-space and nothing behind: about
// 10 dB down at 2 acos(10^(-1/(2q))) across.
FeedPattern cos_q_feed(double q, double wavelength);
