/*
 * Runs one feed request from argument list to exit status: the arguments become a request, the
 * request a dish and a guide in mm, and these a ranked list of candidates whose first entry is
 * reported in full. Checks run in order, and a refused one ends the run with a single line on the
 * error stream and its status. The request's own faults are refused before the ranking starts;
 * template and full-wave check come after the report, and a failure there changes the status but
 * leaves the report standing. The standard output is tested once, at the end.
 */
#include "feeds/feed_command.h"

#include "antenna/constants.h"
#include "console/console.h"
#include "console/option_words.h"
#include "console/units.h"
#include "feeds/candidates.h"
#include "feeds/choke_catalogue.h"
#include "feeds/feed_command_line.h"
#include "feeds/feed_input.h"
#include "feeds/feed_report.h"
#include "feeds/feed_templates.h"
#include "feeds/standard_guides.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <iomanip>
#include <sstream>

const char* const feed_usage =
    "  quelmir feed --freq MHZ --diameter L (--fd F | --depth L) [OPTION]...\n"
    "  quelmir feed --freq MHZ --focal L --width L [--height L | --clearance L] [OPTION]...\n"
    "  quelmir feed --freq MHZ --survey FILE (--large L --small L [--cross FILE] | --diameter L) [OPTION]...\n"
    "\n"
    "The best feed for a centre-fed or an offset dish: pyramidal and conical horns\n"
    "sized for it, the dual-mode feed, the open waveguide, the choke-ring feeds and\n"
    "the scalar feeds, in a table by aperture efficiency, those that cannot serve\n"
    "with why, and the chosen one in full with where to put it.\n"
    "  --freq MHZ      frequency in MHz\n"
    "  --diameter L    centre-fed dish: its diameter, with --fd F or its --depth L\n"
    "  --focal L       offset dish: the parent parabola's focal length (as O or T\n"
    "                  gives it), with --width L, the rim's small axis (the\n"
    "                  projected aperture), and --height L, its large axis measured\n"
    "                  across the rim, or --clearance L from the parabola's axis to\n"
    "                  the rim; with neither, the clearance is 0 as O and T take it\n"
    "  --survey FILE   the dish from its depth readings, as quelmir survey --depths\n"
    "                  fits them, with the rim's --large and --small axes or the\n"
    "                  --diameter\n"
    "  --cross FILE    with --survey of an offset dish: its readings across the\n"
    "                  small axis, as quelmir survey --cross takes them\n"
    "  --aim DEG       offset dish: the feed's axis DEG degrees from the parabola's\n"
    "                  axis, instead of at the bisector of the rim angles\n"
    "  --guide-h L --guide-e L, or --guide-dia L   the waveguide you have\n"
    "  --struts N --strut-width L   centre-fed dish: the feed held by N struts\n"
    "                  of width L from the rim, whose shadow is counted with the\n"
    "                  feed's own\n"
    "  --inches        lengths typed and shown in inches\n"
    "  -o NAME         the chosen feed's template NAME (PostScript) with NAME.pdf\n"
    "  --sheet L       with -o: a choke-ring or scalar feed's parts cut from sheet\n"
    "                  L thick (the design's walls unless given)\n"
    "  --svg, --dxf    with -o: NAME.svg and NAME.dxf as well, for cutting machines\n"
    "  --verify        the three best through the full-wave check (quelmir simulate,\n"
    "                  needs openEMS), ranked again by full wave beside the model\n"
    "  --mesh M        with --verify: quick, normal (the default) or fine\n"
    "  --threads N     with --verify: the engine's threads (default: every core)\n"
    "Lengths L are in mm unless --inches.\n"
    "Status 0, 1 for bad data or an output that could not be written, 2 for a usage error.\n";

