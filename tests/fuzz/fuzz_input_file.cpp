/*
 * Gives fuzz targets one temporary folder per process and writes their input into it.
 */
#include "fuzz_input_file.h"

#include <cstdlib>
#include <fstream>

#include "core/private_folder.h"

namespace qs::fuzz {

const std::filesystem::path& FuzzFolder() {
  // Created on the first call and destroyed at normal exit.
  static const PrivateFolder folder("qingsuo-fuzz-");
  if (folder.Path().empty()) std::abort();  // no temporary folder: nothing can be tried
  return folder.Path();
}

std::filesystem::path WriteInputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = FuzzFolder() / name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Flushing exposes a failed write before a target reads a truncated input.
  if (!file.flush()) std::abort();
  return path;
}

}  // namespace qs::fuzz
