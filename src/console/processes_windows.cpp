#include "console/processes.h"

#include <windows.h>
#include <io.h>

// The full-wave engine's Python interface is a Debian package: the Windows
// program starts nothing.
const bool programs_run_here = false;

bool program_succeeds(const std::vector<std::string>&) { return false; }

WatchedRun run_watched(const std::vector<std::string>&, const std::function<void(const std::string&)>&,
                       const std::function<void()>&, Tether)
{
    return WatchedRun{};
}

long own_process_id() { return static_cast<long>(::GetCurrentProcessId()); }

bool process_gone(long id)
{
    HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!h)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    bool gone = ::GetExitCodeProcess(h, &code) && code != STILL_ACTIVE;
    ::CloseHandle(h);
    return gone;
}

bool error_is_terminal() { return ::_isatty(2) != 0; }
