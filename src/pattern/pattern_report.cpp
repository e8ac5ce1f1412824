/*
 * Puts finished analysis figures into words: the summary, the table of the three cuts and the
 * headings of the plot. Little is computed here beyond unit changes, the menu's phase centres for
 * comparison and the place of an off-axis peak. The summary and the table write to the shared
 * console stream, whose digits setting stays in force until it is changed, so moving a line can
 * alter how its numbers print. The choice between sampled feed, pyramid and cone tests the sampled
 * feed first, because such a design has no horn dimensions to show.
 */
#include "pattern/pattern_report.h"

#include "antenna/constants.h"
#include "console/console.h"
#include "console/units.h"
#include "horn/phase_center.h"

#include <cctype>
#include <cmath>
#include <ostream>
#include <sstream>

namespace {

// Uses a stream of its own, so the four digits here do not disturb the console's setting.
std::string plain_length(double mm, UnitSystem shown)
{
    std::ostringstream os;
    os.precision(4);
    os << length_in(shown, mm) << " " << unit_symbol(shown);
    return os.str();
}

double degrees(double radians) { return radians * crad; }

// A centre in the mouth to within a ten-thousandth of a wavelength is
// shown as 0, not as "-0" or "3e-13".
double unsigned_zero(double x) { return std::fabs(x) < 1e-4 ? 0.0 : x; }

// A negative width is the analysis's sign that the level was never reached, so it is put into
// words instead of being printed as a number.
void write_beam(std::ostream& os, const char* plane, const PlaneFigures& f)
{
    os << plane << ": -3 dB beamwidth = ";
    if (f.bw3 < 0)
        os << "over 360";
    else
        os << degrees(f.bw3);
    os << " degrees, -10 dB beamwidth = ";
    if (f.bw10 < 0)
        os << "over 360";
    else
        os << degrees(f.bw10);
    os << " degrees\n";
}

// The menu's figure for one plane of a pyramidal horn: the same Fresnel
// formula over the slant length of the walls, in wavelengths; `trusted`
// false where the menu's own checks of its bounds would call it a bug or
// an excessive error (a horn so long that its phase error is lost in the
// formula's rounding).
double menu_phase_centre(char plane, double mouth, double guide, double wavelength, double length, bool& trusted)
{
    PhaseCentreBounds b = phase_centre_bounds(plane, mouth, guide, wavelength, length);
    // The two sides agree only when the bounds share a sign and dmax is the larger in size: 5 and
    // 3 give 2 on both sides, while 5 and -3 give 2 against 8.
    bool bug = std::fabs(b.dmax) - std::fabs(b.dmin) != std::fabs(b.dmax - b.dmin);
    // The bounds may lie apart by at most a sixteenth of the phase centre: for 0.8 wavelengths, by
    // 0.05. The test applies to large mouths only.
    bool excessive = b.PC / 16 < std::fabs(b.dmax - b.dmin) && b.large_mouth;
    // When the bounds were not evaluated there is nothing to doubt, so the figure counts as
    // trusted.
    trusted = !b.evaluated || !(bug || excessive);
    return b.PC;
}

// Below this the axis counts as the peak: a pattern flat to a tenth of
// a dB across the axis is not said to dip.
constexpr double least_dip_dB = 0.5;

// A beam that peaks off the axis (a choke-ring feed's dips there by up to
// 3 dB): the directivity above is the axis's, and a dish's feed is judged
// by its spillover and illumination, not by either figure; say where the
// peak is and how far above the axis.
void write_peak_off_axis(std::ostream& os, const FeedAnalysis& a)
{
    // The cuts are in dB below the peak, so the first sample is 0 when the beam peaks on the axis.
    // An axis at -0.4 dB passes without a remark; one at -2 dB is reported. The test for an empty
    // cut must come first, since the next one reads element 0.
    if (a.E_dB.empty() || !(a.E_dB[0] < -least_dip_dB))
        return;
    const struct {
        const char* name;
        const std::vector<double>* dB;
    } cuts[] = {{"E-plane", &a.E_dB}, {"H-plane", &a.H_dB}, {"45-degree cut", &a.D45_dB}};
    const char* where = cuts[0].name;
    std::size_t at = 0;
    double best = -1e300;
    // A strict comparison keeps the first of equal peaks: the E-plane before the other cuts, and
    // the smallest angle within a cut.
    for (const auto& cut : cuts)
        for (std::size_t i = 0; i < cut.dB->size(); ++i)
            if ((*cut.dB)[i] > best) {
                best = (*cut.dB)[i];
                where = cut.name;
                at = i;
            }
    // The directivity is the axis's, so the depth of the dip is added to give the peak's: 12 dBi
    // on the axis with a 2 dB dip makes 14 dBi.
    double dip = -a.E_dB[0];
    os << "(on the axis, " << dip << " dB below the beam's peak, " << a.directivity_dBi + dip << " dBi at "
       << std::round(degrees(a.pattern.theta(at))) << " degrees in the " << where << ")\n";
}

}  // namespace

