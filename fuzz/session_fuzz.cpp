// Fuzz target: a whole session of the program driven by arbitrary bytes,
// as if piped into it. Files the session names are created in a scratch
// folder of the fuzzer's own.
#include "console/console.h"
#include "app/menu.h"
#include "companions/companions.h"
#include "console/units.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char dir[] = "/tmp/quelmir_fuzz_XXXXXX";
    if (::mkdtemp(dir) == nullptr || ::chdir(dir) != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The units setting lasts for a run; each input is a run of its own.
    set_units(UnitSystem::millimetres);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    ConsoleScope scope(in, out, err);
    run_program(CompanionOptions{});
    return 0;
}
