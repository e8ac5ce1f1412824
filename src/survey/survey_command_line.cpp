/*
 * Reads the words into the request, then checks which options may stand together. The check runs
 * after all the words are read, so their order on the command line does not matter.
 */
#include "survey/survey_command_line.h"

#include "console/option_table.h"

namespace {

Error see_help(const std::string& why) { return Error{exit_usage, why + " (see quelmir survey --help)", ""}; }

Status check_combination(const SurveyRequest& r)
{
    // --cross alone marks an offset dish, so --cross with --diameter is refused as a mix of the
    // two kinds.
    bool offset = r.has("--large") || r.has("--small") || !r.cross.empty();
    bool centre = r.has("--diameter");
    if (offset && centre)
        return see_help("give an offset dish (--large, --small) or a centre-fed one (--diameter), not both");
    if (!offset && !centre)
        return see_help("no dish: give --large and --small for an offset dish, or --diameter");
    // Names the option that is absent; with --cross alone that is --large.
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
    OptionTable table;
    table.command = "survey";
    table.usage = see_help;
    // The entries refer to fields of `r`, and the check below sees what they stored there.
    table.options = {
        flag("--inches", r.inches),
        number_in("--large", r.lengths), number_in("--small", r.lengths), number_in("--diameter", r.lengths),
        number("--freq", r.freq), number("--efficiency", r.efficiency),
        file_name("--depths", r.depths), file_name("--cross", r.cross),
    };
    if (Status refused = read_options(table, args))
        return refused;
    return check_combination(r);
}
