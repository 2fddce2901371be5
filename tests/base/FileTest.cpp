/*
 * Checks on a real file system how files are read and replaced. A writer gathers text with append,
 * completes it with finish and puts it in the target's place with replaceTarget; the tests stop at
 * different points of that order and look at what the folder holds. They also cover permission
 * bits, refused kinds of file and what killed runs leave behind. Several compare the folder's
 * names exactly, so a stray file in dir_ fails them.
 */
#include "base/Error.h"
#include "base/InputFile.h"
#include "base/OutputFile.h"
#include "base/TemporaryFiles.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dm {
namespace {

namespace fs = std::filesystem;

// An action that throws nothing gives a marker text, so a missing error shows as a mismatch with
// the expected message. Exceptions other than Error pass through and fail the test.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

// Runs a writer through all its steps. Tests that need to look in between, or to give up, use
// OutputFile directly.
void writeText(const std::string& path, std::string_view text) {
    OutputFile out(path);
    out.append(text);
    out.finish();
    out.replaceTarget();
}

// Keeps the set-id and sticky bits besides the usual nine and drops the file type. stat follows
// links, which lets beingWritten pass an entry of /proc/self/fd for a file that has no name.
// EXPECT is used because ASSERT cannot stand in a function that returns a value.
mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The id of a process that has ended.
pid_t endedProcess() {
    // The parent must wait for the child: until then it stays as a zombie, and its id still counts
    // as a process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

class FileTest : public ScratchDirTest {
protected:
    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            found.insert(entry.path().filename().string());
        return found;
    }
    // The permission bits of each file being written in the folder: the
    // temporaries beside their targets and the files this process holds open
    // there without a name.
    std::vector<mode_t> beingWritten() const {
        std::vector<mode_t> modes;
        for (const std::string& name : names())
            if (temporaryWriter(name))
                modes.push_back(modeOf(dir_ / name));
        // Linux shows an open file that never had a name as the folder, "/#", a number and "
        // (deleted)".
        const std::string unnamed = dir_.string() + "/#";
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            // With an error code, a link that cannot be read gives an empty path, which matches
            // nothing, instead of throwing.
            std::error_code error;
            const std::string file = fs::read_symlink(entry.path(), error).string();
            if (file.starts_with(unnamed) && file.ends_with(" (deleted)"))
                modes.push_back(modeOf(entry.path()));
        }
        return modes;
    }
};

TEST_F(FileTest, ReplacingAFileKeepsItsPermissionBits) {
    const std::string target = path("logo.bas");
    // 02755 carries the set-group-id bit, which Linux can clear on a write or a change of owner,
    // so it shows whether the whole mode is kept and not just the nine usual bits.
    for (const mode_t mode : {0600, 0640, 0664, 0750, 02755}) {
        writeText(target, "old");
        // chmod sets the bits exactly, where the mode of a newly created file is cut by the umask.
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        writeText(target, "new");
        EXPECT_EQ(fileText(target), "new");
        EXPECT_EQ(modeOf(target), mode) << std::oct << mode;
    }
    EXPECT_EQ(names(), std::set<std::string>{"logo.bas"});
}

TEST_F(FileTest, TemporariesAreOwnersOnlyUntilTheyTakeTheirFinalMode) {
    // Under 027 the usual 0666 of a new file becomes 0640, which the two rows without an old file
    // expect. The mask belongs to the whole process, so it is put back at the end.
    const mode_t mask = ::umask(027);
    struct Case {
        const char* name;
        std::optional<mode_t> old; // nothing: a new file
        mode_t final;
        Durability durability;
    } cases[] = {
        {"private.ini", 0600, 0600, Durability::Kept},
        {"shared.bas", 0644, 0644, Durability::Replaceable},
        {"new.eep", std::nullopt, 0640, Durability::Replaceable},
        {"new.ini", std::nullopt, 0640, Durability::Kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path(c.name);
        if (c.old) {
            writeText(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), *c.old), 0);
        }
        OutputFile out(target, c.durability);
        out.append("new");
        // Just one file is in progress, and it is 0600 even where the target ends as 0644, so
        // other users cannot read the text early.
        EXPECT_EQ(beingWritten(), std::vector<mode_t>{0600});
        out.finish();
        // A new target has no name even after finish; replaceTarget gives it one.
        EXPECT_EQ(names().contains(c.name), c.old.has_value()) << "named before it is complete";
        out.replaceTarget();
        EXPECT_EQ(beingWritten(), std::vector<mode_t>{});
        EXPECT_EQ(fileText(target), "new");
        EXPECT_EQ(modeOf(target), c.final) << std::oct << modeOf(target);
    }
    ::umask(mask);
}

