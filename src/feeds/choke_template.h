// The choke-ring feed's construction template: the parts cut from sheet,
// full size on one PostScript page (the PDF beside it tiles a large one):
// the waveguide tube's flat wrap, the ring's outer wall as a wrap, each
// with a solder overlap, the back plate as an annulus with the tube's
// hole and the disc that closes the tube's foot; the sheet's thickness,
// every dimension and the set-back printed, with 100 mm and 4 inch scale
// bars. Coordinates in mm, the text in the units the caller gives.
#pragma once

#include "console/units.h"
#include "drawing/drawing.h"
#include "feeds/choke_table.h"
#include "pattern/sampled_feed.h"

#include <cmath>
#include <iosfwd>
#include <optional>
#include <string>

// The parts of a design built for `wavelength` (mm at f0) from sheet
// `sheet` mm thick (the design's own walls when 0 or less). The tube's
// and the ring's inside diameters are the design's; a wrap is as long as
// the circle through the middle of its sheet; the back plate's hole is the
// tube's outside, and the plate stands inside the ring's wall, whose
// height is the ring's depth and the plate. A wrap too long for an A4
// page, when the rest fits one, is cut in equal pieces, each with its own
// overlap.
struct ChokeParts {
    double sheet = 0;                       // thickness of every part
    double tube_wrap = 0, tube_length = 0;  // the tube's wrap: around and along
    double wall_wrap = 0, wall_height = 0;  // the ring's outer wall: around (all pieces) and along
    int wall_pieces = 1;                    // the wall's wrap cut in this many equal pieces
    double plate_outside = 0, plate_hole = 0;
    double cap = 0;                         // the disc that closes the tube's foot: the tube's outside
    double slot = 0;                        // the ring's radial width, tube's outside to the wall's inside
    double plate_behind_mouth = 0;          // the plate's front face, from the mouth
    std::optional<double> launch;           // the probe, from the mouth; none when the table gives none
    double overlap = 0;                     // of each wrap, for the solder seam
    double piece() const { return wall_wrap / wall_pieces; }
};
ChokeParts choke_parts(const ChokeDesign& design, double wavelength, double sheet = 0);

// The feed's phase centre `position` mm ahead of the mouth (negative:
// behind it), to print beside the parts.
Drawing write_choke_template(std::ostream& os, const ChokeDesign& design, double wavelength, double freq,
                             double position, const std::string& descriptor, UnitSystem shown, double sheet = 0);

// The feed a choke-ring template names, as `pattern` reads it: the
// built-in design of the title's name ("% Template for choke-ring feed
// h0375 for 10368 MHz"), its far field from the design's full-wave table
// at that frequency; none for any other text.
std::optional<SampledFeed> read_choke_template(const std::string& text);

// The page's margin, mm: every part this far inside an A4 sheet when
// the parts fit one.
inline constexpr double choke_page_margin = 12.0;