// `dish` may be null, which ends the report after the phase centres, and so may `cone`, which
// leaves out the line on the TM11 mode. The design must have been through check_design, since the
// menu's figures use the pyramid's wavelength.
void write_pattern_summary(const PatternDesign& d, const FeedAnalysis& a, const DishReport* dish, const PatternRequest& r,
                   const ConeAperture* cone)
{
    Console& con = console();
    std::ostream& os = con.out;
    const UnitSystem shown = report_units(r);
    con.digits(5);
    if (d.sampled) {
        std::string kind = d.sampled->kind;
        // toupper is undefined for negative values, which a plain char outside ASCII can have;
        // hence the cast to unsigned char first.
        for (char& ch : kind)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        os << "\nPATTERN OF " << kind << " " << d.sampled->design << " FOR " << d.freq << " MHz\n\n";
        con.digits(4);
        for (const auto& [what, mm] : d.sampled->lengths)
            os << what << " = " << shown_length(mm, shown) << "\n";
        os << d.sampled->source << "\n";
    } else if (d.pyramidal) {
        const PyramidDimensions& h = d.pyramid;
        os << "\nPATTERN OF PYRAMIDAL HORN FOR " << d.freq << " MHz\n\n";
        con.digits(4);
        os << "Waveguide H-plane = " << shown_length(h.H_wg, shown) << "\n"
           << "Waveguide E-plane = " << shown_length(h.E_wg, shown) << "\n"
           << "H-plane aperture = " << shown_length(h.H_aperture, shown) << "\n"
           << "E-plane aperture = " << shown_length(h.E_aperture, shown) << "\n"
           << "Axial length = " << shown_length(h.axial_length, shown) << "\n";
    } else {
        const ConeDimensions& h = d.cone;
        os << "\nPATTERN OF " << (h.dual_mode ? "DUAL-MODE " : "") << "CONICAL HORN FOR " << d.freq << " MHz\n\n";
        con.digits(4);
        os << "Circular waveguide diameter = " << shown_length(h.guide_dia, shown) << "\n"
           << "Aperture diameter = " << shown_length(h.mouth_dia, shown) << "\n"
           << "Axial length = " << shown_length(h.axial_length, shown) << "\n";
        if (h.straight_length > 0)
            os << "Straight section after the cone = " << shown_length(h.straight_length, shown) << "\n";
        if (h.dual_mode && cone) {
            con.digits(3);
            // A phase of -30 degrees gives a lag of 30 and reads "behind"; +30 reads "ahead of".
            // Rounding comes before the test, so -0.3 degrees reads "in phase" and not "0 degrees
            // behind".
            double lag = std::round(-degrees(cone->tm11_phase()));
            if (lag == 0)
                os << "TM11 in phase with TE11 at the mouth";
            else
                os << "TM11 " << std::fabs(lag) << " degrees " << (lag > 0 ? "behind" : "ahead of")
                   << " TE11 at the mouth";
            os << ", with " << 100 * cone->tm11_power_share()
               << " % of the power of the two modes, for equal E- and H-plane beams\n";
        }
    }
    con.digits(3);
    os << "\nDirectivity = " << a.directivity_dBi << " dBi\n";
    write_peak_off_axis(os, a);
    os << "\n";
    write_beam(os, "E-plane", a.E);
    write_beam(os, "H-plane", a.H);
    write_beam(os, "45 degrees", a.D45);
    os << "\nPhase centres from the far-field phase over each plane's -10 dB beam:\n";
    // Says which plane the distances count from, and the order of the tests matters: a dual-mode
    // horn with a straight section must get the straight section's wording, not the one that says
    // none is modelled.
    if (d.sampled)
        os << "(measured from the mouth, the plane of the waveguide's open end)\n";
    else if (!d.pyramidal && d.cone.straight_length > 0)
        os << "(measured from the mouth, the open end of the straight section)\n";
    else if (!d.pyramidal && d.cone.dual_mode)
        os << "(measured from the wide end of the cone, taken as the mouth: no straight section after it is "
              "modelled)\n";
    else
        os << "(measured from the mouth, the plane of the horn's open end)\n";
    const PyramidDimensions& h = d.pyramid;
    // A template's own figures are the menu's exactly; its rounded lengths
    // would give them only to about the last digit.
    std::optional<double> menu_E = d.menu_E, menu_H = d.menu_H;
    // These stay true for figures taken from a template, so only figures computed here can be
    // marked as beyond the formula's accuracy.
    bool trusted_E = true, trusted_H = true;
    // The formula is for pyramidal horns. A conical one shows a menu figure only if its template
    // carried it, and each plane is filled in on its own when just one is missing.
    if (d.pyramidal && !menu_E)
        menu_E = menu_phase_centre('E', h.E_aperture, h.E_wg, h.wavelength, h.axial_length, trusted_E);
    if (d.pyramidal && !menu_H)
        menu_H = menu_phase_centre('H', h.H_aperture, h.H_wg, h.wavelength, h.axial_length, trusted_H);
    // The analysis gives the centres in mm; dividing by the wavelength puts them on the menu's
    // scale, so 3 mm at a wavelength of 30 mm is 0.1.
    const struct {
        const char* name;
        double centre;
        std::optional<double> menu;
        bool trusted;
    } planes[] = {{"E", a.E.phase_centre_mm / a.pattern.wavelength, menu_E, trusted_E},
                  {"H", a.H.phase_centre_mm / a.pattern.wavelength, menu_H, trusted_H}};
    for (const auto& p : planes) {
        os << p.name << "-plane phase centre is " << unsigned_zero(p.centre) << " wavelengths inside horn mouth";
        // A menu figure that is infinite or not a number is left out, and the line keeps the
        // far-field figure alone.
        if (p.menu && std::isfinite(*p.menu))
            os << " (menu: " << unsigned_zero(*p.menu) << (p.trusted ? "" : ", beyond its formula's accuracy") << ")";
        os << "\n";
    }
    if (!d.sampled)
        os << "\nThese figures come from the aperture model (the mouth a Huygens source), which misses what the\n"
              "walls' edges and outsides radiate: on the horns checked against full wave its dish efficiencies\n"
              "were up to 5.6 points off (12.3 on one). quelmir feed takes its horns' figures from full-wave\n"
              "tables; quelmir simulate checks a template by full wave.\n";
    if (!dish)
        return;

    double wavelength = a.pattern.wavelength;
    os << "\nCENTRE-FED DISH WITH f/D = " << dish->f_over_D << "\n\n";
    os << "Feed's phase centre at the focus: " << unsigned_zero(a.focus_mm / wavelength)
       << " wavelengths inside horn mouth = " << shown_length(unsigned_zero(a.focus_mm), shown) << "\n";
    // The feed's levels at the edge are its pattern alone. The taper lines also count the space
    // attenuation, the loss from the rim lying farther from the focus than the dish's centre.
    // Efficiencies are fractions and are printed as percentages.
    os << "Edge angle = " << degrees(dish->dish.edge_angle) << " degrees from the axis\n"
       << "Space attenuation = " << dish->space_attenuation_dB << " dB\n"
       << "Feed pattern at the edge: E-plane " << dish->feed_E_dB << " dB, H-plane " << dish->feed_H_dB
       << " dB\n"
       << "Edge taper with space attenuation: E-plane " << dish->taper_E_dB << " dB, H-plane "
       << dish->taper_H_dB << " dB\n"
       << "Spillover efficiency = " << 100 * dish->dish.spillover << " %\n"
       << "Illumination efficiency = " << 100 * dish->dish.illumination() << " %\n"
       << "Aperture efficiency (their product) = " << 100 * dish->dish.aperture << " %\n";
    // The diameter is read in the typed units but shown in the report's, and the two can differ:
    // with an inch template and --mm, a typed 254 is taken as mm and shown as 10 inches.
    if (r.diameter) {
        double mm = length_in_mm(*r.diameter, typed_in_inches(r));
        con.digits(4);
        os << "Gain of a dish of " << shown_length(mm, shown) << " diameter = ";
        // Back to three digits for the gain and for the lines after it.
        con.digits(3);
        os << dish_gain_dBi(dish->dish.aperture, mm, wavelength) << " dBi\n";
    }
    os << "\nBest f/D for this feed (" << best_fd_from << " to " << best_fd_to << ") = " << dish->best.f_over_D;
    // An exact comparison, true only when the best value is the limit itself. The reader is told
    // because the real optimum may then lie outside the range.
    if (dish->best.f_over_D == best_fd_from || dish->best.f_over_D == best_fd_to)
        os << ", at the end of the range searched";
    os << ", aperture efficiency " << 100 * dish->best.dish.aperture << " %\n";
}

