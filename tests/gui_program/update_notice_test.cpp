// The update notice against a web server in the test process: the news page takes the banner's
// place, the version page names the newest version in the status line, and a server that is
// slow, huge, missing or hostile changes nothing and holds nothing up.
#include "app/gui/update_notice.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>
#include <fstream>
#include <iostream>

#include "app/gui/control_window.h"
#include "app/gui/program_windows.h"
#include "app/gui/qt_message_boxes.h"
#include "app/program/program.h"
#include "app/program/update_pages.h"
#include "automation/sim/simulated_desktop.h"
#include "core/control_names.h"
#include "core/text_encoding.h"
#include "core/window_tables.h"
#include "gui/hostile_pictures.h"
#include "gui_program/local_http_server.h"
#include "runner/runner_fixture.h"
#include "support/temp_dir.h"

namespace qs::test {
namespace {

const QByteArray kNews = kNewsPagePath;
const QByteArray kVersion = kVersionPagePath;
// Just the beginning of the welcome text. The tests look for it with rfind(..., 0) == 0, which is
// true only when the status starts with it.
constexpr char kWelcomeStart[] = "     欢迎使用青梭!";

// Encodes a page in the Chinese encoding that most of these pages are served in. GB18030 contains
// GBK, so common characters get the same bytes in both.
QByteArray Gbk(const std::string& utf8) { return QByteArray::fromStdString(Utf8ToGb18030(utf8)); }

// Every test that names a server sets the variable; the rest of the suite keeps it empty.
class UpdateUrl {
 public:
  explicit UpdateUrl(const QString& value) { qputenv("QINGSUO_UPDATE_URL", value.toUtf8()); }
  // Set back to empty and not removed: an empty value turns the notice off, so later tests in the
  // process send nothing.
  ~UpdateUrl() { qputenv("QINGSUO_UPDATE_URL", ""); }
};

// The program's windows started over a data folder, with the server as the notice's.
class UpdateNoticeWindowsTest : public ::testing::Test {
 protected:
  // The windows refer to the program, and the program to the desktop, sound and messages, so the
  // windows go first.
  ~UpdateNoticeWindowsTest() override { windows.reset(); }

  void Start(bool with_settings = true) { Start(with_settings, server.Root()); }
  void Start(bool with_settings, const QString& url) {
    // A data folder without config.ini counts as a first run, on which nothing is fetched. Passing
    // false does not delete a file that is already there.
    if (with_settings) std::ofstream(data.Path() / "config.ini", std::ios::binary) << "[相似度]\r\n";
    // Lives until the end of Start(), so the address has to be read by the time StartUp() returns.
    UpdateUrl variable(url);
    // The program's wait is replaced by a function that returns at once.
    program = std::make_unique<Program>(*desktop, sound, messages, data.Path(), [](std::chrono::milliseconds) {});
    windows = std::make_unique<ProgramWindows>(*program, messages);
    windows->StartUp();
  }
  // Null when the start made no notice, as on a first run or with the notice turned off.
  UpdateNotice* Notice() { return windows->findChild<UpdateNotice*>(); }
  bool WaitUntilFinished() {
    // Events are processed while waiting, which the fetching needs. A notice that was never made
    // counts as unfinished, so this fails after 15 seconds and does not crash.
    return QTest::qWaitFor([this] { return Notice() != nullptr && Notice()->Finished(); }, 15000);
  }
  ControlModel& Controls() { return program->Controls(); }
  QWidget* Widget(const char* name) { return windows->MainWindow().ControlAs<QWidget>(name); }

