// The calls on the system that a full-wave run needs: finding a Python
// with openEMS's interface, running the driver with its output read line
// by line and stopped on Ctrl+C, the work folder, and the cache's own
// files. One source per platform; the Windows program runs no driver.
#pragma once

#include <functional>
#include <string>

// False where the program cannot drive openEMS (the Windows build).
extern const bool full_wave_runs_here;

// The Python that imports openEMS, CSXCAD and h5py: $QUELMIR_PYTHON when
// set, else Debian's /usr/bin/python3 (where python3-openems installs),
// else python3 on the PATH; empty when none does.
std::string openems_python();

enum class DriverEnd { finished, failed, interrupted, not_started };

struct DriverRun {
    DriverEnd end = DriverEnd::not_started;
    int status = 0;  // the driver's exit status when it failed
};

// Runs `python script` in `folder` in a process group of its own, each
// line of its output and errors handed to `on_line`, and `on_tick` called
// at least once a second. Ctrl+C (SIGINT) or SIGTERM stops the group and
// ends the run as interrupted.
DriverRun run_driver(const std::string& python, const std::string& folder, const std::string& script,
                     const std::function<void(const std::string&)>& on_line, const std::function<void()>& on_tick);

bool error_is_terminal();

// A new folder of its own under $TMPDIR (or /tmp); empty on failure.
std::string make_work_folder();
// `path` made a folder (with its parents) or already one; false otherwise.
bool make_folder(const std::string& path);
void remove_tree(const std::string& path);

// $XDG_CACHE_HOME/quelmir/simulate, or ~/.cache/quelmir/simulate, made
// with only the user's access; empty when it cannot be made or is not the
// user's own folder (a link, another's).
std::string cache_folder();
// The file's text when it is a plain file of the user's own, not a link.
bool read_own_file(const std::string& path, std::string& text);
// Written whole under a temporary name beside it, then renamed over it.
bool write_own_file(const std::string& path, const std::string& text);
