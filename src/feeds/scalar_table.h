// The scalar feeds of shallow and offset dishes: a circular waveguide,
// widened by a short cone or not, with coaxial rings around its mouth,
// known only from full-wave far-field tables (share/feeds/scalar/NAME.txt,
// built into the program) in the choke feeds' format (choke_table.h):
// the complex co-polar E- and H-plane cuts at 1 degree for a few f/f0,
// each frequency's whole-sphere power, every length in wavelengths at f0,
// the phase referred to the centre of the mouth. Pure computation; a bad
// table is refused with the reason.
#pragma once

#include "feeds/choke_table.h"

#include <optional>
#include <string>
#include <vector>

// The design, wavelengths at f0: waveguide inside diameter D; a cone from
// it to the mouth's inside diameter M, L long along the axis (M = D and
// L = 0: the guide's own mouth); `rings` rings of radial gap w between the
// walls' faces (the first from the cone's outside at the mouth), h deep
// from their openings to the back plate, the openings s behind the mouth;
// every wall `wall` thick.
struct ScalarDesign {
    std::string name;
    double D = 0, M = 0, L = 0, w = 0, h = 0, s = 0, wall = 0;
    int rings = 0;
    // Where the model closed the tube behind the mouth and where it
    // launched TE11 (a probe goes there); none when the table does not say.
    std::optional<double> tube_closed, launch;
    // Inside diameter of ring k's outer wall, k from 1 (the innermost).
    double ring_inside(int k) const { return M + 2 * wall + 2 * k * w + 2 * (k - 1) * wall; }
    double ring_outside(int k) const { return ring_inside(k) + 2 * wall; }
    // The front's full width: the outermost wall's outside.
    double outside() const { return rings > 0 ? ring_outside(rings) : M + 2 * wall; }
    // The cone's inside diameter at z wavelengths from the mouth (z <= 0).
    double inside_at(double z) const;
};

struct ScalarTable {
    ScalarDesign design;
    std::vector<ChokeCuts> cuts;  // by rising f/f0
    const ChokeCuts* at(double ratio) const;
};

// `name` is the design's (the table's file name without .txt). The
// table in `table`, or (`table` untouched) what is wrong with the text.
Status read_scalar_table(const std::string& name, const std::string& text, ScalarTable& table);