  LocalHttpServer server;
  TempDir data;
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>();
  CountingSound sound;
  QtMessageBoxes messages;
  std::unique_ptr<Program> program;
  std::unique_ptr<ProgramWindows> windows;
};

TEST_F(UpdateNoticeWindowsTest, TheNewsTakesTheBannersPlaceAndTheStatusNamesTheNewestVersion) {
  // Pictures of the page are never fetched, from the server or from a file.
  server.Serve(kNews, Gbk("<html><body><p>青梭新闻 log1</p><img src=\"" + server.Root().toStdString() +
                          "/secret.png\"><img src=\"/xinxi/logo.png\"></body></html>"));
  server.Serve(kVersion, Gbk("<html>青梭 最新版本1.20 下载</html>"));
  Start();
  ASSERT_TRUE(WaitUntilFinished());
  EXPECT_EQ(Controls().Text(control::标签_状态), "  目前最新版本：1.20版");
  EXPECT_FALSE(Controls().Visible(control::图片框_广告));
  EXPECT_TRUE(Controls().Visible(control::超文本浏览框_广告));
  // The lines above ask the control model. These ask the widgets, to see that the change reached
  // the screen.
  EXPECT_TRUE(Widget(control::图片框_广告)->isHidden());
  EXPECT_TRUE(Widget(control::超文本浏览框_广告)->isVisible());
  auto* box = windows->MainWindow().ControlAs<QTextBrowser>(control::超文本浏览框_广告);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->toPlainText().contains("青梭新闻 log1")) << box->toPlainText().toStdString();
  EXPECT_EQ(box->geometry(), QRect(2, 8, 280, 85)) << "in the banner's place";
  // Exactly these two requests, news first. A fetched picture would add a third.
  EXPECT_EQ(server.Requests(), (std::vector<QByteArray>{kNews, kVersion}));
}

// The news page reaches the box without anything it names: no picture is read from a file, a
// FIFO, a data: address or the server, and the page's formatting is only what is kept.
TEST_F(UpdateNoticeWindowsTest, TheNewsShowsWithoutOpeningAnythingItNames) {
  TempDir pictures_folder;
  HostilePictures pictures(QString::fromStdString(pictures_folder.Path().string()), server.Root() + "/picture.png");
  ASSERT_TRUE(pictures.Ready());
  server.Serve(kNews, pictures.Page().toUtf8());
  server.Serve(kVersion, Gbk("最新版本1.20"));
  Start();
  ASSERT_TRUE(WaitUntilFinished());
  ASSERT_TRUE(Controls().Visible(control::超文本浏览框_广告));
  auto* box = windows->MainWindow().ControlAs<QTextBrowser>(control::超文本浏览框_广告);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->toPlainText().contains("log1 pictures")) << box->toPlainText().toStdString();
  EXPECT_EQ(RedPixels(*box), 0);
  // Gives a late picture request the chance to arrive before the requests are compared.
  QCoreApplication::processEvents();
  EXPECT_EQ(server.Requests(), (std::vector<QByteArray>{kNews, kVersion}));
  EXPECT_EQ(pictures.Opened(), std::vector<std::string>{});
}

