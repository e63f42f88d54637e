#include "core/ini_file.h"

#include <cstddef>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/file_io.h"
#include "core/text_encoding.h"

namespace qs {

namespace {

struct IniLine {
  std::string text;
  std::string ending;  // "\r\n", "\n", or "" for a last line without terminator
};

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::vector<IniLine> SplitLines(std::string_view text) {
  std::vector<IniLine> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
      lines.push_back({std::string(text), ""});
      break;
    }
    const bool crlf = lf > 0 && text[lf - 1] == '\r';
    lines.push_back({std::string(text.substr(0, crlf ? lf - 1 : lf)), crlf ? "\r\n" : "\n"});
    text.remove_prefix(lf + 1);
  }
  return lines;
}

// The section a "[name]" line opens, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return !line.empty() && line.front() == ';';
}

// Key of a "key=value" line, nullopt for other lines.
std::optional<std::string_view> KeyName(std::string_view line) {
  if (IsComment(line)) return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, equals));
}

struct Lookup {
  std::optional<std::size_t> section;  // index of the "[section]" line
  std::size_t section_end = 0;         // index of the next section's line, or the line count
  std::optional<std::size_t> key;      // index of the "key=value" line
};

// The first section of that name wins, as does the first such key inside it.
Lookup Find(const std::vector<IniLine>& lines, std::string_view section, std::string_view key) {
  Lookup found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i].text);
    if (!found.section) {
      if (name && SameName(*name, section)) found.section = i;
      continue;
    }
    if (name) {
      found.section_end = i;
      return found;
    }
    const auto line_key = KeyName(lines[i].text);
    if (!found.key && line_key && SameName(*line_key, key)) found.key = i;
  }
  found.section_end = lines.size();
  return found;
}

std::optional<std::vector<IniLine>> LoadLines(const std::filesystem::path& path) {
  const auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return SplitLines(Gb18030ToUtf8(*bytes));
}

}  // namespace

std::optional<std::string> ReadIniValue(const std::filesystem::path& path, const std::string& section,
                                        const std::string& key) {
  const auto lines = LoadLines(path);
  if (!lines) return std::nullopt;
  const Lookup found = Find(*lines, section, key);
  if (!found.key) return std::nullopt;
  const std::string& line = (*lines)[*found.key].text;
  return std::string(Trim(std::string_view(line).substr(line.find('=') + 1)));
}

bool WriteIniValue(const std::filesystem::path& path, const std::string& section, const std::string& key,
                   const std::string& value) {
  // A line break would split the entry and corrupt the file's structure.
  for (const std::string* part : {&section, &key, &value}) {
    if (part->find_first_of("\r\n") != std::string::npos) return false;
  }
  if (key.find('=') != std::string::npos) return false;

  std::vector<IniLine> lines;
  std::error_code ignored;
  if (std::filesystem::exists(path, ignored)) {
    // An existing file that cannot be read must not be replaced by one holding a single key.
    auto loaded = LoadLines(path);
    if (!loaded) return false;
    lines = std::move(*loaded);
  }
  // New lines follow the file's own style; a new file gets CR LF.
  std::string ending = "\r\n";
  for (const IniLine& line : lines) {
    if (!line.ending.empty()) {
      ending = line.ending;
      break;
    }
  }

  const Lookup found = Find(lines, section, key);
  if (found.key) {
    std::string& text = lines[*found.key].text;
    text.replace(text.find('=') + 1, std::string::npos, value);
  } else {
    std::vector<IniLine> added;
    std::size_t at = lines.size();
    if (found.section) {
      // Blank lines that end a section stay between it and the next one.
      at = found.section_end;
      while (at > *found.section + 1 && Trim(lines[at - 1].text).empty()) --at;
    } else {
      added.push_back({"[" + section + "]", ending});
    }
    added.push_back({key + "=" + value, ending});
    if (at == lines.size() && !lines.empty() && lines.back().ending.empty()) lines.back().ending = ending;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  }

  std::string text;
  for (const IniLine& line : lines) text += line.text + line.ending;
  return WriteFileAtomically(path, Utf8ToGb18030(text));
}

}  // namespace qs
