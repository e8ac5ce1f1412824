// The texts that tell a user which commands, paths and files to use:
// on Windows they name none that exist only on a POSIX system, and
// otherwise they say the same as there.
#include "antenna/antenna.h"
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string usage(Host host)
{
    std::ostringstream os;
    write_usage(os, host);
    return os.str();
}

std::string print_notes(Host host)
{
    std::ostringstream os;
    Antenna().post_print(os, host);
    return os.str();
}

const char* const posix_only[] = {"/usr/", "/etc/", "system's package", "man quelmir", "printf ",
                                  "gs %1", "gs -sDEVICE", "share/quelmir"};

TEST(HostTexts, WindowsTextsNameNothingThatOnlyPosixHas)
{
    for (const std::string& text : {usage(Host::windows), print_notes(Host::windows)})
        for (const char* word : posix_only)
            EXPECT_EQ(text.find(word), std::string::npos) << word << " in\n" << text;
    // The same words are what the POSIX texts do have, so the list above
    // checks something.
    std::string posix = usage(Host::posix) + print_notes(Host::posix);
    for (const char* word : posix_only)
        EXPECT_NE(posix.find(word), std::string::npos) << word;
}

TEST(HostTexts, WindowsUsageNamesTheManualBesideTheProgramAndItsPipes)
{
    std::string text = usage(Host::windows);
    for (const char* says : {"The manual: quelmir-manual.txt, beside quelmir.exe.\n", "  type answers.txt | quelmir\n",
                             "  quelmir < answers.txt\n", "quelmir pattern FILE", "--svg"})
        EXPECT_NE(text.find(says), std::string::npos) << says;
}

TEST(HostTexts, WindowsPrintingNotesGiveTheSquareBesideTheProgramAndWindowsCommands)
{
    std::string text = print_notes(Host::windows);
    for (const char* says : {"square.ps, in the folder of \nquelmir.exe", "gswin64c %1\n", "-sDEVICE=mswinpr2 %1\n",
                             "-sDEVICE=pdfwrite", "set PAPERSIZE=letter", "horn25.pdf", "1.0 1.0 scale"})
        EXPECT_NE(text.find(says), std::string::npos) << says;
    // The rest of the notes, the PDF's sheets and the cutting machines, as
    // on every system.
    std::string posix = print_notes(Host::posix);
    const std::string common = "A template that fits a sheet";
    std::size_t w = text.find(common), p = posix.find(common);
    ASSERT_NE(w, std::string::npos);
    EXPECT_EQ(text.substr(w, text.find("The batch files") - w), posix.substr(p, posix.find("The batch files") - p));
}

}  // namespace
