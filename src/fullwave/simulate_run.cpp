/*
 * Runs one full-wave model in openEMS as a separate Python process and brings back its results and
 * timings. run_model writes a driver script into a work folder, starts it, sorts each line of its
 * output into progress, timings or a short tail kept for error messages, and then reads the
 * results file. A temporary folder is removed at the end, whatever the outcome, while a kept one
 * stays. For a kept folder prepare_kept_folder has to come first, since run_model does not look
 * for the mark itself.
 */
#include "fullwave/simulate_run.h"

#include "console/console.h"
#include "console/system.h"
#include "fullwave/driver_process.h"
#include "fullwave/progress.h"
#include "fullwave/simulate_progress.h"
#include "fullwave/simulate_report.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace {

// These two go to the driver, to the progress estimate and to the test for an unfinished run,
// which must agree on when the engine stops.
constexpr double end_energy_dB = -35;
constexpr int max_timesteps = 60000;
// A results file is about a megabyte.
constexpr std::size_t largest_results = 64u << 20;
// The mark of a folder that --keep made.
const char* const kept_mark = ".quelmir-simulate";

SimulateRefusal data(const std::string& why) { return simulate_data_refusal(why); }

// The engine's last words: "Time for 60000 iterations with ...".
std::optional<long> iterations_of(const std::string& line)
{
    const std::string start = "Time for ";
    if (line.compare(0, start.size(), start) != 0)
        return std::nullopt;
    char* end = nullptr;
    long n = std::strtol(line.c_str() + start.size(), &end, 10);
    // Needs at least one digit and then the word itself: "Time for 60000 iterations with" gives
    // 60000, while "Time for " followed by a word gives none.
    if (end == line.c_str() + start.size() || std::string(end).rfind(" iterations", 0) != 0)
        return std::nullopt;
    return n;
}

}  // namespace

DriverSettings simulate_settings(int threads)
{
    DriverSettings settings;
    settings.threads = threads;
    settings.max_timesteps = max_timesteps;
    settings.end_energy_dB = end_energy_dB;
    return settings;
}

std::optional<SimulateRefusal> prepare_kept_folder(const std::string& folder)
{
    System& sys = system_calls();
    if (!sys.make_folder(folder))
        return data("cannot make the work folder " + folder);
    std::vector<std::string> names = sys.names_in(folder);
    bool marked = false;
    for (const std::string& name : names)
        marked = marked || name == kept_mark;
    // An empty folder is accepted and gets the mark; a folder with files passes only if the mark
    // is among them.
    if (!names.empty() && !marked)
        return simulate_usage_refusal("--keep " + folder + " holds files that this program did not make, which the "
                                      "run could replace: give a new or empty folder, or one that --keep made");
    // The mark goes in before any of the run's files, so a folder left by a run that was cut short
    // is still accepted next time.
    if (!marked && sys.write_file(folder + "/" + kept_mark, "A work folder of quelmir simulate --keep: its model, "
                                                            "fields and results are replaced by the next run here.\n"))
        return data("cannot write into the work folder " + folder);
    return std::nullopt;
}

