// Reads back the horn that a pyramidal horn template (H, E, F) or a conical
// flare template (C, G, W) describes, from the comment lines the program
// wrote into it: frequency, waveguide, mouth and axial length, in mm or in
// inches as each line says. A W template draws only the cone; its straight
// output section is not on the page. Returns lengths in mm. Lines may end
// in LF or CR LF. No console.
#pragma once

#include "antenna/built_feed.h"
#include "console/status.h"

#include <optional>
#include <string>

struct TemplateHorn {
    BuiltFeed feed;       // pyramidal, conical or (titled so) dual-mode, with its design frequency
    bool inches = false;  // the template's lengths were written in inches
    // The phase centres the menu wrote into a pyramidal horn template, in
    // wavelengths; none where the lines are missing.
    std::optional<double> E_phase_center, H_phase_center;
};

// The horn in `horn`, or (`horn` untouched) one line saying what is wrong
// (not a template of this program, a dish template, a missing line, a
// number out of the range of doubles or nearer 0 than the least normal
// one), without the file's name, which the caller puts before it.
Status read_template(const std::string& text, TemplateHorn& horn);
