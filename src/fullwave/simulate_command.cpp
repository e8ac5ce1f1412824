/*
 * Takes one check from its words to its exit status. The request is parsed, the template read and
 * checked and the mesh sized before any output file or folder is touched, so that a refusal comes
 * early and costs no engine time. Results then come from the cache or from a run, and both ways
 * end in one parsed FullWaveResult, from which the pattern, the dish figures, the plot and the
 * summary are made. The design's geometry is shared by all these steps, and the checks fill in its
 * wavelength, so they must come before the model. Warnings and timings go to the error stream, the
 * summary to the output.
 */
#include "fullwave/simulate_command.h"


#include "antenna/constants.h"
#include "console/console.h"
#include "console/files.h"
#include "console/option_words.h"
#include "console/output_file.h"
#include "console/system.h"
#include "fullwave/driver_process.h"
#include "fullwave/driver_script.h"
#include "fullwave/feed_model.h"
#include "fullwave/fullwave_results.h"
#include "fullwave/progress.h"
#include "fullwave/result_cache.h"
#include "fullwave/simulate_command_line.h"
#include "fullwave/simulate_input.h"
#include "fullwave/simulate_report.h"
#include "fullwave/simulate_run.h"
#include "pattern/feed_analysis.h"
#include "pattern/offset_report.h"
#include "pattern/pattern_plot.h"
#include "print/plot_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

const char* const simulate_usage =
    "  quelmir simulate FILE [--fd F [--diameter L] | --focal L --width L ...] [--mesh fine|normal|quick]\n"
    "                   [--freq MHZ] [--dual-mode] [--straight L] [-o PLOT] [--keep DIR] [--threads N]\n"
    "                   [--launcher] [--verbose]\n"
    "\n"
    "A full-wave check of a feed template (H, E, F, C, G, W, or feed's choke-ring\n"
    "or scalar template) with openEMS: the feed is modelled from the template's own\n"
    "numbers and its directivity, beamwidths, phase centres, |S11| at the waveguide\n"
    "port and back radiation are shown beside the aperture model's (the pattern\n"
    "command's), or for a choke or scalar feed beside the program's own table of it.\n"
    "  --mesh M        normal: lambda/55 (the default), fine: lambda/70, quick: lambda/30\n"
    "  --freq MHZ      the frequency modelled, instead of the template's\n"
    "  --fd F          f/D of a centre-fed dish: spillover, illumination and aperture\n"
    "                  efficiency, and the best f/D, from both patterns\n"
    "  --diameter L    with --fd: the dish's diameter in mm, for its gain\n"
    "  --focal L --width L [--height L | --clearance L] [--aim DEG]\n"
    "                  an offset dish as for the pattern command (lengths in mm)\n"
    "  --dual-mode, --straight L   a cone as the pattern command takes it\n"
    "  -o PLOT         both patterns in one plot: PostScript, or PDF or SVG\n"
    "  --keep DIR      run in DIR and keep the model and the fields there\n"
    "  --threads N     the engine's threads (default: every core)\n"
    "  --launcher      the guide fed by its probe launcher (the tables' design that\n"
    "                  the template prints) through a coax port at the probe's base:\n"
    "                  |S11| there at 0.95 to 1.05 of the frequency and the 20 dB band\n"
    "  --verbose       where the time went: set-up, the engine's stepping, far field\n"
    "Needs openEMS: apt-get install openems python3-openems. Results are kept in\n"
    "$XDG_CACHE_HOME/quelmir/simulate (~/.cache/quelmir/simulate), so the same\n"
    "check with another --fd takes seconds. Ctrl+C stops the run (status 130).\n"
    "Status 0, 1 for bad data, openEMS missing or a run that failed, 2 for a usage error.\n";

namespace {

SimulateRefusal usage(const std::string& why) { return simulate_usage_refusal(why); }
SimulateRefusal data(const std::string& why) { return simulate_data_refusal(why); }

// The status is the refusal's own, so usage errors and bad data leave through the same return with
// different codes.
int refuse(const SimulateRefusal& r)
{
    console().err << "quelmir simulate: " << r.reason << "\n";
    return r.status;
}

}  // namespace

