#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "core/captured_picture.h"
#include "core/control_model.h"
#include "core/picture_model.h"
#include "runner/message_box.h"

namespace qs {

// The screenshot tool without its window: the last capture, the transparent picture made from
// it on a worker thread, and saving either into the pictures folder. `controls` is the tool
// window's model; the window shows CaptureView in 画板2 and TransparentBoard in 画板3. Call
// everything on the GUI thread; the maker writes only into the models.
class ScreenshotTool {
 public:
  // Asks a yes/no question (text, caption); true for yes.
  using Ask = std::function<bool(const std::string& text, const std::string& caption)>;

  static constexpr char kCaption[] = "青梭提示";
  static constexpr char kNoCapture[] = "请先截取你需要找的图片!";
  static constexpr char kNoName[] = "请输入图片名";
  static constexpr char kBadName[] = "图片名只能是一个名字,不能含有路径符号\"/\"、\"\\\"或控制字符";
  static constexpr char kNoTransparentPicture[] = "你还没制作透明图片";
  static constexpr char kOverwrite[] = "图片文件已经存在,是否覆盖?";
  static constexpr char kNotSaved[] = "图片没有保存: ";

  ScreenshotTool(ControlModel& controls, MessageBoxPort& messages, Ask ask, std::filesystem::path picture_folder);
  ~ScreenshotTool();  // ends the maker
  ScreenshotTool(const ScreenshotTool&) = delete;
  ScreenshotTool& operator=(const ScreenshotTool&) = delete;

  // Replaces the capture and shows its shown part.
  void SetCapture(CapturedPicture captured);
  const CapturedPicture& Capture() const { return captured_; }
  PictureModel& CaptureView() { return capture_view_; }
  PictureModel& TransparentBoard() { return board_; }

  // A left-button press on the shown capture at (x, y): its colour there is kept on the
  // transparent board. A maker still running ends first; what it drew stays.
  void ClickOnCapture(int x, int y);
  // The three buttons' checks, then the capture or the transparent board written atomically
  // into the pictures folder as the name in 编辑框_图片名称 and ".bmp".
  void SavePicture();
  void SaveTransparentPicture();

  // Ends a running maker (the window closes) and waits for it; it stops within one pixel.
  void StopMaker();
  // Waits until the maker has finished by itself.
  void WaitForMaker();

 private:
  void Save(const std::string& bmp, const std::string& saved_text);
  std::uint32_t Background() const;
  double Similarity() const;

  ControlModel& controls_;
  MessageBoxPort& messages_;
  Ask ask_;
  std::filesystem::path folder_;
  CapturedPicture captured_;
  PictureModel capture_view_;
  PictureModel board_;
  bool transparent_made_ = false;
  std::jthread maker_;
};

}  // namespace qs
