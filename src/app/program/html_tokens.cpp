/*
 * Cuts a page of HTML into text, start tags and end tags, and converts character references in
 * both directions. Next looks at the byte at at_ and hands over to ReadText or ReadTag, which
 * calls ReadAttributes; they share at_, which only moves forward. Text tokens are views into the
 * page, so the page must outlive them, while names and attribute values are copies. A caller that
 * meets an element without markup inside calls SkipContentOf right after its start tag, before the
 * next Next.
 */
#include "app/program/html_tokens.h"

#include <cstdint>

namespace qs {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

struct NamedEntity {
  std::string_view name;
  std::string_view utf8;
};
// Names are matched exactly, case included, without the '&' and ';'.
constexpr NamedEntity kNamedEntities[] = {
    {"amp", "&"},         {"lt", "<"},    {"gt", ">"},    {"quot", "\""},  {"apos", "'"},
    {"nbsp", "\xC2\xA0"}, {"copy", "©"},  {"reg", "®"},   {"middot", "·"}, {"hellip", "…"},
    {"mdash", "—"},       {"ndash", "–"}, {"laquo", "«"}, {"raquo", "»"},  {"ldquo", "“"},
    {"rdquo", "”"},       {"lsquo", "‘"}, {"rsquo", "’"}, {"times", "×"},  {"yen", "¥"},
};

// These tests know ASCII only and ignore the locale, so the bytes of a multi-byte UTF-8 character
// match none of them.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Each further byte carries six bits. U+4E2D takes the three-byte branch: 0xE0 | 4, 0x80 | 0x38
// and 0x80 | 0x2D give E4 B8 AD.
void AppendUtf8(std::uint32_t code, std::string& out) {
  if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
    out += kReplacement;
  } else if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A numeric reference at `text` (just behind "&#"): appends its character and returns the
// length read, or 0 when no digit follows.
std::size_t DecodeNumber(std::string_view text, std::string& out) {
  const bool hex = !text.empty() && (text[0] == 'x' || text[0] == 'X');
  std::size_t at = hex ? 1 : 0;
  const std::size_t first_digit = at;
  std::uint32_t code = 0;
  bool too_big = false;
  while (at < text.size() && (hex ? IsHexDigit(text[at]) : IsDigit(text[at]))) {
    const char c = Lower(text[at]);
    const std::uint32_t digit =
        IsDigit(c) ? static_cast<std::uint32_t>(c - '0') : static_cast<std::uint32_t>(c - 'a' + 10);
    code = code * (hex ? 16 : 10) + digit;
    // Checked after each digit, so code is at most 0x110000 before the next multiplication, and 16
    // times that plus 15 still fits in 32 bits.
    if (code > 0x10FFFF) {
      too_big = true;
      code = 0x110000;  // stays out of range however many digits follow
    }
    ++at;
  }
  // Nothing has been appended yet, so the caller can still write "&#x;" out as it stands.
  if (at == first_digit) return 0;
  AppendUtf8(too_big ? 0x110000 : code, out);
  // The semicolon is optional: "65;" returns 3 and "65 " returns 2, both giving "A".
  if (at < text.size() && text[at] == ';') ++at;
  return at;
}

}  // namespace

const std::string* HtmlToken::Attribute(std::string_view wanted) const {
  for (const auto& attribute : attributes) {
    if (attribute.first == wanted) return &attribute.second;
  }
  return nullptr;
}

HtmlToken HtmlTokenizer::Next() {
  HtmlToken token;
  while (at_ < html_.size()) {
    if (html_[at_] != '<') return ReadText();
    const std::string_view rest = html_.substr(at_);
    if (rest.substr(0, 4) == "<!--") {
      // The loop goes on after a comment instead of returning, so no token stands for it. One that
      // is never closed takes the rest of the page.
      const std::size_t end = html_.find("-->", at_ + 4);
      at_ = end == std::string_view::npos ? html_.size() : end + 3;
      continue;
    }
    if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?')) {
      const std::size_t end = html_.find('>', at_ + 2);
      at_ = end == std::string_view::npos ? html_.size() : end + 1;
      continue;
    }
    // On false, ReadTag has not moved at_, so ReadText starts at the '<' itself.
    if (ReadTag(token)) return token;
    return ReadText();  // a '<' that starts no tag is text
  }
  token.kind = HtmlToken::Kind::kEnd;
  return token;
}

// Text up to the next '<' after the first character.
HtmlToken HtmlTokenizer::ReadText() {
  // Searching from the second character makes sure that a '<' which starts no tag is consumed: "a
  // < b" comes as "a " and then "< b".
  const std::size_t next = html_.find('<', at_ + 1);
  const std::size_t end = next == std::string_view::npos ? html_.size() : next;
  HtmlToken token;
  token.kind = HtmlToken::Kind::kText;
  token.text = html_.substr(at_, end - at_);
  at_ = end;
  return token;
}

