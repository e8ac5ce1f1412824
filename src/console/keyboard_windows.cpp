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

long read_input(int fd, char* buffer, std::size_t size)
{
    unsigned int want = size > INT_MAX ? INT_MAX : static_cast<unsigned int>(size);
    if (!is_terminal(fd))
        return ::_read(fd, buffer, want);
    // Older consoles refuse reads much above 16 KB; a typed line is far
    // shorter.
    const unsigned int console_most = 16384;
    DWORD got = 0;
    if (::ReadFile(handle_of(fd), buffer, want < console_most ? want : console_most, &got, nullptr) && got > 0)
        return static_cast<long>(typed_line(buffer, got));
    // Nothing read: the console was closed, or Ctrl+C interrupted the read,
    // and the event handler is about to end the program; give it the time
    // to, so that an interrupted prompt does not read as end of input.
    ::Sleep(200);
    return 0;
}
