// The feeds that might serve a dish, each sized for it: a pyramidal and a
// conical horn and the open circular waveguide picked from the full-wave
// horn tables' grid (by a search over the mouth and the length with the
// aperture model, pattern/feed_analysis.h, where no tables are built in),
// the dual-mode feed over its mouth by the aperture model, the best of the
// choke-ring tables and the best of the scalar feeds' (the built-in ones
// unless `scalars` are given). A candidate that cannot serve says why. Lengths in mm, angles
// in radians, efficiencies as ratios. Pure computation.
#pragma once

#include "antenna/built_feed.h"
#include "feeds/blockage.h"
#include "feeds/choke_table.h"
#include "feeds/feed_dish.h"
#include "launchers/launcher_design.h"
#include "feeds/scalar_table.h"
#include "feeds/horn_tables.h"
#include "pattern/horn_aperture.h"

#include <optional>
#include <string>
#include <vector>

// The waveguide the builder has, or none: then each kind gets its own
// (a standard rectangular guide for the frequency, a circular one of 0.7
// wavelength, the choke design's).
struct Waveguide {
    enum Kind { none, rectangular, circular } kind = none;
    double H = 0, E = 0;  // rectangular, inside
    double dia = 0;       // circular, inside
};

// Where a candidate's figures come from: the aperture model alone, the
// full-wave table of a horn of its size in wavelengths (the aperture model
// adding what the guide and the rounding change), or a full-wave table of
// the design itself.
enum class FigureModel { aperture, corrected, table };

struct Candidate {
    FeedKind kind = FeedKind::pyramidal;
    PyramidDimensions pyramid;          // pyramidal
    ConeDimensions cone;                // conical, dual-mode, open guide
    const ChokeTable* choke = nullptr;  // choke: its design, scaled by the wavelength
    const ScalarTable* scalar = nullptr;  // scalar: the same
    double wavelength = 0;
    // The feed's phase centre, mm behind the mouth (negative: in front of
    // it): the mouth goes that far on the dish's side of the focus.
    double focus_mm = 0;
    double bw10_E = -1, bw10_H = -1;  // full -10 dB beamwidths; negative beyond 360 degrees
    Lighting lit;
    // Aperture efficiency at -2 % and +2 % in frequency; none for a choke
    // design whose tables hold no cuts there.
    std::optional<double> low, high;
    double across = 0;         // the largest width of the feed's front, for blockage
    double blockage = 1;       // the gain its front (and a centre-fed dish's struts) leave the dish
    FeedPattern pattern;       // its far field, the phase referred to the mouth
    std::string cannot;        // why it cannot serve; empty when it can
    FigureModel model = FigureModel::aperture;
    const HornNode* horn_node = nullptr;  // the full-wave table it is built from, if any
    std::string note;          // what the builder must know of one that serves, or empty
    // The aperture efficiency with the blockage taken off: what it is ranked by.
    double net() const { return lit.aperture * blockage; }
};

// The shortest wavelength the feeds here are sized for, mm (300 GHz):
// below it no guide or horn is built by hand. Between it and the lowest
// frequency of the standard guides every kind's search is bounded in
// wavelengths, and so in time and memory.
inline constexpr double least_feed_wavelength = 1;

// Every kind, those that serve first by falling aperture efficiency net
// of blockage (`low` and `high` net of it too); the horns' lengths rounded
// to 0.1 mm, or with `inches` to 0.001 inch.
std::vector<Candidate> feed_candidates(const FeedDish& dish, double wavelength, const Waveguide& guide,
                                       const std::vector<ChokeTable>& chokes, bool inches = false,
                                       const Struts& struts = {}, const std::vector<ScalarTable>* scalars = nullptr);

// A feed wider than this part of a centre-fed dish's diameter is warned of:
// its shadow is counted all the same.
inline constexpr double largest_blockage = 0.10;
bool wide_front(const Candidate& c, const FeedDish& dish);

const char* kind_name(FeedKind kind);

// The guide a candidate is fed through, for its probe launcher: the horn's
// or cone's own guide, the open guide itself, the choke feed's tube.
LauncherGuide candidate_guide(const Candidate& c);

// The largest difference between a model's aperture efficiency and full
// wave's (the program's check at the normal mesh) on the horns measured,
// points: share/feeds/horn_checks.txt for the corrected model, the
// dual-mode feed's runs for the aperture model, the mesh check of the
// choke tables.
inline constexpr double corrected_model_error = 0.5;
inline constexpr double dual_mode_model_error = 1.0;
inline constexpr double choke_table_error = 0.2;
// The candidate as it is built, designed for `freq` MHz.
BuiltFeed built_of(const Candidate& c, double freq);
