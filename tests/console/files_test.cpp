// File names in both conventions: where the file's own name starts, which
// decides where a companion's suffix goes (a dot in a folder's name is no
// extension), and the identity of files under two names.
#include "console/files.h"
#include "console/output_file.h"

#include "support/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

TEST(FileNames, OwnNameStartsAfterTheLastSeparatorOrDrive)
{
    const struct {
        const char* path;
        NameStyle style;
        std::size_t start;
    } cases[] = {
        {"horn.PS", NameStyle::posix, 0},
        {"out/horn.PS", NameStyle::posix, 4},
        {"/", NameStyle::posix, 1},
        // A backslash and a colon are ordinary characters of a POSIX name.
        {"my.dir\\horn", NameStyle::posix, 0},
        {"C:horn", NameStyle::posix, 0},
        {"my.dir\\horn", NameStyle::windows, 7},
        {"C:\\feeds\\horn.PS", NameStyle::windows, 9},
        {"C:/feeds/horn.PS", NameStyle::windows, 9},
        {"D:horn.PS", NameStyle::windows, 2},
        {"D:", NameStyle::windows, 2},
        {"\\\\server\\share\\dish.PS", NameStyle::windows, 15},
        {"1:horn", NameStyle::windows, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file_name_start(c.path, c.style), c.start) << c.path;
}

TEST(FileNames, SameFileUnderTwoNamesAndFolders)
{
    TempFolder folder("files");
    std::string a = folder.path + "/a.PS", b = folder.path + "/b.PS";
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    EXPECT_TRUE(same_file(a, folder.path + "/./a.PS"));
    EXPECT_FALSE(same_file(a, b));
    EXPECT_FALSE(same_file(a, folder.path + "/missing.PS"));
    EXPECT_TRUE(is_directory(folder.path));
    EXPECT_FALSE(is_directory(a));
}

// Windows drops the dots and blanks that end a file's own name: the
// companions and the plot's format go by the name as it will be stored.
TEST(FileNames, StoredAsWindowsKeepsThem)
{
    const struct {
        const char* typed;
        const char* windows;
    } cases[] = {
        {"horn.PS.", "horn.PS"},     {"p2.pdf. .", "p2.pdf"},   {"dir.\\h.PS", "dir.\\h.PS"},
        {"C:\\out\\h. ", "C:\\out\\h"}, {"..", ".."},             {"out/.", "out/."},
        {"horn", "horn"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stored_name(c.typed, NameStyle::windows), c.windows) << c.typed;
        EXPECT_EQ(stored_name(c.typed, NameStyle::posix), c.typed) << c.typed;
    }
}

TEST(FileNames, WindowsDeviceNamesInEveryFolderAndCase)
{
    const struct {
        const char* path;
        bool device;
    } cases[] = {
        {"NUL", true},          {"nul.txt", true},   {"C:\\feeds\\con.PS", true}, {"out/Aux", true},
        {"COM1", true},         {"lpt9.pdf", true},  {"NUL :", true},              {"COM0", false},
        {"COM10", false},       {"null.PS", false},  {"nuls", false},              {"CONE.PS", false},
        {"feeds\\horn.PS", false}, {"", false},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(is_device_name(k.path, NameStyle::windows), k.device) << k.path;
        EXPECT_FALSE(is_device_name(k.path, NameStyle::posix)) << k.path;
    }
}

namespace {

// The id of a process that has ended and been reaped: gone.
long gone_process()
{
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<long>(child);
}

}  // namespace

TEST(HiddenTemporaries, NamedWithTheirProcess)
{
    EXPECT_EQ(temporary_tail("abcdefgh"), "." + std::to_string(::getpid()) + "-abcdefgh.tmp");
    const struct {
        const char* name;
        long owner;  // 0: none
    } cases[] = {
        {".x.pdf.1234-abcdefgh.tmp", 1234},
        {".horn.PS.7-0a1b2c3d.tmp", 7},
        {".x.pdf.abcdefgh.tmp", 0},         // an earlier program's, without its process
        {"x.pdf.1234-abcdefgh.tmp", 0},     // not hidden
        {".x.pdf.1234-abcdefg.tmp", 0},     // seven letters
        {".x.pdf.1234-abcdefgh.txt", 0},
        {".x.pdf.12a4-abcdefgh.tmp", 0},
        {".1234-abcdefgh.tmp", 0},          // no own name before it
        {".x.pdf.-abcdefgh.tmp", 0},
    };
    for (const auto& c : cases) {
        std::optional<long> owner = temporary_owner(c.name);
        EXPECT_EQ(owner.value_or(0), c.owner) << c.name;
    }
}

// A kill between naming a file and renaming it leaves its hidden
// temporary: the next file written in that folder clears it, and only it.
TEST(HiddenTemporaries, ThoseOfAGoneProcessAreClearedByTheNextWriteAndNoOthers)
{
    TempFolder folder("temporaries");
    const std::string dir = folder.path + "/";
    const std::string gone = ".x.pdf." + std::to_string(gone_process()) + "-abcdefgh.tmp";
    const std::string live = ".x.pdf." + std::to_string(::getpid()) + "-abcdefgh.tmp";
    for (const std::string& name : {gone, live, std::string(".x.pdf.abcdefgh.tmp"), std::string("x.pdf")})
        std::ofstream(dir + name) << "x";
    std::filesystem::create_directory(dir + ".y.pdf." + std::to_string(gone_process()) + "-abcdefgh.tmp");
    OutputFile next;
    ASSERT_FALSE(next.open(dir + "y.ps"));
    next.stream() << "y";
    ASSERT_FALSE(next.commit());
    EXPECT_FALSE(std::filesystem::exists(dir + gone));
    EXPECT_TRUE(std::filesystem::exists(dir + live));
    EXPECT_TRUE(std::filesystem::exists(dir + ".x.pdf.abcdefgh.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir + "x.pdf"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 5);
}