// Each row changes what stands at the target's path while the writer is at work. A completed
// writer wins over a file or link made meanwhile, and one given up leaves whatever is there.
TEST_F(FileTest, ANewFileAppearsWholeOrNotAtAll) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> meanwhile; // after the writer started
        bool completed;
        std::optional<std::string> left; // the target's text at the end
    } cases[] = {
        {"completed", [](const std::string&) {}, true, "new"},
        {"given up", [](const std::string&) {}, false, std::nullopt},
        {"made meanwhile, completed", [](const std::string& t) { writeText(t, "other"); }, true,
         "new"},
        {"made meanwhile, given up", [](const std::string& t) { writeText(t, "other"); }, false,
         "other"},
        {"a link to nothing, completed",
         [](const std::string& t) { fs::create_symlink("nowhere", t); }, true, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An emptied folder for each row lets the check of names see that row's files alone.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        const std::string target = path("logo.eep");
        {
            // The writer's scope ends before the checks, so in the rows given up it is the
            // destructor that must drop the finished text.
            OutputFile out(target);
            out.append("new");
            c.meanwhile(target);
            out.finish();
            if (c.completed)
                out.replaceTarget();
        }
        EXPECT_EQ(readFileIfPresent(target), c.left);
        // This also shows that the dangling link was itself replaced: writing through it would
        // have left a second name, "nowhere".
        EXPECT_EQ(names(), c.left ? std::set<std::string>{"logo.eep"} : std::set<std::string>{});
        EXPECT_EQ(beingWritten(), std::vector<mode_t>{});
    }
}

TEST_F(FileTest, WhatIsNoRegularFileIsNeitherReadNorReplaced) {
    // A reader that waited for a FIFO's writer would never return.
    ::alarm(10);
    const std::string fifo = path("logo.bas");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string folder = dir_.string();
    const struct {
        std::string path, reason;
        bool alsoWritten; // devices are only read: a faulty writer must not replace them
    } cases[] = {
        {fifo, "It is not a file", true},
        {folder, "Is a directory", true},
        {"/dev/zero", "It is not a file", false},
        {"/dev/null", "It is not a file", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messageOf([&] { readFile(c.path); }),
                  "Cannot open file \"" + c.path + "\". " + c.reason);
        // An absent file is the one case that gives an empty result; something present but
        // unreadable in kind is still an error.
        EXPECT_EQ(messageOf([&] { readFileIfPresent(c.path); }),
                  "Cannot open file \"" + c.path + "\". " + c.reason);
        if (c.alsoWritten) {
            EXPECT_EQ(messageOf([&] { writeText(c.path, "x"); }),
                      "Cannot create file \"" + c.path + "\". " + c.reason);
        }
    }
    ::alarm(0);
    // A writer that renamed its temporary over the FIFO would have left a regular file here, and
    // one that failed halfway could have left a second name.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(names(), std::set<std::string>{"logo.bas"});
}

TEST_F(FileTest, ReadsAWholeFileOrTellsThereIsNone) {
    std::string bytes(200000, '\0');
    // Steps of 7 pass through all 256 byte values before repeating, so a reader that stops at a
    // zero byte or converts line ends is caught.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    writeFile(dir_ / "a.bin", bytes);
    EXPECT_EQ(readFile(path("a.bin")), bytes);
    EXPECT_EQ(readFileIfPresent(path("a.bin")), bytes);
    EXPECT_EQ(readFileIfPresent(path("none")), std::nullopt);
    EXPECT_EQ(messageOf([&] { readFile(path("none")); }),
              "Cannot open file \"" + path("none") + "\". No such file or directory");

    InputFile file(path("a.bin"));
    const auto head = readRest<std::string>(file, 10);
    EXPECT_EQ(head, bytes.substr(0, 11)) << "one byte past the limit tells a larger file";
}

TEST_F(FileTest, InAFolderThatTakesNoNewNamesAWritableFileIsWrittenInPlace) {
    // Root is not held back by permission bits, so the folder's mode below means something only to
    // an ordinary user.
    test::runUnprivileged(dir_, [&] {
        const std::string target = path("logo.bas");
        writeText(target, "a long old listing");
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        // Without write permission on the folder no name can be added or renamed in it, so the
        // usual replacement is impossible and the file's own bytes have to be overwritten.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);

        // Going from a long text to a short one shows that the file is cut: otherwise the rest of
        // the old listing would follow "short".
        writeText(target, "short");
        EXPECT_EQ(fileText(target), "short");
        writeText(target, "a listing longer than the first one was");
        EXPECT_EQ(fileText(target), "a listing longer than the first one was");
        EXPECT_EQ(modeOf(target), 0640u);

        // Nothing changes before the whole text is known, nor when it is
        // abandoned after its room was reserved.
        const std::string kept = fileText(target);
        {
            OutputFile out(target);
            out.append("abandoned");
        }
        {
            OutputFile out(target);
            out.append(std::string(100000, 'x'));
            out.finish();
        }
        // The comparison covers the length too, so room reserved beyond the old end must have been
        // given back.
        EXPECT_EQ(fileText(target), kept);

        // A new file needs a new name, so there is nothing to fall back on.
        EXPECT_NE(messageOf([&] { writeText(path("new.bas"), "x"); }).find("Permission denied"),
                  std::string::npos);
        // With the file read-only as well, neither replacing nor overwriting is open.
        ASSERT_EQ(::chmod(target.c_str(), 0440), 0);
        EXPECT_NE(messageOf([&] { writeText(target, "x"); }).find("Permission denied"),
                  std::string::npos);
        EXPECT_EQ(names(), std::set<std::string>{"logo.bas"});
    });
}

