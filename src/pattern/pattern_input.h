// The horn the `pattern` command analyses: from a template file of the
// program's or from the dimension options, its lengths in mm, then
// checked against what the far-field computation can do. A refusal says
// why, for the caller to print.
#pragma once

#include "pattern/horn_aperture.h"
#include "pattern/offset_reflector.h"
#include "pattern/pattern_command_line.h"
#include "pattern/sampled_feed.h"

#include <cmath>
#include <optional>

struct PatternDesign {
    bool pyramidal = true;
    PyramidDimensions pyramid;
    ConeDimensions cone;
    double freq = 0;
    // The menu's own phase centres, as a template gives them: the menu's
    // figure in its wavelengths, only ever shown as it stands; none when
    // the horn came from options or the template has none.
    std::optional<double> menu_E, menu_H;
    // A feed known by its sampled far field (a choke-ring feed's template),
    // in place of a horn.
    std::optional<SampledFeed> sampled;
};

// The horn from its dimension options, typed in mm or (--inches) inches.
std::optional<PatternRefusal> design_from_options(const PatternRequest& r, PatternDesign& d);

// The horn read from the template `r.file`; notes in `r` whether the
// template was written in inches.
std::optional<PatternRefusal> design_from_file(PatternRequest& r, PatternDesign& d,
                                              const SampledFeedReader& sampled = {});

// The horn of a template's text as read from `r.file`, once it is known
// to be none of the program's companion files or plots.
std::optional<PatternRefusal> design_from_template(const std::string& text, PatternRequest& r, PatternDesign& d,
                                                  const SampledFeedReader& sampled = {});

// The physical checks, on the lengths in mm; sets the wavelength.
std::optional<PatternRefusal> check_design(PatternDesign& d, const PatternRequest& r);

// The dish's options checked at the wavelength (pattern, feed and
// simulate check them alike); the offset dish in mm from its typed lengths
// (the units as for the horn: call it after the horn is read), none
// without --focal.
std::optional<PatternRefusal> check_dish(const PatternRequest& r, double wavelength,
                                         std::optional<OffsetReflector>& dish);
