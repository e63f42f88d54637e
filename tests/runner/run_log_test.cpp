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

}  // namespace
}  // namespace qs
