#include "fullwave/driver_process.h"

// The engine's Python interface is a Debian package: the Windows program
// says so and runs nothing.
const bool full_wave_runs_here = false;

std::string openems_python() { return ""; }

DriverRun run_driver(const std::string&, const std::string&, const std::string&,
                     const std::function<void(const std::string&)>&, const std::function<void()>&)
{
    return DriverRun{};
}

bool error_is_terminal() { return false; }
std::string make_work_folder() { return ""; }
bool make_folder(const std::string&) { return false; }
void remove_tree(const std::string&) {}
std::string cache_folder() { return ""; }
bool read_own_file(const std::string&, std::string&) { return false; }
bool write_own_file(const std::string&, const std::string&) { return false; }
