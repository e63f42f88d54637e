"""The update notice against a web server of the test: the newest version in the status line
and the news page in place of the banner; a server that never answers leaves the window working
and its close quick; a page built to freeze the layout is shown reduced and a termination signal
still ends the program."""

import signal
import time

import accessibility as ax
from gui_case import DesktopTestCase
from local_web_server import LocalWebServer
from program_names import MAIN_TITLE, SCRIPT_PAGE, STATUS, WELCOME_START
from waiting import wait_until

NEWS = "/xinxi/log1.htm"
VERSION = "/xinxi/banben.htm"
SETTINGS = "[相似度]\n找色相似度=0.8\n"  # the notice runs only once settings exist
CLOSE_BOUND = 20  # seconds; generous, the machine is shared


class UpdateNoticeTest(DesktopTestCase):
    def start_with(self, server):
        data_dir = self.make_data_dir(config_ini=SETTINGS)
        return self.start_program(data_dir, env={"QINGSUO_UPDATE_URL": server.root})

    def news_after_the_version(self, program):
        """The news box, once the status line names version 1.20 (the version page is asked for
        after the news page was handled) and the box shows."""
        program.wait_for_text(STATUS, lambda text: text == "  目前最新版本：1.20版", "the newest version")
        program.show_page(SCRIPT_PAGE)
        news = program.control("超文本浏览框_广告")
        wait_until(lambda: ax.showing(news), 10, "the news panel to show")
        return news

    def test_the_newest_version_and_the_news_show(self):
        pages = {
            NEWS: "<html><body><p>青梭新消息 log1</p></body></html>".encode("gb18030"),
            VERSION: "<html>青梭 最新版本1.20 下载</html>".encode("gb18030"),
        }
        with LocalWebServer(pages) as server:
            program = self.start_with(server)
            news = self.news_after_the_version(program)
            self.assertIn("青梭新消息 log1", ax.text(news))
            self.assertFalse(ax.showing(program.control("图片框_广告")), "the banner gave the news its place")
            self.assertEqual(server.seen(), [NEWS, VERSION])

    def test_a_server_that_never_answers_holds_up_neither_the_window_nor_its_close(self):
        with LocalWebServer(hanging=[NEWS]) as server:
            program = self.start_with(server)
            wait_until(lambda: server.seen() == [NEWS], 10, "the news page to be asked for",
                       describe=lambda: f"requests: {server.seen()}")
            asked = time.monotonic()
            # The window works meanwhile: a page changes at a click, a button acts.
            program.show_page_of("按钮1")
            program.press("按钮1")
            program.window_gone("青梭调试信息窗口")
            self.assertTrue(program.text(STATUS).startswith(WELCOME_START))
            started = time.monotonic()
            self.x.close(program.x_window(MAIN_TITLE))
            status = program.process.wait(CLOSE_BOUND)
            print(f"closing with the news request under way took {time.monotonic() - started:.2f} s")
            self.assertEqual(status, 0, program.process.report())
            # On a slow machine the steps above can outlast the news request's 10 s time-out,
            # after which the program rightly goes on to the version page.
            if time.monotonic() - asked < 9.5:
                self.assertEqual(server.seen(), [NEWS])
            else:
                self.assertIn(server.seen(), ([NEWS], [NEWS, VERSION]))

    def test_a_news_page_built_to_freeze_the_layout_neither_freezes_the_window_nor_outlasts_sigterm(self):
        # 17,000 nested tables, just under the 256 KiB bound: laid out as they stand they would keep
        # the GUI thread busy for minutes, at every start.
        depth = 17000
        news = ("<table><tr><td>" * depth).encode("ascii") + b"log1"
        self.assertLess(len(news), 256 * 1024)
        pages = {NEWS: news, VERSION: "最新版本1.20".encode("gb18030")}
        with LocalWebServer(pages) as server:
            program = self.start_with(server)
            news = self.news_after_the_version(program)
            self.assertEqual(ax.text(news).strip(), "log1")
            program.process.process.send_signal(signal.SIGTERM)
            status = program.process.wait(CLOSE_BOUND)
            self.assertEqual(status, 128 + signal.SIGTERM, program.process.report())
