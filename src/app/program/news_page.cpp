#include "app/program/news_page.h"

#include <map>
#include <vector>

#include "app/program/html_tokens.h"

namespace qs {
namespace {

// Elements whose content is no text of the page.
constexpr std::string_view kHiddenContent[] = {"script", "style",   "title",    "textarea", "xmp",      "iframe",
                                               "object", "noembed", "noframes", "template", "noscript", "svg"};
// Elements that end a line; the paragraph-like ones leave an empty line.
constexpr std::string_view kLineElements[] = {
    "div", "tr",      "li",      "ul",     "ol",     "table", "dl",  "dt",      "dd",     "center", "form", "caption",
    "hr",  "section", "article", "header", "footer", "nav",   "pre", "address", "figure", "main",   "aside"};
constexpr std::string_view kParagraphElements[] = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote"};
constexpr std::string_view kCellElements[] = {"td", "th"};

struct Formatting {
  std::string_view from;  // the page's element
  std::string_view to;    // the element kept
};
constexpr Formatting kFormattings[] = {{"b", "b"}, {"strong", "b"}, {"i", "i"},       {"em", "i"},
                                       {"u", "u"}, {"ins", "u"},    {"font", "font"}, {"a", "a"}};

template <std::size_t N>
bool OneOf(std::string_view name, const std::string_view (&names)[N]) {
  for (std::string_view candidate : names) {
    if (candidate == name) return true;
  }
  return false;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

// "#rgb", "#rrggbb" or a colour's name; nothing else reaches the box's style.
bool IsPlainColour(std::string_view colour) {
  const auto hex = [](char c) { return (c >= '0' && c <= '9') || (Lower(c) >= 'a' && Lower(c) <= 'f'); };
  if (!colour.empty() && colour[0] == '#') {
    if (colour.size() != 4 && colour.size() != 7) return false;
    for (char c : colour.substr(1)) {
      if (!hex(c)) return false;
    }
    return true;
  }
  if (colour.empty() || colour.size() > 20) return false;
  for (char c : colour) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

// An absolute http or https address with a host: the only links the box keeps.
bool IsWebLink(std::string_view link) {
  std::size_t scheme = 0;
  if (StartsWithNoCase(link, "http://")) {
    scheme = 7;
  } else if (StartsWithNoCase(link, "https://")) {
    scheme = 8;
  } else {
    return false;
  }
  for (char c : link) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == '\\' || c == '"' || c == '<' || c == '>') return false;
  }
  std::string_view authority = link.substr(scheme);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  const std::size_t at_sign = authority.rfind('@');
  if (at_sign != std::string_view::npos) authority.remove_prefix(at_sign + 1);
  const std::string_view host = authority.substr(0, authority.find(':'));
  return !host.empty();
}

class NewsPageReducer {
 public:
  std::optional<std::string> Reduce(std::string_view html) {
    HtmlTokenizer tokens(html);
    for (HtmlToken token = tokens.Next(); token.kind != HtmlToken::Kind::kEnd; token = tokens.Next()) {
      switch (token.kind) {
        case HtmlToken::Kind::kText:
          Text(DecodeHtmlEntities(token.text));
          break;
        case HtmlToken::Kind::kStartTag:
          if (OneOf(token.name, kHiddenContent)) {
            tokens.SkipContentOf(token.name);
          } else {
            Open(token);
          }
          break;
        case HtmlToken::Kind::kEndTag:
          Close(token.name);
          break;
        case HtmlToken::Kind::kEnd:
          break;
      }
      if (out_.size() > kNewsPageMaxBytes || elements_ > kNewsPageMaxElements) return std::nullopt;
    }
    while (!open_.empty()) CloseTop();
    if (out_.size() > kNewsPageMaxBytes) return std::nullopt;  // the end tags just written count too
    return out_;
  }

 private:
  struct OpenElement {
    std::string_view from;
    std::string_view to;
  };

