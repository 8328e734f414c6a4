/*
 * Writes through tAtomicFile into a fresh temporary folder and then looks at the disk, so what
 * counts is the state of the target and the folder, not the object's own word. Text goes to a
 * temporary file beside the target and shows under the target's name once commit() has run; an
 * object destroyed before that leaves the old target as it was. The failing cases check the exact
 * message, and the last one runs in a forked child that reports to the parent by its exit code.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file/tAtomicFile.h"
#include "file/tWriteError.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

// The names in folder, sorted.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives its entries in no specified order, so without the sort a comparison
  // with a fixed list could fail by chance.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(AtomicFile, CommitGivesTheTargetEveryByteAndLeavesNoTemporaryFile) {
  TempDir folder;
  const std::string target = folder.file("out.txt");
  std::string big(3 << 20, 'x');  // more than the buffer
  big += "end\n";
  {
    tAtomicFile file(target);
    EXPECT_NE(file.get_temporary(), target);
    // A temporary in the target's own folder lies on the same file system, which a rename over the
    // target needs.
    EXPECT_EQ(fs::path(file.get_temporary()).parent_path(), fs::path(folder.path));
    file.write("first\n");
    file.write(big);
    file.commit();
    EXPECT_EQ(file.get_temporary(), "");
  }
  EXPECT_EQ(file_contents(target), "first\n" + big);
  EXPECT_EQ(names_in(folder.path), std::vector<std::string>{"out.txt"});
}

TEST(AtomicFile, AnOldFileKeepsItsPermissionsAndALinkIsWrittenThrough) {
  TempDir folder;
  const std::string target = folder.file("out.txt");
  std::ofstream(target) << "old";
  // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so a replacement
  // that ignored the old mode would show.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("out.txt", folder.file("link.txt"));
  tAtomicFile file(folder.file("link.txt"));
  file.write("new");
  file.commit();
  EXPECT_TRUE(fs::is_symlink(folder.file("link.txt")));
  EXPECT_EQ(file_contents(target), "new");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(AtomicFile, TheTargetIsReplacedOnlyByACommit) {
  TempDir folder;
  const std::string target = folder.file("out.txt");
  std::ofstream(target) << "old";
  {
    tAtomicFile file(target);
    file.write("new");
    EXPECT_EQ(file_contents(target), "old");
  }  // destroyed without commit: discarded
  EXPECT_EQ(file_contents(target), "old");
  EXPECT_EQ(names_in(folder.path), std::vector<std::string>{"out.txt"});
  tAtomicFile file(target);
  file.write("new");
  file.commit();
  EXPECT_EQ(file_contents(target), "new");
}

// Targets that cannot be written: the error names the target and the cause.
TEST(AtomicFile, ATargetThatCannotBeWrittenRaisesAnErrorNamingIt) {
  TempDir folder;
  struct Case {
    const char* name;
    std::string target;
    std::string cause;
  };
  fs::create_directory(folder.file("sub"));
  const Case cases[] = {
      {"missing folder", folder.file("none/out.txt"), "there is no folder " + folder.file("none")},
      {"a folder", folder.file("sub"), "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The constructor alone must raise; nothing is written or committed here.
    EXPECT_EQ(error_of([&] { tAtomicFile file(c.target); }),
              "Cannot write the file " + c.target + ": " + c.cause);
  }
  if (::geteuid() != 0) {  // root writes into any folder
    fs::create_directory(folder.file("locked"));
    ::chmod(folder.file("locked").c_str(), 0500);
    const std::string target = folder.file("locked/out.txt");
    EXPECT_EQ(error_of([&] { tAtomicFile file(target); }),
              "Cannot write the file " + target + ": Permission denied");
  }
}

// A write beyond the file size limit (ulimit -f, with SIGXFSZ ignored, as a
// full disk fails a write): the error is raised, the old target is kept and
// the temporary file removed. Run in a child process, whose limit is its own.
TEST(AtomicFile, AFailedWriteRaisesKeepsTheTargetAndRemovesTheTemporaryFile) {
  TempDir folder;
  const std::string target = folder.file("out.txt");
  std::ofstream(target) << "old";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Stays 1 when commit() returns without an error. The code carries the result because a failed
    // expectation in the child would not reach the parent's test, and _exit keeps the child from
    // destroying its copy of folder, which the parent still reads.
    int code = 1;
    try {
      // Leaving the try block destroys file, so its clean-up has run before _exit, which runs no
      // destructors.
      tAtomicFile file(target);
      file.write(std::string(1 << 16, 'x'));
      file.commit();
    } catch (const tWriteError& error) {
      code = std::string(error.what()) == "Cannot write the file " + target + ": File too large"
                 ? 0
                 : 2;
    } catch (...) {
      code = 3;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // False when a signal ended the child, as SIGXFSZ would if it were not ignored.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: nothing raised, 2: another message, 3: another error";
  EXPECT_EQ(file_contents(target), "old");
  EXPECT_EQ(names_in(folder.path), std::vector<std::string>{"out.txt"});
}
