// Fuzz target: the words of a command line, one a line of arbitrary bytes,
// read by the commands `pattern`, `feed`, `simulate` and `survey` and by
// an option table of every kind. None may crash or read past the end; a
// refusal is a usage error (status 2) that points to the help, and a line
// taken gives what its command cannot go without.
#include "console/option_table.h"
#include "feeds/feed_command_line.h"
#include "fullwave/simulate_command_line.h"
#include "launchers/launcher_command_line.h"
#include "pattern/pattern_command_line.h"
#include "survey/survey_command_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

void expect(bool holds)
{
    if (!holds)
        std::abort();
}

void check_refusal(const Status& refused)
{
    if (!refused)
        return;
    expect(refused->status == exit_usage);
    const std::string& why = refused->reason;
    expect(why.size() > 7 && why.compare(why.size() - 7, 7, "--help)") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string w; std::getline(in, w);)
        args.push_back(w);

    PatternRequest pattern;
    check_refusal(parse_pattern_args(args, pattern));

    FeedRequest feed;
    Status refused = parse_feed_request(args, feed);
    check_refusal(refused);
    expect(refused || feed.freq.has_value());

    SimulateRequest simulate;
    refused = parse_simulate_args(args, simulate);
    check_refusal(refused);
    expect(refused || !simulate.file.empty());

    SurveyRequest survey;
    refused = parse_survey_request(args, survey);
    check_refusal(refused);
    expect(refused || !survey.depths.empty());

    LauncherRequest launcher;
    refused = parse_launcher_request(args, launcher);
    check_refusal(refused);
    expect(refused || (launcher.freq.has_value() && (launcher.has("--guide-dia") || launcher.has("--guide-h"))));

    bool on = false;
    std::optional<double> n;
    std::map<std::string, double> lengths;
    std::optional<int> count;
    std::string mode, file, operand;
    OptionTable table;
    table.command = "fuzz";
    table.operand = &operand;
    table.operand_is = "file";
    table.says_range = true;
    table.options = {flag("--on", on), number("--n", n), number_in("--l", lengths), whole("--c", 1, 16, count),
                     word("--m", {"a", "b"}, "is a or b", mode), file_name("-o", file)};
    refused = read_options(table, args);
    check_refusal(refused);
    if (!refused) {
        expect(!count || (*count >= 1 && *count <= 16));
        expect(mode.empty() || mode == "a" || mode == "b");
    }
    return 0;
}
