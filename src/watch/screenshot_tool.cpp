/*
 * Holds the last capture and turns clicks on it into a transparent board that a worker thread
 * draws. Each click ends the running maker, builds a new board from the one on show and gives the
 * thread its own copies of the shown part and the board; the thread reports back only through the
 * control and picture models. Both save methods first check that there is something to save, then
 * share one path that checks the name, asks before overwriting and writes.
 */
#include "watch/screenshot_tool.h"

#include <algorithm>
#include <system_error>

#include "core/bmp_file.h"
#include "core/control_names.h"
#include "core/file_io.h"
#include "core/number_text.h"
#include "watch/picture_name.h"
#include "watch/transparent_picture.h"

namespace qs {

ScreenshotTool::ScreenshotTool(ControlModel& controls, MessageBoxPort& messages, Ask ask,
                               std::filesystem::path picture_folder)
    : controls_(controls), messages_(messages), ask_(std::move(ask)), folder_(std::move(picture_folder)) {}

// The maker calls back into controls_ and board_ through this object, so it has to end before the
// members go.
ScreenshotTool::~ScreenshotTool() { StopMaker(); }

void ScreenshotTool::SetCapture(CapturedPicture captured) {
  captured_ = std::move(captured);
  // The view gets only the shown part, while captured_ keeps the whole picture for SavePicture.
  // The picture must be at least as large as the shown size, because At is read over all of it.
  Image shown(captured_.shown_width, captured_.shown_height);
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) shown.At(x, y) = captured_.picture.At(x, y);
  }
  capture_view_.Show(std::move(shown));
}

// The chosen item of 组合框_相识度, read as a number; nothing chosen reads 0.
double ScreenshotTool::Similarity() const {
  // Also runs on the maker's thread, once for each pixel examined. With nothing chosen, the 0 lets
  // every pixel match, since no ratio of two channels lies below it.
  const ControlState state = controls_.State(control::组合框_相识度);
  if (state.selected < 0 || state.selected >= static_cast<int>(state.items.size())) return 0;
  return ReadLeadingNumber(state.items[static_cast<std::size_t>(state.selected)]);
}

std::uint32_t ScreenshotTool::Background() const {
  if (controls_.Checked(control::单选框2)) return transparent::kBlack;
  if (controls_.Checked(control::单选框3)) return transparent::kBlue;
  return transparent::kGreen;
}

void ScreenshotTool::ClickOnCapture(int x, int y) {
  if (captured_.Empty()) {
    messages_.ShowMessage(kNoCapture, kCaption, MessageIcon::None);
    return;
  }
  if (x < 0 || y < 0 || x >= captured_.shown_width || y >= captured_.shown_height) return;
  transparent_made_ = true;
  controls_.SetVisible(control::透明标签_透明图片提示, false);
  // Comes before the board is read: an old maker still running would go on showing its own board
  // over the new one.
  StopMaker();
  Image board = transparent::Board(board_.Picture(), captured_.shown_width, captured_.shown_height, Background(),
                                   controls_.Checked(control::选择框_多色));
  board_.Show(board);
  // The maker reads its own copy of the shown part: a new capture may replace the capture meanwhile.
  Image shown = capture_view_.Picture().value_or(Image());
  const std::uint32_t clicked = captured_.picture.At(x, y);
  // The closure owns both images, and row_done refers to its board, the same one Draw writes to,
  // so each finished row appears at once.
  maker_ =
      std::jthread([this, shown = std::move(shown), clicked, board = std::move(board)](std::stop_token stop) mutable {
        const transparent::Job job{
            shown,
            shown.width,
            shown.height,
            clicked,
            [this] { return Similarity(); },
            [this](const std::string& text) { controls_.SetText(control::标签_制作透明图片进度, text); },
            [this, &board] { board_.Show(board); }};
        transparent::Draw(job, board, stop);
        board_.Show(std::move(board));
      });
}

void ScreenshotTool::StopMaker() {
  // A maker that has finished by itself is still joinable until it is joined here or in
  // WaitForMaker.
  if (!maker_.joinable()) return;
  maker_.request_stop();
  maker_.join();
}

void ScreenshotTool::WaitForMaker() {
  if (maker_.joinable()) maker_.join();
}

void ScreenshotTool::SavePicture() {
  if (captured_.Empty()) {
    messages_.ShowMessage(kNoCapture, kCaption, MessageIcon::None);
    return;
  }
  Save(EncodeBmp(captured_.picture), ".bmp 图片文件已经成功保存在图片文件夹里");
}

// The board as it is now, without waiting for a maker still at work.
void ScreenshotTool::SaveTransparentPicture() {
  const auto board = board_.Picture();
  if (!transparent_made_ || !board) {
    messages_.ShowMessage(kNoTransparentPicture, kCaption, MessageIcon::None);
    return;
  }
  Save(EncodeBmp(*board), ".bmp 透明图片文件已经成功保存在图片文件夹里");
}

void ScreenshotTool::Save(const std::string& bmp, const std::string& saved_text) {
  const std::string name = controls_.Text(control::编辑框_图片名称);
  if (name.empty()) {
    messages_.ShowMessage(kNoName, "", MessageIcon::None);
    return;
  }
  if (!IsPictureName(name)) {
    messages_.ShowMessage(kBadName, kCaption, MessageIcon::Warning);
    return;
  }
  const std::filesystem::path file = folder_ / (name + ".bmp");
  std::error_code error_code;
  // symlink_status does not follow links, so a link whose target is gone also counts as existing
  // and brings up the question.
  if (std::filesystem::exists(std::filesystem::symlink_status(file, error_code)) && !ask_(kOverwrite, "")) return;
  std::filesystem::create_directories(folder_, error_code);
  std::string error;
  if (!WriteFileAtomically(file, bmp, &error)) {
    messages_.ShowMessage(kNotSaved + error, kCaption, MessageIcon::Warning);
    return;
  }
  messages_.ShowMessage(name + saved_text, kCaption, MessageIcon::None);
}

}  // namespace qs
