#include "survey/survey_command_line.h"

#include "console/option_words.h"

namespace {

Error see_help(const std::string& why) { return Error{exit_usage, why + " (see quelmir survey --help)", ""}; }

Status check_combination(const SurveyRequest& r)
{
    bool offset = r.has("--large") || r.has("--small") || !r.cross.empty();
    bool centre = r.has("--diameter");
    if (offset && centre)
        return see_help("give an offset dish (--large, --small) or a centre-fed one (--diameter), not both");
    if (!offset && !centre)
        return see_help("no dish: give --large and --small for an offset dish, or --diameter");
    if (offset && !(r.has("--large") && r.has("--small")))
        return see_help(std::string("an offset dish needs ") + (r.has("--large") ? "--small" : "--large")
                        + " as well");
    if (r.depths.empty())
        return see_help("--depths FILE is needed: the readings along the straightedge");
    if (r.efficiency && !r.freq)
        return see_help("--efficiency goes with --freq");
    return std::nullopt;
}

}  // namespace

Status parse_survey_request(const std::vector<std::string>& args, SurveyRequest& r)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        OptionWord word = split_option(args[i]);
        const std::string& name = word.name;
        if (is_help(name))
            return see_help(name + " goes alone: quelmir survey --help");
        if (name == "--inches") {
            if (word.value)
                return see_help(name + " takes no value");
            r.inches = true;
            continue;
        }
        bool length = name == "--large" || name == "--small" || name == "--diameter";
        bool file = name == "--depths" || name == "--cross";
        if (!length && !file && name != "--freq" && name != "--efficiency")
            return see_help(name.empty() || name[0] != '-' ? "unexpected argument '" + name + "'"
                                                           : "unknown option '" + name + "'");
        if (!take_value(args, i, word))
            return see_help(name + " needs a value");
        const std::string& value = *word.value;
        if (file) {
            if (value.empty())
                return see_help(name + " needs a file name");
            (name == "--depths" ? r.depths : r.cross) = value;
            continue;
        }
        std::optional<double> v = option_number(value);
        if (!v)
            return see_help(name + " takes a number, not '" + value + "'" + decimal_mark_hint(value));
        if (name == "--freq")
            r.freq = v;
        else if (name == "--efficiency")
            r.efficiency = v;
        else
            r.lengths[name] = *v;
    }
    return check_combination(r);
}
