#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qs {

// A tolerant reader of HTML from the web, one token at a time, in one pass: whatever the bytes
// hold, it never fails and never looks back. Comments, doctypes and processing instructions are
// skipped; a '<' that starts no tag is text; a tag cut off by the end of the page is dropped.
struct HtmlToken {
  enum class Kind { kText, kStartTag, kEndTag, kEnd };
  Kind kind = Kind::kEnd;
  std::string_view text;  // kText: as written, entities not yet decoded
  std::string name;       // tags: in lower case
  // Start tags: names in lower case, values with their entities decoded.
  std::vector<std::pair<std::string, std::string>> attributes;

  // The value of the attribute `wanted` (lower case), nullptr when the tag has none.
  const std::string* Attribute(std::string_view wanted) const;
};

class HtmlTokenizer {
 public:
  explicit HtmlTokenizer(std::string_view html) : html_(html) {}

  HtmlToken Next();
  // Skips the content of an element whose content is not markup (script, style) up to and
  // including its end tag, or to the end of the page when it has none.
  void SkipContentOf(std::string_view name);

 private:
  HtmlToken ReadText();
  bool ReadTag(HtmlToken& token);
  void ReadAttributes(HtmlToken& token);

  std::string_view html_;
  std::size_t at_ = 0;
};

// `text` with its character references (&amp; &#20013; &#x4E2D; and the common named ones)
// replaced by UTF-8; an '&' that starts none stays as it is. A reference to NUL, a surrogate or
// beyond Unicode gives U+FFFD.
std::string DecodeHtmlEntities(std::string_view text);

// `text` with & < > and " written as references, so it can stand in HTML text or in a quoted
// attribute value.
std::string EscapeHtml(std::string_view text);

}  // namespace qs