// Whatever the news page holds, the version page is asked for; a page without its marker, or
// one that cannot be had, changes nothing.
TEST_F(UpdateNoticeWindowsTest, EachPageChangesTheWindowOnlyWhenItCarriesItsMarker) {
  struct Case {
    const char* what;
    QByteArray news;  // empty: no such page (404)
    QByteArray version;
    bool news_shown;
    std::string status;  // empty: the welcome text stays
  };
  const Case cases[] = {
      {"a news page without its marker", Gbk("<p>青梭新闻</p>"), Gbk("最新版本1.18"), false, "  目前最新版本：1.18版"},
      {"UTF-8 pages", QByteArray("<p>青梭新闻 log1</p>"), QByteArray("<p>最新版本1.30</p>"), true,
       "  目前最新版本：1.30版"},
      {"a version page that says 版本 but names none", Gbk("log1"), Gbk("<p>当前版本 1.18</p>"), true, ""},
      {"no pages at all", {}, {}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own server, so the requests compared at the end belong to that case alone.
    LocalHttpServer case_server;
    if (!c.news.isEmpty()) case_server.Serve(kNews, c.news);
    if (!c.version.isEmpty()) case_server.Serve(kVersion, c.version);
    // The windows go before the program they refer to. Start() would otherwise replace the program
    // first, while the old windows still used it.
    windows.reset();
    program.reset();
    Start(true, case_server.Root());
    ASSERT_TRUE(WaitUntilFinished());
    EXPECT_EQ(Controls().Visible(control::超文本浏览框_广告), c.news_shown);
    EXPECT_EQ(Controls().Visible(control::图片框_广告), !c.news_shown);
    if (c.status.empty()) {
      EXPECT_EQ(Controls().Text(control::标签_状态).rfind(kWelcomeStart, 0), 0u) << Controls().Text(control::标签_状态);
    } else {
      EXPECT_EQ(Controls().Text(control::标签_状态), c.status);
    }
    EXPECT_EQ(case_server.Requests(), (std::vector<QByteArray>{kNews, kVersion}));
  }
}

TEST_F(UpdateNoticeWindowsTest, NothingIsFetchedOnAFirstRunOrWhenTheVariableTurnsTheNoticeOff) {
  // Both pages carry their markers, so a fetch would visibly change the banner and the status
  // line.
  server.Serve(kNews, "log1");
  server.Serve(kVersion, Gbk("最新版本1.20"));
  struct Case {
    const char* what;
    bool with_settings;
    QString url;
  };
  const Case cases[] = {
      {"no config.ini yet", false, server.Root()},
      {"an empty QINGSUO_UPDATE_URL", true, ""},
      {"a QINGSUO_UPDATE_URL that is no web address", true, "file:///etc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    windows.reset();
    program.reset();
    // Removes the config.ini of the case before, so that with_settings alone decides whether there
    // is one.
    std::filesystem::remove(data.Path() / "config.ini");
    Start(c.with_settings, c.url);
    EXPECT_EQ(Notice(), nullptr);
    QTest::qWait(300);  // a request would have reached the server by now
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(Controls().Visible(control::图片框_广告));
    EXPECT_EQ(Controls().Text(control::标签_状态).rfind(kWelcomeStart, 0), 0u);
  }
}

TEST_F(UpdateNoticeWindowsTest, AServerThatNeverAnswersHoldsUpNeitherTheWindowNorItsEnd) {
  server.Hang(kNews);
  Start();
  // Waits until the request has reached the server, so the close below really happens with an
  // answer outstanding.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.Requests().empty(); }, 10000));
  ASSERT_NE(Notice(), nullptr);
  EXPECT_FALSE(Notice()->Finished());
  // The window works meanwhile: the debug button closes the debug window.
  ASSERT_NE(windows->DebugWindow(), nullptr);
  QTest::mouseClick(windows->MainWindow().ControlAs<QAbstractButton>(control::按钮1), Qt::LeftButton);
  EXPECT_EQ(windows->DebugWindow(), nullptr);

  QElapsedTimer timer;
  timer.start();
  // The time covers both the orderly shutdown and the destruction, since either could wait for the
  // network.
  windows->ShutDown();
  windows.reset();
  const qint64 took = timer.elapsed();
  std::cout << "closing with a request under way took " << took << " ms\n";
  EXPECT_LT(took, 5000) << "closing waited for the server";
  // The version page is asked for after the news page is done with, so a hanging news request
  // leaves it unasked.
  EXPECT_EQ(server.Requests(), std::vector<QByteArray>{kNews}) << "nothing more was asked after the close";
}

// The notice on its own, over the main window's controls, with small limits.
class UpdateNoticeTest : public ::testing::Test {
 protected:
  void Run(const PageFetch::Limits& limits = {}) {
    // A new notice for each run, over the same controls, so what an earlier run changed stays
    // until the test resets it.
    notice = std::make_unique<UpdateNotice>(controls, server.Root(), limits);
    notice->Start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return notice->Finished(); }, 15000));
  }
  bool NewsShown() const {
    return controls.Visible(control::超文本浏览框_广告) && !controls.Visible(control::图片框_广告);
  }

  LocalHttpServer server;
  // Built from the main window's table of controls, with no window, so the results are read from
  // the model.
  ControlModel controls{MainWindowSpec().id, MainWindowSpec().controls};
  // Declared after the server and the controls, so it is destroyed before them.
  std::unique_ptr<UpdateNotice> notice;
};

