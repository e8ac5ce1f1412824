// The units setting of the run, and every convention of a length in the
// dialogue: lengths are held in millimetres; a typed length is multiplied
// by `metric` (mm per user unit), a shown length is divided by it and
// followed by the `units` label. Starts metric and changes only through
// set_units.
#pragma once

#include <iosfwd>
#include <string>

extern const char* units;      // " mm.  " or " inches "
extern float metric;           // 1.0 or 25.4, single precision on purpose:
                               // every conversion uses 25.399999618530273
extern const char* unit_type;  // "Metric " or "English"

enum class UnitSystem { millimetres, english };

// Millimetres per user unit of each system; the inch in single precision,
// as `metric` holds it.
inline constexpr float metric_mm_per_unit = 1.0f;
inline constexpr float english_mm_per_unit = 25.4f;

// A length typed in the given system, in mm, whatever the run's setting
// (the pattern command's options and the templates it reads).
inline double length_in_mm(double value, bool inches)
{
    return value * static_cast<double>(inches ? english_mm_per_unit : metric_mm_per_unit);
}

void set_units(UnitSystem system);
UnitSystem current_units();

// The system of a command's --inches: a command shows its lengths in it
// and leaves the run's setting as it is.
inline UnitSystem unit_system(bool inches) { return inches ? UnitSystem::english : UnitSystem::millimetres; }

// A length in mm as the user's units show it (divided by `metric` in double
// precision, as every shown length is).
inline double user_length(double mm) { return mm / metric; }

// A length in mm in the units of `system`, the same figure user_length
// gives when the run is set to it: for a report whose units are its own.
inline double length_in(UnitSystem system, double mm)
{
    return mm / static_cast<double>(system == UnitSystem::english ? english_mm_per_unit : metric_mm_per_unit);
}

// text, the units label and ": ".
std::string length_prompt(const std::string& text);

// Asks with length_prompt(text) and returns the answer in mm.
double ask_length(const std::string& text);

// As ask_length, until the length is above zero and finite in mm; each
// refusal drops the rest of the line and writes " ERROR - ", refusal (or,
// for a length past the largest double, that it is too large) and " \n".
double ask_positive_length(const std::string& text, const std::string& refusal);

// The units in a word, for the newer texts that do not use the padded
// label: "mm" or "inches", and the symbol "mm" or "in".
const char* unit_word();
const char* unit_word(UnitSystem system);
const char* unit_symbol();
const char* unit_symbol(UnitSystem system);

// A length in the units of `system`, fixed to `decimals` places in mm and
// two more in inches (a tenth of a mm is about four thousandths of an
// inch), a blank and the symbol: "123.4 mm", "4.858 in".
std::string fixed_length(double mm, int decimals, UnitSystem system);

// Writes a length in the user's units (or those of `system`), a blank and
// the units label: `os << shown_length(mm)`.
struct ShownLength {
    double mm;
    UnitSystem system;
};
inline ShownLength shown_length(double mm) { return ShownLength{mm, current_units()}; }
inline ShownLength shown_length(double mm, UnitSystem system) { return ShownLength{mm, system}; }
std::ostream& operator<<(std::ostream& os, ShownLength length);

// Menu key U: units switch.
void english_units();
