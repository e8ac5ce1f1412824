// What the templates of the feeds built from tube and rings (the choke-ring
// and the scalar feeds) share: a wrap drawn on the sheet, and the title line
// by which a template names its design and frequency. Lengths in mm.
#pragma once

#include "antenna/constants.h"
#include "feeds/choke_table.h"
#include "pattern/sampled_feed.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class Pen;

// A wrap: the circumference and the overlap beyond it, the seam's edge
// dashed where the overlap begins.
void draw_wrap(Pen& pen, double x, double y, double around, double along, double overlap);

// The design a template names on its title line "Template for KIND NAME for
// F MHz" (kind with its trailing blank), among its first 20 lines; none
// where the line is missing or its frequency is not a positive number.
struct TitledDesign {
    std::string name;
    double freq = 0;  // MHz
};
std::optional<TitledDesign> read_titled_design(const std::string& text, const std::string& kind);

// The feed a ring feed's template names, as `pattern` reads it: the
// shipped table of the design its title names (`kind` with its trailing
// blank), its far field from that table at the title's frequency, the
// dimensions `lengths(design, wavelength)` gives shown beside it; none for
// any other text or a design not shipped.
template <class Table, class Lengths>
std::optional<SampledFeed> read_ring_template(const std::string& text, const std::string& kind,
                                              const std::vector<Table>& tables, Lengths lengths)
{
    std::optional<TitledDesign> title = read_titled_design(text, kind);
    if (!title)
        return std::nullopt;
    for (const Table& t : tables) {
        const ChokeCuts* cuts = t.design.name == title->name ? t.at(1.0) : nullptr;
        if (!cuts)
            continue;
        const double l = c / (title->freq * 1000.0);
        SampledFeed f;
        f.kind = kind.substr(0, kind.size() - 1);
        f.design = t.design.name;
        f.freq = title->freq;
        f.lengths = lengths(t.design, l);
        f.pattern = choke_pattern(*cuts, l);
        f.source = "(its far field from the design's full-wave table, not from an aperture model)";
        return f;
    }
    return std::nullopt;
}
