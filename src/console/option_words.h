// The words of a command line as every command reads them: "--name=value"
// split at its first '=', a value taken from the next word otherwise, and
// a value read as a whole decimal number within the range of doubles. The
// caller says what a missing or bad value means to it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// --help or -h: a command's usage, asked alone (`help_alone`) or, among
// other words, a usage error.
bool is_help(const std::string& name);
bool help_alone(const std::vector<std::string>& args);

// One option: its name, and the value glued on with '=' if there was one.
// Only a word starting "--" is split: "-o=x" is a name of its own.
struct OptionWord {
    std::string name;
    std::optional<std::string> value;
};

OptionWord split_option(const std::string& word);

// Gives `w` its value from the word after `i` when it has none of its own,
// moving `i` past it. False when there is no word left to take.
bool take_value(const std::vector<std::string>& args, std::size_t& i, OptionWord& w);

// A number as the commands take it from their options and from template
// lines alike: strtod's from `start`, `end` past it. False when there is
// none, or when it overflows or comes out nearer 0 than the least normal
// double (2.2e-308), where strtod reports ERANGE; 0 itself is a number.
bool in_range_number(const char* start, char*& end, double& value);

// The whole of `text` as a plain decimal number in range; none otherwise,
// with `out_of_range` saying whether the form was right and only the
// magnitude was not.
std::optional<double> option_number(const std::string& text, bool& out_of_range);
std::optional<double> option_number(const std::string& text);

// " (the decimal mark is a point)" for a value typed with a comma, else "".
std::string decimal_mark_hint(const std::string& text);