// Writes one row per whole degree from 0 to 180 under a heading that starts with #. The cuts must
// therefore reach to 180 degrees, twice steps_90 samples past the first.
void write_pattern_table(const FeedAnalysis& a)
{
    Console& con = console();
    std::ostream& os = con.out;
    os << "# angle E-plane H-plane 45-degrees (degrees; dB below the peak)\n";
    const FeedPattern& p = a.pattern;
    // A whole number of samples per degree is assumed, so steps_90 has to be a multiple of 90.
    // With 180 steps it is 2, and the row for 45 degrees reads sample 90.
    int per_degree = p.steps_90 / 90;
    for (int deg = 0; deg <= 180; ++deg) {
        auto i = static_cast<std::size_t>(deg * per_degree);
        con.digits(4);
        os << deg << " " << a.E_dB[i] << " " << a.H_dB[i] << " " << a.D45_dB[i] << "\n";
    }
}

// Returns the title and leaves the subtitle in the last argument, replacing what it held. The
// lengths follow `shown`, so passing report_units() keeps the plot in step with the summary.
std::string plot_titles(const PatternDesign& d, UnitSystem shown, std::string& subtitle)
{
    std::ostringstream title, sub;
    // Five digits let a frequency such as 10368 MHz print whole; with four it would come out as
    // 1.037e+04.
    title.precision(5);
    if (d.sampled) {
        title << "Feed pattern: " << d.sampled->kind << " " << d.sampled->design << " for " << d.freq << " MHz";
        // Empty for the first length and a comma from then on, so a feed without lengths gets an
        // empty subtitle and no stray comma is left at the end.
        const char* sep = "";
        for (const auto& [what, mm] : d.sampled->lengths) {
            sub << sep << what << " " << plain_length(mm, shown);
            sep = ", ";
        }
    } else if (d.pyramidal) {
        const PyramidDimensions& h = d.pyramid;
        title << "Feed pattern: pyramidal horn for " << d.freq << " MHz";
        sub << "Waveguide " << plain_length(h.H_wg, shown) << " x " << plain_length(h.E_wg, shown) << ", mouth "
            << plain_length(h.H_aperture, shown) << " x " << plain_length(h.E_aperture, shown) << ", axial length "
            << plain_length(h.axial_length, shown);
    } else {
        const ConeDimensions& h = d.cone;
        title << "Feed pattern: " << (h.dual_mode ? "dual-mode " : "") << "conical horn for " << d.freq << " MHz";
        sub << "Waveguide " << plain_length(h.guide_dia, shown) << " diameter, mouth " << plain_length(h.mouth_dia, shown)
            << " diameter, axial length " << plain_length(h.axial_length, shown);
        // As in the summary, a straight section of zero length is not mentioned.
        if (h.straight_length > 0)
            sub << ", straight section " << plain_length(h.straight_length, shown);
    }
    subtitle = sub.str();
    return title.str();
}

