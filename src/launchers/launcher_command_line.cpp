/*
 * Reads the launcher's words into a LauncherRequest and checks which options may stand together.
 * The option table points at the request's own fields, so reading fills them directly and a
 * refused request may be left partly filled. The combination checks come after reading, as they
 * depend on the full set of options.
 */
#include "launchers/launcher_command_line.h"

#include "console/option_table.h"

namespace {

Error see_help(const std::string& why) { return Error{exit_usage, why + " (see quelmir launcher --help)", ""}; }

}  // namespace

Status parse_launcher_request(const std::vector<std::string>& args, LauncherRequest& r)
{
    OptionTable table;
    table.command = "launcher";
    table.usage = see_help;
    table.options = {
        flag("--inches", r.inches), flag("--svg", r.svg), flag("--dxf", r.dxf), flag("--top-hat", r.top_hat),
        number("--freq", r.freq),
        number_in("--guide-h", r.lengths), number_in("--guide-e", r.lengths), number_in("--guide-dia", r.lengths),
        number_in("--pin-dia", r.lengths),
        word("--connector", {"sma", "n", "SMA", "N"}, "takes sma or n", r.connector),
        file_name("-o", r.output),
    };
    if (Status refused = read_options(table, args))
        return refused;
    // Folded to lower case because the design code compares with "sma" and "n" exactly.
    if (r.connector == "SMA" || r.connector == "N")
        r.connector = r.connector == "SMA" ? "sma" : "n";
    // One side is enough to count as rectangular, so a lone --guide-h is told what it lacks
    // instead of that no guide was given.
    const bool rect = r.has("--guide-h") || r.has("--guide-e");
    if (rect && r.has("--guide-dia"))
        return see_help("a rectangular guide (--guide-h, --guide-e) or a circular one (--guide-dia), not both");
    if (rect && !(r.has("--guide-h") && r.has("--guide-e")))
        return see_help("a rectangular guide needs --guide-h and --guide-e");
    if (!rect && !r.has("--guide-dia"))
        return see_help("no guide: give --guide-h and --guide-e, or --guide-dia");
    if (!r.connector.empty() && r.has("--pin-dia"))
        return see_help("--connector or --pin-dia, not both");
    if (!r.freq)
        return see_help("--freq is needed");
    if ((r.svg || r.dxf) && r.output.empty())
        return see_help("--svg and --dxf go with -o NAME");
    return std::nullopt;
}
