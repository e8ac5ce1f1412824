// The key decoding's cases as a program of their own, for the Windows
// build, which has no GoogleTest: exit status 0 when every case holds,
// else 1 with a line for each case that does not.
#include "console/key_decoding_cases.h"

#include <cstdio>

int main()
{
    int cases = 0, failed = 0;
    for (const KeyDecodingCase& c : key_decoding_cases) {
        ++cases;
        std::uint16_t got = key_from_console_event(c.event);
        if (got != c.key) {
            std::printf("%s: key 0x%04X, expected 0x%04X\n", c.name, got, c.key);
            ++failed;
        }
    }
    for (const TypedLineCase& c : typed_line_cases) {
        ++cases;
        if (typed_line_of(c.typed) != c.read) {
            std::printf("%s: not read as typed on a terminal\n", c.name);
            ++failed;
        }
    }
    std::printf("%d of %d console input cases hold\n", cases - failed, cases);
    return failed == 0 ? 0 : 1;
}
