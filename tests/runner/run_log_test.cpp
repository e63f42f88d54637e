/*
 * Checks a log that records only while open, stamps its lines, tells its subscribers, keeps text
 * the user typed and drops its oldest lines beyond a limit; in most tests a fixed time source
 * makes the expected text exact.
 */
#include "runner/run_log.h"

#include <gtest/gtest.h>

#include <regex>

namespace qs {
namespace {

TEST(RunLogTest, RecordsOnlyWhileOpenAndClosingDiscards) {
  RunLog log;
  log.SetTimeSource([] { return std::string("0时0分5秒"); });
  std::vector<std::string> heard;
  log.Subscribe([&](const std::string& line) { heard.push_back(line); });

  log.LogLine("丢掉");
  EXPECT_EQ(log.Text(), "");
  log.Open();
  log.LogLine("执行主脚本");
  log.LogLine("带\r\n换行");
  EXPECT_EQ(log.Text(), "0时0分5秒:执行主脚本\r\n0时0分5秒:带\r\n换行\r\n");
  // Three calls gave two notices: the line logged before Open did not reach the subscriber either.
  EXPECT_EQ(heard.size(), 2u);
  log.Close();
  log.Open();
  EXPECT_EQ(log.Text(), "") << "closing the window discards the log";
}

TEST(RunLogTest, NewLinesGoAfterTextTheUserTyped) {
  RunLog log;
  log.SetTimeSource([] { return std::string("T"); });
  log.Open();
  log.SetText("我的笔记");
  log.LogLine("延时5");
  // The stamp follows the note directly, with no line break put between them.
  EXPECT_EQ(log.Text(), "我的笔记T:延时5\r\n");
}

TEST(RunLogTest, StampsLinesWithTheLocalTimeByDefault) {
  RunLog log;
  log.Open();
  log.LogLine("x");
  EXPECT_TRUE(
      std::regex_match(log.Text(), std::regex("([0-9]|1[0-9]|2[0-3])时([0-9]|[1-5][0-9])分([0-9]|[1-5][0-9])秒:x\r\n")))
      << log.Text();
}

TEST(RunLogTest, KeepsTheNewestLinesOnly) {
  RunLog log;
  log.SetTimeSource([] { return std::string("T"); });
  log.Open();
  log.SetText("笔记");  // an unfinished line of the user's: the first log line completes it
  const std::size_t total = RunLog::kMaxLines + 7;
  // Logs the numbers 1 to kMaxLines + 7, so seven have to go and 8 comes first.
  for (std::size_t i = 1; i <= total; ++i) log.LogLine(std::to_string(i));
  const std::string text = log.Text();
  EXPECT_EQ(text.rfind("T:" + std::to_string(total) + "\r\n"),
            text.size() - ("T:" + std::to_string(total) + "\r\n").size());
  EXPECT_EQ(text.find("T:8\r\n"), 0u) << "lines 1 to 7 and the note went; the newest kMaxLines stay";
  std::size_t breaks = 0;
  for (char c : text) breaks += c == '\n';
  EXPECT_EQ(breaks, RunLog::kMaxLines);

  // A message with a line break of its own counts as two lines.
  log.LogLine("上\r\n下");
  // The two new lines push out 8 and 9.
  EXPECT_EQ(log.Text().find("T:10\r\n"), 0u);
}

}  // namespace
}  // namespace qs
