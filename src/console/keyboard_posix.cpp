#include "console/keyboard.h"

#include "console/files.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// The settings the terminal had before the menu made it raw, and the raw
// ones, both kept for the signal handlers.
struct termios saved_settings;
struct termios raw_settings;
volatile std::sig_atomic_t raw_active = 0;
// Set by a continue (SIGCONT) and by the return from a stop.
volatile std::sig_atomic_t continued = 0;
bool handlers_installed = false;
// SIGTSTP was ignored when the program started (a shell without job
// control): the suspend key then does nothing, as it would at a prompt.
bool stop_ignored = false;
// The signal mask outside raw mode. In raw mode SIGTSTP and SIGCONT are
// blocked except while the keyboard sleeps, so that a stop or a continue
// cannot slip in between the last look at `continued` and the sleep.
sigset_t outer_mask;

sigset_t stop_and_continue()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    return set;
}

void restore_terminal()
{
    if (raw_active) {
        ::tcsetattr(0, TCSANOW, &saved_settings);
        raw_active = 0;
    }
}

void set_handler(int sig, void (*handler)(int))
{
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(sig, &action, nullptr);
}

bool ignored_from_start(int sig)
{
    struct sigaction old{};
    ::sigaction(sig, nullptr, &old);
    return old.sa_handler == SIG_IGN;
}

// Ends the program as the signal would, with the terminal put back: the
// signal is raised again under its default action and let through at
// once, so that the parent sees the program killed by that signal.
extern "C" void on_fatal_signal(int sig)
{
    restore_terminal();
    remove_pending_files();
    set_handler(sig, SIG_DFL);
    ::raise(sig);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    ::sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

// Every signal whose default action ends the process. SIGIO ends it only
// on Linux (elsewhere it is ignored by default, and must stay so).
std::vector<int> fatal_signals()
{
    std::vector<int> sigs = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                             SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU,   SIGXFSZ,
                             SIGVTALRM, SIGPROF, SIGSYS};
#ifdef SIGSTKFLT
    sigs.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    sigs.push_back(SIGPWR);
#endif
#ifdef SIGEMT
    sigs.push_back(SIGEMT);
#endif
#if defined(__linux__) && defined(SIGIO)
    sigs.push_back(SIGIO);
#endif
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        sigs.push_back(sig);
#endif
    return sigs;
}

// Stops as the default action would, but with the terminal put back
// first; SIGCONT is let through during the stop, so that its handler has
// run when the stop is over and no continue is left pending. Where the
// stop is refused (a process group without a shell to continue it) the
// program simply goes on. Only async-signal-safe calls.
extern "C" void on_stop_signal(int sig)
{
    int saved_errno = errno;
    bool was_raw = raw_active;
    restore_terminal();
    set_handler(sig, SIG_DFL);
    sigset_t let_through = stop_and_continue();
    sigset_t during;
    ::sigprocmask(SIG_UNBLOCK, &let_through, &during);
    ::raise(sig);
    ::sigprocmask(SIG_SETMASK, &during, nullptr);
    set_handler(sig, on_stop_signal);
    if (was_raw)
        raw_active = 1;  // made raw again by wait_key, out of the handler
    continued = 1;
    errno = saved_errno;
}

extern "C" void on_continue(int) { continued = 1; }

void install_handlers()
{
    if (handlers_installed)
        return;
    // A signal ignored from the start (nohup, a shell without job
    // control) stays ignored.
    for (int sig : fatal_signals())
        if (!ignored_from_start(sig))
            set_handler(sig, on_fatal_signal);
    stop_ignored = ignored_from_start(SIGTSTP);
    if (!stop_ignored)
        set_handler(SIGTSTP, on_stop_signal);
    set_handler(SIGCONT, on_continue);
    handlers_installed = true;
}

// The key that suspends the program at a prompt (Ctrl+Z unless the user
// chose another), or -1 when the terminal gives none.
int suspend_byte()
{
    cc_t c = saved_settings.c_cc[VSUSP];
    if (!(saved_settings.c_lflag & ISIG) || c == _POSIX_VDISABLE)
        return -1;
    return c;
}

