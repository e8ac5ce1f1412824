// The horns that feed sizes (pyramidal and conical horns, the open circular
// waveguide) as full wave sees them: a grid of horns in wavelengths, each
// with its far field from the program's own full-wave check
// (share/feeds/horn/NAME.txt, built into the program;
// tools/fullwave/horn_tables.py remakes them). A horn built at a node's
// size takes the node's full-wave field; what the builder's guide and the
// rounding of its lengths change is added by the aperture model of
// pattern/. Nodes are never blended: the full-wave field changes too
// quickly between them. Lengths in mm; pure computation.
#pragma once

#include "console/status.h"
#include "pattern/feed_pattern.h"
#include "pattern/horn_aperture.h"

#include <optional>
#include <string>
#include <vector>

enum class HornFamily { pyramidal, conical, open_guide };

// One full-wave run: the horn in wavelengths, and its far field's
// difference from the aperture model's (0 to 180 degrees at 1 degree,
// E(0) = 1 in both): the two cuts, the co-polar field and the power
// integrated over phi, and the power at phi = 45 degrees.
struct HornNode {
    std::string name;
    HornFamily family = HornFamily::pyramidal;
    // Pyramidal: guide H, E, mouth H, E, length; conical and open: guide,
    // mouth, length. Wavelengths.
    std::vector<double> size;
    std::vector<Complex> dE, dH, dco;
    std::vector<double> dpower, dD45;
    // |S11| of the guide's mode at the horn's port, dB, where the run gave it.
    std::optional<double> s11_dB;
};

struct HornTables {
    std::vector<HornNode> nodes;
    std::vector<std::string> refused;  // "NAME: why", tables that did not read
    // Whether the family has any table.
    bool has(HornFamily family) const;
};

// The built-in tables, read once.
const HornTables& shipped_horn_tables();

// Reads one table; the aperture model's cuts at the node are computed here.
// What is wrong with the text, if anything.
Status read_horn_node(const std::string& name, const std::string& text, HornNode& node);

// The pattern of a horn built at a node's size in wavelengths: its own
// aperture model (the builder's guide, the lengths as rounded) plus that
// node's difference alone, never a blend of nodes, so that the horn at the
// node's very size has the node's full-wave cuts.
FeedPattern node_pattern(const FeedPattern& aperture, const HornNode& node);

// The node of `family` nearest to `point` (grid coordinates, wavelengths).
const HornNode* nearest_node(const HornTables& tables, HornFamily family, const std::vector<double>& point);

