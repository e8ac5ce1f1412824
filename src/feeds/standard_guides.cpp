/*
 * Tests a waveguide at both edges of a band 2 % either side of the design wavelength, and picks
 * the stock size that suits it best. The two fault functions hold the rule and the text of each
 * refusal; the serves functions are their negation, and standard_guide runs the rectangular test
 * over the table. The table descends in width and the two frequency limits read its first and last
 * entries, so a new size must go in by its width.
 */
#include "feeds/standard_guides.h"

#include "antenna/circular_guide.h"
#include "antenna/constants.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace {

// Inside widths, mm, of the EIA series; those from WR-430 to WR-28 as the
// program has always given them.
constexpr StandardGuide guides[] = {
    {"WR-2300", 584.2, 292.1}, {"WR-2100", 533.4, 266.7},   {"WR-1800", 457.2, 228.6}, {"WR-1500", 381.0, 190.5},
    {"WR-1150", 292.1, 146.05}, {"WR-975", 247.65, 123.825}, {"WR-770", 195.58, 97.79}, {"WR-650", 165.1, 82.55},
    {"WR-510", 129.54, 64.77},  {"WR-430", 109.22, 54.61},   {"WR-340", 86.36, 43.18},  {"WR-284", 72.14, 34.04},
    {"WR-229", 58.17, 29.08},   {"WR-187", 47.55, 22.15},    {"WR-159", 40.39, 20.19},  {"WR-137", 34.85, 15.80},
    {"WR-112", 28.50, 12.62},   {"WR-90", 22.86, 10.16},     {"WR-75", 19.05, 9.525},   {"WR-62", 15.80, 7.90},
    {"WR-51", 12.95, 6.48},     {"WR-42", 10.67, 4.32},      {"WR-34", 8.636, 4.318},   {"WR-28", 7.112, 3.556},
    {"WR-22", 5.690, 2.845},    {"WR-19", 4.775, 2.388},     {"WR-15", 3.759, 1.880},   {"WR-12", 3.099, 1.549},
    {"WR-10", 2.540, 1.270},    {"WR-8", 2.032, 1.016},
};

// The wavelengths, mm, at the band's low and high edges.
double low_edge(double wavelength) { return wavelength * (1 + guide_band); }
// A wavelength of 30 mm gives 30.6 mm at the low edge and about 29.41 mm here.
double high_edge(double wavelength) { return wavelength / (1 + guide_band); }

}  // namespace

// TE10 cuts off at 2 H, TE20 at H, TE01 at 2 E.
bool rectangular_guide_serves(double H, double E, double wavelength)
{
    return !rectangular_guide_fault(H, E, wavelength);
}

// These are circular_guide_fault's two tests solved for the diameter in wavelengths; they must
// change together, or the messages quote a limit that is not applied.
double circular_guide_least() { return guide_least_above_cutoff * (1 + guide_band) / TE11_cutoff_diameters; }
double circular_guide_most() { return 1 / ((1 + guide_band) * TM01_cutoff_diameters); }

bool circular_guide_serves(double dia, double wavelength) { return !circular_guide_fault(dia, wavelength); }

namespace {

// Rounded to three decimals for the messages; the tests compare unrounded values.
std::string wavelengths(double v)
{
    std::ostringstream os;
    os << std::fixed << std::setprecision(3) << v << " wavelength";
    return os.str();
}

}  // namespace

// The first test that fails gives the message. WR-90 at 30 mm passes all three: 45.72 against a
// least of 32.13, then 22.86 and 20.32, both below 29.41.
Status rectangular_guide_fault(double H, double E, double wavelength)
{
    // Each test is written as a negated pass, so a width or wavelength that is not a number is
    // refused instead of slipping through.
    if (!(2 * H >= guide_least_above_cutoff * low_edge(wavelength)))
        return data_error("the waveguide is less than 5 % above its cutoff at 2 % below the frequency: its H-plane "
                          "width must be at least "
                          + wavelengths(guide_least_above_cutoff * (1 + guide_band) / 2));
    if (!(H < high_edge(wavelength)))
        return data_error("the waveguide carries TE20 as well at 2 % above the frequency: its H-plane width must be "
                          "below "
                          + wavelengths(1 / (1 + guide_band)));
    if (!(2 * E < high_edge(wavelength)))
        return data_error("the waveguide carries TE01 as well at 2 % above the frequency: its E-plane height must be "
                          "below "
                          + wavelengths(0.5 / (1 + guide_band)));
    return std::nullopt;
}

Status circular_guide_fault(double dia, double wavelength)
{
    if (!(TE11_cutoff_diameters * dia >= guide_least_above_cutoff * low_edge(wavelength)))
        return data_error("the circular waveguide is less than 5 % above its cutoff at 2 % below the frequency: its "
                          "diameter must be at least "
                          + wavelengths(circular_guide_least()));
    if (!(TM01_cutoff_diameters * dia < high_edge(wavelength)))
        return data_error("the circular waveguide carries TM01 as well at 2 % above the frequency: its diameter must "
                          "be below "
                          + wavelengths(circular_guide_most()));
    return std::nullopt;
}

std::optional<StandardGuide> standard_guide(double wavelength)
{
    std::optional<StandardGuide> best;
    double off = INFINITY;
    for (const StandardGuide& g : guides) {
        // At 30 mm WR-112, WR-90 and WR-75 all serve, with ratios 1.90, 1.52 and 1.27; WR-90 is
        // nearest to 1.5 and wins. On a tie the strict comparison keeps the earlier, wider guide.
        double ratio = 2 * g.H / wavelength;  // frequency over cut-off
        if (rectangular_guide_serves(g.H, g.E, wavelength) && std::fabs(ratio - 1.5) < off) {
            off = std::fabs(ratio - 1.5);
            best = g;
        }
    }
    return best;
}

double standard_guides_lowest_mhz()
{
    // The largest guide's cut-off, raised by the margin across the band.
    const StandardGuide& g = guides[0];
    // With c in m/s and H in mm, the factor 1000 gives MHz: about 256.6 for WR-2300, raised to
    // 274.8.
    return c / (2 * g.H * 1000.0) * guide_least_above_cutoff * (1 + guide_band);
}

double standard_guides_highest_mhz()
{
    // The smallest guide's TE20 cut-off, lowered by the band.
    const StandardGuide& g = guides[sizeof guides / sizeof guides[0] - 1];
    // H alone is enough because the last guide's height is half its width, so TE01 and TE20 cut
    // off together; WR-8 gives about 289286 MHz.
    return c / (g.H * 1000.0) / (1 + guide_band);
}

// Does not test the wavelength itself. The range is rounded inwards, to 275 and 289285 MHz, so
// both printed ends are frequencies that are served.
std::string no_standard_guide(double wavelength)
{
    double freq_mhz = c / (wavelength * 1000.0);
    std::ostringstream os;
    os << std::fixed << std::setprecision(0) << "no standard rectangular waveguide serves " << freq_mhz
       << " MHz (WR-2300 to WR-8 serve " << std::ceil(standard_guides_lowest_mhz()) << " to "
       << std::floor(standard_guides_highest_mhz()) << " MHz)";
    return os.str();
}
