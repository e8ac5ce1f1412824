/*
 * Turns the command's words into a SimulateRequest in two passes: an option table reads each word
 * into its field, then the rules between options are checked on the filled request. The first rule
 * broken is returned as a usage error, and an empty return means that the request is consistent in
 * form.
 */
#include "fullwave/simulate_command_line.h"

#include "console/option_table.h"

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
    // Holds the word until the table has been read; left empty, it leaves the request's mesh at
    // its default.
    std::string mesh;
    OptionTable table;
    table.command = "simulate";
    table.usage = usage;
    table.operand = &r.file;
    table.operand_is = "template file";
    table.says_decimal_mark = false;
    table.empty_needs_value = true;
    // The entries are tied to the fields of `r`. --threads takes 1 to 1024, so a 0 left in the
    // request means that it was not given.
    table.options = {
        flag("--dual-mode", r.dual_mode), flag("--verbose", r.verbose), flag("--launcher", r.launcher),
        number("--freq", r.freq), number("--fd", r.fd), number("--diameter", r.diameter),
        number("--straight", r.straight), whole("--threads", 1, 1024, r.threads),
        number("--focal", r.focal), number("--width", r.width), number("--height", r.height),
        number("--clearance", r.clearance), number("--aim", r.aim),
        file_name("-o", r.plot), file_name("--keep", r.keep),
        word("--mesh", {"quick", "normal", "fine"}, "is fine, normal or quick", mesh),
    };
    if (Status refused = read_options(table, args))
        return refused;
    if (!mesh.empty())
        r.mesh = mesh == "quick" ? MeshDensity::quick : mesh == "fine" ? MeshDensity::fine : MeshDensity::normal;
    if (r.file.empty())
        return usage("give the feed's template file");
    if (r.diameter && !r.fd)
        return usage("--diameter needs --fd as well");
    // The first option without its --focal is the one named: --aim 30 --width 600 is refused for
    // --width.
    for (const auto& [given, option] : {std::pair{r.width.has_value(), "--width"}, {r.height.has_value(), "--height"},
                                        {r.clearance.has_value(), "--clearance"}, {r.aim.has_value(), "--aim"}})
        if (given && !r.focal)
            return usage(std::string(option) + " needs --focal as well");
    // offset_of reads both values without a test, and relies on this rule.
    if (r.focal && !r.width)
        return usage("--focal needs --width as well");
    if (r.height && r.clearance)
        return usage("--height or --clearance, not both");
    if (r.focal && r.fd)
        return usage("--fd or --focal, not both");
    return std::nullopt;
}
