/*
 * Reads the built-in choke-ring tables on first use, picks the one that lights a dish best, and
 * scales a design from wavelengths to mm.
 */
#include "feeds/choke_catalogue.h"

#include "antenna/constants.h"
#include "feeds/embedded_files.h"

namespace {

// The shipped tables as read once, with the lines of those that could not be.
struct ShippedChokes {
    std::vector<ChokeTable> tables;
    std::vector<std::string> refused;
};

ShippedChokes read_shipped_chokes()
{
    ShippedChokes s;
    for (const EmbeddedFile& f : shipped_choke_tables()) {
        ChokeTable table;
        if (Status refused = read_choke_table(f.name, f.text, table))
            s.refused.push_back(std::string(f.name) + ": " + refused->reason);
        else
            s.tables.push_back(std::move(table));
    }
    return s;
}

}  // namespace

const std::vector<ChokeTable>& shipped_chokes(std::vector<std::string>* problems)
{
    // Kept until the program ends, so pointers into these tables stay good.
    static const ShippedChokes shipped = read_shipped_chokes();
    if (problems)
        *problems = shipped.refused;
    return shipped.tables;
}

ChokeChoice choose_choke(const std::vector<ChokeTable>& tables, double f_over_D)
{
    ChokeChoice best;
    for (const ChokeTable& t : tables) {
        // at(1.0) is null without cuts at f/f0 = 1; read_choke_table refuses such a table.
        ChokeFit fit = choke_fit(choke_pattern(*t.at(1.0)), f_over_D);
        // A tie keeps the earlier table; a best below 75 % is still returned, for fits() to turn
        // down.
        if (!best.table || fit.dish.aperture > best.fit.dish.aperture) {
            // Points into the caller's vector, which must outlive the choice unchanged.
            best.table = &t;
            best.fit = fit;
        }
    }
    return best;
}

BuiltFeed built_choke(const ChokeDesign& design, double freq)
{
    // With c in m/s and freq in MHz this is mm: 10000 MHz gives about 29.98.
    double lam = c / (freq * 1000.0);
    BuiltFeed f;
    f.kind = FeedKind::choke;
    f.freq = freq;
    f.guide_dia = f.mouth_dia = design.D * lam;
    f.ring_inside_dia = design.ring_inside() * lam;
    f.ring_depth = design.h * lam;
    f.ring_setback = design.s * lam;
    return f;
}
