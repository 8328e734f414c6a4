// Files written whole or not at all: the target appears, or is replaced,
// only once everything is written; an error or an early end leaves it as it
// was and no temporary file beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "file/tAtomicFile.h"
#include "test_files.h"

namespace {

std::string contents_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The names of the files in a folder.
std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(AtomicFile, AppearsOnlyWhenCommitted) {
  TempFolder folder;
  {
    tAtomicFile file(folder.file());
    file.write("first ");
    file.write(std::string("line\0two\n", 9));
    EXPECT_FALSE(std::filesystem::exists(folder.file()));
    EXPECT_EQ(files_in(folder.path()).size(), 1u);
    file.commit();
    EXPECT_EQ(file.temporary_name(), "");
  }
  EXPECT_EQ(contents_of(folder.file()), std::string("first line\0two\n", 15));
  EXPECT_EQ(files_in(folder.path()), std::vector<std::string>{"file"});
}

TEST(AtomicFile, AWriterEndedEarlyLeavesTheTargetAsItWas) {
  TempFolder folder;
  { std::ofstream(folder.file()) << "old"; }
  {
    tAtomicFile file(folder.file());
    file.write("new");
  }
  EXPECT_EQ(contents_of(folder.file()), "old");
  EXPECT_EQ(files_in(folder.path()), std::vector<std::string>{"file"});
  {
    tAtomicFile file(folder.file());
    file.write("new");
    file.commit();
  }
  EXPECT_EQ(contents_of(folder.file()), "new");
}

TEST(AtomicFile, AFolderThatIsNotThereIsRefused) {
  TempFolder folder;
  const std::string target = std::string(folder.path()) + "/missing/file";
  EXPECT_EQ(error_of([&] { tAtomicFile file(target); }),
            "Cannot write " + target + ": No such file or directory");
}

TEST(AtomicFile, ATargetThatIsAFolderIsRefusedAndLeftAlone) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file());
  tAtomicFile file(folder.file());
  file.write("x");
  const std::string message = error_of([&] { file.commit(); });
  EXPECT_EQ(message.rfind("Cannot write " + std::string(folder.file()) + ": ", 0), 0u) << message;
  EXPECT_TRUE(std::filesystem::is_directory(folder.file()));
  std::filesystem::remove(folder.file());
}

}  // namespace
