// Script files from anywhere (shared online, saved by other editors, cut short): reading must
// never fail on the bytes, every line must parse, a parsed line rebuilt from its keyword and
// operand must read back the same, and a script saved in the encoding it was read in must read
// back as the same lines in the same encoding, since the editor saves every import so.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input_file.h"
#include "script/script_file.h"
#include "script/script_line.h"

namespace {

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

void CheckLine(const std::string& text) {
  const qs::ScriptStep step = qs::ParseScriptLine(text);
  if (step.line != text) Fail("the step does not keep its line", text);
  if (step.kind == qs::LineKind::Unknown) return;
  const std::string rebuilt = std::string(qs::KindKeyword(step.kind)) + ":" + step.operand;
  const qs::ScriptStep again = qs::ParseScriptLine(rebuilt);
  if (again.kind != step.kind || again.operand != step.operand) Fail("keyword and operand read back otherwise", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = qs::fuzz::WriteInputFile("script.txt", data, size);

  qs::ScriptEncoding encoding = qs::ScriptEncoding::Gb18030;
  const auto rows = qs::ReadScriptFile(path, qs::ScriptOpenMode::ReadOnly, &encoding);
  if (!rows) Fail("an ordinary file cannot be read", path.string());
  std::vector<std::string> lines;
  for (const qs::ScriptRow& row : *rows) {
    if (row.text.empty()) Fail("an empty line is listed", row.number);
    CheckLine(row.text);
    lines.push_back(row.text);
  }

  const std::filesystem::path saved = qs::fuzz::FuzzFolder() / "saved.txt";
  std::string error;
  if (!qs::WriteScriptFile(saved, lines, &error, encoding)) Fail("cannot save", error);
  qs::ScriptEncoding saved_encoding = qs::ScriptEncoding::Gb18030;
  const auto reread = qs::ReadScriptFile(saved, qs::ScriptOpenMode::ReadOnly, &saved_encoding);
  if (!reread) Fail("the saved script cannot be read", saved.string());
  if (saved_encoding != encoding) Fail("saved in one encoding, read in another", std::to_string(lines.size()));
  if (reread->size() != lines.size()) Fail("a different number of lines after saving", std::to_string(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if ((*reread)[i].text != lines[i]) Fail("a line changed by saving", lines[i] + " -> " + (*reread)[i].text);
  }
  return 0;
}
