// What the update notice reads from its two pages: the server, the page's encoding, the news
// marker and the newest version, counted in the page's GBK bytes.
#include "app/program/update_pages.h"

#include <gtest/gtest.h>

#include "core/text_encoding.h"

namespace qs::test {
namespace {

TEST(UpdateServerRoot, DefaultWhenUnsetOffWhenEmptyOrNotTheWeb) {
  struct Case {
    const char* variable;
    std::string root;
  };
  const Case cases[] = {
      {nullptr, kDefaultUpdateServer},
      {"", ""},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
      {"https://news.example/qs//", "https://news.example/qs"},
      {"HTTPS://news.example", "HTTPS://news.example"},
      {"file:///etc", ""},
      {"ftp://news.example", ""},
      {"news.example", ""},
      {" http://news.example", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateServerRoot(c.variable), c.root) << (c.variable ? c.variable : "(unset)");
  }
}

TEST(UpdatePages, DecodesGbkPagesAndUtf8OnesAsTheyAre) {
  const std::string text = "<html><body>最新版本1.20，欢迎 log1</body></html>";
  EXPECT_EQ(DecodePage(Utf8ToGb18030(text)), text);
  EXPECT_EQ(DecodePage(text), text) << "valid UTF-8 with Chinese text is UTF-8";
  EXPECT_EQ(DecodePage("\xEF\xBB\xBF" + text), text) << "the byte-order mark is not text";
  EXPECT_EQ(DecodePage("plain ascii log1"), "plain ascii log1");
  EXPECT_EQ(DecodePage(""), "");
}

TEST(UpdatePages, TheNewsMarkerIsFoundInTheTextNotInsideACharacter) {
  EXPECT_TRUE(IsNewsPage(DecodePage(Utf8ToGb18030("<p>新消息</p><!-- log1 -->"))));
  EXPECT_TRUE(IsNewsPage("log1"));
  EXPECT_FALSE(IsNewsPage("LOG1")) << "the marker is case-sensitive";
  EXPECT_FALSE(IsNewsPage("log 1"));
  EXPECT_FALSE(IsNewsPage(""));
  // 0x81 0x6C is one GBK character whose second byte is 'l': "og1" after it is no marker.
  const std::string page =
      "\x81\x6C"
      "og1";
  ASSERT_NE(page.find("log1"), std::string::npos) << "the bytes do hold the marker";
  EXPECT_FALSE(IsNewsPage(DecodePage(page)));
}

TEST(UpdatePages, TheVersionIsUpToFourGbkBytesBehindTheMarker) {
  struct Case {
    std::string page;
    std::optional<std::string> version;
  };
  const Case cases[] = {
      {"最新版本1.20", "1.20"},
      {"<p>青梭 最新版本1.205</p>", "1.20"},
      {"最新版本1.2", "1.2"},
      {"最新版本", ""},
      {"最新版本 1.3", " 1.3"},
      {"最新版本1.2\r\n下载", "1.2"},
      {"最新版本1.20 最新版本2.00", "1.20"},
      {"最新版本二零", "二零"},
      {"最新版本1二零", "1二"},               // the 零 would need bytes 4 and 5
      {"最新版本\U00020000x", "\U00020000"},  // four bytes in GB18030
      {"最新版本1\U00020000", "1"},
      {"版本 1.20", std::nullopt},
      {"当前版本：1.18，下载", std::nullopt},  // "版本" alone names no version
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NewestVersion(c.page), c.version) << c.page;
    EXPECT_EQ(NewestVersion(DecodePage(Utf8ToGb18030(c.page))), c.version) << c.page << " as GBK";
  }
}

// A stray byte in front of the marker pairs with its first byte; the version is found all the
// same, and a stray byte before ASCII costs only itself.
TEST(UpdatePages, AStrayByteHidesNeitherTheMarkerNorWhatFollows) {
  struct Case {
    const char* what;
    std::string page;
    std::optional<std::string> version;
  };
  const std::string marker = Utf8ToGb18030("最新版本");
  const Case cases[] = {
      {"GBK, no stray byte", "<p>" + marker + "1.20</p>", "1.20"},
      {"GBK, lead byte 0x81 right before", "<p>\x81" + marker + "1.20</p>", "1.20"},
      {"GBK, lead byte 0xB0 right before", "<p>\xB0" + marker + "1.20</p>", "1.20"},
      {"GBK, lead byte 0xFE right before", "<p>\xFE" + marker + "1.20</p>", "1.20"},
      {"GBK, lead byte before a space", "<p>\x81 " + marker + "1.20</p>", "1.20"},
      {"GBK, lead byte at the end", "<p>" + marker + "1.2\x81", "1.2"},
      {"UTF-8, lead byte right before", "<p>\x81最新版本1.30</p>", "1.30"},
      {"GBK, only 版本 after a stray byte", "<p>\x81" + Utf8ToGb18030("当前版本") + "1.20</p>", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NewestVersionInPage(c.page), c.version) << c.what;
  }
  EXPECT_EQ(Gb18030ToUtf8("a\x81 b\xFE"
                          "1"),
            "a\xEF\xBF\xBD b\xEF\xBF\xBD"
            "1")
      << "a lead byte before ASCII gives one replacement and the ASCII";
}

TEST(UpdatePages, TheStatusTextFramesTheVersion) {
  EXPECT_EQ(VersionStatusText("1.20"), "  目前最新版本：1.20版");
  EXPECT_EQ(VersionStatusText(""), "  目前最新版本：版");
}

}  // namespace
}  // namespace qs::test
