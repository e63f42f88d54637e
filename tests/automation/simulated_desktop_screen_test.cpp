/*
 * Runs the automation calls (window states, moving, colour search, picture search, capture)
 * against a simulated 1920 x 1080 desktop, so that each expected value follows from a few
 * rectangles and pixels. A test adds windows and paints pixels through the desktop, then asks the
 * plugin made from that same desktop. Binding decides what the reading calls see: bound, they take
 * client coordinates of one window; unbound, they take screen coordinates and see what lies on
 * top. Most cases sit in tables, with a trace naming the row that failed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "automation/automation_calls.h"
#include "automation/sim/simulated_desktop.h"
#include "core/bmp_file.h"
#include "core/file_io.h"
#include "support/temp_dir.h"

namespace qs {
namespace {

// Shared by all tests here, including the picture tests derived from it. googletest builds a new
// fixture for each test, so windows, focus and binding do not carry over from one test to the
// next.
class SimScreenTest : public testing::Test {
 protected:
  // Must stay declared before `plugin_`: members are initialised in this order, and the plugin is
  // created from the desktop.
  std::shared_ptr<SimulatedDesktop> desktop_ = std::make_shared<SimulatedDesktop>(1920, 1080);
  std::shared_ptr<AutomationPlugin> plugin_ = desktop_->CreateAutomation();
};

// The steps build on each other: a row starts from the state the row before left, so they cannot
// be reordered. Query 0 answers 1 until the window is removed, query 1 only while `a` has the
// focus, and queries 2 and 3 swap when state 2 minimizes it and swap back on state 5 or 1. State 5
// restores without giving the focus: after that row it is still with `b`.
TEST_F(SimScreenTest, WindowStatesFollowActivateMinimizeAndRestore) {
  const WindowHandle a = desktop_->AddWindow("a", {0, 0, 100, 100});
  const WindowHandle b = desktop_->AddWindow("b", {50, 50, 100, 100});
  struct Step {
    WindowHandle window;
    int state;
    int result;
    // GetWindowState of `a` for queries 0..3 afterwards.
    std::vector<int> a_states;
    WindowHandle focus;
  };
  const std::vector<Step> steps = {
      {a, 1, 1, {1, 1, 1, 0}, a},      {b, 1, 1, {1, 0, 1, 0}, b},
      {a, 2, 1, {1, 0, 0, 1}, b},      {a, 5, 1, {1, 0, 1, 0}, b},
      {a, 2, 1, {1, 0, 0, 1}, b},      {a, 1, 1, {1, 1, 1, 0}, a},  // activating also restores
      {a, 2, 1, {1, 0, 0, 1}, 0},                                   // minimizing takes the focus away
      {a, 7, 0, {1, 0, 0, 1}, 0},                                   // unknown state: nothing changes
      {0x7777, 1, 0, {1, 0, 0, 1}, 0},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i);
    // The state change comes before the queries, whose expected values describe the window after
    // the step. EXPECT lets the later rows run even when this one fails.
    EXPECT_EQ(plugin_->SetWindowState(step.window, step.state), step.result);
    std::vector<int> states;
    for (int query = 0; query <= 3; ++query) states.push_back(plugin_->GetWindowState(a, query));
    EXPECT_EQ(states, step.a_states);
    EXPECT_EQ(desktop_->Focus(), step.focus);
  }
  // An unknown handle answers 0 to each query, the existence query included, rather than failing
  // in some other way.
  for (int query = 0; query <= 3; ++query) EXPECT_EQ(plugin_->GetWindowState(0x7777, query), 0);
  // Comes last because the table needs `a` alive. A removed window then answers like a handle that
  // was never given out.
  desktop_->RemoveWindow(a);
  EXPECT_EQ(plugin_->GetWindowState(a, 0), 0);
}

// The move is applied to the child as a difference, not as a position: the parent goes from (10,
// 20) to (110, 5), which is +100 and -15, so the child goes from (30, 40) to (130, 25) and keeps
// its size of 50 x 60.
TEST_F(SimScreenTest, MovingAWindowCarriesItsChildren) {
  const WindowHandle parent = desktop_->AddWindow("parent", {10, 20, 300, 200});
  // A child's rectangle is given in screen coordinates, not relative to its parent; otherwise the
  // result below would start from (40, 60).
  const WindowHandle child = desktop_->AddWindow("child", {30, 40, 50, 60}, 0xFFFFFF, parent);
  // Has the same rectangle as the child but no parent, so only the parent link can explain why one
  // moves and the other stays.
  const WindowHandle bystander = desktop_->AddWindow("bystander", {30, 40, 50, 60});
  ASSERT_EQ(plugin_->MoveWindow(parent, 110, 5), 1);
  EXPECT_EQ(ClientRectText(*plugin_, parent), "110|5|410|205");
  EXPECT_EQ(ClientRectText(*plugin_, child), "130|25|180|85");
  EXPECT_EQ(ClientRectText(*plugin_, bystander), "30|40|80|100");
  EXPECT_EQ(ClientSizeText(*plugin_, child), "50:60");
  EXPECT_EQ(plugin_->MoveWindow(0x7777, 1, 1), 0);
  EXPECT_EQ(ClientSizeText(*plugin_, 0x7777), "0:0");
}

// The top-level window on top is chosen first, and only then the search goes down into its
// children. A rectangle holds its left and top edge but not its right and bottom one: the child at
// 10 with size 50 covers 10 to 59, so (60, 60) already belongs to `lower`.
TEST_F(SimScreenTest, WindowFromPointFindsTheTopmostDeepestWindow) {
  const WindowHandle lower = desktop_->AddWindow("lower", {0, 0, 200, 200});
  const WindowHandle child = desktop_->AddWindow("child", {10, 10, 50, 50}, 0, lower);
  const WindowHandle grandchild = desktop_->AddWindow("grandchild", {20, 20, 10, 10}, 0, child);
  // Not minimized, merely covered: `upper` is added later, lies above `lower` and spans this
  // child's whole area.
  const WindowHandle hidden_child = desktop_->AddWindow("hidden", {120, 120, 30, 30}, 0, lower);
  const WindowHandle upper = desktop_->AddWindow("upper", {100, 100, 200, 200});
  struct Case {
    ScreenPoint point;
    WindowHandle expected;
  };
  const std::vector<Case> cases = {
      {{5, 5}, lower},        {{10, 10}, child},   {{59, 59}, child}, {{60, 60}, lower},
      {{25, 25}, grandchild}, {{125, 125}, upper},  // a child of the lower window stays covered
      {{99, 150}, lower},     {{299, 299}, upper}, {{300, 300}, 0},   {{-1, 5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.point.x << "," << c.point.y);
    EXPECT_EQ(desktop_->WindowFromPoint(c.point), c.expected);
  }
  // The order of the two minimizings matters: the first uncovers `hidden_child` while `lower` is
  // still shown, the second then takes `lower` away with its children. At (25, 25) even the
  // grandchild is gone, though neither it nor the child was minimized itself.
  plugin_->SetWindowState(upper, 2);
  EXPECT_EQ(desktop_->WindowFromPoint({125, 125}), hidden_child);  // the minimized one no longer covers it
  plugin_->SetWindowState(lower, 2);
  EXPECT_EQ(desktop_->WindowFromPoint({25, 25}), 0u);  // children hide with their minimized parent
}

// `lower` lies at (0, 0), so its client coordinates equal screen coordinates and one table serves
// both readings. They differ where `upper` covers it, at (60, 60), and beyond its edge, at (149,
// 149), where the screen shows `upper` but the bound window has no pixel and gives black.
TEST_F(SimScreenTest, GetColorReadsTheBoundWindowOrTheScreen) {
  const WindowHandle lower = desktop_->AddWindow("lower", {0, 0, 100, 100}, 0x112233);
  const WindowHandle upper = desktop_->AddWindow("upper", {50, 50, 100, 100}, 0xAABBCC);
  desktop_->SetPixel(lower, 60, 60, 0x0A0B0C);  // under `upper`
  desktop_->SetPixel(lower, 99, 0, 0xFEDCBA);
  // The row at (100, 0) expects black in both readings, so a write that ran past the right edge
  // would show up there.
  desktop_->SetPixel(lower, 100, 0, 0xFFFFFF);  // outside: ignored

  struct Case {
    int x, y;
    std::string unbound, bound;  // bound to `lower`
  };
  const std::vector<Case> cases = {
      {60, 60, "AABBCC", "0A0B0C"},  // the screen shows what is on top, the window its own pixels
      {99, 0, "FEDCBA", "FEDCBA"},  {0, 0, "112233", "112233"},     {100, 0, "000000", "000000"},
      {-1, 0, "000000", "000000"},  {149, 149, "AABBCC", "000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    EXPECT_EQ(plugin_->GetColor(c.x, c.y), c.unbound);
  }
  plugin_->BindWindow(lower, "gdi", "normal", "normal", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bound, at " << c.x << "," << c.y);
    EXPECT_EQ(plugin_->GetColor(c.x, c.y), c.bound);
  }
  // Binding again without unbinding first switches the window. Point (10, 10) now means client
  // coordinates of `upper`; on the screen that point belongs to `lower` and would read 112233.
  plugin_->BindWindow(upper, "gdi", "normal", "normal", 0);
  EXPECT_EQ(plugin_->GetColor(10, 10), "AABBCC");
  plugin_->UnBindWindow();
  // Painted pixels travel with their window: client (99, 0) is now at screen (300 + 99, 300).
  plugin_->MoveWindow(lower, 300, 300);
  EXPECT_EQ(plugin_->GetColor(399, 300), "FEDCBA");
}

// A mode the window refuses reads the screen at the window's place: the cover over a covered
// part, black off the screen; the other modes still read the window's own pixels there.
TEST_F(SimScreenTest, AScreenOnlyModeReadsWhatTheScreenShowsAtTheWindow) {
  // Covers x from 1850 to 1949 on a screen that ends at 1919. Client x = 50 is therefore screen
  // 1900, still visible, while client x = 90 is screen 1940, beyond the edge.
  const WindowHandle game = desktop_->AddWindow("game", {1850, 100, 100, 100}, 0x112233);  // 30 px off the screen
  desktop_->AddWindow("cover", {1850, 100, 10, 10}, 0xAABBCC);
  // Only these two modes are restricted; "gdi2" and "dx2" are the comparison, and read 112233
  // under the cover and off the screen alike.
  desktop_->SetScreenOnlyModes(game, {"gdi", "dx"});
  struct Case {
    const char* mode;
    std::string covered, shown, off_screen;  // at (5, 5), (50, 50), (90, 50)
  };
  for (const Case& c : {Case{"gdi", "AABBCC", "112233", "000000"}, Case{"dx", "AABBCC", "112233", "000000"},
                        Case{"gdi2", "112233", "112233", "112233"}, Case{"dx2", "112233", "112233", "112233"}}) {
    SCOPED_TRACE(c.mode);
    // Binding still succeeds in a refused mode, so a caller learns of the difference only from the
    // colours it reads.
    ASSERT_EQ(plugin_->BindWindow(game, c.mode, "normal", "normal", 0), 1);
    EXPECT_EQ(plugin_->GetColor(5, 5), c.covered);
    EXPECT_EQ(plugin_->GetColor(50, 50), c.shown);
    EXPECT_EQ(plugin_->GetColor(90, 50), c.off_screen);
    EXPECT_EQ(plugin_->GetColor(100, 50), "000000") << "outside the client area";
  }
}

// A pixel matches when each of its channels is within the tolerance. The tolerances named below
// fit (1 - similarity) * 255 rounded down: 0.97 gives 7.65, so 7, and 0.96 gives 10.2, so 10. The
// white background is 127 off in each channel, so it cannot match 808080 in any of these rows.
TEST_F(SimScreenTest, FindColorEScansRowsWithinTheSimilarity) {
  const WindowHandle window = desktop_->AddWindow("w", {200, 100, 40, 30}, 0xFFFFFF);
  desktop_->SetPixel(window, 10, 5, 0x808080);
  desktop_->SetPixel(window, 30, 2, 0x8A8080);  // earlier row, red off by 10
  desktop_->SetPixel(window, 5, 2, 0x80807A);   // same row, further left, blue off by 6
  desktop_->SetPixel(window, 39, 29, 0x123456);
  ASSERT_EQ(plugin_->BindWindow(window, "gdi", "normal", "normal", 0), 1);

  struct Case {
    int x1, y1, x2, y2;
    std::string colour;
    double similarity;
    std::string expected;
  };
  // With direction 0 the upper row wins over an exact match further down: at 0.97 the blue-shifted
  // pixel at (5, 2) is returned before the exact one at (10, 5). Regions reaching past the window
  // are cut to it, and a colour that cannot be parsed counts as not found. With x2 = 29 the pixel
  // at x = 30 is just outside, so 0.9 still gives 10|5.
  const std::vector<Case> cases = {
      {0, 0, 2000, 2000, "808080", 1.0, "10|5"},
      {0, 0, 2000, 2000, "808080", 0.97, "5|2"},  // tolerance 7: the blue one
      {0, 0, 2000, 2000, "808080", 0.96, "5|2"},
      {6, 0, 2000, 2000, "808080", 0.97, "10|5"},  // blue one left of the region, red one too far off
      {6, 0, 2000, 2000, "808080", 0.96, "30|2"},  // tolerance 10 takes the red one
      {6, 0, 29, 2000, "808080", 0.9, "10|5"},
      {10, 5, 10, 5, "808080", 1.0, "10|5"},  // both corners belong to the region
      {11, 0, 29, 29, "808080", 1.0, "-1|-1"},
      {-100, -100, 5000, 5000, "123456", 1.0, "39|29"},
      {0, 0, 2000, 2000, "00FF00", 1.0, "-1|-1"},
      {0, 0, 2000, 2000, "00FF00", 0.0, "0|0"},  // anything goes
      {0, 0, 2000, 2000, "zz", 1.0, "-1|-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " " << c.colour << " "
                                    << c.similarity);
    EXPECT_EQ(plugin_->FindColorE(c.x1, c.y1, c.x2, c.y2, c.colour, c.similarity, 0), c.expected);
  }

  plugin_->UnBindWindow();  // the screen: the window's pixels at screen positions
  // The same pixel as 10|5 in the window, shifted by the window's place: 200 + 10 and 100 + 5.
  EXPECT_EQ(plugin_->FindColorE(0, 0, 2000, 2000, "808080", 1.0, 0), "210|105");
  // Screen without a window on it reads as black, so the very first pixel matches.
  EXPECT_EQ(plugin_->FindColorE(0, 0, 2000, 2000, "000000", 1.0, 0), "0|0");
}

// One pixel near each corner and one near the middle of a 30 x 20 window, all of the same colour,
// so the answer depends on the scan order alone.
TEST_F(SimScreenTest, FindColorEScansInTheDirectionAsked) {
  const WindowHandle window = desktop_->AddWindow("w", {0, 0, 30, 20}, 0xFFFFFF);
  for (const auto& [x, y] : {std::pair{2, 3}, {27, 3}, {2, 16}, {27, 16}, {15, 9}})
    desktop_->SetPixel(window, x, y, 0x00AA00);
  ASSERT_EQ(plugin_->BindWindow(window, "gdi", "normal", "normal", 0), 1);
  // Indexed by direction: 0 starts at the top left, 1 at the bottom left, 2 at the top right, 3 at
  // the bottom right, and 4 finds the pixel near the middle first.
  const std::vector<std::string> expected = {"2|3", "2|16", "27|3", "27|16", "15|9"};
  for (int direction = 0; direction <= 4; ++direction) {
    SCOPED_TRACE(direction);
    EXPECT_EQ(plugin_->FindColorE(0, 0, 29, 19, "00AA00", 1.0, direction),
              expected[static_cast<std::size_t>(direction)]);
  }
}

// Adds picture files and a way to paint the same pictures into a window, so that a search compares
// a file with pixels known to be equal to it.
class SimPictureTest : public SimScreenTest {
 protected:
  // A picture with no two pixels alike, so that it is found only where it was put.
  static Image Picture(int width, int height, std::uint32_t base) {
    Image image(width, height);
    // Steps the three channels by 1, 3 and 5 per pixel. With the sizes and bases used here no
    // channel carries into the next: the last pixel of the 6 x 5 picture is 0x102030 + 29 *
    // 0x010305 = 0x2D77C1.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
      image.pixels[i] = base + static_cast<std::uint32_t>(i) * 0x010305u;
    return image;
  }
  // Paints at client coordinates, with (x, y) as the picture's top-left corner, which is also the
  // position FindPicE reports.
  void Put(WindowHandle window, const Image& picture, int x, int y) {
    for (int py = 0; py < picture.height; ++py) {
      for (int px = 0; px < picture.width; ++px) desktop_->SetPixel(window, x + px, y + py, picture.At(px, py));
    }
  }

  // Holds the picture files. The tests hand this folder to SetPath and then name the pictures by
  // bare file name.
  test::TempDir dir_;
};

// A hit reads "index|x|y", where the index is the place in the list of names. Missing and
// unreadable files are skipped but still counted, which is why b.bmp is 2 after missing.bmp and
// broken.bmp.
TEST_F(SimPictureTest, FindPicEFindsPicturesOfThePathInTheBoundWindowOrOnTheScreen) {
  const Image a = Picture(6, 5, 0x102030);
  const Image b = Picture(4, 4, 0x804020);
  ASSERT_TRUE(WriteBmpFile(dir_ / "a.bmp", a));
  ASSERT_TRUE(WriteBmpFile(dir_ / "b.bmp", b));
  // Begins like a bitmap but ends after three bytes, so the reader has to reject it without giving
  // up on the rest of the list.
  ASSERT_TRUE(WriteFileAtomically(dir_ / "broken.bmp", "BM?"));
  const WindowHandle window = desktop_->AddWindow("w", {100, 50, 200, 150}, 0xFFFFFF);
  Put(window, b, 120, 80);
  ASSERT_EQ(plugin_->SetPath(dir_.Path().string()), 1);
  EXPECT_EQ(plugin_->MatchPicName("a*.bmp"), "a.bmp");

  struct Case {
    std::string pictures;
    std::string tolerance;
    double similarity;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"b.bmp", "000000", 1.0, "0|120|80"},
      {"a.bmp|b.bmp", "000000", 1.0, "1|120|80"},  // a is not there, b is
      {"missing.bmp|broken.bmp|b.bmp", "", 1.0, "2|120|80"},
      {"a.bmp", "000000", 1.0, "-1|-1|-1"},
      {"", "000000", 1.0, "-1|-1|-1"},
      {"b.bmp", "nonsense", 1.0, "-1|-1|-1"},
  };
  ASSERT_EQ(plugin_->BindWindow(window, "gdi", "normal", "normal", 0), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pictures);
    EXPECT_EQ(plugin_->FindPicE(0, 0, 2000, 2000, c.pictures, c.tolerance, c.similarity, 0), c.expected);
  }
  // The whole picture must lie in the region: starting one column to the right of its left edge
  // loses it. The next call uses exactly its 4 x 4 pixels, 120 to 123 and 80 to 83, so both
  // corners belong to the region.
  EXPECT_EQ(plugin_->FindPicE(121, 0, 2000, 2000, "b.bmp", "000000", 1.0, 0), "-1|-1|-1");
  EXPECT_EQ(plugin_->FindPicE(120, 80, 123, 83, "b.bmp", "000000", 1.0, 0), "0|120|80");

  // Slightly different colours on screen: found within the tolerance.
  Image dimmer = a;
  // Lowers each channel by exactly 2. No channel of `a` is below 0x10, so nothing is borrowed from
  // a neighbour. The tolerance is read per channel: 030303 allows the 2, while 030103 allows only
  // 1 in green and finds nothing.
  for (std::uint32_t& pixel : dimmer.pixels) pixel -= 0x020202;
  Put(window, dimmer, 10, 10);
  EXPECT_EQ(plugin_->FindPicE(0, 0, 2000, 2000, "a.bmp", "000000", 1.0, 0), "-1|-1|-1");
  EXPECT_EQ(plugin_->FindPicE(0, 0, 2000, 2000, "a.bmp", "030303", 1.0, 0), "0|10|10");
  EXPECT_EQ(plugin_->FindPicE(0, 0, 2000, 2000, "a.bmp", "030103", 1.0, 0), "-1|-1|-1");

  plugin_->UnBindWindow();  // screen coordinates
  EXPECT_EQ(plugin_->FindPicE(0, 0, 2000, 2000, "b.bmp", "000000", 1.0, 0), "0|220|130");
  // Spans 215 to 224 and 125 to 134, and so hides the whole picture at (220, 130) on the screen
  // but leaves the window's own pixels as they were.
  const WindowHandle cover = desktop_->AddWindow("cover", {215, 125, 10, 10}, 0x000000);
  EXPECT_EQ(plugin_->FindPicE(0, 0, 2000, 2000, "b.bmp", "000000", 1.0, 0), "-1|-1|-1") << "covered on screen";
  plugin_->BindWindow(window, "gdi", "normal", "normal", 0);
  EXPECT_EQ(plugin_->FindPicE(0, 0, 2000, 2000, "b.bmp", "000000", 1.0, 0), "0|120|80") << "the window's own pixels";
  desktop_->RemoveWindow(cover);
}

// Both pictures are 5 x 5, so the two files have the same size and name and differ only in content
// and time. The first search must come before the second write, since it is what makes the plugin
// read the old picture.
TEST_F(SimPictureTest, APictureChangedOnDiskIsReadAgain) {
  const Image a = Picture(5, 5, 0x203040);
  const Image b = Picture(5, 5, 0x405060);
  const WindowHandle window = desktop_->AddWindow("w", {0, 0, 60, 40}, 0xFFFFFF);
  Put(window, b, 30, 20);
  plugin_->BindWindow(window, "gdi", "normal", "normal", 0);
  plugin_->SetPath(dir_.Path().string());
  ASSERT_TRUE(WriteBmpFile(dir_ / "p.bmp", a));
  EXPECT_EQ(plugin_->FindPicE(0, 0, 59, 39, "p.bmp", "000000", 1.0, 0), "-1|-1|-1");
  ASSERT_TRUE(WriteBmpFile(dir_ / "p.bmp", b));
  // The two writes can fall within one tick of the file system's clock; moving the time on by two
  // seconds makes the change visible in any case.
  std::filesystem::last_write_time(dir_ / "p.bmp",
                                   std::filesystem::last_write_time(dir_ / "p.bmp") + std::chrono::seconds(2));
  EXPECT_EQ(plugin_->FindPicE(0, 0, 59, 39, "p.bmp", "000000", 1.0, 0), "0|30|20");
}

// Unlike the regions of the searches, a capture leaves out its far corner: (5, 6) to (7, 8) gives
// 2 x 2 pixels, with client (5, 6) at (0, 0).
TEST_F(SimPictureTest, CaptureWritesTheRegionAsABitmap) {
  const WindowHandle window = desktop_->AddWindow("w", {300, 200, 40, 30}, 0x123456);
  desktop_->SetPixel(window, 5, 6, 0xABCDEF);
  desktop_->SetPixel(window, 39, 29, 0x00FF00);
  plugin_->BindWindow(window, "gdi", "normal", "normal", 0);

  ASSERT_EQ(plugin_->Capture(5, 6, 7, 8, (dir_ / "part.bmp").string()), 1);
  std::optional<Image> part = ReadBmpFile(dir_ / "part.bmp");
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(part->width, 2) << "the far corner is not part of the capture";
  EXPECT_EQ(part->height, 2);
  EXPECT_EQ(part->At(0, 0), 0xABCDEFu);
  EXPECT_EQ(part->At(1, 1), 0x123456u);
  const std::optional<Image> kept = plugin_->CaptureImage(5, 6, 7, 8);
  ASSERT_TRUE(kept.has_value()) << "the same capture, kept in memory";
  EXPECT_EQ(kept->pixels, part->pixels);
  EXPECT_EQ(kept->width, 2);

  // Cut at the window's edge instead of padded: from 30 to 39 and 20 to 29 remain 10 x 10 pixels,
  // and the last one is client (39, 29).
  ASSERT_EQ(plugin_->Capture(30, 20, 500, 500, (dir_ / "clipped.bmp").string()), 1);
  part = ReadBmpFile(dir_ / "clipped.bmp");
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(part->width, 10);
  EXPECT_EQ(part->height, 10);
  EXPECT_EQ(part->At(9, 9), 0x00FF00u);

  plugin_->UnBindWindow();
  // Nine screen pixels, of which only the last, (300, 200), lies in the window; the other eight
  // are empty screen and stay black.
  ASSERT_EQ(plugin_->Capture(298, 198, 301, 201, (dir_ / "screen.bmp").string()), 1);
  part = ReadBmpFile(dir_ / "screen.bmp");
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(part->pixels, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0x123456}));

  // A far corner before the near one leaves nothing to capture: the call reports 0 and creates no
  // file, as checked at the end. A missing folder also gives 0.
  EXPECT_EQ(plugin_->Capture(10, 10, 5, 5, (dir_ / "empty.bmp").string()), 0);
  EXPECT_FALSE(plugin_->CaptureImage(10, 10, 5, 5).has_value());
  EXPECT_EQ(plugin_->Capture(0, 0, 5, 5, (dir_ / "no-such-folder" / "x.bmp").string()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.bmp"));
}

}  // namespace
}  // namespace qs
