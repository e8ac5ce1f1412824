/*
 * Finds a Python able to import the engine's modules by running a one-line import in each
 * candidate.
 */
#include "fullwave/driver_process.h"

#include "console/system.h"

namespace {

bool imports_openems(const std::string& python)
{
    return system_calls().program_succeeds({python, "-c", "import openEMS, CSXCAD, h5py"});
}

}  // namespace

bool full_wave_runs_here() { return programs_run_here; }

std::string openems_python()
{
    // A variable that is set settles the matter: if it fails, no other Python is tried.
    if (std::optional<std::string> given = system_calls().variable("QUELMIR_PYTHON"))
        return !given->empty() && imports_openems(*given) ? *given : "";
    for (const char* python : {"/usr/bin/python3", "python3"})
        if (imports_openems(python))
            return python;
    return "";
}
