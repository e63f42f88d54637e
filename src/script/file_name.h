#pragma once

#include <string_view>

namespace qs {

// Scripts and pictures are named by bare file names inside their folders, never by paths: a
// name is refused when it is empty, "." or "..", or holds a path separator ("/" or "\") or a
// NUL, so no line of a script can reach a file outside its folder.
bool IsPlainFileName(std::string_view name);

}  // namespace qs
