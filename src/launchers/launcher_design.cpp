/*
 * Turns a guide, a frequency and a connector into probe dimensions by working in ratios: lengths
 * over the guide's size, and that size over the wavelength, as the tables are indexed. design_one
 * refuses a guide at or below cut-off, collects warnings, picks a table and a pin, checks that the
 * table reaches the frequency, and scales best_launcher's answer back to mm and MHz.
 * design_launcher wraps it and runs it again with a plain pin when a top hat is refused. The
 * caller's Launcher is written only on success.
 */
#include "launchers/launcher_design.h"

#include "antenna/circular_guide.h"
#include "antenna/constants.h"
#include "launchers/launcher_files.h"
#include "print/number_text.h"

#include <cmath>

namespace {

// Keeps the tables that were read apart from the reasons for those that were not, so one bad table
// does not take the others with it.
struct ShippedLaunchers {
    std::vector<LauncherTable> tables;
    std::vector<std::string> refused;
};

ShippedLaunchers read_shipped()
{
    ShippedLaunchers s;
    for (const LauncherFile& f : shipped_launcher_files()) {
        LauncherTable t;
        if (Status refused = read_launcher_table(f.name, f.text, t))
            s.refused.push_back(std::string(f.name) + ": " + refused->reason);
        else
            s.tables.push_back(std::move(t));
    }
    return s;
}

// Returns the first match in list order, or null. The pointer leads into `tables`, so it holds
// only while that vector is unchanged.
const LauncherTable* find_table(const std::vector<LauncherTable>& tables, GuideFamily family, const std::string& name,
                               bool top_hat)
{
    for (const LauncherTable& t : tables)
        if (t.family == family && t.connector == name && t.top_hat() == top_hat)
            return &t;
    return nullptr;
}

std::string mm(double v) { return fixed_figure(v, 2) + " mm"; }
std::string mhz(double v) { return fixed_figure(v, 0) + " MHz"; }

// How far beyond its table's end pins a connector's pin is still taken,
// its design extrapolated in log d: a tenth, a sixth of the pins' spacing.
constexpr double extrapolated_pin = 0.10;

// The end pins as fractions of the guide's size, not mm. The table must have a diameter, which
// read_launcher_table makes sure of.
std::string range_text(const LauncherTable& t)
{
    return fixed_figure(t.d.front(), 3) + " to " + fixed_figure(t.d.back(), 3);
}

// A mode of higher order that travels at the frequency, or within 5 % above
// it, where a launcher's band reaches.
void second_mode(std::vector<std::string>& w, const char* mode, double cutoff, double freq)
{
    // A mode exactly at its cut-off counts as travelling. With a cut-off of 10000 MHz, 9600 MHz
    // gets the second warning (1.05 x 9600 = 10080) and 9500 MHz gets none (9975).
    if (cutoff <= freq)
        w.push_back("the guide carries " + std::string(mode) + " at " + mhz(freq) + " (its cut-off " + mhz(cutoff)
                    + "): a second mode travels, and the probe may launch it");
    else if (cutoff <= 1.05 * freq)
        w.push_back(std::string(mode) + " travels from " + mhz(cutoff) + ", within 5 % above " + mhz(freq)
                    + ": the band above it carries a second mode");
}

// Works on a local Launcher and copies it to `out` at the very end, so a refusal at any step
// leaves the caller's value untouched.
Status design_one(const std::vector<LauncherTable>& tables, const LauncherGuide& guide, double freq,
                  const LauncherConnector& connector, Launcher& out)
{
    const bool rect = guide.family == GuideFamily::rectangular;
    const double size = guide.size();
    // With c in m/s and freq in MHz, the factor 1000 gives mm: 10000 MHz is about 29.98 mm.
    const double wavelength = c / (freq * 1000.0);  // mm
    // The table's frequency axis. A guide 22.86 mm wide at 10000 MHz gives 22.86 / 29.98, about
    // 0.76.
    const double x0 = size / wavelength;
    Launcher r;
    // Cut-off of the guide's own mode and of the next ones, MHz.
    double cutoff, next_cutoff;
    if (rect) {
        // TE10 cuts off where the broad wall is half a wavelength: 22.86 mm gives about 6557 MHz,
        // and TE20 twice that.
        cutoff = c / (2 * guide.a * 1000.0);
        next_cutoff = c / (guide.a * 1000.0);  // TE20
    } else {
        cutoff = c / (TE11_cutoff_diameters * guide.D * 1000.0);
        next_cutoff = c / (TM01_cutoff_diameters * guide.D * 1000.0);
    }
    r.cutoff = cutoff;
    // This must come before the guide wavelength is worked out below, where the square root would
    // be of zero or of a negative number.
    if (freq <= cutoff)
        return data_error(std::string("the guide is cut off at ") + mhz(freq) + ": its " + (rect ? "TE10" : "TE11")
                          + " mode travels only above " + mhz(cutoff));
    if (rect) {
        second_mode(r.warnings, "TE20", next_cutoff, freq);
        second_mode(r.warnings, "TE01", c / (2 * guide.b * 1000.0), freq);
        if (guide.b / guide.a < 0.35 || guide.b / guide.a > 0.55)
            r.warnings.push_back("the tables' guide has its narrow wall 0.45 of the broad one, this one "
                                 + fixed_figure(guide.b / guide.a, 2) + ": the dimensions are less sure");
    } else {
        second_mode(r.warnings, "TM01", next_cutoff, freq);
        // TE21: cut-off wavelength pi D / 3.0542.
        second_mode(r.warnings, "TE21", c / (1.0287 * guide.D * 1000.0), freq);
    }
    // Put in front of the mode and aspect warnings so that it is read first. For a cut-off of 6557
    // MHz it applies below about 7541 MHz.
    if (freq < 1.15 * cutoff)
        r.warnings.insert(r.warnings.begin(),
                          "near cut-off: " + mhz(freq) + " is within 15 % of the guide's cut-off, " + mhz(cutoff)
                              + "; the guide wavelength changes fast with frequency and the band is narrow");

    // The table and the pin.
    const LauncherTable* t = nullptr;
    const GuideFamily fam = guide.family;
    const bool hat = connector.top_hat;
    const std::string tables_word = hat ? "the top-hat tables" : "the tables";
    if (hat) {
        // Which guides and connectors a top hat is tabled for, where this
        // one is not among them.
        std::string names;
        // With no connector named there is nothing to look for, so that half of the test starts
        // out satisfied.
        bool family_tabled = false, connector_tabled = connector.name.empty();
        for (const LauncherTable& h : tables)
            if (h.top_hat()) {
                names += (names.empty() ? "" : ", ") + h.name;
                family_tabled = family_tabled || h.family == fam;
                connector_tabled = connector_tabled || (h.family == fam && h.connector == connector.name);
            }
        const std::string guide_word = rect ? "a rectangular guide" : "a circular guide";
        // The connector is named in the message only when the family has top-hat tables, since
        // otherwise the family alone is the reason.
        if (!family_tabled || !connector_tabled)
            return data_error("no top-hat table for " + guide_word
                              + (family_tabled ? " with " + std::string(connector.name == "sma" ? "SMA" : "N") : "")
                              + " (the top-hat tables: " + (names.empty() ? "none" : names) + ")");
    }
    if (connector.pin) {
        r.pin = *connector.pin;
        const LauncherTable* sma = find_table(tables, fam, "sma", hat);
        const LauncherTable* n = find_table(tables, fam, "n", hat);
        // The SMA table is preferred where both tables hold the pin; a missing table counts as not
        // holding it.
        t = sma && sma->inside_d(r.pin / size) ? sma : n && n->inside_d(r.pin / size) ? n : nullptr;
        if (!t)
            return data_error("a " + mm(r.pin) + " pin is " + fixed_figure(r.pin / size, 4) + " of the guide's "
                              + (rect ? "broad wall" : "diameter") + "; " + tables_word + " hold "
                              + (sma ? range_text(*sma) : std::string("none")) + " (SMA) and "
                              + (n ? range_text(*n) : std::string("none")) + " (N)");
        // Keeping the table's PTFE-to-pin ratio keeps the line's impedance: at a ratio of 3.3 a 2
        // mm pin takes a 6.6 mm hole.
        r.hole = r.pin * t->ptfe_over_pin;
        r.connector = "a " + mm(r.pin) + " pin in PTFE " + mm(r.hole) + " (50 ohms)";
    } else {
        // The order matters: within one pass below, the SMA is tried before the N.
        std::vector<std::string> names = connector.name.empty() ? std::vector<std::string>{"sma", "n"}
                                                                 : std::vector<std::string>{connector.name};
        // A connector whose pin the tables hold first; where none, one whose
        // pin lies a little beyond its table's (extrapolated, and said so).
        for (double beyond : {0.03, extrapolated_pin}) {
            // Both names are tried at the narrow margin before either gets the wide one, so an N
            // pin inside its table is chosen over an SMA pin 8 % beyond its own.
            for (const std::string& name : names) {
                const LauncherTable* cand = find_table(tables, fam, name, hat);
                const double pin = name == "sma" ? sma_pin : n_pin;
                if (cand && cand->inside_d(pin / size, beyond)) {
                    t = cand;
                    r.pin = pin;
                    r.hole = name == "sma" ? sma_ptfe : n_ptfe;
                    r.connector = name == "sma" ? "SMA panel jack" : "N panel jack";
                    break;
                }
            }
            if (t) {
                // True only for a pin accepted by the wider margin; one within the usual margin is
                // taken without a warning.
                if (!t->inside_d(r.pin / size))
                    r.warnings.push_back("the pin is " + fixed_figure(r.pin / size, 4) + " of the guide's "
                                         + (rect ? "broad wall" : "diameter") + ", beyond the " + range_text(*t)
                                         + " of its table: the design is extrapolated (run directly, the SMA "
                                           "probes of an 18.5 mm tube at 10368 MHz and a 38 mm one at 5760 MHz, "
                                           "0.069 and 0.033, kept their 20 dB bands to 1 %)");
                break;
            }
        }
        // Three refusals: neither connector fits, the named connector has no table here, or it has
        // one that does not reach its pin. The last two need a name, so the empty name is dealt
        // with first.
        if (!t) {
            if (connector.name.empty())
                return data_error("neither an SMA nor an N pin suits a guide of " + mm(size)
                                  + (rect ? " broad wall" : " diameter") + " in " + tables_word + " (pin over "
                                  + (rect ? "a" : "D") + ": SMA " + fixed_figure(sma_pin / size, 4) + ", N "
                                  + fixed_figure(n_pin / size, 4) + (hat ? ")" : "); give --pin-dia"));
            const LauncherTable* cand = find_table(tables, fam, connector.name, hat);
            if (!cand)
                return data_error(hat ? "no top-hat table for this connector in this guide"
                                      : "no table for this connector in this guide");
            const double pin = connector.name == "sma" ? sma_pin : n_pin;
            // The other connector is offered where its table (of this kind) is.
            const bool other = !hat || find_table(tables, fam, connector.name == "sma" ? "n" : "sma", hat);
            return data_error("the " + std::string(connector.name == "sma" ? "SMA" : "N") + " pin (" + mm(pin)
                              + ") is " + fixed_figure(pin / size, 4) + " of the guide's "
                              + (rect ? "broad wall" : "diameter") + "; its " + (hat ? "top-hat " : "")
                              + "table holds " + range_text(*cand)
                              + (!other ? "" : connector.name == "sma" ? ": try N" : ": try SMA"));
        }
    }
    r.table = t->name;
    if (t->top_hat()) {
        // The disc as the table has it over the PTFE: as wide as the hole.
        r.disc = r.hole * t->disc_over_pin / t->ptfe_over_pin;
        // The table gives the thickness as a fraction of the disc's width: a 4.10 mm disc at 0.25
        // is 1.025 mm thick.
        r.disc_thickness = *r.disc * t->disc_thickness;
    }
    // The band search needs the table round the frequency.
    const double f_lo = t->f.front() / x0 * freq, f_hi = t->f.back() / x0 * freq;
    if (!t->inside_f(x0))
        return data_error("the tables reach from " + mhz(f_lo) + " to " + mhz(f_hi) + " in this guide ("
                          + (rect ? "a" : "D") + "/wavelength " + fixed_figure(t->f.front(), 2) + " to "
                          + fixed_figure(t->f.back(), 2) + "); " + mhz(freq) + " is outside");
    const double d = r.pin / size;
    LauncherDesign best = best_launcher(*t, d, x0);
    // Every design there leaning on a run that did not settle: the table
    // knows nothing it can stand by.
    if (!std::isfinite(best.return_loss))
        return data_error("the " + t->name + " table holds no settled run near this guide at " + mhz(freq));
    // The search answers in fractions of the guide's size, and the band edges below as multiples
    // of the frequency.
    r.probe_length = best.L * size;
    r.from_short = best.s * size;
    r.return_loss = best.return_loss;
    // The edges are absent when the design falls short of 20 dB, and the launcher's own then stay
    // empty.
    if (best.band_lo)
        r.band_lo = *best.band_lo * freq;
    if (best.band_hi)
        r.band_hi = *best.band_hi * freq;
    r.band_at_table_edge = best.band_at_table_edge;
    const double kc_ratio = cutoff / freq;
    // The guide wavelength is longer than the free one: a cut-off at 0.6 of the frequency gives a
    // root of 0.8, so 30 mm becomes 37.5 mm.
    r.guide_wavelength = wavelength / std::sqrt(1 - kc_ratio * kc_ratio);
    out = r;
    return std::nullopt;
}

}  // namespace

