#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace qs {

// One HTTP GET of a small page, asynchronous on the calling (GUI) thread. It is bounded: the
// whole transfer has a time-out, a body over the size bound is dropped as soon as it grows past
// it, and a redirect is followed only to http or https (never from https down to http), at
// most a few times. done() comes once, with the body, or empty on any failure (no answer, an
// error status, the bound, the time-out). Abort(), or destroying the object, ends the request
// at once without done().
class PageFetch : public QObject {
  Q_OBJECT
 public:
  struct Limits {
    int timeout_ms = 10000;
    qint64 max_bytes = 256 * 1024;
    int max_redirects = 3;
  };

  PageFetch(QNetworkAccessManager& network, const QUrl& url, const Limits& limits, QObject* parent = nullptr);
  ~PageFetch() override;

  void Abort();

 signals:
  void done(const QByteArray& body);

 private:
  void Redirected(const QUrl& to);
  void Arrived();
  void Finished();
  void Fail();

  Limits limits_;
  QPointer<QNetworkReply> reply_;
  QByteArray body_;
};

}  // namespace qs