// True when a byte arrives within the given milliseconds.
bool byte_within(int ms)
{
    struct pollfd p{0, POLLIN, 0};
    int n;
    do
        n = ::poll(&p, 1, ms);
    while (n < 0 && errno == EINTR);
    return n > 0 && (p.revents & (POLLIN | POLLHUP));
}

// -1 when nothing can be read (end of the terminal).
int read_byte()
{
    unsigned char b;
    ssize_t n;
    do
        n = ::read(0, &b, 1);
    while (n < 0 && errno == EINTR);
    return n == 1 ? b : -1;
}

// The rest of an escape sequence follows its ESC within a few
// milliseconds; a lone Escape key has nothing behind it.
void swallow_escape_sequence()
{
    const int gap_ms = 40;
    if (!byte_within(gap_ms))
        return;
    int b = read_byte();
    if (b == '[') {
        // Control sequence: parameters and intermediates, then a final byte.
        while (byte_within(gap_ms)) {
            b = read_byte();
            if (b < 0 || (b >= 0x40 && b <= 0x7E))
                return;
        }
    } else if (b == 'O') {
        if (byte_within(gap_ms))
            read_byte();
    }
}

void swallow_continuation_bytes()
{
    // A terminal cannot be peeked: take only bytes of the same character
    // (10xxxxxx) that have already arrived.
    while (byte_within(5)) {
        int b = read_byte();
        if (b < 0 || (b & 0xC0) != 0x80)
            return;
    }
}

// Ctrl+C has scan code 0x2E on the keyboards the key codes come from; a
// terminal gives no scan codes otherwise. A NUL byte gives 0, no key.
std::uint16_t key_from_byte(int b)
{
    if (b == 3)
        return ctrl_c_key;
    if (b == 0x1B) {
        swallow_escape_sequence();
        return special_key;
    }
    if (b >= 0xC0) {
        swallow_continuation_bytes();
        return special_key;
    }
    return static_cast<std::uint16_t>(b);
}

// Sleeps until a byte can be read, letting a stop or a continue in
// meanwhile; false when a signal ended the sleep.
bool sleep_for_byte()
{
    sigset_t awake = outer_mask;
    sigdelset(&awake, SIGTSTP);
    sigdelset(&awake, SIGCONT);
    struct pollfd p{0, POLLIN, 0};
    return ::ppoll(&p, 1, nullptr, &awake) > 0;
}

}  // namespace

RawKeyboard::RawKeyboard()
{
    install_handlers();
    sigset_t blocked = stop_and_continue();
    ::sigprocmask(SIG_BLOCK, &blocked, &outer_mask);
    continued = 0;
    if (::tcgetattr(0, &saved_settings) != 0)
        return;
    raw_settings = saved_settings;
    raw_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw_settings.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw_settings.c_cc[VMIN] = 1;
    raw_settings.c_cc[VTIME] = 0;
    raw_active = 1;
    ::tcsetattr(0, TCSANOW, &raw_settings);
}

RawKeyboard::~RawKeyboard()
{
    // TCSANOW keeps keys typed ahead for the prompts that follow.
    restore_terminal();
    ::sigprocmask(SIG_SETMASK, &outer_mask, nullptr);
}

std::uint16_t RawKeyboard::wait_key()
{
    for (;;) {
        if (continued) {
            continued = 0;
            if (raw_active)
                ::tcsetattr(0, TCSANOW, &raw_settings);
            return continued_key;
        }
        if (!sleep_for_byte()) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        int b = read_byte();
        if (b < 0)
            return 0;  // the terminal has hung up
        if (b == suspend_byte() && raw_active) {
            // As the terminal does for the key in cooked mode: the whole
            // foreground job stops, this program in on_stop_signal as
            // soon as the next sleep lets the signal in.
            if (!stop_ignored)
                ::kill(0, SIGTSTP);
            continue;
        }
        if (std::uint16_t k = key_from_byte(b))
            return k;
    }
}

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

long read_input(int fd, char* buffer, std::size_t size)
{
    ssize_t n;
    do
        n = ::read(fd, buffer, size);
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}
