#pragma once

#include <filesystem>
#include <string>

#include "core/private_folder.h"

namespace qs::test {

// A fresh folder under the system's temporary directory, removed with everything in it
// when the object goes out of scope.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return folder_.Path(); }
  std::filesystem::path operator/(const std::string& name) const { return Path() / name; }

 private:
  PrivateFolder folder_{"qingsuo-test-"};
};

}  // namespace qs::test
