// Console input records and the menu key each must give, and lines typed
// at a prompt and what the dialogue must read of them; shared by the
// GoogleTest test and by the plain check that runs as a Windows program.
#pragma once

#include "console/key_decoding.h"
#include "console/keyboard.h"

#include <cstdint>
#include <string>

struct KeyDecodingCase {
    const char* name;
    ConsoleKeyEvent event;
    std::uint16_t key;
};

// Virtual-key codes as the console reports them.
inline constexpr std::uint16_t vk_h = 0x48, vk_u = 0x55, vk_c = 0x43, vk_q = 0x51, vk_shift = 0x10, vk_control = 0x11,
                               vk_alt = 0x12, vk_capital = 0x14, vk_lcontrol = 0xA2, vk_escape = 0x1B,
                               vk_up = 0x26, vk_f1 = 0x70, vk_return = 0x0D, vk_numpad5 = 0x65;

inline const KeyDecodingCase key_decoding_cases[] = {
    {"u pressed", {true, true, vk_u, 'u'}, 'u'},
    {"Shift+Q", {true, true, vk_q, 'Q'}, 'Q'},
    {"u released", {true, false, vk_u, 'u'}, 0},
    {"Ctrl+C", {true, true, vk_c, 3}, ctrl_c_key},
    {"Shift alone", {true, true, vk_shift, 0}, 0},
    {"Ctrl alone", {true, true, vk_control, 0}, 0},
    {"left Ctrl alone", {true, true, vk_lcontrol, 0}, 0},
    {"Caps Lock", {true, true, vk_capital, 0}, 0},
    {"Alt alone, pressed", {true, true, vk_alt, 0}, 0},
    {"Alt alone, released", {true, false, vk_alt, 0}, 0},
    {"Alt+numpad digit, no character yet", {true, true, vk_numpad5, 0, true}, 0},
    {"Alt released after Alt+0117 (u)", {true, false, vk_alt, 'u'}, 'u'},
    {"Alt+F1", {true, true, vk_f1, 0, true}, special_key},
    {"Alt+H", {true, true, vk_h, 'h', true}, special_key},
    {"Alt+Shift+U", {true, true, vk_u, 'U', true}, special_key},
    {"AltGr+Q typing @", {true, true, vk_q, '@', true, true}, '@'},
    {"cursor up", {true, true, vk_up, 0}, special_key},
    {"F1", {true, true, vk_f1, 0}, special_key},
    {"Escape", {true, true, vk_escape, 0x1B}, special_key},
    {"Enter", {true, true, vk_return, '\r'}, '\r'},
    {"e acute", {true, true, 0x45, 0x00E9}, special_key},
    {"emoji, first half", {true, true, 0, 0xD83D}, special_key},
    {"emoji, second half", {true, true, 0, 0xDE00}, 0},
    {"mouse or resize record", {false, true, 0, 0}, 0},
};

struct TypedLineCase {
    const char* name;
    std::string typed;  // as the console gives it
    std::string read;   // as the dialogue reads it; empty: the end of input
};

inline const TypedLineCase typed_line_cases[] = {
    {"a line", "10368\r\n", "10368\n"},
    {"an empty line", "\r\n", "\n"},
    {"several answers", "22.86 10.16\r\n", "22.86 10.16\n"},
    {"Ctrl+Z then Enter", "\x1a\r\n", ""},
    {"Ctrl+Z then more", "\x1a" "abc\r\n", ""},
    {"Ctrl+Z after text stays text", "ab\x1a\r\n", "ab\x1a\n"},
    {"a lone CR", "a\rb\r\n", "a\rb\n"},
    {"a line cut at its CR", "abc\r", "abc\r"},
};

inline std::string typed_line_of(std::string line)
{
    line.resize(typed_line(&line[0], line.size()));
    return line;
}
