/*
 * Builds options that each carry a name, the kind of value they take and a function that stores
 * it, then matches a command's words against a table of them. Each word is split, looked up,
 * checked and stored before the next is looked at, so a refusal leaves the earlier words' values
 * in place. The storing functions hold references to the caller's variables, which must outlive
 * the options.
 */
#include "console/option_table.h"

#include "console/option_words.h"

#include <algorithm>
#include <cmath>
#include <utility>

Option flag(const char* name, bool& to)
{
    return Option{name, Takes::nothing, 0, 0, {}, "", [&to](const std::string&, double) { to = true; }};
}

Option number(const char* name, std::optional<double>& to)
{
    return Option{name, Takes::number, 0, 0, {}, "", [&to](const std::string&, double v) { to = v; }};
}

Option number_in(const char* name, std::map<std::string, double>& to)
{
    // Copied into the function, so that the key does not depend on the caller's pointer staying
    // valid.
    std::string key = name;
    return Option{name, Takes::number, 0, 0, {}, "", [&to, key](const std::string&, double v) { to[key] = v; }};
}

Option whole(const char* name, int low, int high, std::optional<int>& to)
{
    // The cast loses nothing, as value_refusal has already held the number to a whole one from low
    // to high. The optional stays untouched when the option is not given.
    return Option{name, Takes::whole, low, high, {}, "",
                  [&to](const std::string&, double v) { to = static_cast<int>(v); }};
}

Option whole(const char* name, int low, int high, int& to)
{
    // Here the variable's earlier value serves as the default.
    return Option{name, Takes::whole, low, high, {}, "",
                  [&to](const std::string&, double v) { to = static_cast<int>(v); }};
}

Option word(const char* name, std::vector<std::string> words, const char* said, std::string& to)
{
    // `said` follows the option's name in the refusal, so it must read on from it, as "takes a or
    // b" would.
    return Option{name, Takes::word, 0, 0, std::move(words), said,
                  [&to](const std::string& text, double) { to = text; }};
}

Option file_name(const char* name, std::string& to)
{
    return Option{name, Takes::name, 0, 0, {}, "", [&to](const std::string& text, double) { to = text; }};
}

namespace {

// The result points into the table's own options; of two with the same name, the first is found.
const Option* find_option(const OptionTable& table, const std::string& name)
{
    for (const Option& o : table.options)
        if (o.name == name)
            return &o;
    return nullptr;
}

// The value `text` as option `o` takes it, its number in `v`; a refusal's
// reason otherwise.
std::optional<std::string> value_refusal(const OptionTable& table, const Option& o, const std::string& text,
                                         double& v)
{
    if (o.takes == Takes::name || o.takes == Takes::word) {
        // An empty file name is refused either way, but an empty word passes on to the list below
        // unless the table wants a value.
        if (text.empty() && (table.empty_needs_value || o.takes == Takes::name))
            return o.name + (table.empty_needs_value ? " needs a value" : " needs a file name");
        if (o.takes == Takes::word && std::find(o.words.begin(), o.words.end(), text) == o.words.end())
            return o.name + " " + o.words_said + ", not '" + text + "'";
        return std::nullopt;
    }
    bool out_of_range = false;
    std::optional<double> n = option_number(text, out_of_range);
    if (!n) {
        // The range hint goes before the decimal mark's, and each appears only if the table asks
        // for it.
        std::string hint = table.says_range && out_of_range
                               ? " (out of range: beyond 1.8e308 or nearer 0 than 2.2e-308)"
                               : table.says_decimal_mark ? decimal_mark_hint(text) : "";
        return o.name + " takes a number, not '" + text + "'" + hint;
    }
    // Put as a negated test so that a NaN, which fails every comparison, is refused. From 1 to 9,
    // 2.5 fails the floor test and 10 the upper bound.
    if (o.takes == Takes::whole && !(*n >= o.low && *n <= o.high && *n == std::floor(*n)))
        return o.name + " takes a whole number from " + std::to_string(o.low) + " to " + std::to_string(o.high);
    v = *n;
    return std::nullopt;
}

// A word that is no option of the table: the command's operand, or a
// stray word.
std::optional<std::string> operand_refusal(const OptionTable& table, const std::string& word)
{
    bool dashed = !word.empty() && word[0] == '-';
    if (!table.operand)
        return dashed ? "unknown option '" + word + "'" : "unexpected argument '" + word + "'";
    // With an operand to take, "-" is one (standard input's name).
    if (dashed && word != "-")
        return "unknown option '" + word + "'";
    // An empty string stands for an operand not yet taken, so the caller must pass it in empty.
    if (!table.operand->empty())
        return std::string("one ") + table.operand_is + " at a time, not also '" + word + "'";
    *table.operand = word;
    return std::nullopt;
}

}  // namespace

Status read_options(const OptionTable& table, const std::vector<std::string>& args, std::set<std::string>& given)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        OptionWord w = split_option(args[i]);
        if (is_help(w.name))
            return table.usage(w.name + " goes alone: quelmir " + table.command + " --help");
        const Option* o = find_option(table, w.name);
        if (!o) {
            if (std::optional<std::string> why = operand_refusal(table, w.name))
                return table.usage(*why);
            continue;
        }
        double v = 0;
        // The order of the branches matters: value_refusal reads *w.value, which is there only
        // once take_value has succeeded.
        if (o->takes == Takes::nothing) {
            if (w.value)
                return table.usage(o->name + " takes no value");
        } else if (!take_value(args, i, w)) {
            return table.usage(o->name + " needs a value");
        } else if (std::optional<std::string> why = value_refusal(table, *o, *w.value, v)) {
            return table.usage(*why);
        }
        // Reached only after the checks, so a refused value is never stored. A flag has no value
        // and hands on an empty text and 0.
        o->keep(w.value.value_or(""), v);
        given.insert(o->name);
    }
    return std::nullopt;
}

Status read_options(const OptionTable& table, const std::vector<std::string>& args)
{
    // For callers that need not know which options were given; the set is dropped on return.
    std::set<std::string> given;
    return read_options(table, args, given);
}
