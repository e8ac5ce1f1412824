// Fixtures of the dialogue tests: a console on string streams for the life
// of a Dialogue, the inch units for the life of an InchUnits, and a count
// of the places a piece of text stands in the output.
#pragma once

#include "console/console.h"
#include "console/units.h"

#include <sstream>
#include <string>

// `in` is what the user typed; `out` and `err` take the console and error
// streams until the Dialogue goes.
struct Dialogue {
    explicit Dialogue(const std::string& typed = "") : in(typed), scope(in, out, err) {}
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    ConsoleScope scope;
    Console& con() { return console(); }
    // All that is still unread, as typed.
    std::string rest()
    {
        std::string s;
        std::getline(in, s, '\0');
        return s;
    }
};

// The inch state for the life of the scope, and the state that was in force
// before it afterwards, so a test cannot leak its units setting.
class InchUnits {
public:
    InchUnits() : before_(current_units()) { set_units(UnitSystem::english); }
    ~InchUnits() { set_units(before_); }
    InchUnits(const InchUnits&) = delete;
    InchUnits& operator=(const InchUnits&) = delete;

private:
    UnitSystem before_;
};

// Number of times `what` stands in `text`, overlapping ones included.
inline int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
