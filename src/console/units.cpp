/*
 * Keeps the run's unit setting and converts lengths at the edge of the dialogue. Typed lengths are
 * multiplied by metric on the way in and shown ones divided on the way out, so a switch of units
 * leaves stored millimetres untouched. set_units changes the three globals together, and
 * current_units reads the setting back from metric alone.
 */
#include "console/units.h"

#include "console/console.h"

#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

const char* units = " mm.  ";
float metric = 1.0f;
const char* unit_type = "Metric ";

namespace {

const char* units_label(UnitSystem system) { return system == UnitSystem::english ? " inches " : " mm.  "; }

}  // namespace

void set_units(UnitSystem system)
{
    if (system == UnitSystem::english) {
        metric = english_mm_per_unit;
        units = units_label(system);
        unit_type = "English";
    } else {
        metric = metric_mm_per_unit;
        units = units_label(system);
        unit_type = "Metric ";
    }
}

// The exact comparison holds because set_units stores the constant itself; any value other than
// 1.0 counts as english.
UnitSystem current_units() { return metric == metric_mm_per_unit ? UnitSystem::millimetres : UnitSystem::english; }

const char* unit_word() { return unit_word(current_units()); }
const char* unit_word(UnitSystem system) { return system == UnitSystem::millimetres ? "mm" : "inches"; }
const char* unit_symbol() { return unit_symbol(current_units()); }
const char* unit_symbol(UnitSystem system) { return system == UnitSystem::millimetres ? "mm" : "in"; }

std::string fixed_length(double mm, int decimals, UnitSystem system)
{
    std::ostringstream os;
    // With decimals 1, a length of 10 mm gives "10.0 mm" or "0.394 in".
    os << std::fixed << std::setprecision(system == UnitSystem::english ? decimals + 2 : decimals)
       << length_in(system, mm) << " " << unit_symbol(system);
    return os.str();
}

std::string length_prompt(const std::string& text) { return text + units + ": "; }

double ask_length(const std::string& text) { return console().ask_double(length_prompt(text)) * metric; }

double ask_positive_length(const std::string& text, const std::string& refusal)
{
    Console& con = console();
    for (;;) {
        double v = ask_length(text);
        // 1e308 inches is past the largest double in mm.
        if (v > 0 && std::isfinite(v))
            return v;
        con.discard_line();
        // An infinite length is above zero and gets the too-large text; zero, a negative length
        // and NaN get the caller's refusal.
        con.out << " ERROR - " << (v > 0 ? std::string("the length is too large to compute with") : refusal) << " \n";
    }
}

std::ostream& operator<<(std::ostream& os, ShownLength length)
{
    // The label brings its own leading blank, so with default formatting 10 mm comes out as "10",
    // two blanks and "mm.".
    return os << length_in(length.system, length.mm) << " " << units_label(length.system);
}

void english_units()
{
    Console& con = console();
    con.out << " \n\nCurrently using " << unit_type << " units for dimensions\n";
    if (!con.ask_yes(" \n\nChange to alternate units(Yes or No) "))
        return;
    set_units(current_units() == UnitSystem::millimetres ? UnitSystem::english : UnitSystem::millimetres);
}
