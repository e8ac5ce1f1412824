/*
 * Turns the typed words into a FeedRequest and refuses options that don't go together, before any
 * value is judged. parse_feed_request builds a table that ties each option to a field of the
 * request, lets read_options fill it, then hands the request to check_combination. That takes the
 * survey's rules or the plain dish's, then those for struts, waveguide, sheet and frequency. The
 * first refusal ends the chain, so a user sees one fault at a time.
 */
#include "feeds/feed_command_line.h"

#include "console/option_table.h"

#include <set>

namespace {

// Also given to the option table as its `usage`, so that refusals from reading the words and from
// the checks here end with the same pointer to the help.
Error see_help(const std::string& why) { return Error{exit_usage, why + " (see quelmir feed --help)", ""}; }

// A surveyed dish: the rim's axes or the diameter, and nothing that the
// readings' fit gives.
Status check_survey(const FeedRequest& r)
{
    // read_survey later writes the fitted focal length, width and clearance into these same
    // entries, so a typed one would be overwritten.
    for (const char* given : {"--focal", "--width", "--height", "--clearance", "--depth"})
        if (r.has(given))
            return see_help(std::string("--survey gives the dish's ") + given + " itself");
    if (r.fd)
        return see_help("--survey gives the dish's --fd itself");
    // One axis is enough to call the dish offset: --large alone is then told that --small is
    // missing, not asked for a --diameter.
    bool offset = r.has("--large") || r.has("--small");
    if (offset && r.has("--diameter"))
        return see_help("--survey with --large and --small (an offset dish) or --diameter, not both");
    if (offset && !(r.has("--large") && r.has("--small")))
        return see_help(std::string("--survey of an offset dish needs ") + (r.has("--large") ? "--small" : "--large")
                        + " as well");
    if (!offset && !r.has("--diameter"))
        return see_help("--survey needs the rim's --large and --small axes, or the --diameter");
    if (!r.cross.empty() && !offset)
        return see_help("--cross goes with an offset dish's --large and --small axes");
    if (r.aim && !offset)
        return see_help("--aim goes with an offset dish");
    if ((r.struts || r.has("--strut-width")) && offset)
        return see_help("--struts go with a centre-fed dish: an offset dish's feed arm stays out of its beam");
    return std::nullopt;
}

Status check_dish(const FeedRequest& r)
{
    if (r.has("--large") || r.has("--small") || !r.cross.empty())
        return see_help(std::string(r.cross.empty() ? "--large and --small go" : "--cross goes") + " with --survey FILE");
    // Any option of a family selects it, so a half-typed dish is told what it lacks: --fd alone
    // counts as centre-fed and is refused for want of --diameter.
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
        // Both options place the rim relative to the axis, so only one may be given; neither is
        // accepted here.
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
    // Unequal means that just one of the pair was typed; r.struts then tells which, and so which
    // message fits.
    if (r.struts.has_value() != r.has("--strut-width"))
        return see_help(r.struts ? "--struts needs --strut-width L as well" : "--strut-width goes with --struts N");
    bool rectangular = r.has("--guide-h") || r.has("--guide-e");
    if (rectangular && r.has("--guide-dia"))
        return see_help("a rectangular waveguide (--guide-h, --guide-e) or a circular one (--guide-dia), not both");
    if (rectangular && !(r.has("--guide-h") && r.has("--guide-e")))
        return see_help("a rectangular waveguide needs --guide-h and --guide-e");
    if (r.has("--sheet") && r.output.empty())
        return see_help("--sheet goes with -o NAME");
    // Tested last, so a mistake in the dish or the waveguide is reported before a missing
    // frequency.
    if (!r.freq)
        return see_help("--freq is needed");
    return std::nullopt;
}

}  // namespace

Status parse_feed_request(const std::vector<std::string>& args, FeedRequest& r)
{
    OptionTable table;
    table.command = "feed";
    table.usage = see_help;
    table.options = {
        flag("--inches", r.inches), flag("--svg", r.svg), flag("--dxf", r.dxf), flag("--verify", r.verify),
        number("--freq", r.freq), number("--fd", r.fd), number("--aim", r.aim),
        whole("--struts", 1, 16, r.struts), whole("--threads", 1, 256, r.threads),
        word("--mesh", {"quick", "normal", "fine"}, "is quick, normal or fine", r.mesh),
        file_name("-o", r.output), file_name("--survey", r.survey), file_name("--cross", r.cross),
    };
    // All lengths share one map under their option names, which is what has() looks up. They stay
    // unconverted because --inches may come after them among the words.
    for (const char* length : {"--diameter", "--depth", "--focal", "--width", "--height", "--clearance", "--guide-h",
                               "--guide-e", "--guide-dia", "--strut-width", "--sheet", "--large", "--small"})
        table.options.push_back(number_in(length, r.lengths));
    std::set<std::string> given;
    if (Status refused = read_options(table, args, given))
        return refused;
    // The request can't show this by itself: r.mesh starts as "normal", so a typed `--mesh normal`
    // is known only from `given`.
    if ((given.count("--mesh") || given.count("--threads")) && !r.verify)
        return see_help("--mesh and --threads go with --verify");
    return check_combination(r);
}
