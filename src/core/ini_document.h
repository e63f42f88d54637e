#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/encoding_detection.h"

namespace qs {

// A private-profile file ("[section]" lines, then "key=value" lines) held as its lines, so that
// everything the program does not know (comments, blank lines, other sections and keys, the
// line endings) is written back exactly as it was read. Only lines whose value changes and
// lines that are added are encoded anew; a file saved without changes is byte-identical.
//
// Section and key names compare without regard to ASCII case; the first section of a name and
// the first key of a name inside it win. Lines before the first section belong to no section.
// A line whose first non-blank character is ';' is a comment. Values are read without the
// blanks around them.
//
// A file is read in the encoding DetectTextEncoding finds and written back in it: GB18030 (GBK
// files read and write back unchanged), UTF-8 with or without its byte-order mark, or UTF-16
// with its mark; a new file is GB18030. New lines take the file's own
// line ending; a new file ends its lines with CR LF.
class IniDocument {
 public:
  IniDocument() = default;  // no lines: a file that does not exist yet
  static IniDocument FromBytes(std::string_view bytes);
  std::string ToBytes() const;

  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  std::vector<std::string> Sections() const;  // in file order, as written

  // Sets a key, creating it at the end of its section (before the blank lines that close the
  // section) and the section when needed: right after the section `new_section_after` when that
  // exists, at the end of the file otherwise. A value equal to the stored one leaves its line as
  // it is. Refuses (false, nothing changed) what cannot be stored as one entry: a line break in
  // any part or "=" in the key.
  bool Set(std::string_view section, std::string_view key, std::string_view value,
           std::string_view new_section_after = {});

 private:
  struct Line {
    std::string text;    // UTF-8, without the line ending
    std::string bytes;   // the line as stored
    std::string ending;  // "\r\n", "\n", or "" for a last line without one
  };
  struct Lookup {
    std::optional<std::size_t> section;  // index of the "[section]" line
    std::size_t section_end = 0;         // index of the next section's line, or the line count
    std::optional<std::size_t> key;      // index of the "key=value" line
  };

  Lookup Find(std::string_view section, std::string_view key) const;
  Line MakeLine(std::string text) const;
  std::string Encode(const std::string& text) const;
  std::string NewLineEnding() const;
  void Insert(std::size_t at, std::vector<Line> added);
  std::size_t EndOfContent(std::size_t section_line, std::size_t section_end) const;

  std::vector<Line> lines_;
  TextEncoding encoding_ = TextEncoding::Gb18030;  // a byte-order mark is kept in front of the first line
};

}  // namespace qs
