#include "fullwave/simulate_command_line.h"

#include "console/option_words.h"

#include <cmath>
#include <utility>

SimulateRefusal simulate_usage_refusal(const std::string& why)
{
    return usage_error(why);
}

SimulateRefusal simulate_data_refusal(const std::string& why) { return data_error(why); }

namespace {

SimulateRefusal usage(const std::string& why) { return simulate_usage_refusal(why); }

}  // namespace

std::optional<SimulateRefusal> parse_simulate_args(const std::vector<std::string>& args, SimulateRequest& r)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        OptionWord word = split_option(args[i]);
        const std::string& name = word.name;
        std::optional<std::string>& value = word.value;
        if (is_help(name))
            return usage(name + " goes alone: quelmir simulate --help");
        if (name == "--dual-mode" || name == "--verbose" || name == "--launcher") {
            if (value)
                return usage(name + " takes no value");
            (name == "--verbose" ? r.verbose : name == "--launcher" ? r.launcher : r.dual_mode) = true;
            continue;
        }
        bool numeric = name == "--freq" || name == "--fd" || name == "--diameter" || name == "--straight"
                       || name == "--threads" || name == "--focal" || name == "--width" || name == "--height"
                       || name == "--clearance" || name == "--aim";
        if (numeric || name == "-o" || name == "--mesh" || name == "--keep") {
            if (!take_value(args, i, word))
                return usage(name + " needs a value");
            if (!numeric && value->empty())
                return usage(name + " needs a value");
            if (name == "-o") {
                r.plot = *value;
            } else if (name == "--keep") {
                r.keep = *value;
            } else if (name == "--mesh") {
                if (*value == "quick")
                    r.mesh = MeshDensity::quick;
                else if (*value == "normal")
                    r.mesh = MeshDensity::normal;
                else if (*value == "fine")
                    r.mesh = MeshDensity::fine;
                else
                    return usage("--mesh is fine, normal or quick, not '" + *value + "'");
            } else {
                std::optional<double> v = option_number(*value);
                if (!v)
                    return usage(name + " takes a number, not '" + *value + "'");
                if (name == "--threads" && !(*v >= 1 && *v <= 1024 && *v == std::floor(*v)))
                    return usage("--threads takes a whole number from 1 to 1024");
                if (name == "--threads")
                    r.threads = static_cast<int>(*v);
                else if (name == "--freq")
                    r.freq = v;
                else if (name == "--fd")
                    r.fd = v;
                else if (name == "--diameter")
                    r.diameter = v;
                else if (name == "--straight")
                    r.straight = v;
                else
                    (name == "--focal" ? r.focal : name == "--width" ? r.width : name == "--height" ? r.height
                                                  : name == "--clearance" ? r.clearance : r.aim) = v;
            }
            continue;
        }
        if (!name.empty() && name[0] == '-' && name != "-")
            return usage("unknown option '" + name + "'");
        if (!r.file.empty())
            return usage("one template file at a time, not also '" + name + "'");
        r.file = name;
    }
    if (r.file.empty())
        return usage("give the feed's template file");
    if (r.diameter && !r.fd)
        return usage("--diameter needs --fd as well");
    for (const auto& [given, option] : {std::pair{r.width.has_value(), "--width"}, {r.height.has_value(), "--height"},
                                        {r.clearance.has_value(), "--clearance"}, {r.aim.has_value(), "--aim"}})
        if (given && !r.focal)
            return usage(std::string(option) + " needs --focal as well");
    if (r.focal && !r.width)
        return usage("--focal needs --width as well");
    if (r.height && r.clearance)
        return usage("--height or --clearance, not both");
    if (r.focal && r.fd)
        return usage("--fd or --focal, not both");
    return std::nullopt;
}
