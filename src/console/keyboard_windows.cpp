#include "console/keyboard.h"

#include "console/key_decoding.h"

#include <climits>
#include <cstdlib>
#include <io.h>
#include <windows.h>

namespace {

HANDLE input_handle() { return ::GetStdHandle(STD_INPUT_HANDLE); }

// The console input mode from before the menu made it raw, kept for the
// console event handler, which the system runs on a thread of its own.
DWORD saved_mode = 0;
volatile LONG raw_active = 0;
bool handler_installed = false;

void restore_console()
{
    if (::InterlockedExchange(&raw_active, 0))
        ::SetConsoleMode(input_handle(), saved_mode);
}

// Ctrl+C at a prompt, Ctrl+Break, closing the window, logging off: the
// console gets its mode back, then the system's own handler ends the
// program as it would have.
BOOL WINAPI on_console_event(DWORD)
{
    restore_console();
    return FALSE;
}

void install_handler()
{
    if (handler_installed)
        return;
    ::SetConsoleCtrlHandler(on_console_event, TRUE);
    std::atexit(restore_console);
    handler_installed = true;
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

}  // namespace

RawKeyboard::RawKeyboard()
{
    install_handler();
    HANDLE in = input_handle();
    DWORD mode = 0;
    if (!::GetConsoleMode(in, &mode))
        return;
    saved_mode = mode;
    // Without processed input Ctrl+C is a key, not an event; without
    // virtual-terminal input a cursor key is one record, not a sequence.
    DWORD raw = mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT | 0x0200);
    ::InterlockedExchange(&raw_active, 1);
    ::SetConsoleMode(in, raw);
}

RawKeyboard::~RawKeyboard() { restore_console(); }

std::uint16_t RawKeyboard::wait_key()
{
    HANDLE in = input_handle();
    for (;;) {
        // Sleeps in the system until a record arrives.
        INPUT_RECORD record;
        DWORD n = 0;
        if (!::ReadConsoleInputW(in, &record, 1, &n) || n == 0)
            return 0;
        ConsoleKeyEvent event;
        event.is_key = record.EventType == KEY_EVENT;
        if (event.is_key) {
            const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
            event.key_down = key.bKeyDown != 0;
            event.virtual_key = key.wVirtualKeyCode;
            event.character = static_cast<std::uint16_t>(key.uChar.UnicodeChar);
            event.alt_held = (key.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
            event.ctrl_held = (key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
        }
        if (std::uint16_t k = key_from_console_event(event))
            return k;
    }
}

bool is_terminal(int fd)
{
    HANDLE h = handle_of(fd);
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode) != 0;
}

namespace {

// The first half of a character outside the Basic Multilingual Plane that
// ended the last read, for the read that brings its second half.
wchar_t pending_high_surrogate = 0;

// What is typed, as the console has it: UTF-16, whatever its code page
// (a read in the code page loses every character outside ASCII on many
// consoles, even when that is UTF-8). The dialogue reads UTF-8, as a
// terminal's, so that a name typed is the name a UTF-8 answer file gives.
// Returns the bytes, 0 when the console gave nothing.
long read_console_utf8(HANDLE console, char* buffer, unsigned int want)
{
    // Older consoles refuse reads much above 16 KB; a typed line is far
    // shorter. A unit takes at most 3 bytes of UTF-8 (a pair of them 4).
    wchar_t units[4096];
    DWORD have = 0;
    if (pending_high_surrogate != 0)
        units[have++] = pending_high_surrogate;
    pending_high_surrogate = 0;
    DWORD room = want / 3 < 4096 ? want / 3 : 4096;
    if (room <= have)
        return 0;
    DWORD got = 0;
    if (!::ReadConsoleW(console, units + have, room - have, &got, nullptr) || got == 0)
        return 0;
    have += got;
    if (have > 1 && units[have - 1] >= 0xD800 && units[have - 1] <= 0xDBFF)
        pending_high_surrogate = units[--have];
    int bytes = ::WideCharToMultiByte(CP_UTF8, 0, units, static_cast<int>(have), buffer, static_cast<int>(want), nullptr,
                                      nullptr);
    return bytes > 0 ? bytes : 0;
}

}  // namespace

long read_input(int fd, char* buffer, std::size_t size)
{
    unsigned int want = size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size);
    if (!is_terminal(fd))
        return ::_read(fd, buffer, want);
    if (long got = read_console_utf8(handle_of(fd), buffer, want))
        return static_cast<long>(typed_line(buffer, static_cast<std::size_t>(got)));
    // Nothing read: the console was closed, or Ctrl+C interrupted the read,
    // and the event handler is about to end the program; give it the time
    // to, so that an interrupted prompt does not read as end of input.
    ::Sleep(200);
    return 0;
}
