/*
 * Sets up what the runner tests share: a desktop with one bound window at (100, 100), an open log
 * with a fixed stamp, and a script folder. Run drives RunScript on the calling thread until it
 * returns; LogMessages and TypedTexts then read back what was logged and typed.
 */
#include "runner/runner_fixture.h"

#include <filesystem>

#include "core/text_split.h"
#include "script/script_file.h"

namespace qs::test {

RunnerTest::RunnerTest() : env(controls, *desktop, sound, messages, data.Path()) {
  window = desktop->AddWindow("目标", {100, 100, 800, 600});
  auto plugin = desktop->CreateAutomation();
  plugin->BindWindow(window, "normal", "normal", "normal", 0);
  // The plugin has bound the window itself, but env keeps its own record and has to be told.
  env.MarkBound(plugin, window);
  env.log.SetTimeSource([] { return std::string("T"); });
  env.log.Open();
  std::filesystem::create_directories(env.ScriptFolder());
}

std::vector<std::string> RunnerTest::LogMessages() const {
  std::vector<std::string> messages_out;
  // Cuts the two bytes "T:" that the fixed time source puts before a line; a stamp of another
  // length would need another number here.
  for (const std::string& line : SplitText(env.log.Text(), "\r\n")) messages_out.push_back(line.substr(2));
  return messages_out;
}

std::string RunnerTest::LastLogMessage() const {
  const auto all = LogMessages();
  return all.empty() ? std::string() : all.back();
}

void RunnerTest::WriteScript(const std::string& name, const std::vector<std::string>& lines) {
  ASSERT_TRUE(WriteScriptFile(env.ScriptFolder() / name, lines));
}

void RunnerTest::Run(RunMode mode, int passes, double seconds) {
  std::stop_source never;
  RunSession session{env, never.get_token(), held};
  RunScript(session, mode, passes, seconds);
}

std::vector<std::string> RunnerTest::TypedTexts() const {
  std::vector<std::string> texts;
  for (const SimInput& input : desktop->Inputs()) {
    if (input.kind == SimInputKind::Text) texts.push_back(input.text);
  }
  return texts;
}

}  // namespace qs::test
