#include "fullwave/simulate_run.h"

#include "console/console.h"
#include "fullwave/driver_process.h"
#include "fullwave/driver_script.h"
#include "fullwave/progress.h"
#include "fullwave/simulate_progress.h"
#include "fullwave/simulate_report.h"

#include <cmath>
#include <deque>

namespace {

constexpr double end_energy_dB = -40;
constexpr int max_timesteps = 60000;

SimulateRefusal data(const std::string& why) { return simulate_data_refusal(why); }

}  // namespace

std::optional<SimulateRefusal> run_model(const FullWaveModel& model, const SimulateRequest& r, std::string& results)
{
    std::string python = openems_python();
    if (python.empty())
        return data("the full-wave check needs openEMS and its Python interface: "
                    "apt-get install openems python3-openems");
    std::string folder = r.keep.empty() ? make_work_folder() : r.keep;
    if (folder.empty() || !make_folder(folder))
        return data("cannot make the work folder " + (folder.empty() ? std::string("in $TMPDIR") : folder));
    auto done_with_folder = [&]() {
        if (r.keep.empty())
            remove_tree(folder);
    };
    DriverSettings settings;
    settings.threads = r.threads;
    settings.max_timesteps = max_timesteps;
    settings.end_energy_dB = end_energy_dB;
    // Written beside and renamed: a link planted in a kept folder is
    // replaced, never written through.
    if (!write_own_file(folder + "/driver.py", driver_script(model, settings))) {
        done_with_folder();
        return data("cannot write the model into " + folder);
    }
    Console& con = console();
    con.out.flush();
    SimulateProgress progress(con.err, error_is_terminal(), end_energy_dB, max_timesteps);
    std::string threads = r.threads > 0 ? std::to_string(r.threads) + " threads" : "every core";
    progress.start("openEMS runs the quarter model, " + millions(model.cells()) + " cells at lambda/"
                   + std::to_string(static_cast<int>(std::lround(model.wavelength / model.cell))) + ", on "
                   + threads);
    std::deque<std::string> tail;
    auto on_line = [&](const std::string& line) {
        if (auto s = parse_engine_status(line)) {
            progress.status(*s);
            return;
        }
        if (line.rfind("quelmir-driver: far field", 0) == 0)
            progress.phase("computing the far field");
        tail.push_back(line);
        if (tail.size() > 12)
            tail.pop_front();
    };
    DriverRun run = run_driver(python, folder, "driver.py", on_line, [&]() { progress.tick(); });
    if (run.end == DriverEnd::interrupted) {
        progress.clear();
        done_with_folder();
        return SimulateRefusal{simulate_interrupted, "stopped by Ctrl+C" + std::string(r.keep.empty() ? "" : ", the work kept in " + r.keep)};
    }
    std::string why;
    bool read = run.end == DriverEnd::finished && read_own_file(folder + "/results.txt", results);
    if (!read) {
        progress.clear();
        for (const std::string& line : tail)
            con.err << "  " << line << "\n";
        done_with_folder();
        return data(run.end == DriverEnd::not_started ? "cannot start " + python
                                                      : "openEMS failed (status " + std::to_string(run.status)
                                                            + "): its last lines are above");
    }
    char text[160];
    std::snprintf(text, sizeof text, "openEMS done in %s, %ld timesteps, energy %.1f dB",
                  duration_text(progress.elapsed()).c_str(), progress.last().timestep, progress.last().energy_dB);
    progress.finish(text);
    done_with_folder();
    return std::nullopt;
}
