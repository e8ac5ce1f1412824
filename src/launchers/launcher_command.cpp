/*
 * Runs one launcher request from its words to an exit status. The words become a LauncherRequest,
 * its lengths are turned into millimetres and checked, design_launcher fills a Launcher, and the
 * report is printed before a template is attempted. A refusal returns at once through refuse(),
 * while a failed template only marks the status, so that the final flush of the standard output is
 * still checked. Lengths stay in millimetres throughout; the typed unit comes back only in text,
 * through the launcher's shown field.
 */
#include "launchers/launcher_command.h"

#include "antenna/constants.h"
#include "console/console.h"
#include "console/option_words.h"
#include "console/status.h"
#include "console/units.h"
#include "launchers/launcher_command_line.h"
#include "launchers/launcher_design.h"
#include "launchers/launcher_template.h"
#include "postscript/template_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>

// The option names here are plain text, so they must be kept in step by hand with the option table
// in parse_launcher_request. The header's extern declaration gives this const pointer external
// linkage; without it the name would be local to this file.
const char* const launcher_usage =
    "  quelmir launcher --freq MHZ (--guide-h L --guide-e L | --guide-dia L) [OPTION]...\n"
    "\n"
    "The coax-to-waveguide probe for a guide closed at one end: the probe's length\n"
    "from the inside wall, its distance from the short, the hole for the\n"
    "connector, the return loss at the frequency and the band with 20 dB or\n"
    "better, from full-wave tables.\n"
    "  --freq MHZ      frequency in MHz\n"
    "  --guide-h L --guide-e L   rectangular guide, inside (the probe on the\n"
    "                  broad wall's centre line)\n"
    "  --guide-dia L   circular guide, inside diameter (TE11)\n"
    "  --connector sma|n   an SMA or N panel jack (pin and PTFE as built); without\n"
    "                  it SMA where its table serves the guide, else N\n"
    "  --pin-dia L     a pin of your own instead (PTFE for 50 ohms)\n"
    "  --top-hat       the pin ending in a disc as wide as the PTFE, a quarter of\n"
    "                  that thick (from the top-hat tables; a plain pin without it)\n"
    "  --inches        lengths typed and shown in inches\n"
    "  -o NAME         the drilling template NAME (PostScript) with NAME.pdf\n"
    "  --svg, --dxf    with -o: NAME.svg and NAME.dxf as well\n"
    "Lengths L are in mm unless --inches.\n"
    "Status 0, 1 for bad data or an output that could not be written, 2 for a usage error.\n";

namespace {

// Serves for refused values and for failed outputs alike; the status of a usage error comes with
// the parser's Error instead.
constexpr int bad_data = 1;

// Hands the status back so that a caller can print and leave in one return statement.
int refuse(int status, const std::string& why)
{
    console().err << "quelmir launcher: " << why << "\n";
    return status;
}

// A NaN fails the comparison and an infinity fails isfinite, so both are refused along with zero
// and negative values.
bool positive(double v) { return v > 0 && std::isfinite(v); }

// The guide is held in mm and converted here to the unit shown: a 22.86 mm side reads 0.9 in
// inches.
std::string describe(const LauncherGuide& g, double freq, UnitSystem shown)
{
    std::ostringstream os;
    // Six significant digits: 10368 MHz is written whole, 10368.125 as 10368.1.
    os.precision(6);
    os << "Probe launcher for a ";
    if (g.family == GuideFamily::rectangular)
        os << length_in(shown, g.a) << " x " << length_in(shown, g.b) << " " << unit_symbol(shown) << " guide";
    else
        os << length_in(shown, g.D) << " " << unit_symbol(shown) << " circular guide";
    os << " at " << freq << " MHz";
    return os.str();
}

}  // namespace

