#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qs {

// What the update notice reads from the two pages on the product's web server, without the
// network: which server, how a page's bytes become text, and what each page says.

inline constexpr char kDefaultUpdateServer[] = "https://qingsuo.example";
inline constexpr char kNewsPagePath[] = "/xinxi/log1.htm";
inline constexpr char kVersionPagePath[] = "/xinxi/banben.htm";

// The server root for the notice from the value of QINGSUO_UPDATE_URL (nullptr: not set, the
// default server). Empty when the notice is off: the variable is empty, or names anything but
// an http or https address. Trailing slashes are dropped, so root + page path has one slash.
std::string UpdateServerRoot(const char* variable);

// A page as text, read as the script files are (DetectScriptEncoding): pages are GBK (GB18030
// reads them unchanged); a page with a UTF-8 byte-order mark, or valid UTF-8 whose non-ASCII
// bytes do not all pair up in the GB2312 range, is read as UTF-8, as the web servers of today
// often send.
std::string DecodePage(std::string_view bytes);

// The news page is shown only when it carries its marker.
bool IsNewsPage(std::string_view text);

// The newest version the version page names: the text right behind "最新版本", up to 4 bytes
// as the page counts them in GBK (ASCII 1, most characters 2, the rest 4), never half a
// character, ending early at the page's end or a control character (a line break). nullopt when the page does not
// hold "最新版本" (a page that says "版本" alone names no version).
std::optional<std::string> NewestVersion(std::string_view text);

// The newest version a version page (its bytes as they came) names. A stray byte, such as a
// GBK lead byte without its second byte, pairs with the marker's first byte and hides the
// marker from the decoded text; the page is then read again from the marker's bytes on, in GBK
// or UTF-8, so the stray byte in front of it no longer counts.
std::optional<std::string> NewestVersionInPage(std::string_view bytes);

// The status line for a version: "  目前最新版本：1.20版".
std::string VersionStatusText(std::string_view version);

}  // namespace qs
