#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

// The news page comes from the web, and the rich-text box lays out whatever HTML it is given on
// the GUI thread: a page of some thousands of nested tables keeps that thread busy for minutes,
// and the page comes at every start. So the box gets the page only as a small, safe subset: its
// text (table cells too), line breaks, bold, italic, underline, font colours (#rgb, #rrggbb or
// a colour's name) and links to absolute http or https addresses. Scripts, style sheets,
// comments, pictures, tables and every other attribute are gone, so nothing the page names is
// ever loaded; formatting nested deeper than kNewsPageDepth is flattened into its text.

inline constexpr std::size_t kNewsPageDepth = 4;
inline constexpr std::size_t kNewsPageMaxElements = 2000;
inline constexpr std::size_t kNewsPageMaxBytes = 256 * 1024;

// The page (UTF-8 HTML) reduced as above. nullopt when even the reduced page holds more than
// kNewsPageMaxElements tags or kNewsPageMaxBytes bytes: the banner stays then.
std::optional<std::string> ReduceNewsPage(std::string_view html);

}  // namespace qs