  // Text with its white space folded as a browser would, so that the page's indentation costs
  // nothing; no-break spaces stay.
  void Text(std::string_view text) {
    for (char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (IsSpace(c)) {
        Space();
      } else if (byte < 0x20 || byte == 0x7F) {
        continue;  // control characters show as nothing
      } else {
        if (space_pending_) out_ += ' ';
        space_pending_ = false;
        if (c == '&' || c == '<' || c == '>' || c == '"') {
          out_ += EscapeHtml(std::string_view(&c, 1));
        } else {
          out_ += c;
        }
        has_text_ = true;
        line_breaks_ = 0;
      }
    }
  }

  // A space is written only when text follows it on the same line.
  void Space() { space_pending_ = has_text_ && line_breaks_ == 0; }

  // Ends the line so that `breaks` line breaks stand behind the last text (2: an empty line);
  // never before the first text and never more than two in a row.
  void LineBreaks(int breaks) {
    if (!has_text_) return;
    space_pending_ = false;
    while (line_breaks_ < breaks) {
      out_ += "<br>";
      ++elements_;
      ++line_breaks_;
    }
  }

  void Open(const HtmlToken& tag) {
    if (tag.name == "br") {
      LineBreaks(line_breaks_ < 2 ? line_breaks_ + 1 : 2);
    } else if (OneOf(tag.name, kParagraphElements)) {
      LineBreaks(2);
    } else if (OneOf(tag.name, kLineElements)) {
      LineBreaks(1);
    } else if (OneOf(tag.name, kCellElements)) {
      Space();
    } else {
      OpenFormatting(tag);
    }
  }

  void OpenFormatting(const HtmlToken& tag) {
    const Formatting* formatting = nullptr;
    for (const Formatting& candidate : kFormattings) {
      if (candidate.from == tag.name) formatting = &candidate;
    }
    if (formatting == nullptr) return;  // any other element: its content stays, as text
    std::string attributes;
    if (formatting->to == "font") {
      const std::string* colour = tag.Attribute("color");
      const std::string_view plain = colour ? Trimmed(*colour) : std::string_view();
      if (IsPlainColour(plain)) attributes = " color=\"" + std::string(plain) + "\"";
    } else if (formatting->to == "a") {
      const std::string* link = tag.Attribute("href");
      const std::string_view plain = link ? Trimmed(*link) : std::string_view();
      if (IsWebLink(plain) && !IsOpen("a")) attributes = " href=\"" + EscapeHtml(plain) + "\"";
    }
    const bool needs_attribute = formatting->to == "font" || formatting->to == "a";
    if ((needs_attribute && attributes.empty()) || open_.size() >= kNewsPageDepth) {
      ++flattened_[std::string(formatting->from)];  // its end tag is then no end of a kept element
      return;
    }
    out_ += "<";
    out_ += formatting->to;
    out_ += attributes;
    out_ += ">";
    ++elements_;
    open_.push_back({formatting->from, formatting->to});
  }

  void Close(std::string_view name) {
    if (OneOf(name, kParagraphElements)) {
      LineBreaks(2);
      return;
    }
    if (OneOf(name, kLineElements)) {
      LineBreaks(1);
      return;
    }
    if (OneOf(name, kCellElements)) {
      Space();
      return;
    }
    const auto flattened = flattened_.find(std::string(name));
    if (flattened != flattened_.end() && flattened->second > 0) {
      --flattened->second;
      return;
    }
    for (std::size_t i = open_.size(); i-- > 0;) {
      if (open_[i].from == name) {
        // Elements opened inside it and left open end with it.
        while (open_.size() > i) CloseTop();
        return;
      }
    }
  }

  void CloseTop() {
    out_ += "</";
    out_ += open_.back().to;
    out_ += ">";
    open_.pop_back();
  }

  bool IsOpen(std::string_view to) const {
    for (const OpenElement& element : open_) {
      if (element.to == to) return true;
    }
    return false;
  }

  std::string out_;
  std::vector<OpenElement> open_;
  std::map<std::string, std::size_t, std::less<>> flattened_;
  std::size_t elements_ = 0;
  int line_breaks_ = 0;  // behind the last text
  bool has_text_ = false;
  bool space_pending_ = false;
};

}  // namespace

std::optional<std::string> ReduceNewsPage(std::string_view html) { return NewsPageReducer().Reduce(html); }

}  // namespace qs
