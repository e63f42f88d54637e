// The pixel calls every backend shares (PixelCalls), driven through the simulated desktop.
#include "automation/pixel_calls.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "automation/sim/simulated_desktop.h"
#include "core/bmp_file.h"
#include "core/file_io.h"
#include "support/temp_dir.h"

namespace qs {
namespace {

// A picture with no two pixels alike, so that it is found only where it was put.
Image Distinct(int width, int height, std::uint32_t base) {
  // Each pixel adds 1 to red, 3 to green and 5 to blue over the one before. The base must leave
  // room for that if the channels are to stay free of carries.
  Image image(width, height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = base + static_cast<std::uint32_t>(i) * 0x010305u;
  return image;
}

// Every test starts with a plain 400 by 300 window, bound so that coordinates count from its own
// corner (0 to 399, 0 to 299) and not from the screen's, and with an empty temporary folder as the
// picture folder.
class PixelCallsTest : public testing::Test {
 protected:
  PixelCallsTest() {
    window_ = desktop_->AddWindow("w", {100, 50, 400, 300}, 0xF0F0F0);
    plugin_->BindWindow(window_, "gdi", "normal", "normal", 0);
    plugin_->SetPath(dir_.Path().string());
  }
  void Put(const Image& picture, int x, int y) {
    for (int py = 0; py < picture.height; ++py) {
      for (int px = 0; px < picture.width; ++px) desktop_->SetPixel(window_, x + px, y + py, picture.At(px, py));
    }
  }

  test::TempDir dir_;
  // Must stay declared before plugin_, whose initialiser already calls it.
  std::shared_ptr<SimulatedDesktop> desktop_ = std::make_shared<SimulatedDesktop>(1920, 1080);
  std::shared_ptr<AutomationPlugin> plugin_ = desktop_->CreateAutomation();
  WindowHandle window_ = 0;
};

TEST_F(PixelCallsTest, ColourTextsThatAreNotSixHexDigitsFindNothing) {
  desktop_->SetPixel(window_, 7, 8, 0x0A0B0C);
  struct Case {
    std::string colour;
    std::string expected;
  };
  // The pixel 0A0B0C is really in the window, so an answer of -1|-1 comes from the text being
  // refused and not from a missing colour.
  const std::vector<Case> cases = {
      {"0A0B0C", "7|8"},    {"0a0b0c", "7|8"},    {"0A0B0", "-1|-1"},  {"0A0B0C0", "-1|-1"}, {"", "-1|-1"},
      {" 0A0B0C", "-1|-1"}, {"0A0B0C ", "-1|-1"}, {"0x0B0C", "-1|-1"}, {"+A0B0C", "-1|-1"},  {"GA0B0C", "-1|-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.colour + "\"");
    EXPECT_EQ(plugin_->FindColorE(0, 0, 399, 299, c.colour, 1.0, 0), c.expected);
  }
}

// The tolerance is read as the colour texts are: six hexadecimal digits or nothing is found
// (empty is 000000). Leading digits are not guessed at: "0A0A" could mean 0A0A00 or 000A0A.
TEST_F(PixelCallsTest, ToleranceTextsThatAreNotSixHexDigitsFindNothing) {
  Image picture = Distinct(6, 5, 0x406040);  // no channel under 3 or carried over
  ASSERT_TRUE(WriteBmpFile(dir_ / "p.bmp", picture));
  for (std::uint32_t& pixel : picture.pixels) pixel -= 0x030303;  // on the screen: 3 darker per channel
  Put(picture, 40, 30);
  struct Case {
    std::string tolerance;
    std::string expected;
  };
  // With 030302 blue is off by 3 where 2 is allowed, and at similarity 1.0 that fails the picture.
  // FFFFFF lets every pixel pass, so the very first position answers. An empty text is valid, but
  // as 000000 it finds nothing here.
  const std::vector<Case> cases = {
      {"030303", "0|40|30"},   {"0a0A0a", "0|40|30"},    {"FFFFFF", "0|0|0"},     {"000000", "-1|-1|-1"},
      {"", "-1|-1|-1"},        {"030302", "-1|-1|-1"},   {"0303", "-1|-1|-1"},    {"03030", "-1|-1|-1"},
      {"0303030", "-1|-1|-1"}, {"nonsense", "-1|-1|-1"}, {" 030303", "-1|-1|-1"}, {"-30303", "-1|-1|-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.tolerance + "\"");
    EXPECT_EQ(plugin_->FindPicE(0, 0, 399, 299, "p.bmp", c.tolerance, 1.0, 0), c.expected);
  }
}

TEST_F(PixelCallsTest, PictureNamesAreFilesOfThePictureFolder) {
  const Image picture = Distinct(5, 4, 0x102030);
  Put(picture, 200, 100);
  ASSERT_TRUE(WriteBmpFile(dir_ / "a.bmp", picture));
  std::filesystem::create_directories(dir_ / "sub");
  std::filesystem::create_directories(dir_ / "folder.bmp");
  ASSERT_TRUE(WriteBmpFile(dir_ / "sub" / "s.bmp", picture));
  ASSERT_TRUE(WriteFileAtomically(dir_ / "broken.bmp", "BM?"));
  // Lets a case below spell a path that leads out of the folder and back to the real a.bmp, so it
  // can fail only because the name is a path.
  const std::string folder_name = dir_.Path().filename().string();
  struct Case {
    std::string names;
    std::string expected;
  };
  // The first number is the place in the list, counting names that gave no picture: after a
  // missing and a broken file a.bmp has index 2. sub/s.bmp holds the same picture and would be
  // found if separators were followed.
  const std::vector<Case> cases = {
      {"a.bmp", "0|200|100"},
      {"missing.bmp|broken.bmp|a.bmp", "2|200|100"},
      {"|a.bmp", "1|200|100"},  // an empty name keeps its place
      {"a.bmp|", "0|200|100"},
      {"", "-1|-1|-1"},
      {"folder.bmp|a.bmp", "1|200|100"},  // a folder is no picture
      {"sub/s.bmp", "-1|-1|-1"},          // names, never paths
      {"../" + folder_name + "/a.bmp", "-1|-1|-1"},
      {".", "-1|-1|-1"},
      {"..", "-1|-1|-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    EXPECT_EQ(plugin_->FindPicE(0, 0, 399, 299, c.names, "000000", 1.0, 0), c.expected);
  }
  // The folder in the old form, ending with a backslash, names the same folder.
  plugin_->SetPath(dir_.Path().string() + "\\");
  EXPECT_EQ(plugin_->FindPicE(0, 0, 399, 299, "a.bmp", "000000", 1.0, 0), "0|200|100");
}

TEST_F(PixelCallsTest, MatchPicNameListsTheMatchingFilesOfTheFolder) {
  for (const char* name : {"b.bmp", "a.bmp", "A2.BMP", "图.bmp", "notes.txt"}) {
    // The content is no picture at all: names are matched without reading the files.
    ASSERT_TRUE(WriteFileAtomically(dir_ / name, "x"));
  }
  std::filesystem::create_directories(dir_ / "folder.bmp");
  struct Case {
    std::string pattern;
    std::string expected;
  };
  // Matching ignores case, sorting does not: A2.BMP fits a*.bmp, yet stands before a.bmp because
  // "A" is a smaller byte than "a". The Chinese name starts with a byte above all ASCII and comes
  // last.
  const std::vector<Case> cases = {
      {"*.bmp", "A2.BMP|a.bmp|b.bmp|图.bmp"},  // sorted by bytes; folders are left out
      {"a*.bmp", "A2.BMP|a.bmp"},
      {"?.bmp", "a.bmp|b.bmp|图.bmp"},  // "?" is one character, also a Chinese one
      {"a.bmp", "a.bmp"},
      {"*", "A2.BMP|a.bmp|b.bmp|notes.txt|图.bmp"},
      {"*.png", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(plugin_->MatchPicName(c.pattern), c.expected);
  }
  plugin_->SetPath((dir_ / "absent").string());
  EXPECT_EQ(plugin_->MatchPicName("*.bmp"), "");
}

TEST(WildcardMatches, StarsAndQuestionMarks) {
  struct Case {
    const char* pattern;
    const char* name;
    bool expected;
  };
  // The pattern must cover the whole name, so *.bmp does not take x.bmp.txt. A star may stand for
  // nothing, and its reach cannot be fixed at the first fit: in **b against aab it has to take
  // both letters. The Chinese character is three bytes in UTF-8 but fills one question mark, not
  // two.
  const std::vector<Case> cases = {
      {"*", "", true},          {"*", "abc", true},
      {"", "", true},           {"", "a", false},
      {"a*c", "abbbc", true},   {"a*c", "abbbd", false},
      {"*a*b*", "xaybz", true}, {"*a*b*", "xbya", false},
      {"a?c", "abc", true},     {"a?c", "ac", false},
      {"?", "图", true},        {"??", "图", false},
      {"*.BMP", "x.bmp", true}, {"*.bmp", "x.bmp.txt", false},
      {"**b", "aab", true},     {"a*", "b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " ~ " << c.name);
    EXPECT_EQ(WildcardMatches(c.pattern, c.name), c.expected);
  }
}

TEST_F(PixelCallsTest, RegionsAreClippedToTheBoundsAndFarCoordinatesAreSafe) {
  desktop_->SetPixel(window_, 0, 0, 0x112233);
  const Image picture = Distinct(4, 4, 0x804020);
  ASSERT_TRUE(WriteBmpFile(dir_ / "p.bmp", picture));
  Put(picture, 396, 296);  // in the bottom-right corner
  struct Case {
    const char* what;
    std::string call;  // "colour", "picture" or "get"
    int x1, y1, x2, y2;
    std::string expected;
  };
  // From INT_MIN to INT_MAX a region is 2^32 wide, which no int holds, so the corners must be
  // clipped before a width is computed from them. The picture covers columns 396 to 399; a region
  // ending at 398 cuts it, and a partly visible picture is not found.
  const std::vector<Case> cases = {
      {"region larger than the window", "colour", -500, -500, 5000, 5000, "0|0"},
      {"far coordinates", "colour", INT_MIN, INT_MIN, INT_MAX, INT_MAX, "0|0"},
      {"far coordinates, a picture", "picture", INT_MIN, INT_MIN, INT_MAX, INT_MAX, "0|396|296"},
      {"corners the wrong way round", "colour", 399, 299, 0, 0, "-1|-1"},
      {"outside the window", "colour", 400, 0, 500, 299, "-1|-1"},
      {"picture cut by the region", "picture", 0, 0, 398, 299, "-1|-1|-1"},
      {"region exactly the picture", "picture", 396, 296, 399, 299, "0|396|296"},
      {"get inside", "get", 0, 0, 0, 0, "112233"},
      {"get outside", "get", 400, 299, 0, 0, "000000"},
      {"get far away", "get", INT_MIN, INT_MAX, 0, 0, "000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.call == "colour") {
      EXPECT_EQ(plugin_->FindColorE(c.x1, c.y1, c.x2, c.y2, "112233", 1.0, 0), c.expected);
    } else if (c.call == "picture") {
      EXPECT_EQ(plugin_->FindPicE(c.x1, c.y1, c.x2, c.y2, "p.bmp", "000000", 1.0, 0), c.expected);
    } else {
      // Only the first corner counts for a single pixel; the zeros in the second are fillers.
      EXPECT_EQ(plugin_->GetColor(c.x1, c.y1), c.expected);
    }
  }
  ASSERT_EQ(plugin_->Capture(INT_MIN, INT_MIN, INT_MAX, INT_MAX, (dir_ / "all.bmp").string()), 1);
  const std::optional<Image> all = ReadBmpFile(dir_ / "all.bmp");
  ASSERT_TRUE(all);
  EXPECT_EQ(all->width, 400) << "clipped to the window";
  EXPECT_EQ(all->height, 300);
  EXPECT_EQ(all->At(0, 0), 0x112233u);
  // Comes last because everything above needs the window. Afterwards each call answers with its
  // ordinary failure value: black, -1|-1 or 0.
  desktop_->RemoveWindow(window_);
  EXPECT_EQ(plugin_->GetColor(0, 0), "000000") << "the bound window is gone";
  EXPECT_EQ(plugin_->FindColorE(0, 0, 399, 299, "112233", 1.0, 0), "-1|-1");
  EXPECT_EQ(plugin_->Capture(0, 0, 10, 10, (dir_ / "gone.bmp").string()), 0);
}

// The colour check probes the 3x3 pixels around its point from the centre outward
// (FindColorE(x-1, y-1, x+1, y+1, colour, s, 4)); on the window's edge the probe reaches
// outside, and its centre must stay the point, not move to the middle of what is left.
TEST_F(PixelCallsTest, TheColourProbeKeepsItsCentreOnTheEdges) {
  struct Case {
    const char* what;
    int x, y;
  };
  const std::vector<Case> cases = {
      {"top-left corner", 0, 0},      {"top-right corner", 399, 0},
      {"bottom-left corner", 0, 299}, {"bottom-right corner", 399, 299},
      {"top edge", 200, 0},           {"bottom edge", 200, 299},
      {"left edge", 0, 150},          {"right edge", 399, 150},
      {"inside", 200, 150},           {"next to the right edge", 398, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string expected = std::to_string(c.x) + "|" + std::to_string(c.y);
    // Every pixel of the window has the colour, so the answer shows where the search began. At the
    // bottom-right corner the probe keeps only columns 398 and 399 and rows 298 and 299; starting
    // from their middle would answer 398|298 and not the point itself.
    EXPECT_EQ(plugin_->FindColorE(c.x - 1, c.y - 1, c.x + 1, c.y + 1, "F0F0F0", 1.0, 4), expected);
  }
  // A point whose own pixel differs: the nearest neighbour inside the window, the upper one
  // where two are equally near.
  desktop_->SetPixel(window_, 399, 299, 0x000000);
  // (399, 298) and (398, 299) are both one pixel away, and the upper row wins.
  EXPECT_EQ(plugin_->FindColorE(398, 298, 400, 300, "F0F0F0", 1.0, 4), "399|298");
  desktop_->SetPixel(window_, 399, 150, 0x000000);
  EXPECT_EQ(plugin_->FindColorE(398, 149, 400, 151, "F0F0F0", 1.0, 4), "399|149");
  desktop_->FillRect(window_, 399, 149, 1, 3, 0x000000);
  // The upper and lower neighbours are black now too and the right one lies outside, which leaves
  // the left one.
  EXPECT_EQ(plugin_->FindColorE(398, 149, 400, 151, "F0F0F0", 1.0, 4), "398|150");
  EXPECT_EQ(plugin_->FindColorE(398, 149, 400, 151, "000000", 1.0, 4), "399|150");
}

TEST_F(PixelCallsTest, SearchesOfSeveralThreadsRunSideBySide) {
  const Image picture = Distinct(8, 8, 0x203040);
  ASSERT_TRUE(WriteBmpFile(dir_ / "p.bmp", picture));
  Put(picture, 300, 200);
  // Sized before the threads start: each writes only its own element and the vector never grows,
  // so no lock is needed.
  std::vector<std::string> results(4);
  {
    // The inner block ends the life of the threads: a jthread joins when destroyed, so all results
    // are written before they are read below.
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
      // t is copied because the loop goes on changing it while the thread runs; the rest is taken
      // by reference and outlives the threads.
      threads.emplace_back([&, t] {
        // Even threads share one object, odd ones create their own, so that searches overlap both
        // within an object and between objects of one desktop.
        const std::shared_ptr<AutomationPlugin> own = t % 2 == 0 ? plugin_ : desktop_->CreateAutomation();
        own->SetPath(dir_.Path().string());
        for (int i = 0; i < 20; ++i) results[t] = own->FindPicE(0, 0, 399, 299, "p.bmp", "000000", 0.9, 0);
      });
    }
  }
  for (const std::string& result : results) EXPECT_EQ(result, "0|300|200");
}

}  // namespace
}  // namespace qs
