#include "core/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
}  // namespace qs
