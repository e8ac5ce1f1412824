/*
 * Turns one console key record into a menu key code, and shortens a typed line in place. The key
 * function works by elimination: it drops the records that give no key, maps Alt, Ctrl+C and
 * non-ASCII cases to fixed codes, and lets what remains through as its own character. Neither
 * function keeps state between calls.
 */
#include "console/key_decoding.h"

#include "console/keyboard.h"

namespace {

// Virtual-key codes of the keys that only modify others.
constexpr std::uint16_t vk_shift = 0x10, vk_control = 0x11, vk_menu = 0x12, vk_capital = 0x14,
                        vk_lwin = 0x5B, vk_rwin = 0x5C, vk_numlock = 0x90, vk_scroll = 0x91,
                        vk_lshift = 0xA0, vk_rmenu = 0xA5, vk_numpad0 = 0x60, vk_numpad9 = 0x69;

bool is_modifier(std::uint16_t vk)
{
    return vk == vk_shift || vk == vk_control || vk == vk_menu || vk == vk_capital || vk == vk_lwin
           || vk == vk_rwin || vk == vk_numlock || vk == vk_scroll || (vk >= vk_lshift && vk <= vk_rmenu);
}

bool is_low_surrogate(std::uint16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::uint16_t key_from_console_event(const ConsoleKeyEvent& event)
{
    if (!event.is_key)
        return 0;
    std::uint16_t c = event.character;
    // The one release that counts: an Alt release carrying 65 skips the release, modifier and Alt
    // tests below and returns 65.
    bool composed = !event.key_down && event.virtual_key == vk_menu && c != 0;
    if (!event.key_down && !composed)
        return 0;
    if (!composed && is_modifier(event.virtual_key))
        return 0;
    bool numpad_digit = event.virtual_key >= vk_numpad0 && event.virtual_key <= vk_numpad9;
    if (!composed && event.alt_held && numpad_digit && c == 0)
        return 0;
    if (is_low_surrogate(c))
        return 0;
    if (!composed && event.alt_held && !event.ctrl_held)
        return special_key;
    if (c == 3)
        return ctrl_c_key;
    if (c == 0 || c == 0x1B || c >= 0x80)
        return special_key;
    return c;
}

std::size_t typed_line(char* line, std::size_t size)
{
    if (size > 0 && line[0] == 0x1A)
        return 0;
    // `kept` never passes `i`, so no unread byte is overwritten. "a\r\n" keeps 2 bytes; a CR
    // without an LF right behind it stays.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i)
        if (!(line[i] == '\r' && i + 1 < size && line[i + 1] == '\n'))
            line[kept++] = line[i];
    return kept;
}
