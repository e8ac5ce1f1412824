// Keys in a Windows console: every record either is one menu key or is
// none, so that a key gives one answer and a modifier or a release none;
// and a typed line reads as on a terminal, Ctrl+Z first ending the input.
#include "console/key_decoding_cases.h"

#include <gtest/gtest.h>

TEST(KeyDecoding, EachConsoleRecordIsOneMenuKeyOrNone)
{
    for (const KeyDecodingCase& c : key_decoding_cases)
        EXPECT_EQ(key_from_console_event(c.event), c.key) << c.name;
}

TEST(KeyDecoding, TypedLineReadsAsATerminalLine)
{
    for (const TypedLineCase& c : typed_line_cases)
        EXPECT_EQ(typed_line_of(c.typed), c.read) << c.name;
}
