#include "console/units.h"

#include "console/console.h"

#include <ostream>

const char* units = " mm.  ";
float metric = 1.0f;
const char* unit_type = "Metric ";

void set_units(UnitSystem system)
{
    if (system == UnitSystem::english) {
        metric = english_mm_per_unit;
        units = " inches ";
        unit_type = "English";
    } else {
        metric = metric_mm_per_unit;
        units = " mm.  ";
        unit_type = "Metric ";
    }
}

UnitSystem current_units() { return metric == metric_mm_per_unit ? UnitSystem::millimetres : UnitSystem::english; }

const char* unit_word() { return current_units() == UnitSystem::millimetres ? "mm" : "inches"; }
const char* unit_symbol() { return current_units() == UnitSystem::millimetres ? "mm" : "in"; }

std::string length_prompt(const std::string& text) { return text + units + ": "; }

double ask_length(const std::string& text) { return console().ask_double(length_prompt(text)) * metric; }

double ask_positive_length(const std::string& text, const std::string& refusal)
{
    Console& con = console();
    for (;;) {
        double v = ask_length(text);
        if (v > 0)
            return v;
        con.discard_line();
        con.out << " ERROR - " << refusal << " \n";
    }
}

std::ostream& operator<<(std::ostream& os, ShownLength length)
{
    return os << user_length(length.mm) << " " << units;
}

void english_units()
{
    Console& con = console();
    con.out << " \n\nCurrently using " << unit_type << " units for dimensions\n";
    if (!con.ask_yes(" \n\nChange to alternate units(Yes or No) "))
        return;
    set_units(current_units() == UnitSystem::millimetres ? UnitSystem::english : UnitSystem::millimetres);
}