TEST_F(FileTest, TemporariesHaveOneHiddenShapeThatNamesTheirWriter) {
    const std::string name = fs::path(temporaryNameBeside(path("logo.bas"))).filename().string();
    EXPECT_TRUE(name.starts_with(".logo.bas.dotmason-")) << name;
    EXPECT_EQ(temporaryWriter(name), ::getpid()) << name;
    // Two calls for one target differ, so two writers in the same process do not share a
    // temporary.
    EXPECT_NE(fs::path(temporaryNameBeside(path("logo.bas"))).filename(), name);

    // The prefix up to the dash is 19 characters long; the eight after it stand for the host,
    // followed by the process id and a last number.
    const std::string host = name.substr(19, 8);
    // Picks a value sure to differ from this host's own, even if that is all zeros.
    const std::string otherHost = host == "00000000" ? "11111111" : "00000000";
    // Each of these must count as nobody's temporary. Some miss the shape narrowly, by a zero
    // before the process id or a tail after .tmp; the one with another host's value is refused
    // because a process id says nothing about runs on a different machine.
    for (const std::string& other : {
             std::string("logo.bmp.backup"),
             std::string("logo.bas.dotmason-") + host + "-123-0.tmp", // not hidden
             std::string(".dotmason-") + host + "-123-0.tmp",         // no name
             std::string(".logo.bas.dotmason-") + otherHost + "-123-0.tmp",
             std::string(".logo.bas.dotmason-") + host + "-123-0.tmp~",
             std::string(".logo.bas.dotmason-") + host + "-0123-0.tmp",
             std::string(".logo.bas.dotmason-") + host + "-123-x.tmp",
             std::string(".logo.bas.dotmason-") + host + "-123.tmp",
             std::string(".logo.bas.") + std::to_string(::getpid()) + "-1-0.tmp",
             std::string(".logo.bas.XXXXXX"),
         })
        EXPECT_EQ(temporaryWriter(other), std::nullopt) << other;
}

TEST_F(FileTest, AWriteRemovesTheTemporariesOfEndedRunsOnly) {
    const std::string target = path("logo.bas");
    // A run killed while writing leaves no file behind, or its temporary where
    // the file system writes no file without a name.
    writeFile(path("logo.eep"), "old hex stream");
    const pid_t child = ::fork();
    if (child == 0) {
        // The child leaves through _exit, which skips the writer's destructor, so it ends as a
        // killed run would, with nothing tidied up.
        OutputFile out(path("logo.eep"));
        out.append("half of a hex stream");
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    for (const std::string& name : names())
        if (name != "logo.eep") {
            EXPECT_EQ(temporaryWriter(name), child) << name;
        }
    const std::string ended = fs::path(temporaryNameBeside(target)).filename().string();
    // Keeps everything up to the dash after the host, found at 27, and puts the id of an ended
    // process behind it.
    const std::string endedOther =
        ended.substr(0, ended.find("-", 19) + 1) + std::to_string(endedProcess()) + "-0.tmp";
    writeFile(dir_ / endedOther, "left by a killed run");
    // Without the file in place beforehand, its absence at the end would prove nothing.
    ASSERT_TRUE(names().contains(endedOther));

    // Hidden files and names close to a target's, which the clean-up must leave alone.
    const std::set<std::string> kept{"logo.bmp", "logo.bmp.backup", ".logo.bmp.swp", ".hidden"};
    for (const auto& name : kept)
        writeFile(dir_ / name, "the user's");
    const std::string live = fs::path(temporaryNameBeside(target)).filename().string();
    // The parent process is still running, so its temporary must stay just like this process's
    // own.
    const std::string parent =
        ended.substr(0, ended.find("-", 19) + 1) + std::to_string(::getppid()) + "-0.tmp";
    writeFile(dir_ / live, "this run's");
    writeFile(dir_ / parent, "a live run's");

    writeText(target, "listing");
    // A temporary the child may have left for logo.eep is not in the list, although the write is
    // to logo.bas: the clean-up covers the folder, not just one target's temporaries.
    std::set<std::string> want = kept;
    want.insert({"logo.bas", "logo.eep", live, parent});
    EXPECT_EQ(names(), want);
}

} // namespace
} // namespace dm
