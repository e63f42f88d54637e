// The news page comes from the web: whatever it holds, ReduceNewsPage must give nullopt or a
// page within its bounds in which every tag is one it keeps (a line break, bold, italic,
// underline, a plain font colour, a link to an http or https address), properly nested and no
// deeper than kNewsPageDepth, so that nothing the page names is loaded and nothing runs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/program/news_page.h"

namespace {

void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// True when `tag` is `prefix`, then a value without a quote, then "\">": one attribute and nothing
// after it, so no style or handler can follow (the value itself may hold any text, "style=" too).
bool OneQuotedAttribute(std::string_view tag, std::string_view prefix) {
  if (!StartsWith(tag, prefix) || tag.size() < prefix.size() + 2 || tag.substr(tag.size() - 2) != "\">") return false;
  return tag.substr(prefix.size(), tag.size() - prefix.size() - 2).find('"') == std::string_view::npos;
}

// The element a kept start tag opens ("" for a line break); fails on any other tag.
std::string_view KeptStartTag(std::string_view tag) {
  if (tag == "<br>") return "";
  for (std::string_view plain : {"<b>", "<i>", "<u>"}) {
    if (tag == plain) return plain.substr(1, 1);
  }
  if (OneQuotedAttribute(tag, "<font color=\"")) return "font";
  // The scheme is read without regard to case, as browsers do.
  const std::string lower = Lower(tag);
  if (OneQuotedAttribute(lower, "<a href=\"http://") || OneQuotedAttribute(lower, "<a href=\"https://")) return "a";
  Fail("a tag the box must not get", tag);
  return "";
}

void CheckReduced(const std::string& page) {
  if (page.size() > qs::kNewsPageMaxBytes) Fail("over the byte bound", std::to_string(page.size()));
  const std::string lower = Lower(page);
  for (std::string_view banned : {"<img", "<script", "<style", "<iframe", "<object", "<!--"}) {
    if (lower.find(banned) != std::string::npos) Fail("a banned piece", banned);
  }
  std::vector<std::string_view> open;
  std::size_t tags = 0;
  for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    const std::size_t end = page.find('>', at);
    if (end == std::string::npos) Fail("a tag without its end", std::string_view(page).substr(at));
    const std::string_view tag = std::string_view(page).substr(at, end - at + 1);
    if (tag.substr(1).find('<') != std::string_view::npos) Fail("a '<' inside a tag", tag);
    if (StartsWith(tag, "</")) {
      if (open.empty() || tag != "</" + std::string(open.back()) + ">") Fail("an end tag out of order", tag);
      open.pop_back();
      continue;
    }
    ++tags;
    const std::string_view element = KeptStartTag(tag);
    if (element.empty()) continue;
    open.push_back(element);
    if (open.size() > qs::kNewsPageDepth) Fail("nested too deep", tag);
  }
  if (!open.empty()) Fail("an element left open", open.back());
  if (tags > qs::kNewsPageMaxElements) Fail("over the tag bound", std::to_string(tags));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto page = qs::ReduceNewsPage(std::string_view(reinterpret_cast<const char*>(data), size));
  if (page) CheckReduced(*page);
  return 0;
}
