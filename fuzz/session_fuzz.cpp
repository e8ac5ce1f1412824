// Fuzz target: a whole session of the program driven by arbitrary bytes,
// as if piped into it. Files the session names are created in a scratch
// folder of the fuzzer's own, and only there.
#include "console/console.h"
#include "app/menu.h"
#include "companions/companions.h"
#include "console/units.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The scratch folder, and all the sessions wrote in it, goes when the
// fuzzer ends its run (a crash leaves it, with the input that made it).
char scratch[] = "/tmp/quelmir_fuzz_XXXXXX";

void remove_scratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (::mkdtemp(scratch) == nullptr || ::chdir(scratch) != 0)
        std::abort();
    std::atexit(remove_scratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The units setting lasts for a run; each input is a run of its own.
    set_units(UnitSystem::millimetres);
    // No name a session types may leave the scratch folder: with no '/'
    // in it, a name is one in the folder (".." alone is a folder, which the
    // writer refuses), never an absolute path or a way up to the files of
    // the machine the fuzzer runs on.
    std::string typed(reinterpret_cast<const char*>(data), size);
    std::replace(typed.begin(), typed.end(), '/', '_');
    std::istringstream in(typed);
    std::ostringstream out, err;
    ConsoleScope scope(in, out, err);
    run_program(CompanionOptions{});
    return 0;
}
