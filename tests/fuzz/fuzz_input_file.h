#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace qs::fuzz {

// A private folder for the whole run (removed at its end), for the targets whose code under
// test reads and writes files.
const std::filesystem::path& FuzzFolder();

// Writes the input as the file `name` of FuzzFolder(), replacing the last one, and gives its path.
std::filesystem::path WriteInputFile(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace qs::fuzz
