// Files written whole or not at all: the name shows the earlier content
// until the commit and the new content after it, a failed write leaves the
// earlier file and no temporary behind and says so in one line, devices
// and FIFOs are written in place and never removed. The writer's steps as
// a fake of the system records them. Then the same through the real
// program: the menu's files on a full device or past the file
// size limit, and a program started with standard output closed.
#include "support/dialogue.h"
#include "console/output_file.h"
#include "console/processes.h"
#include "support/fake_system.h"
#include "support/program_run.h"
#include "support/text_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <fcntl.h>
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::set<std::string> names_in(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

mode_t kind_of(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

mode_t permissions_of(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Regular files may grow to `bytes` for the life of the scope; a write past
// that fails with EFBIG instead of raising SIGXFSZ. The test's own output
// goes to a pipe, which the limit leaves alone.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

TEST(OutputFile, TheNameKeepsItsEarlierContentUntilTheCommit)
{
    Dialogue d;
    TempFolder temp("output_commit");
    const std::string name = temp.path + "/t.PS";
    write_file(name, "earlier\n");
    ::chmod(name.c_str(), 0604);
    {
        OutputFile f;
        ASSERT_FALSE(f.open(name));
        f.stream() << "new " << 1.0 / 3 << "\n";
        EXPECT_FALSE(f.finish());
        EXPECT_EQ(read_file(name), "earlier\n");
        // Unnamed until the commit, on Linux.
        EXPECT_EQ(names_in(temp.path), std::set<std::string>{"t.PS"});
        EXPECT_FALSE(f.commit());
        EXPECT_FALSE(f.is_open());
    }
    EXPECT_EQ(read_file(name), "new 0.333333\n");  // in the console's number format
    EXPECT_EQ(permissions_of(name), 0604u);
    EXPECT_EQ(names_in(temp.path), std::set<std::string>{"t.PS"});

    {
        OutputFile dropped;
        ASSERT_FALSE(dropped.open(name));
        dropped.stream() << std::string(100000, 'x');
    }
    EXPECT_EQ(read_file(name), "new 0.333333\n");
    EXPECT_EQ(names_in(temp.path), std::set<std::string>{"t.PS"});

    // A new file gets what the umask leaves of read and write for all.
    const mode_t umask_now = ::umask(022);
    ::umask(umask_now);
    OutputFile fresh;
    ASSERT_FALSE(fresh.open(temp.path + "/fresh.txt"));
    EXPECT_FALSE(fresh.commit());
    EXPECT_EQ(permissions_of(temp.path + "/fresh.txt"), 0666u & ~umask_now);
    EXPECT_EQ(d.err.str(), "");
}

TEST(OutputFile, AFailedWriteIsOneLineAndLosesNothing)
{
    TempFolder temp("output_failed");
    const std::string kept = temp.path + "/keep.ps";
    write_file(kept, "earlier\n");
    struct Case {
        std::string name;
        std::string reason;
        bool limit_size;
    } cases[] = {
        {kept, "File too large", true},
        {temp.path + "/new.ps", "File too large", true},
        {"/dev/full", "No space left on device", false},
    };
    for (const Case& c : cases) {
        Dialogue d;
        {
            std::optional<FileSizeLimit> limit;
            if (c.limit_size)
                limit.emplace(4096);
            OutputFile f;
            ASSERT_FALSE(f.open(c.name)) << c.name;
            f.stream() << std::string(10000, 'x');
            EXPECT_TRUE(commit_output(f) == false) << c.name;
        }
        EXPECT_EQ(d.err.str(), " ERROR - could not write " + c.name + ": " + c.reason + " \n");
        EXPECT_EQ(d.out.str(), "");
        EXPECT_EQ(names_in(temp.path), std::set<std::string>{"keep.ps"}) << c.name;
        EXPECT_EQ(read_file(kept), "earlier\n") << c.name;
    }
    EXPECT_EQ(kind_of("/dev/full"), static_cast<mode_t>(S_IFCHR));
}

TEST(OutputFile, DevicesAndFifosAreWrittenInPlace)
{
    Dialogue d;
    TempFolder temp("output_fifo");
    const std::string fifo = temp.path + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = read_file(fifo); });
    const std::string text(200000, 'p');  // more than the pipe holds
    {
        OutputFile f;
        ASSERT_FALSE(f.open(fifo));
        f.stream() << text;
        EXPECT_FALSE(f.commit());
    }
    reader.join();
    EXPECT_EQ(got.size(), text.size());
    EXPECT_EQ(kind_of(fifo), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(names_in(temp.path), std::set<std::string>{"fifo"});

    OutputFile null;
    ASSERT_FALSE(null.open("/dev/null"));
    null.stream() << text;
    EXPECT_FALSE(null.commit());
    EXPECT_EQ(kind_of("/dev/null"), static_cast<mode_t>(S_IFCHR));
    EXPECT_EQ(d.err.str(), "");
}

TEST(OutputFile, ALinkIsFollowedAndStaysALink)
{
    Dialogue d;
    TempFolder temp("output_link");
    ::mkdir((temp.path + "/real").c_str(), 0755);
    write_file(temp.path + "/real/h.PS", "earlier\n");
    ASSERT_EQ(::symlink("real/h.PS", (temp.path + "/h.PS").c_str()), 0);
    ASSERT_EQ(::symlink("real/none.PS", (temp.path + "/dangling.PS").c_str()), 0);
    for (const char* name : {"h.PS", "dangling.PS"}) {
        OutputFile f;
        ASSERT_FALSE(f.open(temp.path + "/" + name)) << name;
        f.stream() << "through " << name;
        EXPECT_FALSE(f.commit()) << name;
        EXPECT_EQ(kind_of(temp.path + "/" + name), static_cast<mode_t>(S_IFLNK)) << name;
        EXPECT_EQ(read_file(temp.path + "/" + name), std::string("through ") + name);
    }
    EXPECT_EQ(names_in(temp.path + "/real"), (std::set<std::string>{"h.PS", "none.PS"}));
    EXPECT_EQ(d.err.str(), "");
}

TEST(OutputFile, NamesThatCannotBeCreatedAreRefusedAtTheOpen)
{
    Dialogue d;
    TempFolder temp("output_refused");
    const std::string names[] = {
        temp.path + "/no-such-folder/t.PS",
        temp.path,  // a folder
        temp.path + "/",
        "",
        std::string(1024, 'n'),
        temp.path + "/" + std::string(300, 'n'),  // longer than a folder entry may be
    };
    for (const std::string& name : names) {
        OutputFile f;
        EXPECT_TRUE(f.open(name)) << name;
        f.stream() << "lost";
        EXPECT_TRUE(f.commit()) << name;
    }
    EXPECT_TRUE(names_in(temp.path).empty());
    EXPECT_EQ(d.err.str(), "");  // the caller says so, in its own words
}

// A companion's name was chosen by the program: what stands there and is
// not a regular file it may replace is refused with its reason and left
// as it is, and the name's link is never followed.
TEST(OutputFile, ANameTheProgramChoseIsWrittenOnlyOverAPlainFile)
{
    TempFolder temp("output_chosen");
    const std::string t = temp.path + "/t.PS";
    write_file(t, "template\n");
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string message;
    } cases[] = {
        {"link.svg", [](const std::string& n) { ::symlink("t.PS", n.c_str()); },
         "could not write {}: it is a symbolic link, which is left as it is"},
        {"fifo.pdf", [](const std::string& n) { ::mkfifo(n.c_str(), 0600); },
         "could not write {}: it is a FIFO, which is left as it is"},
        {"folder.pdf", [](const std::string& n) { ::mkdir(n.c_str(), 0755); }, "could not create {}: it is a folder"},
        {"locked.pdf", [](const std::string& n) {
             write_file(n, "kept\n");
             ::chmod(n.c_str(), 0444);
         },
         "could not write {}: Permission denied"},
        {"missing/x.pdf", [](const std::string&) {}, "could not create {}: No such file or directory"},
    };
    for (const Case& c : cases) {
        const std::string name = temp.path + "/" + c.name;
        c.make(name);
        OutputFile f;
        WriteStatus e = f.open(name, NameFrom::program);
        ASSERT_TRUE(e) << c.name;
        std::string message = c.message;
        message.replace(message.find("{}"), 2, name);
        EXPECT_EQ(e->message(), message);
        f.stream() << "lost";
        EXPECT_TRUE(f.commit()) << c.name;
    }
    EXPECT_EQ(read_file(t), "template\n");
    EXPECT_EQ(read_file(temp.path + "/locked.pdf"), "kept\n");
    EXPECT_EQ(kind_of(temp.path + "/link.svg"), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(kind_of(temp.path + "/fifo.pdf"), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(names_in(temp.path), (std::set<std::string>{"t.PS", "link.svg", "fifo.pdf", "folder.pdf", "locked.pdf"}));
    ::chmod((temp.path + "/locked.pdf").c_str(), 0644);
}

// ---- on a fake of the system ----

// A folder /w with a template, a folder real/ holding another, a link to
// it and a link to that link; a device; a file of another user's.
FakeSystem workshop()
{
    FakeSystem sys;
    sys.folders = {"/w", "/w/real"};
    sys.files = {{"/w/horn.PS", "old"}, {"/w/real/horn.PS", "old"}, {"/w/theirs.pdf", "theirs"}};
    sys.links = {{"/w/link.PS", "real/horn.PS"}, {"/w/chain.PS", "/w/link.PS"}, {"/w/loop.PS", "loop.PS"}};
    sys.devices = {"/dev/lp0"};
    sys.not_ours = {"/w/theirs.pdf"};
    return sys;
}

// The file goes under a hidden temporary of this process's beside the
// name it ends up at (beside a link's end, so that the link stays a
// link), the name keeps its earlier content until the rename, and no
// temporary is left.
TEST(OutputFileSteps, AHiddenTemporaryBesideTheFileThenOneRename)
{
    const struct {
        const char* name;
        const char* target;
        const char* before;  // "" for none
    } cases[] = {
        {"/w/horn.PS", "/w/horn.PS", "old"},
        {"/w/new.pdf", "/w/new.pdf", ""},
        {"/w/link.PS", "/w/real/horn.PS", "old"},
        {"/w/chain.PS", "/w/real/horn.PS", "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem sys = workshop();
        OutputFile f(sys);
        ASSERT_FALSE(f.open(c.name));
        f.stream() << "new " << 1.5;
        ASSERT_FALSE(f.finish());
        ASSERT_EQ(sys.steps.size(), 1u);
        const std::string temporary = sys.steps[0].substr(sys.steps[0].find(' ') + 1);
        const std::string target = c.target;
        const std::size_t own = target.rfind('/') + 1;
        EXPECT_EQ(temporary.substr(0, own), target.substr(0, own));
        const std::string hidden = "." + target.substr(own) + ".";
        EXPECT_EQ(temporary.compare(own, hidden.size(), hidden), 0) << temporary;
        EXPECT_EQ(temporary_owner(temporary.substr(own)).value_or(0), own_process_id());
        EXPECT_EQ(sys.files.at(temporary), "new 1.5");
        EXPECT_EQ(sys.files.count(target) ? sys.files.at(target) : "", c.before);
        ASSERT_FALSE(f.commit());
        EXPECT_EQ(sys.steps, (std::vector<std::string>{"create " + temporary, "rename " + temporary + " " + target}));
        EXPECT_EQ(sys.files.at(target), "new 1.5");
        EXPECT_EQ(sys.files.count(temporary), 0u);
        EXPECT_EQ(sys.links, workshop().links);
    }
}

// What the writer refuses, before any file is made: for a name the
// program chose, anything but a plain file of ours or a free name; for
// any name, a folder, a missing folder, a name below a file, a chain of
// links without an end, and a file we may not write.
TEST(OutputFileSteps, RefusedNamesAreLeftAsTheyAre)
{
    const struct {
        const char* name;
        NameFrom from;
        const char* message;
    } cases[] = {
        {"/w/link.PS", NameFrom::program, "could not write /w/link.PS: it is a symbolic link, which is left as it is"},
        {"/dev/lp0", NameFrom::program, "could not write /dev/lp0: it is a device, which is left as it is"},
        {"/w/theirs.pdf", NameFrom::program, "could not write /w/theirs.pdf: Permission denied"},
        {"/w/theirs.pdf", NameFrom::user, "could not write /w/theirs.pdf: Permission denied"},
        {"/w/real", NameFrom::user, "could not create /w/real: it is a folder"},
        {"/x/horn.PS", NameFrom::user, "could not create /x/horn.PS: No such file or directory"},
        {"/w/horn.PS/x.pdf", NameFrom::program, "could not create /w/horn.PS/x.pdf: Not a directory"},
        {"/w/loop.PS", NameFrom::user, "could not create /w/loop.PS: Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem sys = workshop();
        OutputFile f(sys);
        WriteStatus refused = f.open(c.name, c.from);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->message(), c.message);
        f.stream() << "lost";
        EXPECT_TRUE(f.commit());
        EXPECT_EQ(sys.steps, std::vector<std::string>{});
        EXPECT_EQ(sys.files, workshop().files);
        EXPECT_EQ(sys.written_in_place, (std::map<std::string, std::string>{}));
    }
}

// A write that fails part way (the disk full after four bytes) is a failed
// commit, and a file never committed is dropped: either way the temporary
// goes and the name keeps what it held. A device is written where it
// stands, with no temporary.
TEST(OutputFileSteps, AFailedOrUncommittedWriteLeavesTheEarlierFile)
{
    for (bool commit : {true, false}) {
        FakeSystem sys = workshop();
        sys.room = commit ? 4 : sys.room;
        {
            OutputFile f(sys);
            ASSERT_FALSE(f.open("/w/horn.PS"));
            f.stream() << "template\n";
            if (commit) {
                WriteStatus failed = f.commit();
                ASSERT_TRUE(failed);
                EXPECT_EQ(failed->message(), "could not write /w/horn.PS: No space left on device");
            }
        }
        ASSERT_EQ(sys.steps.size(), 2u) << commit;
        EXPECT_EQ(sys.steps[1], "remove " + sys.steps[0].substr(7));
        EXPECT_EQ(sys.files, workshop().files) << commit;
    }
    FakeSystem sys = workshop();
    OutputFile f(sys);
    ASSERT_FALSE(f.open("/dev/lp0"));
    EXPECT_TRUE(f.in_place());
    f.stream() << "template\n";
    ASSERT_FALSE(f.commit());
    EXPECT_EQ(sys.steps, std::vector<std::string>{"open /dev/lp0"});
    EXPECT_EQ(sys.written_in_place.at("/dev/lp0"), "template\n");
    EXPECT_EQ(sys.files, workshop().files);
}

// ---- the real program ----

// `script` is bash run in `folder`, with $Q the program.
ProgramRun run_script(const std::string& script, const std::string& folder)
{
    return run_redirected("cd " + shell_quoted(folder) + " && Q=" + shell_quoted(QUELMIR_BINARY) + " bash -c "
                              + shell_quoted(script),
                          folder + "/../.out", folder + "/../.err");
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(MenuFiles, AFileOnAFullDeviceIsOneErrorLineAndTheMenuGoesOn)
{
    TempFolder temp("menu_full");
    const std::string work = temp.path + "/work";
    ::mkdir(work.c_str(), 0755);
    // Through a link, so that a companion beside the template would land
    // in the folder, where it can be seen.
    ASSERT_EQ(::symlink("/dev/full", (work + "/full.PS").c_str()), 0);
    struct Case {
        const char* task;
        const char* answers;
    } cases[] = {
        {"I", "\ni\ny\nfull.PS\nc\nq\n"},
        {"P", "\np\nfull.PS\nc\nq\n"},
        {"L", "\nL\n10000\n300 20\n22.86 10.16\n50 74 60\nd\ny\nfull.PS\nc\nq\n"},
        // A 600 mm dish runs off the sheet: no tiles and no notice follow.
        {"D", "\nd\n10368\n600\nn\n90\ny\nMy dish\nfull.PS\nc\nq\n"},
        {"H", "\nh\n10368\n22.86 10.16\n20\nn\nyes\nMy horn\nfull.PS\nc\nq\n"},
    };
    for (const Case& c : cases) {
        ProgramRun r = run_script("printf %s " + shell_quoted(c.answers) + " | \"$Q\"", work);
        EXPECT_EQ(r.status, 0) << c.task;
        EXPECT_EQ(r.err, " ERROR - could not write full.PS: No space left on device \n") << c.task;
        EXPECT_EQ(count_of(r.out, "Enter first letter for selection"), 2u) << c.task;
        EXPECT_EQ(r.out.find(".PS ):  The template "), std::string::npos) << c.task;  // no notice
        EXPECT_EQ(names_in(work), std::set<std::string>{"full.PS"}) << c.task;
    }
    EXPECT_EQ(kind_of("/dev/full"), static_cast<mode_t>(S_IFCHR));
}

TEST(MenuFiles, AnEarlierTemplateOutlivesAWriteThatFails)
{
    TempFolder temp("menu_limit");
    const std::string work = temp.path + "/work";
    ::mkdir(work.c_str(), 0755);
    write_file(work + "/dish600.PS", "earlier\n");
    // 8 KB files at most: the 600 mm dish's template is about 18 KB. The
    // console goes to a pipe, past the limit's reach.
    ProgramRun r = run_script("(trap '' XFSZ; ulimit -f 8; printf '\\nd\\n10368\\n600\\nn\\n90\\ny\\nMy dish\\ndish600.PS\\nc\\nq\\n' "
                       "| \"$Q\") | cat",
                       work);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, " ERROR - could not write dish600.PS: File too large \n");
    EXPECT_EQ(r.out.find(" holds it on "), std::string::npos);
    EXPECT_EQ(names_in(work), std::set<std::string>{"dish600.PS"});
    EXPECT_EQ(read_file(work + "/dish600.PS"), "earlier\n");
}

// A template that goes to a device has no folder beside it: the dish
// that runs off the sheet and the horn of two pages write no PDF (once
// /dev/null.pdf among the devices), and the notice says why.
TEST(MenuFiles, ATemplateOnADeviceGetsNoCompanions)
{
    TempFolder temp("menu_device");
    const std::string work = temp.path + "/work";
    ::mkdir(work.c_str(), 0755);
    ASSERT_EQ(::symlink("/dev/null", (work + "/null.PS").c_str()), 0);
    for (const char* answers : {"\nd\n10368\n600\nn\n90\ny\nMy dish\nnull.PS\nc\nq\n",
                                "\nh\n10368\n22.86 10.16\n20\nn\nyes\nMy horn\nnull.PS\nc\nq\n"}) {
        ProgramRun r = run_script("printf %s " + shell_quoted(answers) + " | \"$Q\" --svg", work);
        EXPECT_EQ(r.status, 0) << answers;
        EXPECT_EQ(r.err, "") << answers;
        EXPECT_EQ(count_of(r.out, " The template went to null.PS, which is not a file: nothing is written beside it \n"),
                  1u) << answers;
        EXPECT_EQ(names_in(work), std::set<std::string>{"null.PS"}) << answers;
    }
    EXPECT_EQ(kind_of("/dev/null"), static_cast<mode_t>(S_IFCHR));
}

// /dev/stdout is a link through /proc to "pipe:[N]", a name with no file
// behind it: the kernel's own view of the name decides.
TEST(MenuFiles, APipeBehindDevStdoutIsWrittenInPlace)
{
    TempFolder temp("menu_stdout");
    const std::string work = temp.path + "/work";
    ::mkdir(work.c_str(), 0755);
    const std::string notes = read_file(std::string(QUELMIR_TEST_DATA) + "/sessions/shell_postinfo.files/notes.txt");
    ASSERT_FALSE(notes.empty());
    ProgramRun r = run_script("printf '\\np\\n/dev/stdout\\nc\\nq\\n' | \"$Q\" | cat", work);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(count_of(r.out, notes), 2u);  // on the screen, then as the file
    EXPECT_TRUE(names_in(work).empty());
}

// The console writes to descriptor 1; the first file opened would take
// that number if it stood closed.
TEST(StandardDescriptors, AClosedStandardOutputTakesNoFile)
{
    TempFolder temp("closed_stdout");
    const std::string work = temp.path + "/work";
    ::mkdir(work.c_str(), 0755);
    ProgramRun r = run_script("\"$Q\" pattern --freq 10368 --guide-h 22.86 --guide-e 10.16 --mouth-h 135.2 "
                              "--mouth-e 100.1 --length 150.4 -o p.ps >&-",
                              work);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string plot = read_file(work + "/p.ps");
    EXPECT_EQ(plot.compare(0, 2, "%!"), 0);
    EXPECT_EQ(plot.find("Directivity"), std::string::npos);
}

}  // namespace
