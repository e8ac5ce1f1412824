// A command's options as a table, and the one loop that reads its command
// line against it. Each word is an option of the table (its value glued on
// with '=' or taken from the next word), the one operand the command may
// take, or a usage error worded the same for every command: a lone --help
// among other words, an unknown option, a stray word, a value missing or of
// the wrong kind, a switch given one. An option given twice is taken twice,
// the last value standing. What the values mean, and which options go
// together, the command checks itself once the table is read.
#pragma once

#include "console/status.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What an option takes after its name.
enum class Takes {
    nothing,  // a switch: "--inches"; "--inches=yes" is refused
    number,   // a plain decimal number within the range of doubles
    whole,    // a whole number from `low` to `high`
    word,     // one of `words`
    name,     // a file or folder name, never empty
};

struct Option {
    std::string name;
    Takes takes = Takes::nothing;
    int low = 0, high = 0;            // whole: the numbers taken
    std::vector<std::string> words;   // word: the words taken
    std::string words_said;           // word: its refusal's "is quick, normal or fine", before ", not '...'"
    // Keeps the value: the word as typed, and the number for a number.
    std::function<void(const std::string& text, double number)> keep;
};

// The table's entries, each keeping its value where the caller says.
Option flag(const char* name, bool& to);
Option number(const char* name, std::optional<double>& to);
// A number kept under the option's own name: the lengths, still in the
// units they were typed in.
Option number_in(const char* name, std::map<std::string, double>& to);
Option whole(const char* name, int low, int high, std::optional<int>& to);
Option whole(const char* name, int low, int high, int& to);
Option word(const char* name, std::vector<std::string> words, const char* said, std::string& to);
Option file_name(const char* name, std::string& to);

struct OptionTable {
    const char* command = "";  // "feed": its help is "quelmir feed --help"
    // Words a usage error for this command: the reason with the pointer to
    // the help the command gives.
    Error (*usage)(const std::string& why) = usage_error;
    std::vector<Option> options;
    // The one word that is not an option (a template file: "-" is one),
    // kept here; none: every such word is refused.
    std::string* operand = nullptr;
    const char* operand_is = "";  // "template file", for the refusal of a second one
    // A number refused with what was wrong with it: a comma for the
    // decimal mark, and past the range of doubles.
    bool says_decimal_mark = true;
    bool says_range = false;
    // An empty file name or word "needs a value", as the missing one does;
    // else an empty file name "needs a file name" and an empty word is not
    // one of the words.
    bool empty_needs_value = false;
};

// Reads `args` against `table`, keeping each value as it comes. `given`
// gets the name of every option that was on the line.
Status read_options(const OptionTable& table, const std::vector<std::string>& args, std::set<std::string>& given);
Status read_options(const OptionTable& table, const std::vector<std::string>& args);
