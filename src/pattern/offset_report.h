// What the `pattern` command reports about an offset dish that a feed
// lights: the dish's rim as given and as it follows, the rim angles and the
// aim, and the efficiencies of offset_efficiency.h beside the centre-fed
// shortcut of the same half-angle. Lengths in mm, angles in radians; the
// report is written to the console's output.
#pragma once

#include "console/units.h"
#include "pattern/dish_efficiency.h"
#include "pattern/feed_analysis.h"
#include "pattern/offset_efficiency.h"

#include <optional>

struct OffsetReport {
    OffsetReflector dish;
    RimAngles rim;
    double aim = 0;
    bool aim_given = false;  // false: the bisector
    OffsetIllumination result;
    // The centre-fed dish of the same half-angle.
    double shortcut_f_over_D = 0;
    DishIllumination shortcut;
};

// The feed's phase centre at the focus, its E-plane in the plane of
// symmetry; `aim` none for the rim's bisector.
OffsetReport analyse_offset(const FeedAnalysis& feed, const OffsetReflector& dish, std::optional<double> aim);

bool finite(const OffsetReport& report);

// `clearance_derived`: the clearance followed from the rim's height, and
// the note on the menu's offset dish is due when it is not 0. Lengths in
// `shown`.
void write_offset_report(const OffsetReport& report, const FeedAnalysis& feed, bool clearance_derived,
                         UnitSystem shown);
