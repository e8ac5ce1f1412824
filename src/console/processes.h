// The programs a command starts and watches, and the processes it knows by
// their ids. A watched program runs in a process group of its own with
// its output and errors read line by line; Ctrl+C, SIGTERM, SIGHUP (the
// terminal closed) and SIGQUIT stop the group, and the program ends with
// ours however ours ends, even by SIGKILL (see Tether). One source per
// platform; the Windows program starts no programs for its commands.
#pragma once

#include <functional>
#include <string>
#include <vector>

// False where the program starts no other programs (the Windows build).
extern const bool programs_run_here;

// How a started program is made to end when ours ends, by whatever means:
// `native` is the platform's own (Linux: the kernel's death signal to the
// program; Windows: a job that ends with the last handle on it, which is
// ours); `pipe` a watcher in the program's group that holds the one end
// of a pipe whose other end only we hold, and ends the whole group when
// it closes. The POSIX systems without a death signal take the pipe; a
// test may ask for it anywhere.
enum class Tether { native, pipe };

// True when `words` (argv[0] searched on the PATH) runs to exit status 0,
// its input, output and errors on the empty device.
bool program_succeeds(const std::vector<std::string>& words);

enum class ProgramEnd { finished, failed, interrupted, not_started };

struct WatchedRun {
    ProgramEnd end = ProgramEnd::not_started;
    int status = 0;  // the exit status when it failed, 128 + the signal that ended it
};

// Runs `words`, each line of its output and errors handed to `on_line`
// (a line ends at "\n" or "\r"), `on_tick` called at least once a second;
// a stop signal ends the group and the run as interrupted.
WatchedRun run_watched(const std::vector<std::string>& words, const std::function<void(const std::string&)>& on_line,
                       const std::function<void()>& on_tick, Tether tether = Tether::native);

// This process's id, and whether the process of an id is gone (an id we
// may not signal belongs to a live process).
long own_process_id();
bool process_gone(long id);

bool error_is_terminal();
