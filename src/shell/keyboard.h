// The menu keyboard on a terminal: one keystroke, taken raw (no echo, no
// Enter, Ctrl+C as a key), while every other answer is read as a line.
// The terminal is raw only while a key is awaited, and its settings are
// put back on every way out, signals included.
#pragma once

#include <cstdint>

// Key codes: high byte a scan code, low byte the character. Function and
// cursor keys have character 0; Ctrl+C has scan code 0x2E and character 3.
inline constexpr std::uint16_t ctrl_c_key = 0x2E03;
inline constexpr std::uint16_t special_key = 0x0100;

// Never waits: 0 when no key is waiting, else the key, removed from the
// keyboard. An escape sequence (a function or cursor key) or a character
// of several bytes is taken whole, as one key. Call only in raw mode.
std::uint16_t KeyEvent();

// Puts the terminal in raw mode for its lifetime.
class RawKeyboard {
public:
    RawKeyboard();
    ~RawKeyboard();
    RawKeyboard(const RawKeyboard&) = delete;
    RawKeyboard& operator=(const RawKeyboard&) = delete;

    // Sleeps in the operating system until a key arrives, then returns
    // it; 0 when the terminal has gone away.
    std::uint16_t wait_key();
};

// Clears a terminal screen and puts the cursor at the top left corner.
inline constexpr const char* clear_screen = "\033[H\033[2J";
