/*
 * Turns the program's arguments into one run: the interactive menu, a named command, the help, the
 * version or a refusal. The tests in run_command_line stand in order and the first that fits
 * returns, so whatever reaches the end is refused with the usage on the error stream and status 2.
 * The paper setting is read first into one CompanionOptions record, to which the cutter flags may
 * add; the menu, launcher and feed commands get the whole record, pattern and simulate only its
 * paper, survey nothing of it. Help and refusal print the same text, composed by write_usage.
 */
#include "app/command_line.h"

#include "console/console.h"
#include "console/host.h"
#include "app/menu.h"
#include "feeds/choke_template.h"
#include "feeds/scalar_template.h"
#include "feeds/feed_command.h"
#include "launchers/launcher_command.h"
#include "console/files.h"
#include "pattern/pattern_command.h"
#include "fullwave/driver_process.h"
#include "fullwave/simulate_command.h"
#include "survey/survey_command.h"
#include "companions/companions.h"
#include "print/paper.h"

#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#ifndef QUELMIR_VERSION
#error "QUELMIR_VERSION comes from project(... VERSION ...) in CMakeLists.txt"
#endif

namespace {

// How to pipe in a file of answers, and where the manual is, in the
// commands of the system.
void piping_example(std::ostream& os, Host host)
{
    // The doubled backslashes leave \n for the shell's printf to expand. Traced through the menu:
    // the first empty line answers the opening pause, h picks the horn design, the last c answers
    // the pause after the task, and q ends the run with status 0.
    if (host == Host::posix) {
        os << "  printf '\\nh\\n10368\\n22.86 10.16\\n20\\nn\\nn\\nc\\nq\\n' | quelmir\n";
        return;
    }
    os << "  type answers.txt | quelmir\n"
       << "or read from the file itself:\n"
       << "  quelmir < answers.txt\n";
}

const char* manual_line(Host host)
{
    return host == Host::posix ? "The manual: man quelmir (doc/quelmir.1 in the source tree).\n"
                               : "The manual: quelmir-manual.txt, beside quelmir.exe.\n";
}

}  // namespace

void write_usage(std::ostream& os, Host host)
{
    // The synopsis lines are written out here, while each command's options come from its own
    // usage constant. A new command therefore needs a line here as well as a branch in
    // run_command_line.
    os << "Usage: quelmir [--svg] [--dxf]\n"
       << "       quelmir pattern FILE | DIMENSIONS [OPTION]...\n"
       << "       quelmir feed DISH --freq MHZ [OPTION]...\n"
       << "       quelmir simulate FILE [OPTION]...\n"
       << "       quelmir launcher --freq MHZ GUIDE [OPTION]...\n"
       << "       quelmir survey DISH --depths FILE [OPTION]...\n"
       << "       quelmir --help | -h | --version\n"
       << "\n"
       << "QUELMIR is a calculator for radio amateurs who build microwave antennas:\n"
       << "pyramidal and conical horns, dual-mode and rectangular dish feeds, centre-fed\n"
       << "and offset dishes, metal-plate lenses, antenna ranges and noise-figure\n"
       << "measurements, with full-scale PostScript construction templates.\n"
       << "\n"
       << "Run without arguments it is interactive: press Enter, then one letter of the\n"
       << "menu, and answer its questions. The answers may also be piped in, for example\n";
    piping_example(os, host);
    os << "\n"
       << "Every template NAME.PS comes with NAME.pdf, to print at 100 % on A4 or Letter\n"
       << "(a map and the sheets to join for a large one). For a cutting machine:\n"
       << "  --svg           each template also as NAME.svg (NAME-1, NAME-2 for two pages)\n"
       << "  --dxf           each template also as NAME.dxf, layers CUT, FOLD and TEXT\n"
       << "\n"
       << "The feed-pattern command:\n"
       << pattern_usage
       << "\n"
       << "The feed command:\n"
       << feed_usage
       << "\n"
       << "The full-wave check (needs openEMS):\n"
       << simulate_usage
       << "\n"
       << "The probe launcher command:\n"
       << launcher_usage
       << "The dish's survey:\n"
       << survey_usage
       << "\n"
       << manual_line(host);
}

// The two literals join at compile time, so QUELMIR_VERSION has to be defined as a quoted string.
const char* version_line() { return "quelmir " QUELMIR_VERSION; }

