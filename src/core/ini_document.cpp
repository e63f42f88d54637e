#include "core/ini_document.h"

#include <cstddef>

#include "core/ascii_case.h"
#include "core/encoding_detection.h"
#include "core/text_encoding.h"

namespace qs {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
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

std::string_view ValueOf(std::string_view line) { return Trim(line.substr(line.find('=') + 1)); }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

// Neither GB18030 nor UTF-8 uses the bytes CR and LF inside a character, so such a file splits
// into lines before decoding and each line decodes on its own; a UTF-16 file is decoded whole
// first and held as UTF-8 lines, to be encoded whole again when written.
IniDocument IniDocument::FromBytes(std::string_view bytes) {
  IniDocument document;
  // A file in no known encoding is read as GB18030, which keeps every byte of every line.
  document.encoding_ = DetectTextEncoding(bytes).value_or(TextEncoding::Gb18030);
  std::string decoded;
  switch (document.encoding_) {
    case TextEncoding::Utf8WithBom:
      bytes.remove_prefix(kByteOrderMark.size());
      break;
    case TextEncoding::Utf16LeWithBom:
    case TextEncoding::Utf16BeWithBom:
      decoded = Utf16ToUtf8(bytes.substr(2), document.encoding_ == TextEncoding::Utf16BeWithBom).value_or("");
      bytes = decoded;
      break;
    case TextEncoding::Gb18030:
    case TextEncoding::Utf8:
      break;
  }
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    Line line;
    if (lf == std::string_view::npos) {
      line.bytes = std::string(bytes);
      bytes = {};
    } else {
      const bool crlf = lf > 0 && bytes[lf - 1] == '\r';
      line.bytes = std::string(bytes.substr(0, crlf ? lf - 1 : lf));
      line.ending = crlf ? "\r\n" : "\n";
      bytes.remove_prefix(lf + 1);
    }
    line.text = document.encoding_ == TextEncoding::Gb18030 ? Gb18030ToUtf8(line.bytes) : line.bytes;
    document.lines_.push_back(std::move(line));
  }
  return document;
}

std::string IniDocument::ToBytes() const {
  std::string bytes;
  for (const Line& line : lines_) bytes += line.bytes + line.ending;
  switch (encoding_) {
    case TextEncoding::Utf8WithBom:
      return std::string(kByteOrderMark) + bytes;
    case TextEncoding::Utf16LeWithBom:
      return "\xFF\xFE" + Utf8ToUtf16(bytes, false);
    case TextEncoding::Utf16BeWithBom:
      return "\xFE\xFF" + Utf8ToUtf16(bytes, true);
    case TextEncoding::Gb18030:
    case TextEncoding::Utf8:
      break;
  }
  return bytes;
}

IniDocument::Lookup IniDocument::Find(std::string_view section, std::string_view key) const {
  Lookup found;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i].text);
    if (!found.section) {
      if (name && EqualIgnoringAsciiCase(*name, section)) found.section = i;
      continue;
    }
    if (name) {
      found.section_end = i;
      return found;
    }
    const auto line_key = KeyName(lines_[i].text);
    if (!found.key && line_key && EqualIgnoringAsciiCase(*line_key, key)) found.key = i;
  }
  found.section_end = lines_.size();
  return found;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
  const Lookup found = Find(section, key);
  if (!found.key) return std::nullopt;
  return std::string(ValueOf(lines_[*found.key].text));
}

std::vector<std::string> IniDocument::Sections() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (const auto name = SectionName(line.text)) names.emplace_back(*name);
  }
  return names;
}

IniDocument::Line IniDocument::MakeLine(std::string text) const {
  Line line;
  line.bytes = Encode(text);
  line.text = std::move(text);
  line.ending = NewLineEnding();
  return line;
}

// Lines of a UTF-8 or UTF-16 file are held as UTF-8; only GB18030 lines are stored otherwise.
std::string IniDocument::Encode(const std::string& text) const {
  return encoding_ == TextEncoding::Gb18030 ? Utf8ToGb18030(text) : text;
}

// New lines follow the file's own style; a new file gets CR LF.
std::string IniDocument::NewLineEnding() const {
  for (const Line& line : lines_) {
    if (!line.ending.empty()) return line.ending;
  }
  return "\r\n";
}

void IniDocument::Insert(std::size_t at, std::vector<Line> added) {
  if (at == lines_.size() && !lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = NewLineEnding();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
}

// Where a section's last entry ends: blank lines that close a section stay between it and the next one.
std::size_t IniDocument::EndOfContent(std::size_t section_line, std::size_t section_end) const {
  std::size_t at = section_end;
  while (at > section_line + 1 && Trim(lines_[at - 1].text).empty()) --at;
  return at;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value,
                      std::string_view new_section_after) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  if (key.find('=') != std::string_view::npos) return false;

  const Lookup found = Find(section, key);
  if (found.key) {
    Line& line = lines_[*found.key];
    if (ValueOf(line.text) == Trim(value)) return true;  // reads the same: keep the line as written
    line.text.replace(line.text.find('=') + 1, std::string::npos, value);
    line.bytes = Encode(line.text);
    return true;
  }

  std::string entry(key);
  entry += '=';
  entry += value;
  if (found.section) {
    Insert(EndOfContent(*found.section, found.section_end), {MakeLine(std::move(entry))});
    return true;
  }

  std::size_t at = lines_.size();
  if (!new_section_after.empty()) {
    const Lookup before = Find(new_section_after, {});
    if (before.section) at = EndOfContent(*before.section, before.section_end);
  }
  std::string header = "[";
  header += section;
  header += ']';
  Insert(at, {MakeLine(std::move(header)), MakeLine(std::move(entry))});
  return true;
}

}  // namespace qs
