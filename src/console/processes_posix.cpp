#include "console/processes.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

const bool programs_run_here = true;

namespace {

volatile std::sig_atomic_t stop_asked = 0;

void ask_stop(int) { stop_asked = 1; }

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The stop signals handled while a watched program runs, the earlier
// handling put back afterwards. A signal the program was started to
// ignore (a job started in the background by a script, nohup) stays
// ignored.
class StopSignals {
public:
    StopSignals()
    {
        stop_asked = 0;
        struct sigaction a {};
        a.sa_handler = ask_stop;
        sigemptyset(&a.sa_mask);
        for (int i = 0; i < count; ++i) {
            ::sigaction(stop_signals[i], &a, &before_[i]);
            if (before_[i].sa_handler == SIG_IGN)
                ::sigaction(stop_signals[i], &before_[i], nullptr);
        }
    }
    ~StopSignals()
    {
        for (int i = 0; i < count; ++i)
            ::sigaction(stop_signals[i], &before_[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr int count = sizeof stop_signals / sizeof stop_signals[0];
    struct sigaction before_[count] {};
};

#ifdef __linux__
constexpr bool death_signal_here = true;
#else
constexpr bool death_signal_here = false;
#endif

// In the started program's process, before its exec: a watcher in its
// group that waits on the pipe from us and, when the pipe closes (we
// ended, however, or the run is over), ends the group with itself. It
// keeps no other descriptor, so that the program's output closes when the
// program ends. Only async-signal-safe calls; a watcher that cannot be
// made leaves the program unwatched, as before the pipe.
void start_watcher(int from_us, int null)
{
    if (::fork() != 0)
        return;
    for (int fd = 0; fd <= 2; ++fd)
        ::dup2(null, fd);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != from_us)
            ::close(fd);
    char byte;
    while (::read(from_us, &byte, 1) < 0 && errno == EINTR) {
    }
    ::kill(0, SIGKILL);
    ::_exit(0);
}

// A program we started: its process (0 when none), and our end of its
// tether's pipe (-1 when it has none), held until the program is waited
// for.
struct Started {
    pid_t pid = 0;
    int tether = -1;
};

// Starts words[0] (searched on the PATH) in a process group of its own,
// its output and errors into `out` (or the empty device when -1), its
// input the empty device, every signal at its default and none blocked,
// tied to us by `tether`. No process when it could not start: the child
// tells the exec's failure through a pipe that closes when the exec
// succeeds.
Started start(const std::vector<std::string>& words, int out, Tether tether)
{
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    const bool by_pipe = tether == Tether::pipe || !death_signal_here;
    int told[2];
    if (::pipe(told) != 0)
        return {};
    int life[2] = {-1, -1};
    if (by_pipe && ::pipe(life) != 0) {
        ::close(told[0]);
        ::close(told[1]);
        return {};
    }
    for (int fd : {told[0], told[1], life[0], life[1]})
        if (fd >= 0)
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    const pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to the exec.
        ::setpgid(0, 0);
#ifdef __linux__
        if (!by_pipe) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(127);
        }
#endif
        (void)parent;
        for (int sig = 1; sig < NSIG; ++sig)
            if (sig != SIGKILL && sig != SIGSTOP)
                ::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        int null = ::open("/dev/null", O_RDWR);
        if (by_pipe) {
            ::close(life[1]);
            start_watcher(life[0], null);
            ::close(life[0]);
        }
        ::dup2(null, 0);
        ::dup2(out >= 0 ? out : null, 1);
        ::dup2(out >= 0 ? out : null, 2);
        ::execvp(argv[0], argv.data());
        int error = errno;
        ssize_t put = ::write(told[1], &error, sizeof error);
        (void)put;
        ::_exit(127);
    }
    ::close(told[1]);
    if (life[0] >= 0)
        ::close(life[0]);
    if (pid < 0) {
        ::close(told[0]);
        if (life[1] >= 0)
            ::close(life[1]);
        return {};
    }
    // Set from here as well, so that a stop before the child ran finds its group.
    ::setpgid(pid, pid);
    int error = 0;
    ssize_t got;
    while ((got = ::read(told[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(told[0]);
    if (got > 0) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (life[1] >= 0)
            ::close(life[1]);
        return {};
    }
    return {pid, life[1]};
}

// Waits for the program, then lets go of its tether: its watcher ends
// what is left of the group.
int wait_for(Started& run)
{
    int status = 0;
    while (::waitpid(run.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (run.tether >= 0)
        ::close(run.tether);
    run.tether = -1;
    return status;
}

// The group is asked to end, and made to after three seconds.
void stop_group(Started& run)
{
    const pid_t pid = run.pid;
    ::kill(-pid, SIGTERM);
    for (int i = 0; i < 30; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ::kill(-pid, SIGKILL);
            if (run.tether >= 0)
                ::close(run.tether);
            run.tether = -1;
            return;
        }
        ::usleep(100000);
    }
    ::kill(-pid, SIGKILL);
    wait_for(run);
}

}  // namespace

bool program_succeeds(const std::vector<std::string>& words)
{
    Started run = start(words, -1, Tether::native);
    if (run.pid == 0)
        return false;
    int status = wait_for(run);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

WatchedRun run_watched(const std::vector<std::string>& words, const std::function<void(const std::string&)>& on_line,
                       const std::function<void()>& on_tick, Tether tether)
{
    WatchedRun run;
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    StopSignals signals;
    Started started = start(words, fds[1], tether);
    ::close(fds[1]);
    if (started.pid == 0) {
        ::close(fds[0]);
        return run;
    }
    std::string pending;
    char buffer[4096];
    for (;;) {
        if (stop_asked) {
            ::close(fds[0]);
            stop_group(started);
            run.end = ProgramEnd::interrupted;
            return run;
        }
        struct pollfd p {fds[0], POLLIN, 0};
        int ready = ::poll(&p, 1, 250);
        on_tick();
        if (ready <= 0)
            continue;
        ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while ((end = pending.find_first_of("\r\n")) != std::string::npos) {
            if (end > 0)
                on_line(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    ::close(fds[0]);
    if (!pending.empty())
        on_line(pending);
    int status = wait_for(started);
    if (stop_asked) {
        run.end = ProgramEnd::interrupted;
        return run;
    }
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.end = ok ? ProgramEnd::finished : ProgramEnd::failed;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

long own_process_id() { return static_cast<long>(::getpid()); }

bool process_gone(long id)
{
    return id > 0 && ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

bool error_is_terminal() { return ::isatty(2) == 1; }
