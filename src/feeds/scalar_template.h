// The scalar feed's construction template: the parts cut from sheet, full
// size on one PostScript page (the PDF beside it tiles a large one): the
// waveguide tube's flat wrap, the cone's flat net (when the design has a
// cone), each ring's wall as a wrap, each with a solder overlap, the back
// plate as an annulus with the hole for the cone or the tube and the
// rings' circles marked on it, and the disc that closes the tube's foot;
// the sheet's thickness, every dimension and the set-back printed, with
// 100 mm and 4 inch scale bars. Coordinates in mm, the text in the
// console's units.
#pragma once

#include "drawing/drawing.h"
#include "feeds/scalar_table.h"
#include "pattern/sampled_feed.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The parts of a design built for `wavelength` (mm at f0) from sheet
// `sheet` mm thick (the design's own walls when 0 or less). The tube's,
// the cone's and the rings' inside diameters are the design's; a wrap is
// as long as the circle through the middle of its sheet, and so are the
// cone net's arcs; every ring's wall stands on the back plate's front
// face, h high, the outermost on the plate's rim. A wrap too long for an
// A4 page, when the rest fits one, is cut in equal pieces, each with its
// own overlap.
struct ScalarParts {
    double sheet = 0;
    double tube_wrap = 0, tube_length = 0;  // from the cone's throat (or the mouth) to the foot
    // The cone's net, an annular sector: its arcs' radii and its angle
    // (degrees), none when the design has no cone.
    bool cone = false;
    double net_inner = 0, net_outer = 0, net_angle = 0;
    struct Wall {
        double wrap = 0;   // around, all pieces
        int pieces = 1;
        double piece() const { return wrap / pieces; }
    };
    std::vector<Wall> walls;  // the rings' walls, innermost first
    double wall_height = 0;
    double plate_outside = 0, plate_hole = 0;
    std::vector<double> wall_circles;  // on the plate: each wall's inside diameter
    double cap = 0;                    // the end disc: the tube's outside
    double plate_behind_mouth = 0;     // the plate's front face, from the mouth
    std::optional<double> launch;      // the probe, from the mouth
    double overlap = 0;
};
ScalarParts scalar_parts(const ScalarDesign& design, double wavelength, double sheet = 0);

// The feed's phase centre `position` mm ahead of the mouth (negative:
// behind it), to print beside the parts.
Drawing write_scalar_template(std::ostream& os, const ScalarDesign& design, double wavelength, double freq,
                              double position, const std::string& descriptor, double sheet = 0);

// The feed a scalar template names, as `pattern` reads it: the built-in
// design of the title's name ("% Template for scalar feed NAME for 10368
// MHz"), its far field from the design's full-wave table; none for any
// other text.
std::optional<SampledFeed> read_scalar_template(const std::string& text);
