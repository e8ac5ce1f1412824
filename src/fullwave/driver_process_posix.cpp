/*
 * Runs child processes with posix_spawn and keeps the files around them. run_driver installs the
 * signal handlers, starts the driver in its own process group with its output on a pipe, and loops
 * between polling that pipe and looking at `stop_asked`, the one flag the handler sets. Every
 * child that starts is reaped, by wait_for or stop_group. The flag and the handlers belong to the
 * whole process, so only one run may be active at a time. The cache functions accept only folders
 * and plain files owned by the effective user.
 */
#include "fullwave/driver_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program.
extern char** environ;

// External only because the header declares it extern first; a const at namespace scope is
// otherwise private to its source.
const bool full_wave_runs_here = true;

namespace {

// The type a signal handler may portably write; the loop reads it between polls.
volatile std::sig_atomic_t stop_asked = 0;

void ask_stop(int) { stop_asked = 1; }

// Ctrl+C and SIGTERM handled while the driver runs, the earlier handling
// put back afterwards. A signal the program was started to ignore (a job
// started in the background by a script) stays ignored.
class StopSignals {
public:
    StopSignals()
    {
        // Cleared before the handlers go in, so a stop left from an earlier run cannot end this
        // one.
        stop_asked = 0;
        // sa_flags stays 0, without SA_RESTART, so a signal can make a blocked call fail with
        // EINTR; the callers retry.
        struct sigaction a {};
        a.sa_handler = ask_stop;
        sigemptyset(&a.sa_mask);
        ::sigaction(SIGINT, &a, &int_);
        ::sigaction(SIGTERM, &a, &term_);
        if (int_.sa_handler == SIG_IGN)
            ::sigaction(SIGINT, &int_, nullptr);
        if (term_.sa_handler == SIG_IGN)
            ::sigaction(SIGTERM, &term_, nullptr);
    }
    ~StopSignals()
    {
        ::sigaction(SIGINT, &int_, nullptr);
        ::sigaction(SIGTERM, &term_, nullptr);
    }
    // A copy would put the earlier handling back twice.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction int_ {}, term_ {};
};

// Starts argv[0] (searched on the PATH) in a process group of its own, its
// output and errors into `out` (or /dev/null when -1), the signals at
// their defaults. 0 when it could not start.
pid_t start(const std::vector<std::string>& words, int out)
{
    // The pointers borrow the strings of `words`, which outlive the spawn call; the list must end
    // in a null.
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    if (out >= 0) {
        posix_spawn_file_actions_adddup2(&actions, out, 1);
        posix_spawn_file_actions_adddup2(&actions, out, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // No terminal input: reading it from a background process group would stop the child.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Ignored and blocked signals are inherited through exec. Without this reset a driver started
    // from a program that ignores SIGINT would ignore it too.
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    // 0 makes the child the leader of a new group whose number is its pid. That is what lets
    // stop_group signal -pid and reach the driver's own children, and it keeps the terminal's
    // Ctrl+C from reaching them directly.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, not -1.
    if (::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return pid;
}

int wait_for(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// The group is asked to end, and made to after three seconds.
void stop_group(pid_t pid)
{
    ::kill(-pid, SIGTERM);
    // 30 looks, 100 ms apart.
    for (int i = 0; i < 30; ++i) {
        int status = 0;
        // The leader is gone and reaped, but processes it started may linger in the group, so the
        // group is killed even then.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ::kill(-pid, SIGKILL);
            return;
        }
        ::usleep(100000);
    }
    ::kill(-pid, SIGKILL);
    wait_for(pid);
}

bool imports_openems(const std::string& python)
{
    // Imports for real, with the output discarded, so a missing module shows only as a nonzero
    // exit status.
    pid_t pid = start({python, "-c", "import openEMS, CSXCAD, h5py"}, -1);
    if (pid == 0)
        return false;
    int status = wait_for(pid);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool own_folder(const std::string& path)
{
    // lstat does not follow a link, so a link to a folder is refused.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// `path` a folder of the user's own, made with only the user's access if
// it was missing.
bool own_folder_made(const std::string& path)
{
    // An existing path passes here and is judged by own_folder.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return own_folder(path);
}

}  // namespace

std::string openems_python()
{
    // Once set, the variable decides alone: an empty value or a Python that fails the import gives
    // an empty result, not a search of the others.
    if (const char* given = std::getenv("QUELMIR_PYTHON"))
        return *given && imports_openems(given) ? given : "";
    for (const char* python : {"/usr/bin/python3", "python3"})
        if (imports_openems(python))
            return python;
    return "";
}

DriverRun run_driver(const std::string& python, const std::string& folder, const std::string& script,
                     const std::function<void(const std::string&)>& on_line, const std::function<void()>& on_tick)
{
    DriverRun run;
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // In place before the driver starts, so a Ctrl+C during the start is seen on the loop's first
    // pass.
    StopSignals signals;
    // The parent's copy of the write end is closed straight after, as the read would otherwise
    // never reach end of file.
    pid_t pid = start({python, folder + "/" + script}, fds[1]);
    ::close(fds[1]);
    if (pid == 0) {
        ::close(fds[0]);
        return run;
    }
    std::string pending;
    char buffer[4096];
    for (;;) {
        // The read end is closed first, so a driver blocked on a full pipe is released instead of
        // hanging there.
        if (stop_asked) {
            ::close(fds[0]);
            stop_group(pid);
            run.end = DriverEnd::interrupted;
            return run;
        }
        struct pollfd p {fds[0], POLLIN, 0};
        // Wakes after 250 ms at the latest, which keeps on_tick going through a silent driver. A
        // timeout or an interrupted poll returns to the stop test.
        int ready = ::poll(&p, 1, 250);
        on_tick();
        if (ready <= 0)
            continue;
        ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 means that the last holder of the write end has closed it.
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        // A carriage return ends a line too, so progress rewritten in place is passed on as it
        // comes. "a\r\nb" hands over "a", drops the empty piece between the two marks and keeps
        // "b" until its end arrives.
        while ((end = pending.find_first_of("\r\n")) != std::string::npos) {
            if (end > 0)
                on_line(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    ::close(fds[0]);
    // The last line may lack its end mark.
    if (!pending.empty())
        on_line(pending);
    int status = wait_for(pid);
    // A signal that came after the last stop test still counts as an interruption, even if the
    // driver exited with 0.
    if (stop_asked) {
        run.end = DriverEnd::interrupted;
        return run;
    }
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.end = ok ? DriverEnd::finished : DriverEnd::failed;
    // The shell's convention for a death by signal: SIGKILL, 9, gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

bool error_is_terminal() { return ::isatty(2) == 1; }

std::string make_work_folder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quelmir-simulate-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-ended buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return ::mkdtemp(name.data()) ? std::string(name.data()) : "";
}

bool make_folder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Asked separately, because create_directories returns false for a folder that already exists.
    return std::filesystem::is_directory(path, error);
}

void remove_tree(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

std::string cache_folder()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    // A relative path is passed over in favour of HOME.
    if (xdg && xdg[0] == '/')
        base = xdg;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.cache";
    else
        return "";
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST)
        return "";
    std::string quelmir = base + "/quelmir", simulate = quelmir + "/simulate";
    return own_folder_made(quelmir) && own_folder_made(simulate) ? simulate : "";
}

bool read_own_file(const std::string& path, std::string& text)
{
    // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps the open from
    // waiting on a FIFO with no writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    // Checked on the open descriptor, so the file judged is the file read.
    bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    text.clear();
    char buffer[65536];
    ssize_t got = 0;
    while (ours && (got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    // A read error leaves got at -1: the result is false, though `text` may hold a part.
    return ours && got == 0;
}

bool write_own_file(const std::string& path, const std::string& text)
{
    // Beside the target, so the rename stays within one file system and readers see the old text
    // or the new, not a half.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += static_cast<std::size_t>(put);
    }
    // The chain's order matters: close can report a late write error, and the rename happens only
    // once the whole text is written.
    bool ok = ::close(fd) == 0 && done == text.size() && ::rename(name.data(), path.c_str()) == 0;
    if (!ok)
        ::unlink(name.data());
    return ok;
}
