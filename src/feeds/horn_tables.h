// The horns that feed sizes (pyramidal and conical horns, the open circular
// waveguide) as full wave sees them: the aperture model of pattern/, plus
// the difference between full-wave cuts and the aperture model's cuts on a
// grid of horns in wavelengths (share/feeds/horn/NAME.txt, built into the
// program; tools/fullwave/horn_tables.py remakes them with the program's
// own full-wave check). The difference is interpolated linearly between the
// grid's nodes in each dimension and held at the last node outside the
// grid; the sphere's power is the cuts' times the nodes' ratio of the
// whole sphere's to the cuts'. Lengths in mm; pure computation.
#pragma once

#include "pattern/feed_pattern.h"
#include "pattern/horn_aperture.h"

#include <string>
#include <vector>

enum class HornFamily { pyramidal, conical, open_guide };

// One full-wave run: the horn in wavelengths, its cuts' difference from
// the aperture model (0 to 180 degrees at 1 degree, E(0) = 1 in both) and
// the whole sphere's power over the two cuts' power.
struct HornNode {
    std::string name;
    HornFamily family = HornFamily::pyramidal;
    // Pyramidal: guide H, E, mouth H, E, length; conical and open: guide,
    // mouth, length. Wavelengths.
    std::vector<double> size;
    std::vector<Complex> dE, dH;
    double sphere_over_cuts = 1;
};

struct HornTables {
    std::vector<HornNode> nodes;
    std::vector<std::string> refused;  // "NAME: why", tables that did not read
    // The grid's coordinates of a family: pyramidal mouth H, E and length;
    // conical mouth and length; open guide its diameter. Empty when the
    // family has no full grid of tables.
    std::vector<std::vector<double>> axes(HornFamily family) const;
};

// The built-in tables, read once.
const HornTables& shipped_horn_tables();

// Reads one table; the aperture model's cuts at the node are computed here.
bool read_horn_node(const std::string& name, const std::string& text, HornNode& node, std::string& why);

// The corrected pattern of a horn, or the aperture model's alone when the
// family has no tables (`corrected` says which).
FeedPattern pyramid_pattern(const PyramidDimensions& horn, const HornTables& tables, bool* corrected = nullptr);
FeedPattern cone_pattern(const ConeDimensions& horn, HornFamily family, const HornTables& tables,
                         bool* corrected = nullptr);
