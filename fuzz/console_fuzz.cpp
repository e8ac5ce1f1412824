// Fuzz target: the console dialogue on arbitrary bytes. The first byte of
// each step chooses which kind of answer is read next, so every reader
// meets every kind of input; none may crash, hang or read past the end.
#include "console/console.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::ostringstream out, err;
    ConsoleScope scope(in, out, err);
    Console& con = console();
    unsigned choice = data[0];
    try {
        for (int step = 0; step < 64; ++step, choice = choice * 7 + 3) {
            switch (choice % 9) {
            case 0: con.ask_double("d"); break;
            case 1: con.ask_float("f"); break;
            case 2: con.ask_int16("i"); break;
            case 3: con.ask_answer("a"); break;
            case 4: con.ask_file_name("w"); break;
            case 5: con.ask_line("l"); break;
            case 6: con.discard_line(); break;
            case 7: con.take_char(); break;
            default: con.next_key(); break;
            }
        }
    } catch (const EndOfInput&) {
    }
    return 0;
}
