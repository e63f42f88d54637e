/*
 * Creates a uniquely named temporary folder and deletes it on destruction; file-system failure
 * leaves the path empty.
 */
#include "core/private_folder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace qs {

PrivateFolder::PrivateFolder(std::string_view prefix) {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return;
  std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so the pattern names a folder only after it succeeds.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace qs
