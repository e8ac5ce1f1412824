// The work folders a command makes for itself under $TMPDIR: named with
// their process, and those of a gone process cleared by the next one made,
// never a live process's, another prefix's or a link.
#include "console/folders.h"

#include "support/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives an id that belongs to no process. The child has to be reaped by waitpid(), since an ended
// but unreaped child would still count as existing.
long gone_process()
{
    pid_t child = ::fork();
    // _exit() skips the exit handlers and the flushing of stream buffers that the child inherited
    // from the test program.
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<long>(child);
}

TEST(WorkFolders, NamedWithTheirProcess)
{
    // A name counts when the prefix is followed by a process number, a hyphen and a tail; the
    // names below lack one of these or carry another prefix.
    EXPECT_EQ(work_folder_owner("quelmir-simulate-1234-abcdef", "quelmir-simulate").value_or(0), 1234);
    EXPECT_FALSE(work_folder_owner("quelmir-simulate-abcdef", "quelmir-simulate"));  // an earlier program's
    EXPECT_FALSE(work_folder_owner("quelmir-simulate-1234", "quelmir-simulate"));
    EXPECT_FALSE(work_folder_owner("quelmir-other-1234-abcdef", "quelmir-simulate"));
    EXPECT_FALSE(work_folder_owner("quelmir-simulate--abcdef", "quelmir-simulate"));
}

TEST(WorkFolders, FoldersOfAGoneProcessAreClearedByTheNextOneMade)
{
    TempFolder tmp("work_folders");
    const std::string gone = tmp.path + "/quelmir-simulate-" + std::to_string(gone_process()) + "-abcdef";
    const std::string live = tmp.path + "/quelmir-simulate-" + std::to_string(::getpid()) + "-ghijkl";
    const std::string other = tmp.path + "/quelmir-other-" + std::to_string(gone_process()) + "-abcdef";
    // The name alone qualifies for clearing, but it will be a link to the other folder: following
    // it would delete the contents that are checked at the end.
    const std::string linked = tmp.path + "/quelmir-simulate-" + std::to_string(gone_process()) + "-linked";
    for (const std::string& f : {gone, live, other})
        fs::create_directories(f + "/fields");
    std::ofstream(gone + "/fields/e.h5") << "x";
    fs::create_directory_symlink(other, linked);
    const char* before = std::getenv("TMPDIR");
    // A copy, because setenv() may invalidate the pointer from getenv(). TMPDIR is put back before
    // the first assertion, which could leave the test early.
    std::string kept = before ? before : "";
    ::setenv("TMPDIR", tmp.path.c_str(), 1);
    std::string made = make_work_folder("quelmir-simulate");
    before ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR");
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(work_folder_owner(fs::path(made).filename().string(), "quelmir-simulate").value_or(0), ::getpid());
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other + "/fields"));
    EXPECT_TRUE(fs::is_symlink(linked));
}

}  // namespace
