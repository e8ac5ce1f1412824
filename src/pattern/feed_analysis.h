// What the `pattern` command reports about a feed: its sampled far field
// with the three cuts in dB, directivity, beamwidths and phase centres,
// and, for a dish of given f/D, the edge taper, the efficiencies and the
// f/D that suits the feed best. Angles in radians, lengths in mm, levels
// in dB, efficiencies as ratios. Pure computation.
#pragma once

#include "pattern/dish_efficiency.h"
#include "pattern/feed_pattern.h"

#include <vector>

struct PlaneFigures {
    // Full beamwidths between the -3 dB and the -10 dB points; negative
    // when the pattern stays above that level out to 180 degrees.
    double bw3 = -1;
    double bw10 = -1;
    // From the far-field phase over this plane's -10 dB beam, mm behind
    // the mouth (negative: in front of it).
    double phase_centre_mm = 0;
};

struct FeedAnalysis {
    FeedPattern pattern;
    std::vector<double> E_dB, H_dB, D45_dB;  // below the peak, each sample
    double directivity_dBi = 0;
    PlaneFigures E, H, D45;  // D45 has no phase centre
    // The point put at a dish's focus: midway between the E- and H-plane
    // phase centres, mm behind the mouth (negative: in front of it).
    double focus_mm = 0;
};

FeedAnalysis analyse_feed(const Aperture& aperture, double wavelength);
// The same figures from a pattern sampled elsewhere (a full-wave run's).
FeedAnalysis analyse_pattern(FeedPattern pattern);

// The f/D range searched for the best dish: from a deep dish to a shallow
// one of f/D 3, past the top of any horn up to 50 wavelengths across.
inline constexpr double best_fd_from = 0.25;
inline constexpr double best_fd_to = 3;

struct SweepPoint {
    double f_over_D = 0;
    DishIllumination dish;
};

struct DishReport {
    double f_over_D = 0;
    double space_attenuation_dB = 0;
    // Illumination at the rim below that at the centre, space attenuation
    // included (positive dB), and the feed's own level there.
    double taper_E_dB = 0, taper_H_dB = 0;
    double feed_E_dB = 0, feed_H_dB = 0;
    DishIllumination dish;
    BestFocus best;                // over f/D best_fd_from to best_fd_to
    // 0.25 to 1.2, wider to take in f_over_D and the best f/D.
    std::vector<SweepPoint> sweep;
};

DishReport analyse_dish(const FeedAnalysis& feed, double f_over_D);

// Gain of a dish `diameter` mm across at an aperture efficiency, dBi.
double dish_gain_dBi(double aperture_efficiency, double diameter, double wavelength);

// True when every figure of the analysis is a finite number.
bool finite(const FeedAnalysis& feed);
bool finite(const DishReport& dish);
