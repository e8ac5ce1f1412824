// Fuzz target: a file given to `quelmir pattern FILE`, on arbitrary bytes:
// the recogniser of the program's own companions and plots, the template
// reader (the choke-ring template's too) and the checks of the horn it
// reads, plain and as a dual-mode feed. None may crash, hang or read past the end.
#include "feeds/choke_template.h"
#include "pattern/pattern_input.h"
#include "print/file_marks.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (companion_kind(text) != Companion::none) {
        marked_template(text);
        return 0;
    }
    PatternRequest r;
    r.file = "fuzz.PS";
    PatternDesign d;
    if (design_from_template(text, r, d, read_choke_template))
        return 0;
    PatternDesign dual = d;
    check_design(d, r);
    r.dual_mode = true;
    check_design(dual, r);
    return 0;
}