int launcher_command(const std::vector<std::string>& args, const CompanionOptions& given)
{
    Console& con = console();
    // Help is answered before parsing, because the parser refuses words that lack a guide or a
    // frequency.
    if (help_alone(args)) {
        con.out << "Usage:\n" << launcher_usage;
        return 0;
    }
    LauncherRequest r;
    if (Status refused = parse_launcher_request(args, r))
        return refuse(refused->status, refused->reason);
    // A companion file is wanted if either the caller or the words ask for it; the caller's
    // options are const, so the merge is made on a copy.
    CompanionOptions options = given;
    options.svg = options.svg || r.svg;
    options.dxf = options.dxf || r.dxf;
    // The parser has refused a request without --freq, so the optional holds a value here.
    const double freq = *r.freq;
    // The wavelength is tested too, since a finite frequency can still overflow: 1e306 times 1000
    // is infinite and would give a wavelength of 0.
    if (!positive(freq) || !positive(c / (freq * 1000.0)))
        return refuse(bad_data, "the frequency must be above 0 MHz");
    // at() throws for a length that was not typed, so call this only for an option that has() or
    // the parser's pairing rules have shown to be present.
    auto mm = [&](const char* n) { return length_in_mm(r.lengths.at(n), r.inches); };
    LauncherGuide guide;
    if (r.has("--guide-dia")) {
        guide.family = GuideFamily::circular;
        guide.D = mm("--guide-dia");
        if (!positive(guide.D))
            return refuse(bad_data, "the guide's diameter must be larger than 0");
    } else {
        guide.a = mm("--guide-h");
        guide.b = mm("--guide-e");
        if (!positive(guide.a) || !positive(guide.b))
            return refuse(bad_data, "the guide's sides must be larger than 0");
        // Equal sides pass: a square guide is accepted.
        if (guide.b > guide.a)
            return refuse(bad_data, "--guide-h is the broad wall: it must be at least --guide-e");
    }
    LauncherConnector connector;
    connector.name = r.connector;
    connector.top_hat = r.top_hat;
    if (r.has("--pin-dia")) {
        connector.pin = mm("--pin-dia");
        if (!positive(*connector.pin))
            return refuse(bad_data, "the pin's diameter must be larger than 0");
    }
    Launcher l;
    if (Status refused = design_launcher(shipped_launcher_tables(), guide, freq, connector, l))
        return refuse(refused->status, refused->reason);
    // Set after the design, because design_launcher replaces the whole Launcher on success and
    // would undo an earlier setting.
    l.shown = r.inches ? UnitSystem::english : UnitSystem::millimetres;

    std::ostream& os = con.out;
    os << "Probe launcher: " << launcher_title(l, guide) << ", at " << freq << " MHz\n";
    for (const std::string& s : launcher_lines(l, guide, freq))
        os << "  " << s << "\n";
    int status = 0;
    if (!r.output.empty()) {
        TemplateFile t;
        t.descriptor = describe(guide, freq, l.shown);
        t.units = l.shown;
        t.name = r.output;
        // The report is already out by now, so a file that does not open changes the status and
        // the run goes on to the flush.
        if (WriteStatus error = t.file.open(r.output)) {
            con.err << "quelmir launcher: " << error->message() << "\n";
            status = bad_data;
        } else {
            os << "\n";
            if (!write_template_files(t, options, [&](std::ostream& f) {
                    return write_launcher_template(f, l, guide, freq, t.descriptor);
                }))
                status = bad_data;
        }
    }
    // A long report meets a closed pipe or a full file before the flush:
    // the write that failed then said why.
    const int early = con.out ? 0 : errno;
    // Cleared so that a reason found after the flush belongs to the flush and not to some earlier
    // call.
    errno = 0;
    con.flush();
    if (!con.out) {
        // The earlier reason wins; if both are 0 the message is printed without one.
        int reason = early != 0 ? early : errno;
        con.err << "quelmir launcher: could not write the report to the standard output"
                << (reason != 0 ? std::string(": ") + std::strerror(reason) : "") << "\n";
        status = bad_data;
    }
    return status;
}
