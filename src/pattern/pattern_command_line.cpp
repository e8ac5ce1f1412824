#include "pattern/pattern_command_line.h"

#include "console/option_words.h"

PatternRefusal usage_refusal(const std::string& why)
{
    return usage_error(why);
}

PatternRefusal data_refusal(const std::string& why) { return data_error(why); }

namespace {

const char* const length_options[] = {"--guide-h", "--guide-e", "--mouth-h", "--mouth-e", "--guide-dia",
                                      "--mouth-dia", "--length", "--straight", "--diameter"};

bool is_length_option(const std::string& name)
{
    for (const char* o : length_options)
        if (name == o)
            return true;
    return false;
}

// Where an offset dish's option is kept; none for any other name.
std::optional<double>* offset_option(PatternRequest& r, const std::string& name)
{
    return name == "--focal"       ? &r.focal
           : name == "--width"     ? &r.width
           : name == "--height"    ? &r.height
           : name == "--clearance" ? &r.clearance
           : name == "--aim"       ? &r.aim
                                   : nullptr;
}

std::optional<PatternRefusal> check_offset_options(const PatternRequest& r)
{
    const std::pair<const char*, bool> with_focal[] = {
        {"--width", r.width.has_value()},
        {"--height", r.height.has_value()},
        {"--clearance", r.clearance.has_value()},
        {"--aim", r.aim.has_value()},
    };
    for (const auto& [name, given] : with_focal)
        if (given && !r.focal)
            return usage_refusal(std::string(name) + " needs --focal as well");
    if (r.focal && !r.width)
        return usage_refusal("--focal needs --width as well");
    if (r.height && r.clearance)
        return usage_refusal("--height or --clearance, not both");
    return std::nullopt;
}

}  // namespace

std::optional<PatternRefusal> parse_pattern_args(const std::vector<std::string>& args, PatternRequest& r)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        OptionWord word = split_option(args[i]);
        const std::string& name = word.name;
        std::optional<std::string>& value = word.value;
        if (is_help(name))
            return usage_refusal(name + " goes alone: quelmir pattern --help");
        if (name == "--inches" || name == "--mm" || name == "--dual-mode" || name == "--table") {
            if (value)
                return usage_refusal(name + " takes no value");
            (name == "--inches" ? r.inches : name == "--mm" ? r.mm : name == "--table" ? r.table : r.dual_mode) = true;
            continue;
        }
        bool numeric = name == "--freq" || name == "--fd" || is_length_option(name) || offset_option(r, name) != nullptr;
        if (numeric || name == "-o") {
            if (!take_value(args, i, word))
                return usage_refusal(name + " needs a value");
            if (name == "-o") {
                if (value->empty())
                    return usage_refusal("-o needs a file name");
                r.plot = *value;
                continue;
            }
            bool out_of_range = false;
            std::optional<double> v = option_number(*value, out_of_range);
            if (!v) {
                std::string hint = out_of_range ? " (out of range: beyond 1.8e308 or nearer 0 than 2.2e-308)"
                                                : decimal_mark_hint(*value);
                return usage_refusal(name + " takes a number, not '" + *value + "'" + hint);
            }
            if (name == "--freq")
                r.freq = v;
            else if (name == "--fd")
                r.fd = v;
            else if (name == "--diameter")
                r.diameter = v;
            else if (offset_option(r, name))
                *offset_option(r, name) = v;
            else
                r.lengths[name] = *v;
            continue;
        }
        if (!name.empty() && name[0] == '-' && name != "-")
            return usage_refusal("unknown option '" + name + "'");
        if (!r.file.empty())
            return usage_refusal("one template file at a time, not also '" + name + "'");
        r.file = name;
    }
    if (r.diameter && !r.fd)
        return usage_refusal("--diameter needs --fd as well");
    if (r.inches && r.mm)
        return usage_refusal("--inches or --mm, not both");
    return check_offset_options(r);
}

bool has(const PatternRequest& r, const char* name) { return r.lengths.count(name) != 0; }
