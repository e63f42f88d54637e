// The screenshot tool's window over the simulated desktop: a capture dragged on the still of
// the screen, cancelled or accepted, and the pictures saved from it, by the controls' names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <fstream>

#include "app/gui/screen_tools.h"
#include "app/gui/selection_frame_view.h"
#include "core/bmp_file.h"
#include "core/control_names.h"
#include "gui_program/program_windows_fixture.h"

namespace qs::test {

// Stands in for the desktop's opener of files: keeps the URLs it is asked to open.
class OpenedFiles : public QObject {
  Q_OBJECT
 public:
  // Registration goes by slot name, so a local file URL opened through QDesktopServices reaches
  // Open() by way of the meta-object system. That needs Q_OBJECT, the slot and the .moc include at
  // the end.
  OpenedFiles() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  // The handler table belongs to the whole process, so the "file" entry is given back when the
  // object goes out of scope and later tests meet the platform's opener again.
  ~OpenedFiles() override { QDesktopServices::unsetUrlHandler("file"); }
  std::vector<QUrl> urls;
 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }
};

namespace {

// Two windows take part in these tests: Click() works on the main window, while Press() works on
// the tool. Both have a control named 按钮_截图; the main window's opens the tool and the tool's
// starts a capture.
class ScreenshotToolWindowTest : public ProgramWindowsTest {
 protected:
  // The mark is painted before any still is taken and covers screen columns 110 to 139 and rows
  // 120 to 134. A failed assertion here keeps the test body from running, so the tests use `tool`
  // without checking it again.
  void SetUp() override {
    // A red mark on the target, (10, 20) inside its client area at (100, 100).
    desktop->FillRect(window, 10, 20, 30, 15, 0xFF0000);
    Start();
    Click(control::按钮_截图);
    tool = windows->Companion("截图工具");
    ASSERT_NE(tool, nullptr);
  }
  ControlModel& ToolControls() { return tool->Model(); }
  // The press goes through the real button widget. A missing button fails here and leaves this
  // helper, but the calling test carries on.
  void Press(const char* name) {
    auto* button = tool->ControlAs<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Looked up anew at each call, because the frame exists during a capture and is gone afterwards.
  // Null means that no capture is open.
  QWidget* Board() {
    SelectionFrameView* frame = windows->Screenshots()->Frame();
    return frame ? frame->findChild<QWidget*>(control::画板1) : nullptr;
  }
  // `button` is the one that changed and `held` is the state after the change: a press passes left
  // and left, a move none and left, a release left and none. sendEvent() delivers at once, so the
  // widget has handled the event on return.
  static void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  // A drag on the board from `from` to `to`, then a double click at `to`.
  void DragAndAccept(QPoint from, QPoint to) {
    // Fetched once for the whole gesture. The release that ends DoubleClick() still goes to this
    // widget, so the board has to outlive its own handling of the accepting double click.
    QWidget* board = Board();
    ASSERT_NE(board, nullptr);
    Mouse(board, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(board, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Mouse(board, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(board, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    DoubleClick(board, to);
  }
  // A click and a double click at `at`, as the platform delivers them.
  static void DoubleClick(QWidget* board, QPoint at) {
    // A plain press and release precede the double-click event, which takes the place of the
    // second press. That first click must leave the dragged rectangle as it is, even when it lands
    // on a corner, as it does in DragAndAccept().
    Mouse(board, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(board, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    Mouse(board, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(board, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  // Presses the button and OK on the message boxes it opens; their texts.
  std::vector<std::string> PressAndAnswer(const char* name) {
    // The closer has to exist before the press, since it answers the boxes that open while the
    // press is still being handled.
    BoxCloser closer;
    Press(name);
    for (QWidget* parent : closer.parents) EXPECT_EQ(parent, tool) << "a box the tool asked for opens over the tool";
    std::vector<std::string> texts;
    for (const QString& text : closer.texts) texts.push_back(text.toStdString());
    return texts;
  }
  const CapturedPicture& Captured() { return windows->Screenshots()->Tool().Capture(); }

  // Not owned here. Once the tool is closed, windows stops listing it, so the pointer is not used
  // after that.
  ControlWindow* tool = nullptr;
};

TEST_F(ScreenshotToolWindowTest, TheStillCoversTheScreenOutsideTheWindowManagerAndADoubleClickTakesTheRectangle) {
  Press(control::按钮_截图);
  SelectionFrameView* frame = windows->Screenshots()->Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  // Without a window manager in between, nothing moves or shrinks the frame. It lies at (0, 0)
  // over the whole screen, so points on the board equal screen points, which the drags in these
  // tests rely on.
  EXPECT_TRUE(frame->windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
  const ScreenRect screen = desktop->ScreenSize();
  EXPECT_EQ(frame->geometry(), QRect(0, 0, screen.width, screen.height));

  // Dragged up and to the left over the red mark, one pixel of white around it.
  DragAndAccept({141, 136}, {109, 119});
  EXPECT_EQ(windows->Screenshots()->Frame(), nullptr) << "accepting closes the frame";
  // The right and bottom ends are not part of the rectangle: 141 - 109 = 32 columns and 136 - 119
  // = 17 rows, which is the 30 by 15 mark with a pixel on either side.
  ASSERT_EQ(Captured().picture.width, 32);
  ASSERT_EQ(Captured().picture.height, 17);
  EXPECT_EQ(Captured().picture.pixels, desktop->CaptureScreen(ScreenRect{109, 119, 32, 17}).pixels);
  // Picture point (0, 0) is screen point (109, 119) in the white margin, and (1, 1) is (110, 120),
  // the first pixel of the mark.
  EXPECT_EQ(Captured().picture.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(Captured().picture.At(1, 1), 0xFF0000u);
  EXPECT_EQ(tool->ControlAs<QWidget>(control::画板2)->size(), QSize(32, 17));
  EXPECT_EQ(ToolControls().Text(control::编辑框_范围), "109,119,141,136") << "screen points, left and top first";
}

TEST_F(ScreenshotToolWindowTest, WithABoundWindowTheRangeIsInItsClientCoordinates) {
  program->BindWindow(window);
  ASSERT_TRUE(program->Env().WindowBound());
  Press(control::按钮_截图);
  DragAndAccept({110, 120}, {150, 160});
  // The client area starts at screen point (100, 100), so 110,120 becomes 10,20 and 150,160
  // becomes 50,60.
  EXPECT_EQ(ToolControls().Text(control::编辑框_范围), "10,20,50,60");
  EXPECT_EQ(Captured().picture.pixels, desktop->CaptureScreen(ScreenRect{110, 120, 40, 40}).pixels)
      << "the picture is what the screen showed";

  // The next capture starts on the right edge's handle of that rectangle and moves it 20 pixels
  // out: the range is the rectangle taken, not the points of the drag.
  Press(control::按钮_截图);
  QWidget* board = Board();
  ASSERT_NE(board, nullptr);
  // The last rectangle spans 110,120 to 150,160, so its right edge's handle sits at x 150 and
  // halfway down, at y 140. The double click then lands inside the widened rectangle.
  const QPoint handle(150, 140), moved(170, 140), inside(130, 140);
  Mouse(board, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
  Mouse(board, QEvent::MouseMove, moved, Qt::NoButton, Qt::LeftButton);
  Mouse(board, QEvent::MouseButtonRelease, moved, Qt::LeftButton, Qt::NoButton);
  DoubleClick(board, inside);
  EXPECT_EQ(Captured().picture.width, 60);
  // The right edge is now at screen x 170, client x 70, and the other three sides are unchanged.
  // The drag's own points would have given y 40 for both top and bottom.
  EXPECT_EQ(ToolControls().Text(control::编辑框_范围), "10,20,70,60");
}

TEST_F(ScreenshotToolWindowTest, EscapeOrTheRightButtonKeepsThePreviousCaptureAndAnEmptyRectangleIsNoCapture) {
  Press(control::按钮_截图);
  DragAndAccept({100, 100}, {150, 130});
  // Copied, because Captured() returns a reference and the later captures are compared with this
  // picture.
  const Image first = Captured().picture;
  ASSERT_EQ(first.width, 50);

  Press(control::按钮_截图);
  ASSERT_NE(Board(), nullptr);
  Mouse(Board(), QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  Mouse(Board(), QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::LeftButton);
  // Escape comes in the middle of a drag, with the left button still down and a rectangle of 290
  // by 290 already drawn.
  QTest::keyClick(Board(), Qt::Key_Escape);
  ASSERT_TRUE(PumpUntil([&] { return windows->Screenshots()->Frame() == nullptr; }));
  EXPECT_EQ(Captured().picture.pixels, first.pixels);

  Press(control::按钮_截图);
  Mouse(Board(), QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
  ASSERT_TRUE(PumpUntil([&] { return windows->Screenshots()->Frame() == nullptr; }));
  EXPECT_EQ(Captured().picture.pixels, first.pixels);

  Press(control::按钮_截图);
  // The drag is 60 pixels high, but 200 - 200 leaves a width of 0, so the double click is refused
  // and the frame stays.
  DragAndAccept({200, 200}, {200, 260});  // no width
  EXPECT_NE(windows->Screenshots()->Frame(), nullptr) << "still open for another try";
  EXPECT_EQ(Captured().picture.pixels, first.pixels);
  QTest::keyClick(Board(), Qt::Key_Escape);
}

TEST_F(ScreenshotToolWindowTest, ThePicturesAreSavedUnderANameAndABadNameWritesNothing) {
  Press(control::按钮_截图);
  DragAndAccept({110, 120}, {140, 135});
  // The folder has to be there before the first save, because is_empty() throws for a path that
  // does not exist.
  const auto folder = data.Path() / "图片";

  // Joined to the folder, this name would lead to 外.bmp one level up, so both places are checked
  // below.
  tool->ControlAs<QLineEdit>(control::编辑框_图片名称)->setText("../外");
  EXPECT_EQ(PressAndAnswer(control::按钮_保存图片), std::vector<std::string>{ScreenshotTool::kBadName});
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "外.bmp"));

  tool->ControlAs<QLineEdit>(control::编辑框_图片名称)->setText("红");
  EXPECT_EQ(PressAndAnswer(control::按钮_保存图片),
            std::vector<std::string>{"红.bmp 图片文件已经成功保存在图片文件夹里"});
  const auto saved = ReadBmpFile(folder / "红.bmp");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->pixels, Captured().picture.pixels);

  // A click on the shown capture keeps its red on the green board.
  QTest::mouseClick(tool->ControlAs<QWidget>(control::画板2), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_TRUE(PumpUntil([&] { return ToolControls().Text(control::标签_制作透明图片进度) == "已完成:100%"; }));
  EXPECT_FALSE(ToolControls().Visible(control::透明标签_透明图片提示));
  // The capture is the 30 by 15 mark itself, and the board is three pixels larger each way.
  EXPECT_EQ(tool->ControlAs<QWidget>(control::画板3)->size(), QSize(33, 18));
  tool->ControlAs<QLineEdit>(control::编辑框_图片名称)->setText("透明红");
  // The progress text alone does not decide when to save: the maker is waited for as well.
  windows->Screenshots()->Tool().WaitForMaker();
  EXPECT_EQ(PressAndAnswer(control::按钮_保存图片1),
            std::vector<std::string>{"透明红.bmp 透明图片文件已经成功保存在图片文件夹里"});
  const auto transparent = ReadBmpFile(folder / "透明红.bmp");
  ASSERT_TRUE(transparent);
  // In the 33 by 18 picture, (0, 0) and (32, 17) are the first and last pixels, both background
  // green, and the kept red is already there at (1, 1).
  EXPECT_EQ(transparent->At(0, 0), 0x008000u);
  EXPECT_EQ(transparent->At(1, 1), 0xFF0000u);
  EXPECT_EQ(transparent->At(32, 17), 0x008000u);
}

TEST_F(ScreenshotToolWindowTest, CtrlOneCapturesOnlyWhileTheToolIsOpen) {
  // Gives false at once when no one holds the hotkey. Otherwise it leaves time for the key to be
  // noticed and for the frame to open.
  auto press = [&] {
    if (!desktop->PressHotkey(kHotkeyCtrl, ScreenTools::kCaptureKey)) return false;
    QTest::qWait(60);  // the registry is polled every few milliseconds
    QCoreApplication::processEvents();
    return true;
  };
  ASSERT_TRUE(press());
  ASSERT_NE(windows->Screenshots()->Frame(), nullptr);
  QTest::keyClick(Board(), Qt::Key_Escape);
  ASSERT_TRUE(PumpUntil([&] { return windows->Screenshots()->Frame() == nullptr; }));

  tool->close();
  ASSERT_TRUE(PumpUntil([&] { return windows->Companion("截图工具") == nullptr; }));
  EXPECT_FALSE(press()) << "nobody holds Ctrl+1 once the tool is closed";
  EXPECT_EQ(windows->Screenshots()->Frame(), nullptr);
}

TEST_F(ScreenshotToolWindowTest, EditingOpensACopyOfTheCaptureWithTheDesktopsOpenerAndRemovesItLater) {
  OpenedFiles opened;
  // Nothing has been captured yet, so the button answers with a box and the opener is not called.
  EXPECT_EQ(PressAndAnswer(control::按钮_图片编辑), std::vector<std::string>{ScreenshotTool::kNoCapture});
  EXPECT_TRUE(opened.urls.empty());

  Press(control::按钮_截图);
  DragAndAccept({105, 115}, {150, 140});
  const auto folder = data.Path() / "图片";
  // Takes the name 青梭图片.bmp before the copy is made, so the copy must be given another one and
  // must not overwrite this file.
  std::ofstream(folder / "青梭图片.bmp") << "the user's own";
  Press(control::按钮_图片编辑);
  ASSERT_EQ(opened.urls.size(), 1u);
  ASSERT_TRUE(opened.urls[0].isLocalFile());
  const std::filesystem::path copy = opened.urls[0].toLocalFile().toStdString();
  EXPECT_EQ(copy.parent_path(), folder);
  EXPECT_NE(copy.filename(), "青梭图片.bmp");
  // The copy is read before events are pumped below, since the pumping is what lets it be removed.
  const auto picture = ReadBmpFile(copy);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixels, Captured().picture.pixels);

  ASSERT_TRUE(PumpUntil([&] { return !std::filesystem::exists(copy); })) << "removed after a while";
  EXPECT_TRUE(std::filesystem::exists(folder / "青梭图片.bmp")) << "a picture of the same name stays";
}

}  // namespace
}  // namespace qs::test

#include "screenshot_tool_window_test.moc"
