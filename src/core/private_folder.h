#pragma once

#include <filesystem>
#include <string_view>

namespace qs {

// A fresh folder of our own under the system's temporary directory (mkdtemp: a new name, mode
// 0700), removed with everything in it when the object goes. Files a worker writes for a moment
// (a reference picture) go here, never into a user's folder where they could replace a file of
// the same name. Its name begins with `prefix`. Path() is empty when no folder could be made.
class PrivateFolder {
 public:
  explicit PrivateFolder(std::string_view prefix = "qingsuo-");
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace qs