namespace {

constexpr int bad_usage = exit_usage;
constexpr int bad_data = exit_bad_data;

// Hands the status back so that a caller can report and leave in one statement, `return
// refuse(...)`.
int refuse(int status, const std::string& why)
{
    console().err << "quelmir feed: " << why << "\n";
    return status;
}

int refuse(const Error& e) { return refuse(e.status, e.reason); }

// NaN fails the comparison and infinity the second test, so a value that passes can be divided by.
bool positive(double v) { return v > 0 && std::isfinite(v); }

// The template's description line, which the menu would ask for.
std::string template_description(const FeedDish& dish, double freq, UnitSystem shown)
{
    // Precision counts significant digits here, not decimals: 10368 MHz prints whole under 6.
    std::ostringstream os;
    os.precision(6);
    os << "Feed for ";
    if (dish.offset)
        os << "an offset dish of " << length_in(shown, dish.width) << " " << unit_symbol(shown)
           << " width, focal length " << length_in(shown, dish.focal) << " " << unit_symbol(shown);
    else
        os << "a dish of " << length_in(shown, dish.diameter) << " " << unit_symbol(shown) << " diameter, f/D "
           << std::setprecision(3) << dish.f_over_D << std::setprecision(6);  // a depth's f/D to the report's figures
    // The 6 digits restored above matter here: under the f/D's 3, 10368 would print as 1.04e+04.
    os << ", at " << freq << " MHz";
    return os.str();
}

}  // namespace

