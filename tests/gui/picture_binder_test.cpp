/*
 * Feeds pictures to a label and a canvas through bound models and checks the pixels they hold, at
 * once for calls on the test's own thread and after a wait for those of a worker thread.
 */
#include "app/gui/picture_binder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <thread>

#include "app/gui/canvas.h"
#include "app/gui/control_window.h"
#include "core/control_names.h"
#include "gui/fixture_window.h"
#include "gui/gui_wait.h"

namespace qs::test {
namespace {

TEST(PictureBinderTest, PictureBoxesAndBoardsShowTheNewestPicture) {
  ControlModel model{FixtureWindowSpec().id, FixtureWindowSpec().controls};
  PictureModel found;
  PictureModel magnified;
  ControlWindow window{FixtureWindowSpec(), model};
  window.BindPicture(Q(control::图片框_测试), found);
  window.BindPicture(Q(control::画板2), magnified);
  auto* box = window.ControlAs<QLabel>(Q(control::图片框_测试));
  auto* board = window.ControlAs<Canvas>(Q(control::画板2));

  Image picture(3, 2, 0x102030);
  // The odd pixel sits in the last column and row of a 3 by 2 picture, so swapped axes would show.
  picture.At(2, 1) = 0xFF8000;
  found.Show(picture);
  ASSERT_FALSE(box->pixmap().isNull());
  const QImage shown = box->pixmap().toImage();
  EXPECT_EQ(shown.size(), QSize(3, 2));
  EXPECT_EQ(shown.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
  EXPECT_EQ(shown.pixel(2, 1), qRgb(0xFF, 0x80, 0x00));
  found.Clear();
  EXPECT_TRUE(box->pixmap().isNull());

  std::thread worker([&] {
    for (std::uint32_t i = 0; i < 100; ++i) magnified.Show(Image(4, 4, i));
  });
  worker.join();
  // The last fill, i = 99, is 0x000063, which reads as qRgb(0, 0, 99).
  EXPECT_TRUE(WaitFor([&] { return !board->Picture().isNull() && board->Picture().pixel(3, 3) == qRgb(0, 0, 99); }));
}

}  // namespace
}  // namespace qs::test
