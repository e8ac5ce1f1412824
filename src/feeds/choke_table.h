// The choke-ring (scalar) feeds: a circular waveguide with one coaxial
// choke ring around its mouth, known only from full-wave far-field tables
// (share/feeds/choke/NAME.txt, built into the program). A table holds the
// complex co-polar E- and H-plane cuts from 0 to 180 degrees at 1 degree
// for a few frequencies f/f0 around the design's, and the power each
// frequency radiates into the whole sphere; every length is in wavelengths
// at f0, the phase referred to the centre of the waveguide's mouth. The
// feed is a body of revolution excited in TE11, so its sphere comes back
// from the two cuts as E_theta = E(theta) sin phi, E_phi = H(theta) cos phi.
// Pure computation; a bad table is refused with the reason.
#pragma once

#include "console/status.h"
#include "pattern/dish_efficiency.h"
#include "pattern/feed_pattern.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

// The design, wavelengths at f0: waveguide inside diameter D, ring radial
// width w (tube's outside to the ring wall's inside), ring depth h (its
// opening to the back plate), set-back s of the ring's opening behind the
// waveguide's mouth, and the walls' thickness.
struct ChokeDesign {
    std::string name;
    double D = 0, w = 0, h = 0, s = 0, wall = 0;
    // Where the model closed the tube behind the mouth and where it
    // launched TE11 (a probe goes there); none when the table does not say.
    std::optional<double> tube_closed, launch;
    // Inside diameter of the ring's outer wall.
    double ring_inside() const { return D + 2 * wall + 2 * w; }
    double ring_outside() const { return ring_inside() + 2 * wall; }
};

struct ChokeCuts {
    double ratio = 0;              // f/f0
    double sphere_power = 0;       // the whole sphere's, in the cuts' units
    std::vector<Complex> E, H;     // 181 samples, 0 to 180 degrees
};

struct ChokeTable {
    ChokeDesign design;
    std::vector<ChokeCuts> cuts;  // by rising f/f0
    const ChokeCuts* at(double ratio) const;
};

// The cuts and the header of a feed's table in this format, whatever its
// design; a table with no cuts at f/f0 = 1 is refused.
struct FeedTableText {
    std::string header;           // the comment lines' text, joined by spaces
    std::vector<ChokeCuts> cuts;  // by rising f/f0
};
Status read_feed_table(const std::string& text, FeedTableText& table);
// The number after `label` in such a header, or none.
std::optional<double> table_header_figure(const std::string& header, const std::string& label);

// `name` is the design's (the table's file name without .txt). The
// table in `table`, or (`table` untouched) what is wrong with the text.
Status read_choke_table(const std::string& name, const std::string& text, ChokeTable& table);

// The sampled feed at f/f0 = ratio, lengths in units of which f0's
// wavelength is `wavelength0` (1: in wavelengths at f0): the cuts interpolated to quarter degrees, the
// phi integrals in closed form from the two cuts, and the power rings
// scaled so that the whole sphere holds the table's own power.
FeedPattern choke_pattern(const ChokeCuts& cuts, double wavelength0 = 1);

// How the feed lights a centre-fed dish of this f/D with its mouth where
// the dish is best: the focus `position` wavelengths (at f0) ahead of the
// mouth, searched from -0.6 to 1.2 in steps of 0.002.
struct ChokeFit {
    double position = 0;
    DishIllumination dish;
};
// The feed's lengths in wavelengths at f0 (wavelength0 = 1).
ChokeFit choke_fit(const FeedPattern& feed, double f_over_D);
// The same with the focus held at `position`.
DishIllumination choke_at(const FeedPattern& feed, double f_over_D, double position);
