#include "feeds/feed_command_line.h"

#include "console/option_words.h"

#include <cmath>

namespace {

const char* const length_options[] = {"--diameter", "--depth",  "--focal",    "--width",   "--height",
                                      "--clearance", "--guide-h", "--guide-e", "--guide-dia", "--strut-width", "--sheet",
                                      "--large",     "--small"};

bool is_length_option(const std::string& name)
{
    for (const char* o : length_options)
        if (name == o)
            return true;
    return false;
}

Error see_help(const std::string& why) { return Error{exit_usage, why + " (see quelmir feed --help)", ""}; }

// A surveyed dish: the rim's axes or the diameter, and nothing that the
// readings' fit gives.
Status check_survey(const FeedRequest& r)
{
    for (const char* given : {"--focal", "--width", "--height", "--clearance", "--depth"})
        if (r.has(given))
            return see_help(std::string("--survey gives the dish's ") + given + " itself");
    if (r.fd)
        return see_help("--survey gives the dish's --fd itself");
    bool offset = r.has("--large") || r.has("--small");
    if (offset && r.has("--diameter"))
        return see_help("--survey with --large and --small (an offset dish) or --diameter, not both");
    if (offset && !(r.has("--large") && r.has("--small")))
        return see_help(std::string("--survey of an offset dish needs ") + (r.has("--large") ? "--small" : "--large")
                        + " as well");
    if (!offset && !r.has("--diameter"))
        return see_help("--survey needs the rim's --large and --small axes, or the --diameter");
    if (r.aim && !offset)
        return see_help("--aim goes with an offset dish");
    if ((r.struts || r.has("--strut-width")) && offset)
        return see_help("--struts go with a centre-fed dish: an offset dish's feed arm stays out of its beam");
    return std::nullopt;
}

Status check_dish(const FeedRequest& r)
{
    if (r.has("--large") || r.has("--small"))
        return see_help("--large and --small go with --survey FILE");
    bool centre = r.has("--diameter") || r.fd || r.has("--depth");
    bool offset = r.has("--focal") || r.has("--width") || r.has("--height") || r.has("--clearance");
    if (centre && offset)
        return see_help("give a centre-fed dish (--diameter with --fd or --depth) or an offset one "
                        "(--focal, --width), not both");
    if (!centre && !offset)
        return see_help("no dish: give --diameter with --fd or --depth, or --focal and --width");
    if (centre) {
        if (!r.has("--diameter"))
            return see_help("a centre-fed dish needs --diameter as well");
        if (r.fd && r.has("--depth"))
            return see_help("--fd or --depth, not both");
        if (!r.fd && !r.has("--depth"))
            return see_help("a centre-fed dish needs --fd or --depth as well");
    } else {
        if (!r.has("--focal") || !r.has("--width"))
            return see_help(std::string("an offset dish needs ") + (r.has("--focal") ? "--width" : "--focal")
                            + " as well");
        if (r.has("--height") && r.has("--clearance"))
            return see_help("--height or --clearance, not both");
    }
    if (r.aim && !offset)
        return see_help("--aim goes with an offset dish (--focal, --width)");
    if ((r.struts || r.has("--strut-width")) && offset)
        return see_help("--struts go with a centre-fed dish: an offset dish's feed arm stays out of its beam");
    return std::nullopt;
}

Status check_combination(const FeedRequest& r)
{
    if (Status refused = r.survey.empty() ? check_dish(r) : check_survey(r))
        return refused;
    if (r.struts.has_value() != r.has("--strut-width"))
        return see_help(r.struts ? "--struts needs --strut-width L as well" : "--strut-width goes with --struts N");
    bool rectangular = r.has("--guide-h") || r.has("--guide-e");
    if (rectangular && r.has("--guide-dia"))
        return see_help("a rectangular waveguide (--guide-h, --guide-e) or a circular one (--guide-dia), not both");
    if (rectangular && !(r.has("--guide-h") && r.has("--guide-e")))
        return see_help("a rectangular waveguide needs --guide-h and --guide-e");
    if (r.has("--sheet") && r.output.empty())
        return see_help("--sheet goes with -o NAME");
    if (!r.freq)
        return see_help("--freq is needed");
    return std::nullopt;
}

}  // namespace

namespace {

Status feed_words(const std::vector<std::string>& args, FeedRequest& r)
{
    bool mesh_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        OptionWord word = split_option(args[i]);
        const std::string& name = word.name;
        std::optional<std::string>& value = word.value;
        if (is_help(name))
            return see_help(name + " goes alone: quelmir feed --help");
        if (name == "--inches" || name == "--svg" || name == "--dxf" || name == "--verify") {
            if (value)
                return see_help(name + " takes no value");
            (name == "--inches" ? r.inches : name == "--svg" ? r.svg : name == "--dxf" ? r.dxf : r.verify) = true;
            continue;
        }
        bool numeric = name == "--freq" || name == "--fd" || name == "--aim" || name == "--struts" || name == "--threads"
                       || is_length_option(name);
        if (!numeric && name != "-o" && name != "--mesh" && name != "--survey")
            return see_help(name.empty() || name[0] != '-' ? "unexpected argument '" + name + "'"
                                                           : "unknown option '" + name + "'");
        if (!take_value(args, i, word))
            return see_help(name + " needs a value");
        if (name == "--mesh") {
            if (*value != "quick" && *value != "normal" && *value != "fine")
                return see_help("--mesh is quick, normal or fine, not '" + *value + "'");
            r.mesh = *value;
            mesh_given = true;
            continue;
        }
        if (name == "-o") {
            if (value->empty())
                return see_help("-o needs a file name");
            r.output = *value;
            continue;
        }
        if (name == "--survey") {
            if (value->empty())
                return see_help("--survey needs a file name");
            r.survey = *value;
            continue;
        }
        std::optional<double> v = option_number(*value);
        if (!v)
            return see_help(name + " takes a number, not '" + *value + "'" + decimal_mark_hint(*value));
        if (name == "--threads") {
            if (!(*v >= 1 && *v <= 256 && *v == std::floor(*v)))
                return see_help("--threads takes a whole number from 1 to 256");
            r.threads = static_cast<int>(*v);
            mesh_given = true;
        } else if (name == "--freq")
            r.freq = v;
        else if (name == "--fd")
            r.fd = v;
        else if (name == "--aim")
            r.aim = v;
        else if (name == "--struts") {
            if (!(*v >= 1 && *v <= 16 && *v == std::floor(*v)))
                return see_help("--struts takes a whole number from 1 to 16");
            r.struts = static_cast<int>(*v);
        }
        else
            r.lengths[name] = *v;
    }
    if (mesh_given && !r.verify)
        return see_help("--mesh and --threads go with --verify");
    return check_combination(r);
}

}  // namespace

Status parse_feed_request(const std::vector<std::string>& args, FeedRequest& r)
{
    return feed_words(args, r);
}
