/*
 * Works out the update server's root and pulls the newest version out of a downloaded page. Bytes
 * are first decoded to UTF-8 text, then searched for a marker, and the version is read from what
 * follows it. If that finds nothing, the search starts again on the raw bytes, since decoding can
 * swallow the marker.
 */
#include "app/program/update_pages.h"

#include <cstddef>

#include "core/text_encoding.h"
#include "script/script_file.h"

namespace qs {
namespace {

constexpr std::string_view kNewsMarker = "log1";
constexpr std::string_view kNewestVersionMarker = "最新版本";
constexpr std::size_t kVersionBytes = 4;  // in the page's own GBK measure
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The length of the UTF-8 character that starts `text` (1 for a stray byte).
std::size_t CharacterLength(std::string_view text) {
  // `text` must not be empty. A lead byte of 0xE6 gives 3, but with only two bytes left the answer
  // is 1, so a substr of this length stays inside the text.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return length <= text.size() ? length : 1;
}

}  // namespace

std::string UpdateServerRoot(const char* variable) {
  std::string root = variable == nullptr ? kDefaultUpdateServer : variable;
  // Only the web: a file: or other address would read something that is not the server's page.
  if (!StartsWithNoCase(root, "http://") && !StartsWithNoCase(root, "https://")) return {};
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root;
}

std::string DecodePage(std::string_view bytes) {
  switch (DetectScriptEncoding(bytes)) {
    case ScriptEncoding::Utf8WithBom:
      // The mark is cut off so that it does not end up as the first character of the text.
      return std::string(bytes.substr(kByteOrderMark.size()));
    case ScriptEncoding::Utf8:
      return std::string(bytes);
    case ScriptEncoding::Gb18030:
      break;
  }
  return Gb18030ToUtf8(bytes);
}

bool IsNewsPage(std::string_view text) { return text.find(kNewsMarker) != std::string_view::npos; }

std::optional<std::string> NewestVersion(std::string_view text) {
  const std::size_t marker = text.find(kNewestVersionMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  // A marker at the very end of the page leaves nothing to read and gives an empty version, not
  // nullopt.
  std::string_view rest = text.substr(marker + kNewestVersionMarker.size());
  std::string version;
  std::size_t width = 0;
  while (!rest.empty()) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (lead < 0x20 || lead == 0x7F) break;  // a line break ends the number
    const std::string_view character = rest.substr(0, CharacterLength(rest));
    width += Utf8ToGb18030(character).size();
    // Checked before appending, so a character that does not fit is left out whole: in "1.2版" the
    // digits and dot take 3 bytes, 版 would make 5, and the result is "1.2".
    if (width > kVersionBytes) break;
    version += character;
    rest.remove_prefix(character.size());
  }
  return version;
}

std::optional<std::string> NewestVersionInPage(std::string_view bytes) {
  if (auto version = NewestVersion(DecodePage(bytes))) return version;
  // Each marker form is looked for in the raw bytes, GBK first. Decoding starts at the marker, so
  // the encoding is detected afresh without the bytes in front, and a form that still yields no
  // version lets the next one try.
  for (const std::string& marker : {Utf8ToGb18030(kNewestVersionMarker), std::string(kNewestVersionMarker)}) {
    const std::size_t at = bytes.find(marker);
    if (at == std::string_view::npos) continue;
    if (auto version = NewestVersion(DecodePage(bytes.substr(at)))) return version;
  }
  return std::nullopt;
}

std::string VersionStatusText(std::string_view version) {
  std::string text = "  目前最新版本：";
  text += version;
  text += "版";
  return text;
}

}  // namespace qs