TEST_F(UpdateNoticeTest, APageOverTheSizeBoundIsDropped) {
  PageFetch::Limits limits;
  // The bound is inclusive: 1000 bytes are kept and 1001 dropped, whether the size is known from
  // the header or from counting the body.
  limits.max_bytes = 1000;
  struct Case {
    int size;
    bool with_length;
    bool kept;
  };
  for (const Case& c : {Case{1000, true, true}, Case{1000, false, true}, Case{1001, true, false},
                        Case{1001, false, false}, Case{300 * 1024, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, length " << (c.with_length ? "sent" : "not sent"));
    // Puts the controls back, since a page kept in one case would otherwise still show in the
    // next.
    controls.SetVisible(control::超文本浏览框_广告, false);
    controls.SetVisible(control::图片框_广告, true);
    controls.SetText(control::标签_状态, "");
    const QByteArray news = "log1" + QByteArray(c.size - 4, ' ');
    // The four characters take two bytes each in this encoding and "1.20" takes four, 12 in all,
    // so the padding brings the page to exactly c.size. The news marker takes 4 in the same way.
    const QByteArray version = Gbk("最新版本1.20") + QByteArray(c.size - 12, ' ');
    server.Serve(kNews, news, c.with_length);
    server.Serve(kVersion, version, c.with_length);
    Run(limits);
    EXPECT_EQ(NewsShown(), c.kept);
    EXPECT_EQ(controls.Text(control::标签_状态), c.kept ? "  目前最新版本：1.20版" : "");
  }
}

// A page is dropped as soon as it is known to be too big, not when its server ends it.
TEST_F(UpdateNoticeTest, APageKnownToBeTooBigIsDroppedAtOnce) {
  PageFetch::Limits limits;
  limits.max_bytes = 1000;
  // Run() gives up after 15 seconds, so a notice that finishes in time cannot owe it to this
  // timeout.
  limits.timeout_ms = 60000;  // longer than the test waits
  const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
  struct Case {
    const char* what;
    QByteArray response;
  };
  const Case cases[] = {
      {"a length over the bound, the body never sent", head + "Content-Length: 5000\r\n\r\nlog1"},
      {"no length, a body that grows past the bound", head + "\r\nlog1" + QByteArray(2000, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    controls.SetText(control::标签_状态, "");
    server.ServeRaw(kNews, c.response, true);
    server.Serve(kVersion, Gbk("最新版本1.20"));
    Run(limits);
    EXPECT_FALSE(NewsShown());
    // Dropping the news does not end the notice: the version page is still fetched and shown.
    EXPECT_EQ(controls.Text(control::标签_状态), "  目前最新版本：1.20版");
  }
}

TEST_F(UpdateNoticeTest, ANewsPageThatNeverComesTimesOutAndTheVersionIsStillRead) {
  server.Hang(kNews);
  server.Serve(kVersion, Gbk("最新版本1.20"));
  PageFetch::Limits limits;
  limits.timeout_ms = 300;
  // The hanging news request ends by its 300 ms timeout, and then the version page gets its turn.
  Run(limits);
  EXPECT_FALSE(NewsShown());
  EXPECT_EQ(controls.Text(control::标签_状态), "  目前最新版本：1.20版");
}

TEST_F(UpdateNoticeTest, RedirectsAreFollowedOnTheWebOnly) {
  const QByteArray to_file = "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n";
  const QByteArray to_page =
      "HTTP/1.1 302 Found\r\nLocation: " + server.Root().toUtf8() + "/moved.htm\r\nContent-Length: 0\r\n\r\n";
  server.ServeRaw(kNews, to_file);
  server.ServeRaw(kVersion, to_page);
  server.Serve("/moved.htm", Gbk("最新版本1.30"));
  Run();
  EXPECT_FALSE(NewsShown());
  EXPECT_EQ(controls.Text(control::标签_状态), "  目前最新版本：1.30版");
  // The redirect to a file causes no further request, and the one to a web page adds /moved.htm.
  EXPECT_EQ(server.Requests(), (std::vector<QByteArray>{kNews, kVersion, "/moved.htm"}));
}

TEST_F(UpdateNoticeTest, AStoppedNoticeChangesNothingMore) {
  server.Hang(kNews);
  server.Serve(kVersion, Gbk("最新版本1.20"));
  const std::string status = controls.Text(control::标签_状态);
  notice = std::make_unique<UpdateNotice>(controls, server.Root());
  notice->Start();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !server.Requests().empty(); }, 10000));
  notice->Stop();
  // Stopping counts as finished at once, without waiting for the hanging answer.
  EXPECT_TRUE(notice->Finished());
  // Time in which a version request, or a change of the status line, could still appear if
  // stopping had not ended the sequence.
  QTest::qWait(200);
  EXPECT_EQ(server.Requests(), std::vector<QByteArray>{kNews});
  EXPECT_EQ(controls.Text(control::标签_状态), status);
}

}  // namespace
}  // namespace qs::test
