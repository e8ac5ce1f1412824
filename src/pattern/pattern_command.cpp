/*
 * Runs the pattern command from its arguments to an exit status. The arguments become a request,
 * the request a design from options or a template, and the design a FeedAnalysis that the dish
 * reports, the plot and the text output all read. Refusals go to the error stream and return
 * before any report is printed. The plot is drawn in memory and its file opened before the report
 * is written, then filled and committed last, so a plot that cannot be created leaves the standard
 * output empty.
 */
#include "pattern/pattern_command.h"

#include "console/console.h"
#include "console/files.h"
#include "console/option_words.h"
#include "console/output_file.h"
#include "antenna/constants.h"
#include "pattern/offset_report.h"
#include "pattern/pattern_command_line.h"
#include "pattern/pattern_input.h"
#include "pattern/pattern_plot.h"
#include "pattern/pattern_report.h"
#include "print/plot_file.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>

// Carries no heading of its own: the help branch of pattern_command prints "Usage:" above it.
const char* const pattern_usage =
    "  quelmir pattern FILE [OPTION]...\n"
    "  quelmir pattern --freq MHZ --guide-h L --guide-e L --mouth-h L --mouth-e L --length L [OPTION]...\n"
    "  quelmir pattern --freq MHZ --guide-dia L --mouth-dia L --length L [OPTION]...\n"
    "\n"
    "The far-field pattern of a pyramidal or conical horn: E-plane, H-plane and\n"
    "45-degree cuts, beamwidths, directivity and phase centres, and with --fd how\n"
    "it illuminates a centre-fed dish. The horn comes from a template FILE that\n"
    "quelmir wrote (H, E, F: pyramidal; C, G, W: conical), in its own units, or\n"
    "from its dimensions: the waveguide's inside (H and E) or diameter, the mouth,\n"
    "and the axial length from the waveguide to the mouth. With --focal and\n"
    "--width it shows how the horn lights an offset dish.\n"
    "  --freq MHZ      frequency in MHz\n"
    "  --guide-h L, --guide-e L, --mouth-h L, --mouth-e L   pyramidal horn\n"
    "  --guide-dia L, --mouth-dia L                         conical horn\n"
    "  --length L      axial length\n"
    "  --straight L    a conical horn's straight output section of the mouth's\n"
    "                  diameter after the cone; the mouth is at its end (0: none)\n"
    "  --inches        lengths typed and shown in inches (an inch template is\n"
    "                  shown in inches and its --diameter typed in inches)\n"
    "  --mm            lengths typed in mm, also for an inch template\n"
    "  --dual-mode     a conical horn as a dual-mode feed (TE11 with TM11), with\n"
    "                  the straight section W gives it unless --straight says\n"
    "                  otherwise; give it for a W template, which reads as a\n"
    "                  plain cone\n"
    "  --fd F          f/D of a centre-fed dish: edge taper, spillover and\n"
    "                  illumination efficiency, and the best f/D for this feed\n"
    "  --diameter L    with --fd: the dish's diameter, for its gain\n"
    "  --focal L       an offset dish: its parent paraboloid's focal length; the\n"
    "                  rim angles, the aim, spillover, illumination, cross-polar\n"
    "                  loss, aperture efficiency and gain\n"
    "  --width L       with --focal: the projected aperture (the rim's small axis)\n"
    "  --height L      with --focal: the rim's large axis, which gives the clearance\n"
    "  --clearance L   with --focal: from the axis to the rim instead (default 0,\n"
    "                  the vertex at the rim's bottom edge)\n"
    "  --aim DEG       with --focal: the feed's axis from the dish's axis (default:\n"
    "                  the bisector of the rim angles)\n"
    "  --table         the pattern in columns instead of the summary: angle (0 to\n"
    "                  180), E-plane, H-plane, 45 degrees, in dB below the peak\n"
    "  -o PLOT         plot of the pattern (and the efficiencies): PostScript, or\n"
    "                  PDF or SVG for a name ending in .pdf or .svg\n"
    "Lengths L are in mm unless --inches, in inches for an inch template unless --mm.\n"
    "Status 0, 1 for bad data or an output that could not be written, 2 for a usage error.\n";

namespace {

// Hands back the refusal's own status, so a caller can print the reason and leave in one return
// statement.
int refuse(const PatternRefusal& r)
{
    console().err << "quelmir pattern: " << r.reason << "\n";
    return r.status;
}

}  // namespace