// Returns false only when no letter follows '<' or "</", and then leaves at_ and the token
// untouched. A tag cut off by the end of the page returns true with a kEnd token, which Next
// passes on.
bool HtmlTokenizer::ReadTag(HtmlToken& token) {
  std::size_t at = at_ + 1;
  const bool closing = at < html_.size() && html_[at] == '/';
  if (closing) ++at;
  if (at >= html_.size() || !IsLetter(html_[at])) return false;
  const std::size_t name_start = at;
  while (at < html_.size() && !IsSpace(html_[at]) && html_[at] != '/' && html_[at] != '>') ++at;
  token.name.clear();
  for (char c : html_.substr(name_start, at - name_start)) token.name += Lower(c);
  token.kind = closing ? HtmlToken::Kind::kEndTag : HtmlToken::Kind::kStartTag;
  at_ = at;
  ReadAttributes(token);
  // The attributes of an end tag are read all the same, because a quoted value may hold a '>' that
  // does not end the tag.
  if (closing) token.attributes.clear();
  // A complete tag that ends the page leaves at_ equal to the size; only a cut-off one goes past
  // it.
  if (at_ > html_.size()) {  // cut off by the end of the page: dropped
    at_ = html_.size();
    token = HtmlToken{};
    token.kind = HtmlToken::Kind::kEnd;
  }
  return true;
}

// Reads up to and including the tag's '>'; leaves at_ past the end of the page when the page
// ends inside the tag.
void HtmlTokenizer::ReadAttributes(HtmlToken& token) {
  const std::size_t size = html_.size();
  std::size_t at = at_;
  for (;;) {
    while (at < size && (IsSpace(html_[at]) || html_[at] == '/')) ++at;
    if (at >= size) break;
    if (html_[at] == '>') {
      at_ = at + 1;
      return;
    }
    // Taking one character unseen also guarantees that each round moves on.
    const std::size_t name_start = at++;  // a first '=' belongs to the name
    while (at < size && !IsSpace(html_[at]) && html_[at] != '/' && html_[at] != '>' && html_[at] != '=') ++at;
    std::string name;
    for (char c : html_.substr(name_start, at - name_start)) name += Lower(c);
    // Looks past the spaces for a '=' without moving at, so an attribute without a value ends
    // right behind its name and gets an empty value.
    std::size_t after_name = at;
    while (after_name < size && IsSpace(html_[after_name])) ++after_name;
    std::string value;
    if (after_name < size && html_[after_name] == '=') {
      at = after_name + 1;
      while (at < size && IsSpace(html_[at])) ++at;
      if (at < size && (html_[at] == '"' || html_[at] == '\'')) {
        const std::size_t close = html_.find(html_[at], at + 1);
        // A quote that never closes counts as a tag cut off by the end of the page.
        if (close == std::string_view::npos) break;
        value = DecodeHtmlEntities(html_.substr(at + 1, close - at - 1));
        at = close + 1;
      } else {
        // In an unquoted value a '/' belongs to the value: href=x/y gives "x/y".
        const std::size_t value_start = at;
        while (at < size && !IsSpace(html_[at]) && html_[at] != '>') ++at;
        value = DecodeHtmlEntities(html_.substr(value_start, at - value_start));
      }
    }
    // A repeated attribute is stored again; Attribute finds the first one.
    token.attributes.emplace_back(std::move(name), std::move(value));
  }
  at_ = size + 1;
}

void HtmlTokenizer::SkipContentOf(std::string_view name) {
  for (std::size_t at = html_.find("</", at_); at != std::string_view::npos; at = html_.find("</", at + 2)) {
    const std::string_view candidate = html_.substr(at + 2, name.size());
    const std::size_t after = at + 2 + name.size();
    // The byte behind the name must end it, so "</scripts>" does not close "script". Near the end
    // of the page candidate may be shorter than name, and then the comparison fails.
    if (EqualsNoCase(candidate, name) &&
        (after >= html_.size() || IsSpace(html_[after]) || html_[after] == '/' || html_[after] == '>')) {
      const std::size_t end = html_.find('>', after);
      at_ = end == std::string_view::npos ? html_.size() : end + 1;
      return;
    }
  }
  at_ = html_.size();
}

// Decoded output is not read again, so "&amp;lt;" becomes "&lt;" and not "<".
std::string DecodeHtmlEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t amp = text.find('&', at);
    if (amp == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, amp - at));
    at = amp + 1;
    if (at < text.size() && text[at] == '#') {
      if (const std::size_t length = DecodeNumber(text.substr(at + 1), out)) {
        // The length leaves out the '#', hence the 1: for "&#65;" it is 3, and at moves 4 to stand
        // behind the semicolon.
        at += 1 + length;
        continue;
      }
    } else {
      const std::size_t semicolon = text.find(';', at);
      bool found = false;
      // Longer names are not looked up; the longest in the table have six letters.
      if (semicolon != std::string_view::npos && semicolon - at <= 8) {
        const std::string_view name = text.substr(at, semicolon - at);
        for (const NamedEntity& entity : kNamedEntities) {
          if (entity.name == name) {
            out += entity.utf8;
            at = semicolon + 1;
            found = true;
            break;
          }
        }
      }
      if (found) continue;
    }
    // Reached when no reference was recognised. at already stands behind the '&', so the next
    // round copies what follows as plain text.
    out += '&';
  }
  return out;
}

// Going byte by byte keeps UTF-8 intact, since no byte of a multi-byte character equals one of
// these four. An existing reference is escaped again: "&lt;" becomes "&amp;lt;".
std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace qs
