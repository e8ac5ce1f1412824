#include "shell/keyboard.h"

#include <csignal>
#include <initializer_list>
#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct termios saved_settings;
volatile std::sig_atomic_t raw_active = 0;
bool handlers_installed = false;

void restore_terminal()
{
    if (raw_active) {
        ::tcsetattr(0, TCSANOW, &saved_settings);
        raw_active = 0;
    }
}

extern "C" void on_fatal_signal(int sig)
{
    restore_terminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void install_handlers()
{
    if (handlers_installed)
        return;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        std::signal(sig, on_fatal_signal);
    handlers_installed = true;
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

}  // namespace

std::uint16_t KeyEvent()
{
    if (!byte_within(0))
        return 0;
    int b = read_byte();
    return b < 0 ? 0 : key_from_byte(b);
}

RawKeyboard::RawKeyboard()
{
    install_handlers();
    if (::tcgetattr(0, &saved_settings) != 0)
        return;
    struct termios raw = saved_settings;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw_active = 1;
    ::tcsetattr(0, TCSANOW, &raw);
}

RawKeyboard::~RawKeyboard()
{
    if (raw_active) {
        // TCSANOW keeps keys typed ahead for the prompts that follow.
        ::tcsetattr(0, TCSANOW, &saved_settings);
        raw_active = 0;
    }
}

std::uint16_t RawKeyboard::wait_key()
{
    for (;;) {
        if (!byte_within(-1))
            return 0;
        int b = read_byte();
        if (b < 0)
            return 0;  // the terminal has hung up
        if (std::uint16_t k = key_from_byte(b))
            return k;
    }
}
