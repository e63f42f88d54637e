#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/gui/page_fetch.h"
#include "core/control_model.h"

namespace qs {

class ProgramWindows;

// The update notice of the main window, once per start: the news page of the product's web
// server, when it carries its marker, takes the banner's place (the browser box shows it, the
// picture box hides); then the version page names the newest version in the status line.
// Both pages are fetched without blocking the GUI thread, whose models it sets; a page that
// cannot be had changes nothing. Stopping or destroying the notice ends a request under way
// at once, so a server that never answers cannot hold up the program's end.
class UpdateNotice : public QObject {
  Q_OBJECT
 public:
  // `root` is the server root (UpdateServerRoot): the pages are root + their paths.
  UpdateNotice(ControlModel& controls, const QString& root, const PageFetch::Limits& limits = {},
               QObject* parent = nullptr);
  ~UpdateNotice() override;

  // Fetches the news page, then the version page; returns at once. Only the first call counts.
  void Start();
  // Ends the request under way; nothing in the window changes afterwards.
  void Stop();
  bool Finished() const { return finished_; }

 signals:
  // Both pages were handled (whatever they held), or the notice was stopped.
  void finished();

 private:
  void Fetch(const char* path, void (UpdateNotice::*then)(const QByteArray&));
  void NewsFetched(const QByteArray& body);
  void VersionFetched(const QByteArray& body);
  void Finish();

  ControlModel& controls_;
  QString root_;
  PageFetch::Limits limits_;
  QNetworkAccessManager network_;
  QPointer<PageFetch> fetch_;
  bool started_ = false;
  bool finished_ = false;
};

// Starts the notice of the program's windows over `controls`, unless the notice is off: there
// is no config.ini yet in the data folder (a first run), or QINGSUO_UPDATE_URL turns it off. The
// notice is a child of `windows` and stops when they shut down. nullptr when it was not started.
UpdateNotice* StartUpdateNotice(ProgramWindows& windows, ControlModel& controls);

}  // namespace qs
