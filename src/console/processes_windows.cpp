#include "console/processes.h"

#include <windows.h>
#include <io.h>

// The full-wave engine's Python interface is a Debian package: the Windows
// program's commands start no programs. The calls below still start one
// as the POSIX program does, in a job of its own.
const bool programs_run_here = false;

namespace {

// A word as the C runtime splits a command line back into words: quoted
// when it holds a blank or a quote, each quote and the backslashes before
// it escaped.
std::string quoted(const std::string& word)
{
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos)
        return word;
    std::string q = "\"";
    std::size_t slashes = 0;
    for (char ch : word) {
        if (ch == '\\') {
            ++slashes;
            continue;
        }
        q.append(ch == '"' ? 2 * slashes + 1 : slashes, '\\');
        slashes = 0;
        q += ch;
    }
    q.append(2 * slashes, '\\');
    return q + "\"";
}

volatile LONG stop_asked = 0;

BOOL WINAPI ask_stop(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    ::InterlockedExchange(&stop_asked, 1);
    return TRUE;
}

// Ctrl+C and Ctrl+Break stop the run while it goes, as before it afterwards.
class StopKeys {
public:
    StopKeys()
    {
        ::InterlockedExchange(&stop_asked, 0);
        ::SetConsoleCtrlHandler(ask_stop, TRUE);
    }
    ~StopKeys() { ::SetConsoleCtrlHandler(ask_stop, FALSE); }
    StopKeys(const StopKeys&) = delete;
    StopKeys& operator=(const StopKeys&) = delete;
};

// A started program in a job that ends every process in it when its last
// handle closes: ours, which no other process inherits, so that the
// program and all it starts end with us however we end (TerminateProcess
// too, which nothing can handle).
class Started {
public:
    // Its input the empty device, its output and errors into `out` (the
    // empty device when null), in a process group of its own, which a
    // Ctrl+C at our console does not reach. Not started when it could not
    // be made.
    Started(const std::vector<std::string>& words, HANDLE out)
    {
        job_ = ::CreateJobObjectA(nullptr, nullptr);
        if (!job_ || words.empty())
            return;
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!::SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits))
            return;
        SECURITY_ATTRIBUTES inherited {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE null = ::CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                    OPEN_EXISTING, 0, nullptr);
        std::string line;
        for (const std::string& w : words)
            line += (line.empty() ? "" : " ") + quoted(w);
        STARTUPINFOA start {};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = null;
        start.hStdOutput = out ? out : null;
        start.hStdError = out ? out : null;
        PROCESS_INFORMATION info {};
        // Suspended until it is in the job, so that nothing it starts is outside it.
        if (::CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE,
                             CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &start,
                             &info)) {
            if (::AssignProcessToJobObject(job_, info.hProcess)) {
                process_ = info.hProcess;
                id_ = info.dwProcessId;
                ::ResumeThread(info.hThread);
            } else {
                ::TerminateProcess(info.hProcess, 1);
                ::CloseHandle(info.hProcess);
            }
            ::CloseHandle(info.hThread);
        }
        if (null != INVALID_HANDLE_VALUE)
            ::CloseHandle(null);
    }
    // Ends what is left in the job.
    ~Started()
    {
        if (process_)
            ::CloseHandle(process_);
        if (job_)
            ::CloseHandle(job_);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    bool running() const { return process_ != nullptr; }

    // The program's exit code, once it has ended.
    DWORD wait()
    {
        ::WaitForSingleObject(process_, INFINITE);
        DWORD code = 1;
        ::GetExitCodeProcess(process_, &code);
        return code;
    }

    // The program is asked to end (Ctrl+Break to its group), and made to
    // after three seconds, with all it started.
    void stop()
    {
        ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, id_);
        ::WaitForSingleObject(process_, 3000);
        ::TerminateJobObject(job_, 1);
        ::WaitForSingleObject(process_, INFINITE);
    }

private:
    HANDLE job_ = nullptr;
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

}  // namespace

bool program_succeeds(const std::vector<std::string>& words)
{
    Started program(words, nullptr);
    return program.running() && program.wait() == 0;
}

// A job is the one tether here: the pipe's watcher is a POSIX one.
WatchedRun run_watched(const std::vector<std::string>& words, const std::function<void(const std::string&)>& on_line,
                       const std::function<void()>& on_tick, Tether)
{
    WatchedRun run;
    SECURITY_ATTRIBUTES inherited {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE from = nullptr, to = nullptr;
    if (!::CreatePipe(&from, &to, &inherited, 0))
        return run;
    ::SetHandleInformation(from, HANDLE_FLAG_INHERIT, 0);
    StopKeys keys;
    Started program(words, to);
    ::CloseHandle(to);
    if (!program.running()) {
        ::CloseHandle(from);
        return run;
    }
    std::string pending;
    char buffer[4096];
    ULONGLONG last_tick = 0;
    for (;;) {
        if (stop_asked) {
            ::CloseHandle(from);
            program.stop();
            run.end = ProgramEnd::interrupted;
            return run;
        }
        ULONGLONG now = ::GetTickCount64();
        if (now - last_tick >= 250) {
            on_tick();
            last_tick = now;
        }
        // An anonymous pipe cannot be waited on with a timeout: what it
        // holds is looked at, and the end is a broken pipe once the
        // program and all it started have closed their ends.
        DWORD ready = 0;
        if (!::PeekNamedPipe(from, nullptr, 0, nullptr, &ready, nullptr))
            break;
        if (ready == 0) {
            ::Sleep(20);
            continue;
        }
        DWORD got = 0;
        if (!::ReadFile(from, buffer, ready < sizeof buffer ? ready : sizeof buffer, &got, nullptr) || got == 0)
            break;
        pending.append(buffer, got);
        std::size_t end;
        while ((end = pending.find_first_of("\r\n")) != std::string::npos) {
            if (end > 0)
                on_line(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    ::CloseHandle(from);
    if (!pending.empty())
        on_line(pending);
    DWORD code = program.wait();
    if (stop_asked) {
        run.end = ProgramEnd::interrupted;
        return run;
    }
    run.end = code == 0 ? ProgramEnd::finished : ProgramEnd::failed;
    run.status = static_cast<int>(code);
    return run;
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