std::optional<SimulateRefusal> run_model(const FullWaveModel& model, const SimulateRequest& r, ModelRun& outcome)
{
    // Taken before the search for Python, so that this time counts as set-up.
    auto started = std::chrono::steady_clock::now();
    System& sys = system_calls();
    std::string python = openems_python();
    if (python.empty())
        return data("the full-wave check needs openEMS and its Python interface: "
                    "apt-get install openems python3-openems");
    std::string folder = r.keep.empty() ? sys.make_work_folder("quelmir-simulate") : r.keep;
    if (folder.empty() || !sys.make_folder(folder))
        return data("cannot make the work folder " + (folder.empty() ? std::string("in $TMPDIR") : folder));
    // Each return from here on has to call this first, or a temporary folder would be left behind.
    auto done_with_folder = [&]() {
        if (r.keep.empty())
            sys.remove_tree(folder);
    };
    DriverSettings settings = simulate_settings(r.threads);
    // Through the atomic writer: a link planted in a kept folder is
    // refused, never written through.
    if (sys.write_file(folder + "/driver.py", driver_script(model, settings))) {
        done_with_folder();
        return data("cannot write the model into " + folder);
    }
    Console& con = console();
    // Output and error are separate streams; flushing keeps the text already written ahead of the
    // progress line.
    con.out.flush();
    SimulateProgress progress(con.err, sys.error_is_terminal(), end_energy_dB, max_timesteps);
    std::string threads = r.threads > 0 ? std::to_string(r.threads) + " threads" : "every core";
    progress.start(std::string("openEMS runs the ") + (model.launcher ? "half" : "quarter") + " model, " + millions(model.cells()) + " cells at lambda/"
                   + std::to_string(static_cast<int>(std::lround(model.wavelength / model.cell))) + ", on "
                   + threads);
    std::deque<std::string> tail;
    std::optional<long> iterations;
    std::optional<double> stepping;
    std::optional<DriverTimes> times;
    // Status lines return early and so never reach the tail, which keeps the last 12 of the other
    // lines, where an error's text would be. For a line that is repeated the last value counts.
    auto on_line = [&](const std::string& line) {
        if (auto s = parse_engine_status(line)) {
            progress.status(*s);
            return;
        }
        if (auto n = iterations_of(line))
            iterations = n;
        if (auto t = stepping_seconds(line))
            stepping = t;
        if (auto t = driver_times(line))
            times = t;
        if (line.rfind("quelmir-driver: far field", 0) == 0)
            progress.phase("computing the far field");
        tail.push_back(line);
        if (tail.size() > 12)
            tail.pop_front();
    };
    // The second callback lets the elapsed time be redrawn without a new line from the engine.
    WatchedRun run = sys.run_watched({python, folder + "/driver.py"}, on_line, [&]() { progress.tick(); });
    if (run.end == ProgramEnd::interrupted) {
        progress.clear();
        done_with_folder();
        return Error{exit_interrupted,
                     "stopped by Ctrl+C" + std::string(r.keep.empty() ? "" : ", the work kept in " + r.keep), ""};
    }
    std::optional<std::string> results;
    // Read only after a finished run, so that results an earlier run left in a kept folder are not
    // taken for those of a program that did not start.
    if (run.end == ProgramEnd::finished)
        results = sys.read_own_file(folder + "/" + settings.results, largest_results);
    if (!results) {
        progress.clear();
        for (const std::string& line : tail)
            con.err << "  " << line << "\n";
        done_with_folder();
        return data(run.end == ProgramEnd::not_started ? "cannot start " + python
                                                       : "openEMS failed (status " + std::to_string(run.status)
                                                             + "): its last lines are above");
    }
    outcome.results = *results;
    // The set-up is all of this but the stepping and the far field: the
    // check of the Python, the driver written, started and its engine's
    // own set-up.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    outcome.stepping = stepping.value_or(0);
    outcome.far_field = times ? times->far_field : 0;
    // With 100 s in all, 80 s stepping and 15 s far field, set-up is 5 s; the floor at zero covers
    // parts that add up to more than the whole.
    outcome.setup = std::max(0.0, seconds - outcome.stepping - outcome.far_field);
    // The engine stops at the end criterion or at its cap; a run that
    // stopped at the cap with its energy still above the criterion has
    // a field that had not yet died away.
    long steps = iterations ? *iterations : progress.last().timestep;
    char text[200];
    // Both tests are needed: 60000 steps at -28 dB is unfinished, but at -36 dB the criterion was
    // met. The function still returns no refusal, so the caller must look at `unconverged`.
    if (steps >= max_timesteps && progress.last().energy_dB > end_energy_dB) {
        std::snprintf(text, sizeof text, "the run ended at its cap of %d timesteps with the field's energy at %.1f dB, "
                      "not yet %.0f dB: its figures are not final, and not kept", max_timesteps,
                      progress.last().energy_dB, end_energy_dB);
        outcome.unconverged = text;
    }
    std::snprintf(text, sizeof text, "openEMS done in %s, %ld timesteps, energy %.1f dB",
                  duration_text(progress.elapsed()).c_str(), progress.last().timestep, progress.last().energy_dB);
    progress.finish(text);
    done_with_folder();
    return std::nullopt;
}
