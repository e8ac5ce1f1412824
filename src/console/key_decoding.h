// How a Windows console's input becomes what the dialogue reads, in plain
// numbers and bytes, so that it builds and is tested on every platform:
// the fields of one console input record that tell keys apart become a
// menu key (the codes of keyboard.h, to which the terminal's bytes decode
// too), and a line typed at a prompt becomes the bytes of a terminal's.
#pragma once

#include <cstddef>
#include <cstdint>

struct ConsoleKeyEvent {
    bool is_key = true;             // a keyboard event (not mouse, focus or resize)
    bool key_down = true;           // pressed, not released
    std::uint16_t virtual_key = 0;  // the console's virtual-key code
    std::uint16_t character = 0;    // the UTF-16 unit the key types, 0 for none
    bool alt_held = false;          // either Alt key down with it
    bool ctrl_held = false;         // either Ctrl key down with it
};

// The menu key of one event, or 0 when the event is no key of its own: a
// release, a modifier (Shift, Ctrl, Alt, the locks, the Windows keys)
// pressed alone, or the second half of a character outside the Basic
// Multilingual Plane (its first half was the key). Ctrl+C is ctrl_c_key;
// a function, cursor or Escape key, or a character outside ASCII, is one
// special_key, and so is a key typed with Alt, as a terminal sends it
// (Escape, then the key): Alt+H is no H. Right Alt with Ctrl is AltGr,
// which types the characters of its layout as they are. Alt+numpad digits
// compose a character: the digits are no key, and the release of Alt,
// which carries the character, is the key.
std::uint16_t key_from_console_event(const ConsoleKeyEvent& event);

// A line as the console gives it to a read at a prompt, made a terminal's
// in place: CR LF becomes LF. Returns the bytes kept, or 0 when the line
// starts with Ctrl+Z, the console's end of input (what follows it on the
// line is dropped).
std::size_t typed_line(char* line, std::size_t size);