// The tables are read at the first call and kept until the program ends, so the reference and
// pointers into it stay good. `problems` is overwritten, not added to.
const std::vector<LauncherTable>& shipped_launcher_tables(std::vector<std::string>* problems)
{
    static const ShippedLaunchers shipped = read_shipped();
    if (problems)
        *problems = shipped.refused;
    return shipped.tables;
}

Status design_launcher(const std::vector<LauncherTable>& tables, const LauncherGuide& guide, double freq,
                       const LauncherConnector& connector, Launcher& out)
{
    Status refused = design_one(tables, guide, freq, connector, out);
    if (refused && connector.top_hat) {
        // Where no top hat is tabled, the plain pin may be: say what it is.
        LauncherConnector plain = connector;
        plain.top_hat = false;
        Launcher p;
        // An empty Status means success. The request is still refused; only its reason grows, and
        // only if the plain pin works. A guide below cut-off fails both times and keeps its first
        // message.
        if (!design_one(tables, guide, freq, plain, p))
            refused->reason += "; a plain pin serves this guide (leave out --top-hat): " + mm(p.probe_length)
                               + " long, " + mm(p.from_short) + " from the short, "
                               + fixed_figure(p.return_loss, 1) + " dB at " + mhz(freq);
    }
    return refused;
}
