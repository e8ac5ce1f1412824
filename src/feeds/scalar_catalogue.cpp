/*
 * Reads the built-in scalar tables into one list that lasts as long as the program, setting aside
 * those refused with their reasons, and scales a design from wavelengths to mm for a given
 * frequency.
 */
#include "feeds/scalar_catalogue.h"

#include "antenna/constants.h"
#include "feeds/embedded_files.h"

namespace {

struct ShippedScalars {
    std::vector<ScalarTable> tables;
    std::vector<std::string> refused;
};

ShippedScalars read_shipped_scalars()
{
    ShippedScalars s;
    for (const EmbeddedFile& f : shipped_scalar_tables()) {
        ScalarTable table;
        if (Status refused = read_scalar_table(f.name, f.text, table))
            s.refused.push_back(std::string(f.name) + ": " + refused->reason);
        else
            s.tables.push_back(std::move(table));
    }
    return s;
}

}  // namespace

const std::vector<ScalarTable>& shipped_scalars(std::vector<std::string>* problems)
{
    // Read at the first call and kept, so references and pointers into the tables stay good
    // between calls. The refusals are kept too, and every caller that passes `problems` gets the
    // whole list in place of what it held.
    static const ShippedScalars shipped = read_shipped_scalars();
    if (problems)
        *problems = shipped.refused;
    return shipped.tables;
}

BuiltFeed built_scalar(const ScalarDesign& design, double freq)
{
    // With c in m/s and freq in MHz this gives mm: 10000 MHz makes 29.98 mm.
    double lam = c / (freq * 1000.0);
    BuiltFeed f;
    f.kind = FeedKind::scalar;
    f.freq = freq;
    f.guide_dia = design.D * lam;
    f.mouth_dia = design.M * lam;
    f.axial_length = design.L * lam;
    f.ring_count = design.rings;
    f.ring_gap = design.w * lam;
    f.ring_wall = design.wall * lam;
    f.ring_depth = design.h * lam;
    f.ring_setback = design.s * lam;
    return f;
}
