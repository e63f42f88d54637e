#include "core/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

int FileCount(const fs::path& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

TEST(FileIo, WritesAndReadsRawBytes) {
  test::TempDir dir;
  const std::string bytes = std::string("a\0\r\n\xFF", 5) + std::string(200000, 'x');
  ASSERT_TRUE(WriteFileAtomically(dir / "f.bin", bytes));
  EXPECT_EQ(ReadFileBytes(dir / "f.bin"), bytes);
  ASSERT_TRUE(WriteFileAtomically(dir / "f.bin", ""));
  EXPECT_EQ(ReadFileBytes(dir / "f.bin"), "");
  EXPECT_EQ(FileCount(dir.Path()), 1) << "no temporary file is left behind";
}

TEST(FileIo, MissingFileOrFolderReadsAsNothing) {
  test::TempDir dir;
  EXPECT_EQ(ReadFileBytes(dir / "missing"), std::nullopt);
  EXPECT_EQ(ReadFileBytes(dir.Path()), std::nullopt);
}

// Names that are not regular files read as missing, at once: a FIFO without a writer must not
// block the reader (a run would hang in open() and no stop could reach it).
TEST(FileIo, OnlyRegularFilesAreOpened) {
  test::TempDir dir;
  Put(dir / "plain", "bytes");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "plain", dir / "link to plain");
  fs::create_symlink(dir / "fifo", dir / "link to fifo");
  struct Case {
    fs::path path;
    bool regular;
  };
  const std::vector<Case> cases = {
      {dir / "plain", true},         {dir / "link to plain", true}, {dir / "fifo", false},
      {dir / "link to fifo", false}, {dir / "folder", false},       {"/dev/null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    // On its own thread, so that a read which blocks fails the test instead of hanging it.
    auto read = std::async(std::launch::async, [&] { return ReadFileBytes(c.path); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      std::ofstream unblock(dir / "fifo");  // a writer lets the blocked open() return
      ADD_FAILURE() << "the read blocked";
      read.wait();
      continue;
    }
    EXPECT_EQ(read.get().has_value(), c.regular);
    for (const int flags : {O_RDONLY, O_RDWR}) {
      const int fd = OpenRegularFile(c.path, flags);
      EXPECT_EQ(fd >= 0, c.regular) << "flags " << flags;
      if (fd < 0) continue;
      EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads of the opened file block as usual";
      EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
      close(fd);
    }
  }
  EXPECT_EQ(ReadFileBytes(dir / "link to plain"), "bytes");
}

TEST(FileIo, FailedWriteKeepsTheOldFileAndSaysWhy) {
  test::TempDir dir;
  // The target is a folder: the temporary file is written, but cannot replace it.
  fs::create_directory(dir / "taken");
  Put(dir / "taken" / "inside", "old");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir / "taken", "new", &error));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(dir / "taken" / "inside"), "old");
  EXPECT_EQ(FileCount(dir.Path()), 1) << "the temporary file is removed";

  // The folder does not exist: nothing can be created.
  error.clear();
  EXPECT_FALSE(WriteFileAtomically(dir / "absent" / "f.txt", "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(dir / "absent"));
}

TEST(FileIo, ReplacingKeepsThePermissionBits) {
  test::TempDir dir;
  const fs::path path = dir / "script.txt";
  Put(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
  EXPECT_EQ(ReadFileBytes(path), "new");

  const mode_t old_mask = umask(027);
  const bool written = WriteFileAtomically(dir / "fresh.txt", "x");
  umask(old_mask);
  ASSERT_TRUE(written);
  EXPECT_EQ(fs::status(dir / "fresh.txt").permissions(), fs::perms(0640));
}

// A file that no one may write counts as read-only even for root, who could write it anyway.
TEST(FileIo, ReadOnlyFiles) {
  test::TempDir dir;
  const fs::path file = dir / "config.ini";
  EXPECT_FALSE(IsReadOnlyFile(file));  // absent
  Put(file, "x");
  struct Case {
    fs::perms perms;
    bool read_only;
  };
  const std::vector<Case> cases = {
      {fs::perms::owner_read | fs::perms::owner_write, false},
      {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, true},
      {fs::perms::none, true},
  };
  for (const Case& c : cases) {
    fs::permissions(file, c.perms);
    EXPECT_EQ(IsReadOnlyFile(file), c.read_only) << static_cast<int>(c.perms);
  }
}

// A name that fits its folder saves, however long: the temporary name does not grow with it.
TEST(FileIo, NamesUpToTheFolderLimitSave) {
  test::TempDir dir;
  std::string chinese;
  for (int i = 0; i < 81; ++i) chinese += "图";  // 243 bytes, +".bmp" = 247
  for (const std::string& name :
       {std::string(244, 'a'), std::string(251, 'b'), std::string(255, 'c'), chinese + ".bmp"}) {
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(dir / name, "x", &error)) << name.size() << " bytes: " << error;
    EXPECT_EQ(ReadFileBytes(dir / name), "x");
  }
  EXPECT_EQ(FileCount(dir.Path()), 4) << "no temporary file is left";
}

// Writing through a link changes what it names and keeps the link; the temporary file goes
// beside the target, so the rename stays within one folder.
TEST(FileIo, ALinkIsWrittenThroughToItsTarget) {
  test::TempDir dir;
  fs::create_directory(dir / "real");
  fs::create_directory(dir / "data");
  Put(dir / "real" / "settings.ini", "old");
  fs::create_symlink("../real/settings.ini", dir / "data" / "hop.ini");
  fs::create_symlink("hop.ini", dir / "data" / "config.ini");  // a chain of two, both relative
  fs::create_symlink(dir / "real" / "new.ini", dir / "data" / "dangling.ini");
  const mode_t old_mask = umask(022);
  ASSERT_EQ(chmod((dir / "real" / "settings.ini").c_str(), 0600), 0);

  ASSERT_TRUE(WriteFileAtomically(dir / "data" / "config.ini", "new"));
  ASSERT_TRUE(WriteFileAtomically(dir / "data" / "dangling.ini", "made"));
  umask(old_mask);
  EXPECT_TRUE(fs::is_symlink(dir / "data" / "config.ini"));
  EXPECT_TRUE(fs::is_symlink(dir / "data" / "hop.ini"));
  EXPECT_TRUE(fs::is_symlink(dir / "data" / "dangling.ini"));
  EXPECT_EQ(ReadFileBytes(dir / "real" / "settings.ini"), "new");
  EXPECT_EQ(fs::status(dir / "real" / "settings.ini").permissions(), fs::perms(0600)) << "the target's bits";
  EXPECT_EQ(ReadFileBytes(dir / "real" / "new.ini"), "made");
  EXPECT_EQ(FileCount(dir / "real"), 2);
  EXPECT_EQ(FileCount(dir / "data"), 3);
}

// What an interrupted save leaves is ours to remove at the next start, and nothing else is: not
// another program's hidden file, not a file a live save still writes, not a fresh one.
TEST(FileIo, OnlyStaleTemporaryFilesOfOurNamesAreRemoved) {
  test::TempDir dir;
  const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto put_old = [&](const std::string& name) {
    Put(dir / name, "partial");
    fs::last_write_time(dir / name, old_time);
  };
  const std::vector<std::string> stale = {".qingsuo-AbC123", ".config.ini.x9Y8z7", ".打怪.txt.A1b2C3",
                                          ".图.bmp.ZZZZZZ"};
  for (const std::string& name : stale) put_old(name);
  const std::vector<std::string> kept = {
      "config.ini",      ".bashrc",         ".qingsuo-AbC12",  ".notes.doc.AbC123", ".config.ini.bak",
      ".qingsuo-AbC12!", ".qingsuo-Locked", ".qingsuo-Fresh1", ".qingsuo-Link12",   ".qingsuo-Dir123",
  };
  for (const std::string& name : kept) {
    if (name == ".qingsuo-Link12" || name == ".qingsuo-Dir123" || name == ".qingsuo-Fresh1") continue;
    put_old(name);
  }
  Put(dir / ".qingsuo-Fresh1", "a save under way");
  fs::create_directory(dir / ".qingsuo-Dir123");
  fs::create_directory(dir / "elsewhere");
  Put(dir / "elsewhere" / "own", "not ours");
  fs::create_symlink(dir / "elsewhere" / "own", dir / ".qingsuo-Link12");
  // A save in another process holds its temporary file locked.
  const int writer = open((dir / ".qingsuo-Locked").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);

  EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path()), static_cast<int>(stale.size()));
  close(writer);
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(fs::symlink_status(dir / name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(dir / name))) << name;
  EXPECT_EQ(ReadFileBytes(dir / "elsewhere" / "own"), "not ours");
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path()), 1) << "the save that let go of its lock was cut short";
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir / "absent"), 0);
}

}  // namespace
}  // namespace qs
