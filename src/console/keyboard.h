// The menu keyboard on a terminal or a Windows console: one keystroke,
// taken raw (no echo, no Enter, Ctrl+C as a key), while every other answer
// is read as a line. The keyboard is raw only while a key is awaited, and
// its settings are put back on every way out, signals (or the console's
// Ctrl+C, Ctrl+Break and close) included. On a terminal the suspend key
// (Ctrl+Z) stops the program as it would at a prompt: the terminal is put
// back first, and made raw again when the program is continued. A Windows
// console has no job control; there Ctrl+Z then Enter at a prompt is the
// end of the input. One source per platform implements this header.
#pragma once

#include <cstddef>
#include <cstdint>

// Key codes: high byte a scan code, low byte the character. Function and
// cursor keys have character 0; Ctrl+C has scan code 0x2E and character 3.
inline constexpr std::uint16_t ctrl_c_key = 0x2E03;
inline constexpr std::uint16_t special_key = 0x0100;
// No key: the program was stopped (by the suspend key or a signal) and has
// been continued; the terminal is raw again and the screen must be drawn
// again, since the shell has used it meanwhile.
inline constexpr std::uint16_t continued_key = 0xFF00;

// Puts the terminal in raw mode for its lifetime.
class RawKeyboard {
public:
    RawKeyboard();
    ~RawKeyboard();
    RawKeyboard(const RawKeyboard&) = delete;
    RawKeyboard& operator=(const RawKeyboard&) = delete;

    // Sleeps in the operating system until a key arrives, then returns
    // it; continued_key after a stop; 0 when the terminal has gone away.
    // An escape sequence (a function or cursor key) or a character of
    // several bytes is taken whole, as one key; a NUL byte is no key.
    std::uint16_t wait_key();
};

// True when the descriptor (0 to 2) is a terminal or a console window, not
// a file, pipe or device.
bool is_terminal(int fd);

// Reads what is typed or piped on the descriptor as read() does: the
// number of bytes, 0 at the end of the input, -1 on an error. Typed lines
// end in LF alone on every platform.
long read_input(int fd, char* buffer, std::size_t size);
