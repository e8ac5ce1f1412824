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

// Starts words[0] (searched on the PATH) in a process group of its own,
// its output and errors into `out` (or the empty device when -1), its
// input the empty device, every signal at its default and none blocked.
// On Linux it is killed when we end, by any signal. 0 when it could not
// start: the child tells the exec's failure through a pipe that closes
// when the exec succeeds.
pid_t start(const std::vector<std::string>& words, int out)
{
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    int told[2];
    if (::pipe(told) != 0)
        return 0;
    ::fcntl(told[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(told[1], F_SETFD, FD_CLOEXEC);
    const pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to the exec.
        ::setpgid(0, 0);
#ifdef __linux__
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
#endif
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(out >= 0 ? out : null, 1);
        ::dup2(out >= 0 ? out : null, 2);
        for (int sig = 1; sig < NSIG; ++sig)
            if (sig != SIGKILL && sig != SIGSTOP)
                ::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execvp(argv[0], argv.data());
        int error = errno;
        ssize_t put = ::write(told[1], &error, sizeof error);
        (void)put;
        ::_exit(127);
    }
    ::close(told[1]);
    if (pid < 0) {
        ::close(told[0]);
        return 0;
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
        return 0;
    }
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
    for (int i = 0; i < 30; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ::kill(-pid, SIGKILL);
            return;
        }
        ::usleep(100000);
    }
    ::kill(-pid, SIGKILL);
    wait_for(pid);
}

}  // namespace

bool program_succeeds(const std::vector<std::string>& words)
{
    pid_t pid = start(words, -1);
    if (pid == 0)
        return false;
    int status = wait_for(pid);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

WatchedRun run_watched(const std::vector<std::string>& words, const std::function<void(const std::string&)>& on_line,
                       const std::function<void()>& on_tick)
{
    WatchedRun run;
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    StopSignals signals;
    pid_t pid = start(words, fds[1]);
    ::close(fds[1]);
    if (pid == 0) {
        ::close(fds[0]);
        return run;
    }
    std::string pending;
    char buffer[4096];
    for (;;) {
        if (stop_asked) {
            ::close(fds[0]);
            stop_group(pid);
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
    int status = wait_for(pid);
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