int run_command_line(int argc, const char* const argv[])
{
    CompanionOptions companions;
    const PaperSetting paper = user_paper();
    companions.paper = paper.paper;
    Console& con = console();
    // Judged by the first argument alone. The test of argc comes first because argv[1] may be read
    // only when an argument exists.
    const bool writes = argc <= 1 || (std::string(argv[1]) != "--help" && std::string(argv[1]) != "-h"
                                      && std::string(argv[1]) != "--version");
    // Said once, before anything that writes a PDF.
    if (writes && !paper.unknown_papersize.empty())
        con.err << "quelmir: " << unknown_papersize_line(paper) << "\n";
    if (argc <= 1)
        return run_program(companions);
    std::string first = argv[1];
    // The exact count matters: `--help x` passes by here, matches no command below and ends as a
    // refusal with status 2.
    if (argc == 2 && (first == "--help" || first == "-h")) {
        write_usage(con.out, this_host);
        return 0;
    }
    if (argc == 2 && first == "--version") {
        con.out << version_line() << "\n";
        return 0;
    }
    bool cutters = true;
    // One other word among the arguments clears this for good: `--svg --dxf` starts the menu,
    // `--svg x` does not. At least one argument is certain here, so the starting value true cannot
    // stand for an empty list.
    for (int i = 1; i < argc; ++i)
        cutters = cutters && (std::string(argv[i]) == "--svg" || std::string(argv[i]) == "--dxf");
    if (cutters) {
        // Only the two flags can occur now, so what is not --svg is --dxf. A repeated flag just
        // sets the same member again.
        for (int i = 1; i < argc; ++i)
            (std::string(argv[i]) == "--svg" ? companions.svg : companions.dxf) = true;
        return run_program(companions);
    }
    // The words after the command's name begin at argv + 2; with none, the range is empty and
    // still valid, since argc is at least 2.
    if (first == "launcher")
        return launcher_command(std::vector<std::string>(argv + 2, argv + argc), companions);
    // The report, summary or table is the command's result: a reader
    // that went away, or a full file, is a failed write, said with status 1.
    if (first == "feed") {
        report_broken_pipes();
        // --verify's checks are simulate's own, its report kept for the
        // figure and its progress shown.
        FullWaveChecker checker;
        // The Python lookup runs only when the first test holds.
        checker.available = [] { return full_wave_runs_here() && !openems_python().empty(); };
        // Holds `companions` by reference, and the checker itself lives on this stack frame:
        // neither may be used after run_command_line returns.
        checker.run = [&companions](const std::vector<std::string>& words, std::string& report) {
            std::ostringstream out;
            int status;
            // The scope's console ties the error stream to the report's
            // string: the tie goes back before that string goes.
            std::ostream& err = console().err;
            std::ostream* tied = err.tie();
            {
                // Only the output is redirected; input stays std::cin and errors go on to the
                // stream in use before. The inner braces end the scope before the tie is restored.
                ConsoleScope scope(std::cin, out, err);
                status = simulate_command(words, companions.paper);
            }
            err.tie(tied);
            // The report is handed over whatever the status, so the caller has to look at the
            // status to know whether the check succeeded.
            report = out.str();
            return status;
        };
        return feed_command(std::vector<std::string>(argv + 2, argv + argc), companions, &checker);
    }
    if (first == "pattern") {
        report_broken_pipes();
        // The feeds known from their full-wave tables, by their templates' titles.
        auto tabled = [](const std::string& text) {
            // The scalar reader is tried only when the choke reader finds nothing; a text that
            // neither knows gives an empty optional.
            std::optional<SampledFeed> f = read_choke_template(text);
            return f ? f : read_scalar_template(text);
        };
        return pattern_command(std::vector<std::string>(argv + 2, argv + argc), companions.paper, tabled);
    }
    if (first == "survey") {
        report_broken_pipes();
        return survey_command(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (first == "simulate") {
        report_broken_pipes();
        return simulate_command(std::vector<std::string>(argv + 2, argv + argc), companions.paper);
    }
    // A known option gets here only in wrong company, as in `--version x` or `--svg x`, so the
    // message blames the other argument and not the option.
    if (first == "--help" || first == "-h" || first == "--version")
        con.err << "quelmir: " << first << " takes no other argument\n";
    else if (first == "--svg" || first == "--dxf")
        con.err << "quelmir: " << first << " takes no other argument than --svg and --dxf\n";
    else
        con.err << "quelmir: unknown argument '" << first << "'\n";
    write_usage(con.err, this_host);
    return 2;
}
