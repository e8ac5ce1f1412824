// A feed's far field sampled from 0 to 180 degrees off axis, and what is
// read from it: the principal-plane and 45-degree cuts, directivity,
// beamwidths and phase centres. The field is that of a Huygens aperture,
// E = (1 + cos theta)/2 F in Ludwig's third definition (co-polar along y),
// F the mouth's radiation integral (horn_aperture.h); Silver, Microwave
// Antenna Theory and Design, section 5.11; Balanis, Antenna Theory, 12.5.
// Angles in radians, lengths in mm, powers as ratios. Pure computation.
#pragma once

#include "pattern/horn_aperture.h"

#include <cmath>
#include <vector>

struct FeedPattern {
    double wavelength = 0;  // mm
    int steps_90 = 0;       // sample i lies at i * step(), i = 0 .. 2 * steps_90
    std::vector<Complex> E;     // co-polar field in the E-plane (phi = 90 degrees)
    std::vector<Complex> H;     // co-polar field in the H-plane (phi = 0)
    std::vector<double> D45;    // |E|^2, co- and cross-polar, at phi = 45 degrees
    std::vector<Complex> co_ring;    // co-polar field integrated over phi, 0 to 2 pi
    std::vector<double> power_ring;  // |E|^2 integrated over phi

    double step() const;
    std::size_t size() const { return E.size(); }
    double theta(std::size_t i) const { return static_cast<double>(i) * step(); }
};

// Samples an aperture's far field: steps of at most 0.25 degree, finer for
// mouths beyond about 14 wavelengths so that the main beam keeps 16 samples;
// the phi integrals by the trapezoidal rule, which is exact to rounding for
// a periodic integrand sampled beyond its angular bandwidth (k times the
// mouth's half extent).
FeedPattern sample_pattern(const Aperture& aperture, double wavelength);

// The power radiated into the whole sphere: the power ring integrated over
// theta with sin theta, in the units of |E|^2 times steradians.
double radiated_power(const FeedPattern& p);

// 4 pi |E(0)|^2 over the power radiated into the whole sphere.
double directivity(const FeedPattern& p);

// The largest |E|^2 of the three cuts: the reference of every dB figure.
double peak_power(const FeedPattern& p);

// 10 log10(|E|^2 / peak) of a cut, never below -300 dB.
std::vector<double> cut_dB(const std::vector<Complex>& cut, double peak);
std::vector<double> cut_dB(const std::vector<double>& power, double peak);

// The angle at which the cut first falls `level_dB` below the peak,
// searched outwards from the cut's own highest sample (off the axis where
// the axis is a dip), interpolated between samples; negative when it
// never does.
double half_width(const std::vector<double>& dB, double step, double level_dB);

// Where the phase centre of a cut lies along the axis, mm behind the mouth
// (positive: inside the horn, negative: in front of it): the point about
// which the far-field phase is flattest, as the least-squares fit of
// phase(theta) = c - k d cos(theta) over 0 to theta_max (Balanis section
// 13.8; Muehldorf, IEEE Trans. AP-18, 1970). A far field referred to a
// point d behind the mouth has its phase plus k d cos(theta).
double phase_centre(const std::vector<Complex>& cut, double step, double theta_max, double wavelength);

// A cut sampled every `step` from 0, at any angle: linearly between its
// samples, its last sample beyond them. The one interpolation of the
// sampled patterns.
template <typename T>
T sample_at(const std::vector<T>& cut, double step, double theta)
{
    double x = theta / step;
    auto i = static_cast<std::size_t>(std::floor(x));
    if (i + 1 >= cut.size())
        return cut.back();
    double part = x - static_cast<double>(i);
    return cut[i] + part * (cut[i + 1] - cut[i]);
}

// The far field's level (dB below the peak) at any angle, interpolated.
double level_at(const std::vector<double>& dB, double step, double theta);