// Returns 0 on success, the refusal's status when the request is turned down, or bad_data when the
// report or the plot could not be written. The reader `sampled` is used only for a design that
// comes from a file.
int pattern_command(const std::vector<std::string>& args, Paper paper, const SampledFeedReader& sampled)
{
    Console& con = console();
    // Comes before parsing, since a request for help names no horn.
    if (help_alone(args)) {
        con.out << "Usage:\n" << pattern_usage;
        return 0;
    }
    PatternRequest r;
    if (auto refusal = parse_pattern_args(args, r))
        return refuse(*refusal);
    PatternDesign d;
    // The first refusal wins: each later check runs only while there is none, because it relies on
    // what the earlier ones accepted or filled in.
    auto refusal = r.file.empty() ? design_from_options(r, d) : design_from_file(r, d, sampled);
    if (!refusal)
        refusal = check_design(d, r);
    // Read before the refusal is looked at, but put to use only when there is none: check_dish is
    // skipped otherwise and the function returns.
    double wavelength = d.pyramidal ? d.pyramid.wavelength : d.cone.wavelength;
    std::optional<OffsetReflector> offset;
    if (!refusal)
        refusal = check_dish(r, wavelength, offset);
    if (refusal)
        return refuse(*refusal);
    // The 0 for a diameter not given is a filler; the gain test below looks at r.diameter first.
    double diameter_mm = r.diameter ? length_in_mm(*r.diameter, typed_in_inches(r)) : 0.0;

    // Stays null for a sampled feed, which has no mouth to integrate over; the analysis below must
    // then take the samples and not dereference it.
    std::unique_ptr<Aperture> aperture;
    // A borrowed view of the object `aperture` owns, for the summary's use; null for a pyramid or
    // a sampled feed.
    const ConeAperture* cone = nullptr;
    if (d.sampled) {
    } else if (d.pyramidal) {
        aperture = std::make_unique<PyramidAperture>(d.pyramid);
    } else {
        // The plain pointer is taken before the move, which empties cone_aperture and leaves only
        // the base type in view.
        auto cone_aperture = std::make_unique<ConeAperture>(d.cone);
        cone = cone_aperture.get();
        aperture = std::move(cone_aperture);
    }
    FeedAnalysis a = d.sampled ? analyse_pattern(d.sampled->pattern) : analyse_feed(*aperture, wavelength);
    std::optional<DishReport> dish;
    if (r.fd)
        dish = analyse_dish(a, *r.fd);
    // Tested ahead of the dish's figures, which derive from the pattern, so that a pattern that
    // failed is reported as such and not blamed on the f/D.
    if (!finite(a))
        return refuse(data_refusal("no pattern can be computed for these dimensions"));
    if (dish && !finite(*dish))
        return refuse(data_refusal("no dish can be analysed at this f/D"));
    // The gain depends on the diameter and the wavelength too, so finite efficiencies do not
    // settle it.
    if (dish && r.diameter && !std::isfinite(dish_gain_dBi(dish->dish.aperture, diameter_mm, wavelength)))
        return refuse(data_refusal("no dish gain can be computed for this diameter"));
    std::optional<OffsetReport> offset_report;
    // Typed in degrees and passed in radians: 30 becomes about 0.524. Without --aim the empty
    // optional selects the bisector of the rim angles.
    if (offset)
        offset_report = analyse_offset(a, *offset, r.aim ? std::optional<double>(*r.aim / crad) : std::nullopt);
    if (offset_report && !finite(*offset_report))
        return refuse(data_refusal("no offset dish can be analysed for these dimensions"));
    // A separate test, because a rim past the limit can still give finite figures. The limit of
    // 150 degrees is met where the far edge lies 2 f tan(75 degrees), about 7.46 f, from the axis:
    // with a focal length of 300 mm, a far edge at 2300 mm is seen at about 150.8 degrees and
    // refused.
    if (offset && rim_wraps_round_the_focus(*offset))
        return refuse(data_refusal("the rim reaches more than 150 degrees from the axis, round behind the focus: "
                                   "no feed lights such a dish"));

    std::string plot;
    if (!r.plot.empty()) {
        std::string subtitle;
        std::string title = plot_titles(d, report_units(r), subtitle);
        Drawing drawn;
        std::string postscript = pattern_plot(a, dish ? &*dish : nullptr, title, subtitle, &drawn);
        // The format of the name as the platform will store it: Windows
        // drops the dots that end "p2.pdf.", and writes p2.pdf.
        plot = plot_file(stored_name(r.plot), postscript, drawn.pages.empty() ? DrawnPage() : drawn.pages.front(), paper);
    }
    OutputFile file;
    // Must precede file.open, so that the template is still untouched when the command refuses.
    if (!r.plot.empty() && !r.file.empty() && same_file(r.plot, r.file))
        return refuse(usage_refusal("-o " + r.plot + " would replace the template it reads"));
    if (!r.plot.empty()) {
        if (WriteStatus failed = file.open(r.plot))
            return refuse(data_refusal("cannot create the plot file " + r.plot + ": " + failed->reason));
    }
    // With --table the columns stand alone on the output: the offset report is left out as well,
    // though its dish has been analysed and can still be refused above.
    if (r.table)
        write_pattern_table(a);
    else
        write_pattern_summary(d, a, dish ? &*dish : nullptr, r, cone);
    if (offset_report && !r.table)
        write_offset_report(*offset_report, a, r.height.has_value(), report_units(r));
    // Cleared so that a reason printed below stems from the flush and not from an older call. If
    // the stream had already failed earlier, errno may stay 0 and the message then gives no
    // reason.
    errno = 0;
    con.flush();
    int status = 0;
    if (!con.out) {
        // The plot may still be good; the summary or the table is lost.
        int reason = errno;
        con.err << "quelmir pattern: could not write the " << (r.table ? "table" : "summary")
                << " to the standard output" << (reason != 0 ? std::string(": ") + std::strerror(reason) : "")
                << "\n";
        status = bad_data;
    }
    // Reached even when the report was lost, and a failure of either output is enough to make the
    // status bad_data.
    if (!r.plot.empty()) {
        file.stream() << plot;
        if (!commit_output(file))
            status = bad_data;
    }
    return status;
}