int feed_command(const std::vector<std::string>& args, const CompanionOptions& given, const FullWaveChecker* checker)
{
    // A copy, because `given` is const and the command line can switch further formats on.
    CompanionOptions options = given;
    Console& con = console();
    // Comes before parsing, so that a lone request for help is not refused for lacking a frequency
    // or a dish.
    if (help_alone(args)) {
        con.out << "Usage:\n" << feed_usage;
        return 0;
    }
    FeedRequest r;
    if (Status failed = parse_feed_request(args, r))
        return refuse(*failed);
    options.svg = options.svg || r.svg;
    options.dxf = options.dxf || r.dxf;
    // Settled before any work, so that a long run does not end in this refusal. It also guarantees
    // the non-null `checker` that is dereferenced for the verification below.
    if (r.verify && !(checker && checker->available()))
        return refuse(bad_data, openems_install_line);
    // Tests the request's own flags, not the merged `options`: formats switched on by the caller
    // do not demand an output name.
    if ((r.svg || r.dxf) && r.output.empty())
        return refuse(bad_usage, "--svg and --dxf go with -o NAME (see quelmir feed --help)");
    if (!positive(*r.freq))
        return refuse(bad_data, "the frequency must be above 0 MHz");
    // Metres per second over MHz times 1000 gives mm: 10368 MHz is about 28.915 mm.
    double wavelength = c / (*r.freq * 1000.0);
    // Below the standard guides' band, and above a wavelength of 1 mm, no
    // guide or horn is built.
    const double lowest = standard_guides_lowest_mhz(), highest = c / (least_feed_wavelength * 1000.0);
    // Both limits are themselves accepted. The message rounds them inward, the lowest up and the
    // highest down, so that a frequency typed as printed passes: 299792.458 is shown as 299792,
    // where 299793 would be refused.
    if (!(*r.freq >= lowest && *r.freq <= highest)) {
        std::ostringstream why;
        why << std::fixed << std::setprecision(0) << "the frequency is outside the band that feeds are built for here, "
            << std::ceil(lowest) << " to " << std::floor(highest) << " MHz (the standard guides' lowest frequency to "
            << "a wavelength of 1 mm)";
        return refuse(bad_data, why.str());
    }
    SurveyedDish surveyed;
    SurveyFit fit;
    if (!r.survey.empty())
        if (Status failed = read_survey(r, surveyed, fit))
            return refuse(*failed);
    FeedDish dish;
    Waveguide guide;
    if (Status failed = read_dish(r, wavelength, dish, guide))
        return refuse(*failed);
    // The report and the templates in the units the lengths were typed in;
    // the run's setting (the menu's U) stays as it is.
    const UnitSystem shown = unit_system(r.inches);
    // Held back until the dish is accepted, so that a dish refused by read_dish leaves no summary
    // on the output.
    if (!r.survey.empty())
        write_survey_summary(con.out, surveyed, fit, shown);

    Struts struts;
    // Without --struts the default `Struts` goes on to the candidates. The lookup of the width
    // throws if the key is absent, so the parser must have required --strut-width along with
    // --struts.
    if (r.struts) {
        struts.count = *r.struts;
        struts.width = length_in_mm(r.lengths.at("--strut-width"), r.inches);
        if (!positive(struts.width))
            return refuse(bad_data, "the struts' width must be larger than 0");
        // The limit itself is refused: a 1200 mm dish takes struts below 60 mm.
        if (!(struts.width < 0.05 * dish.diameter))
            return refuse(bad_data, "the struts' width must be below 5 % of the dish's diameter");
    }
    // 0 stands for "not given": choke_parts then takes the design's own wall thickness times the
    // wavelength.
    double sheet = 0;
    if (r.has("--sheet")) {
        sheet = length_in_mm(r.lengths.at("--sheet"), r.inches);
        if (!positive(sheet))
            return refuse(bad_data, "the sheet's thickness must be larger than 0");
        // At 10368 MHz this admits sheet below about 2.89 mm.
        if (!(sheet < 0.1 * wavelength))
            return refuse(bad_data, "the sheet must be thinner than a tenth of a wavelength");
    }
    // The list must hold at least one entry, with a usable feed first if there is one: a front
    // entry with a reason in `cannot` is read below as no feed serving at all. `chosen` refers
    // into the list, which must not be reordered or grown while it is in use.
    std::vector<Candidate> all = feed_candidates(dish, wavelength, guide, shipped_chokes(), r.inches, struts);
    const Candidate& chosen = all.front();
    // A rim that reaches round behind the focus leaves no feed any power
    // on the dish: no figure of it would be a number.
    if (chosen.cannot.empty() && !(chosen.lit.aperture > 0 && std::isfinite(chosen.lit.aperture)))
        return refuse(bad_data, "no feed can be analysed for this dish: its rim reaches round behind the focus");
    std::ostream& os = con.out;
    write_dish(os, dish, *r.freq, r.has("--height"), shown);
    write_candidates(os, all, dish, shown);
    int status = 0;
    // That no feed serves is an answer, not an error: the status stays 0, and no template or
    // verification is attempted.
    if (!chosen.cannot.empty()) {
        os << "\nNo feed here can serve this dish.\n";
    } else {
        // Kept as text because it is used twice, printed here and split into the template's facts.
        std::ostringstream report;
        write_chosen(report, chosen, dish, *r.freq, shown);
        os << report.str();
        if (!r.output.empty()) {
            os << "\n";
            // The report's facts, a note each, on the template's first page.
            std::vector<std::string> facts;
            // Order is kept, since write_facts_page holds a fact ending in a comma together with
            // the next one.
            std::istringstream lines(report.str());
            for (std::string line; std::getline(lines, line);) {
                std::size_t start = line.find_first_not_of(' ');
                // Blank lines are dropped; substr would throw on npos.
                if (start != std::string::npos)
                    facts.push_back(line.substr(start));
            }
            // A failed template does not end the run: a requested verification still follows.
            if (!write_feed_template(chosen, *r.freq, r.output, template_description(dish, *r.freq, shown), options,
                                     shown, facts, sheet))
                status = bad_data;
        }
        if (r.verify) {
            // Puts the report out before the full-wave runs, which can take long.
            con.flush();
            int checked = verify_candidates(os, con.err, all, dish, *r.freq, r.mesh, r.threads.value_or(0), *checker, options,
                                            shown);
            // The first failure is kept: a template's 1 is not replaced by the verification's
            // result.
            status = status ? status : checked;
        }
    }
    // A long report meets a closed pipe or a full file before the flush:
    // the write that failed then said why.
    const int early = con.out ? 0 : errno;
    // Library calls that succeed need not clear errno, so it is zeroed for the flush to leave only
    // its own reason. An earlier reason is already saved and is preferred below.
    errno = 0;
    con.flush();
    // A stream's failed state persists, so this one test also covers writes made long before. With
    // no reason known, the message ends without one.
    if (!con.out) {
        int reason = early != 0 ? early : errno;
        con.err << "quelmir feed: could not write the report to the standard output"
                << (reason != 0 ? std::string(": ") + std::strerror(reason) : "") << "\n";
        // Replaces whatever status was reached, since the report did not arrive whole.
        status = bad_data;
    }
    return status;
}
