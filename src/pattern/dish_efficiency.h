// A centre-fed paraboloid illuminated by a sampled feed (feed_pattern.h)
// whose phase centre lies at the focus: edge angle, space attenuation,
// spillover and illumination efficiencies, and the f/D that suits the feed
// best. Geometrical optics from the focus to the aperture plane (Silver,
// Microwave Antenna Theory and Design, section 12.5; Balanis, Antenna
// Theory, 3rd ed., section 15.4, eqs. 15-52 to 15-57). Angles in radians,
// efficiencies as ratios, lengths in mm. Pure computation.
#pragma once

#include "pattern/feed_pattern.h"

#include <vector>

// Half-angle from the axis to the rim seen from the focus:
// tan(psi0 / 2) = 1 / (4 f/D).
double edge_angle(double f_over_D);
// The rim lies 2 f / (1 + cos psi0) from the focus, the vertex f: the
// spherical spreading over that extra path, in dB (positive).
double space_attenuation_dB(double edge_angle);

struct DishIllumination {
    double edge_angle = 0;  // radians
    // Power of the feed inside the rim over all the power it radiates.
    double spillover = 0;
    // Gain of the dish over that of its uniformly lit aperture, for the
    // feed's co-polar field: the product of spillover and illumination.
    double aperture = 0;
    // aperture / spillover: the taper across the mouth together with the
    // losses to the feed's phase error and cross-polar field.
    double illumination() const { return spillover > 0 ? aperture / spillover : 0.0; }
};

// The running integrals of one feed, for any dish edge angle in O(1):
//   spillover = int_0^psi0 P(psi) sin psi dpsi / int_0^pi P sin psi dpsi,
//   aperture  = cot^2(psi0/2) / pi |int_0^psi0 C(psi) tan(psi/2) dpsi|^2
//               / int_0^pi P sin psi dpsi,
// P and C the phi integrals of |E|^2 and of the co-polar field; C is taken
// about the focus, `focus_mm` behind the mouth (negative: in front of it),
// by exp(jk d cos psi). Trapezoidal rule on the pattern's
// own samples, the partial step to psi0 interpolated.
class DishEfficiency {
public:
    DishEfficiency(const FeedPattern& feed, double focus_mm);
    DishIllumination at_edge(double edge_angle) const;
    DishIllumination at(double f_over_D) const { return at_edge(edge_angle(f_over_D)); }

private:
    double step_;
    std::vector<double> power_;   // integrand P sin psi
    std::vector<Complex> co_;     // integrand C tan(psi / 2)
    std::vector<double> power_sum_;
    std::vector<Complex> co_sum_;
    double total_ = 0;
};

// The same integrals for one feed with its focus moved along the axis
// (a feed whose best position is searched): what does not depend on the
// focus is computed once, and at(focus_mm, f/D) is bit for bit
// DishEfficiency(feed, focus_mm).at(f/D), summed only out to the rim.
class FocusSweep {
public:
    explicit FocusSweep(const FeedPattern& feed);
    DishIllumination at(double focus_mm, double f_over_D) const;

private:
    double step_, k_;
    std::vector<double> power_, power_sum_;
    std::vector<double> tan_half_, cos_;  // tan(psi / 2) as the integrand takes it, cos psi
    std::vector<Complex> co_ring_;
    double total_ = 0;
};

// The f/D from lo to hi whose aperture efficiency is highest.
struct BestFocus {
    double f_over_D = 0;
    DishIllumination dish;
};
// Searched in steps of 0.001.
BestFocus best_f_over_D(const DishEfficiency& dish, double lo, double hi);