int simulate_command(const std::vector<std::string>& args, Paper paper)
{
    // Taken before anything else, so that the total of --verbose includes the parsing; a steady
    // clock does not jump when the system's time is set during a long run.
    auto started = std::chrono::steady_clock::now();
    auto since = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    };
    Console& con = console();
    if (help_alone(args)) {
        con.out << "Usage:\n" << simulate_usage;
        return 0;
    }
    SimulateRequest r;
    if (auto refusal = parse_simulate_args(args, r))
        return refuse(*refusal);
    // Asked after the words are parsed, so that a usage error is still reported as one where
    // openEMS cannot run.
    if (!full_wave_runs_here())
        return refuse(data("the full-wave check needs openEMS, which this Windows program cannot run: it is not "
                           "available in the Windows program; on Linux, apt-get install openems python3-openems"));
    SimulateDesign d;
    // One refusal is carried through the steps below, and each runs only while it is empty: a
    // later step may count on what an earlier one read or checked.
    auto refusal = read_simulated_design(r, d);
    // The dual-mode feed's template says what it is: its straight
    // section is then W's, as --dual-mode would make it.
    if (!refusal && d.geometry.kind == FeedKind::dual_mode)
        r.dual_mode = true;
    // Reads r.dual_mode, so it must follow the line that sets it, and sets the geometry's
    // wavelength, which the model and both patterns need.
    if (!refusal)
        refusal = check_simulated_design(r, d);
    // Writes the probe's measures into the geometry, so it must come before build_model; without
    // --launcher it changes nothing.
    if (!refusal)
        refusal = place_simulated_launcher(r, d);
    if (refusal)
        return refuse(*refusal);
    const FeedGeometry& g = d.geometry;
    FullWaveModel model = build_model(g, r.mesh);
    if (auto too_large = check_model_size(model))
        return refuse(*too_large);
    // The plot's name is checked before the run, not after its minutes.
    OutputFile file;
    // Compared before the plot is opened: committing it at the end would put the plot in the
    // template's place.
    if (!r.plot.empty() && same_file(r.plot, r.file))
        return refuse(usage("-o " + r.plot + " would replace the template it reads"));
    if (!r.plot.empty()) {
        if (WriteStatus failed = file.open(r.plot))
            return refuse(data("cannot create the plot file " + r.plot + ": " + failed->reason));
    }

    if (!r.keep.empty())
        if (auto refused = prepare_kept_folder(r.keep))
            return refuse(*refused);
    std::string cache = cache_folder();
    // The key is made with 0 threads whatever was asked, so runs with --threads 2 and --threads 8
    // share one entry. An empty path means that there is no cache, and it is tested before each
    // use.
    std::string cached = cache.empty() ? "" : cache + "/" + cache_key(driver_script(model, simulate_settings(0))) + ".txt";
    std::optional<std::string> results;
    // With --keep the cache is not read, since only a real run leaves its model and fields in DIR;
    // that run's results may still be stored below. A plain miss gives no message, only an entry
    // that was dropped.
    if (r.keep.empty() && !cached.empty())
        if (Status dropped = cached_results(cached, results))
            con.err << "quelmir simulate: the cache's entry for this model is removed: " << dropped->reason << "\n";
    std::optional<FullWaveResult> result;
    if (results) {
        FullWaveResult read;
        // A matching checksum shows only that the text is as it was stored, not that it parses. On
        // failure `result` stays empty, and the run below follows as after a miss.
        if (Status unread = parse_results(*results, read)) {
            system_calls().remove_entry(cached);
            con.err << "quelmir simulate: the cache's entry for this model is removed: it cannot be read ("
                    << unread->reason << ")\n";
        } else {
            result = std::move(read);
        }
    }
    // Noted now, because `result` is filled on both paths from here on.
    const bool from_cache = result.has_value();
    std::string unconverged;
    TimeSplit split;
    split.model = since(started);
    if (!result) {
        ModelRun run;
        if (auto failed = run_model(model, r, run))
            return refuse(*failed);
        split.setup = run.setup;
        split.stepping = run.stepping;
        split.far_field = run.far_field;
        results = run.results;
        unconverged = run.unconverged;
        FullWaveResult read;
        // Unlike an unreadable cache entry, this ends the command: a second run would have the
        // same input.
        if (Status unread = parse_results(*results, read))
            return refuse(data("the full-wave results cannot be read: " + unread->reason));
        result = std::move(read);
    } else {
        con.err << "quelmir simulate: the full-wave results of an earlier run of this model\n";
    }

    // Empty for a tabled feed at a frequency its table does not hold: 10400 MHz against a design
    // for 10368 is a ratio of 1.0031, not a whole hundredth, so nothing stands beside the full
    // wave and the pointers passed below are null.
    std::optional<FeedAnalysis> model_feed = reference_of(d, r.dual_mode);
    FeedAnalysis full = analyse_pattern(fullwave_pattern(*result, g.wavelength));
    if (!finite(full)) {
        // Left in place, the entry would be found again and fail every later check of this model.
        // Fresh results need no removal, as they are not stored yet.
        if (from_cache)
            system_calls().remove_entry(cached);
        return refuse(data("the full-wave far field gives no pattern: the run did not converge"));
    }
    // Only a run whose field died away is kept for the next.
    if (!from_cache && !cached.empty() && unconverged.empty())
        keep_results(cached, *results);
    if (!unconverged.empty())
        con.err << "quelmir simulate: " << unconverged << "\n";
    std::optional<DishReport> full_dish, model_dish;
    // The parser refuses --fd together with --focal, so at most one of this block and the offset
    // one below runs.
    if (r.fd) {
        full_dish = analyse_dish(full, *r.fd);
        if (model_feed)
            model_dish = analyse_dish(*model_feed, *r.fd);
    }
    std::string plot;
    if (!r.plot.empty()) {
        std::string subtitle;
        std::string title = simulate_plot_title(d, r, subtitle);
        Drawing drawn;
        // pattern_plot fills `drawn`, which plot_file then needs, so the two calls cannot be
        // merged or swapped.
        std::string postscript = pattern_plot(full, full_dish ? &*full_dish : nullptr, title, subtitle, &drawn,
                                              model_feed ? &*model_feed : nullptr);
        plot = plot_file(r.plot, postscript, drawn.pages.empty() ? DrawnPage() : drawn.pages.front(), paper);
    }
    write_simulate_summary(d, r, model, *result, full, model_feed ? &*model_feed : nullptr,
                           full_dish ? &*full_dish : nullptr, model_dish ? &*model_dish : nullptr);
    write_simulate_launcher(d, model, *result);
    if (r.focal) {
        // The option is in degrees and is converted here; an aim not given stays empty and does
        // not become 0.
        std::optional<double> aim = r.aim ? std::optional<double>(*r.aim / crad) : std::nullopt;
        OffsetReport f = analyse_offset(full, offset_of(r), aim);
        std::optional<OffsetReport> a;
        if (model_feed)
            a = analyse_offset(*model_feed, offset_of(r), aim);
        write_simulate_offset(r, f, a ? &*a : nullptr);
    }
    // Flushed before the stream is tested, since a full disk may show only when the buffered text
    // is written out.
    con.flush();
    // A run that did not converge still gets its full report, but the command ends with status 1.
    int status = unconverged.empty() ? 0 : simulate_bad_data;
    if (!con.out) {
        con.err << "quelmir simulate: could not write the summary to the standard output\n";
        status = simulate_bad_data;
    }
    // The plot is written even when the summary could not be; a success here does not clear the
    // earlier status.
    if (!r.plot.empty()) {
        file.stream() << plot;
        if (!commit_output(file))
            status = simulate_bad_data;
    }
    if (r.verbose) {
        // What the other parts leave of the total: 30 s in all less 1, 4, 20 and 2 gives 3 s. The
        // parts are timed separately, so a sum slightly over the total is held at 0.
        split.results = std::max(0.0, since(started) - split.model - split.setup - split.stepping - split.far_field);
        char text[80];
        std::snprintf(text, sizeof text, "%.2f s in all, the results from the cache", split.total());
        con.err << "quelmir simulate: " << (from_cache ? std::string(text) : split_text(split)) << "\n";
    }
    return status;
}
