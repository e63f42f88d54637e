#include "app/gui/update_notice.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/gui/program_windows.h"
#include "app/gui/qt_text.h"
#include "app/program/news_page.h"
#include "app/program/update_pages.h"
#include "core/control_names.h"

namespace qs {
namespace {

constexpr const auto& kNewsBox = control::超文本浏览框_广告;
constexpr const auto& kBanner = control::图片框_广告;
constexpr const auto& kStatus = control::标签_状态;

}  // namespace

UpdateNotice::UpdateNotice(ControlModel& controls, const QString& root, const PageFetch::Limits& limits,
                           QObject* parent)
    : QObject(parent), controls_(controls), root_(root), limits_(limits) {}

UpdateNotice::~UpdateNotice() { delete fetch_.data(); }  // aborts the request under way

void UpdateNotice::Start() {
  if (started_) return;
  started_ = true;
  Fetch(kNewsPagePath, &UpdateNotice::NewsFetched);
}

void UpdateNotice::Stop() {
  if (fetch_) {
    fetch_->Abort();
    fetch_->deleteLater();
    fetch_ = nullptr;
  }
  if (started_) Finish();
}

void UpdateNotice::Fetch(const char* path, void (UpdateNotice::*then)(const QByteArray&)) {
  fetch_ = new PageFetch(network_, QUrl(root_ + QString::fromUtf8(path)), limits_, this);
  connect(fetch_, &PageFetch::done, this, [this, then](const QByteArray& body) {
    fetch_->deleteLater();  // it is still inside its own signal
    fetch_ = nullptr;
    (this->*then)(body);
  });
}

void UpdateNotice::NewsFetched(const QByteArray& body) {
  const std::string page = DecodePage(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
  // The box shows only the page's safe, bounded subset; a page too big even for that leaves
  // the banner as it was.
  const std::optional<std::string> shown = IsNewsPage(page) ? ReduceNewsPage(page) : std::nullopt;
  if (shown) {
    // The page is in the box before the box shows, in the banner's place.
    controls_.SetText(kNewsBox, *shown);
    controls_.SetVisible(kBanner, false);
    controls_.SetVisible(kNewsBox, true);
  }
  Fetch(kVersionPagePath, &UpdateNotice::VersionFetched);
}

void UpdateNotice::VersionFetched(const QByteArray& body) {
  const auto version = NewestVersionInPage(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
  if (version) controls_.SetText(kStatus, VersionStatusText(*version));
  Finish();
}

void UpdateNotice::Finish() {
  if (finished_) return;
  finished_ = true;
  emit finished();
}

UpdateNotice* StartUpdateNotice(ProgramWindows& windows, ControlModel& controls) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(windows.SettingsPath(), error)) return nullptr;  // a first run
  const std::string root = UpdateServerRoot(std::getenv("QINGSUO_UPDATE_URL"));
  if (root.empty()) return nullptr;
  auto* notice = new UpdateNotice(controls, ToQString(root), {}, &windows);
  QObject::connect(&windows, &ProgramWindows::finished, notice, &UpdateNotice::Stop);
  notice->Start();
  return notice;
}

}  // namespace qs
