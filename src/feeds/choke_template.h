// The choke-ring feed's construction template: the parts cut from sheet,
// full size on one PostScript page (the PDF beside it tiles a large one):
// the waveguide tube's flat wrap, the ring's outer wall as a wrap, each
// with a solder overlap, and the back plate as an annulus with the
// tube's hole; every dimension and the set-back printed, with 100 mm and
// 4 inch scale bars. Coordinates in mm, the text in the console's units.
#pragma once

#include "drawing/drawing.h"
#include "feeds/choke_table.h"

#include <cmath>
#include <iosfwd>
#include <optional>
#include <string>

// The parts of a design built for `wavelength` (mm at f0).
struct ChokeParts {
    double tube_wrap = 0, tube_length = 0;  // the tube's wrap: around (inside circumference) and along
    double wall_wrap = 0, wall_height = 0;  // the ring's outer wall
    double plate_outside = 0, plate_hole = 0;
    double plate_behind_mouth = 0;          // the plate's front face, from the mouth
    std::optional<double> launch;           // the probe, from the mouth; none when the table gives none
    double overlap = 0;                     // of each wrap, for the solder seam
};
ChokeParts choke_parts(const ChokeDesign& design, double wavelength);

// The feed's phase centre `position` mm ahead of the mouth (negative:
// behind it), to print beside the parts.
Drawing write_choke_template(std::ostream& os, const ChokeDesign& design, double wavelength, double freq,
                             double position, const std::string& descriptor);
