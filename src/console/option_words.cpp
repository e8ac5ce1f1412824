/*
 * Splits command-line words into names and values and checks numbers in two stages, form first and
 * magnitude second. A caller splits a word, lets take_value fill in a missing value, then passes
 * the text to option_number.
 */
#include "console/option_words.h"

#include "console/console.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

bool is_help(const std::string& name) { return name == "--help" || name == "-h"; }

bool help_alone(const std::vector<std::string>& args) { return args.size() == 1 && is_help(args[0]); }

OptionWord split_option(const std::string& word)
{
    auto eq = word.find('=');
    if (word.compare(0, 2, "--") != 0 || eq == std::string::npos)
        return OptionWord{word, std::nullopt};
    // "--a=b=c" gives the name "--a" and the value "b=c".
    return OptionWord{word.substr(0, eq), word.substr(eq + 1)};
}

bool take_value(const std::vector<std::string>& args, std::size_t& i, OptionWord& w)
{
    // An empty value, as in "--a=", still counts as given, so the next word is not taken.
    if (w.value)
        return true;
    if (i + 1 == args.size())
        return false;
    w.value = args[++i];
    return true;
}

bool in_range_number(const char* start, char*& end, double& value)
{
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would reject a
    // good number.
    errno = 0;
    value = std::strtod(start, &end);
    if (end == start)
        return false;
    if (errno == ERANGE || !std::isfinite(value))
        return false;
    // Some C libraries give a subnormal without ERANGE: the rule is the
    // same whichever built the program.
    return !(value != 0 && std::fabs(value) < DBL_MIN);
}

std::optional<double> option_number(const std::string& text, bool& out_of_range)
{
    out_of_range = false;
    // Text of the wrong form returns here with `out_of_range` still false.
    if (!is_decimal_number(text))
        return std::nullopt;
    char* end = nullptr;
    double v = 0;
    if (!in_range_number(text.c_str(), end, v)) {
        out_of_range = true;
        return std::nullopt;
    }
    return v;
}

std::optional<double> option_number(const std::string& text)
{
    bool out_of_range = false;
    return option_number(text, out_of_range);
}

std::string decimal_mark_hint(const std::string& text)
{
    return text.find(',') != std::string::npos ? " (the decimal mark is a point)" : "";
}
