/*
 * Turns the words after the command into a PatternRequest through a table that ties an option to
 * the field it fills, then refuses combinations that do not go together. Lengths are neither
 * converted nor judged here, and the file is not opened. An empty result means success; a refusal
 * over a combination comes after the options were read, so the request is already filled by then
 * and must not be used.
 */
#include "pattern/pattern_command_line.h"

#include "console/option_table.h"

PatternRefusal usage_refusal(const std::string& why)
{
    return usage_error(why);
}

PatternRefusal data_refusal(const std::string& why) { return data_error(why); }

namespace {

std::optional<PatternRefusal> check_offset_options(const PatternRequest& r)
{
    // The order here decides which option a refusal names: with --aim and --width but no --focal,
    // it names --width.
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
    OptionTable table;
    table.command = "pattern";
    table.usage = usage_refusal;
    table.operand = &r.file;
    table.operand_is = "template file";
    table.says_range = true;
    // The dimension options share one map keyed by the option's spelling, dashes included; has()
    // and the design code look them up by that same spelling, so a name changed here must change
    // there too.
    table.options = {
        flag("--inches", r.inches), flag("--mm", r.mm), flag("--dual-mode", r.dual_mode), flag("--table", r.table),
        number("--freq", r.freq), number("--fd", r.fd), number("--diameter", r.diameter),
        number_in("--guide-h", r.lengths), number_in("--guide-e", r.lengths), number_in("--mouth-h", r.lengths),
        number_in("--mouth-e", r.lengths), number_in("--guide-dia", r.lengths), number_in("--mouth-dia", r.lengths),
        number_in("--length", r.lengths), number_in("--straight", r.lengths),
        number("--focal", r.focal), number("--width", r.width), number("--height", r.height),
        number("--clearance", r.clearance), number("--aim", r.aim),
        file_name("-o", r.plot),
    };
    if (Status refused = read_options(table, args))
        return refused;
    if (r.diameter && !r.fd)
        return usage_refusal("--diameter needs --fd as well");
    if (r.inches && r.mm)
        return usage_refusal("--inches or --mm, not both");
    return check_offset_options(r);
}

bool has(const PatternRequest& r, const char* name) { return r.lengths.count(name) != 0; }
