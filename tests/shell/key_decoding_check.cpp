// The key decoding's cases as a program of their own, for the Windows
// build, which has no GoogleTest: exit status 0 when every case holds,
// else 1 with a line for each case that does not.
#include "shell/key_decoding_cases.h"

#include <cstdio>

int main()
{
    int failed = 0;
    for (const KeyDecodingCase& c : key_decoding_cases) {
        std::uint16_t got = key_from_console_event(c.event);
        if (got != c.key) {
            std::printf("%s: key 0x%04X, expected 0x%04X\n", c.name, got, c.key);
            ++failed;
        }
    }
    std::printf("%d of %d key decoding cases hold\n", static_cast<int>(sizeof key_decoding_cases / sizeof key_decoding_cases[0]) - failed,
                static_cast<int>(sizeof key_decoding_cases / sizeof key_decoding_cases[0]));
    return failed == 0 ? 0 : 1;
}
