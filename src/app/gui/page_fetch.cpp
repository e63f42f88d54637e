#include "app/gui/page_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace qs {
namespace {

bool IsWeb(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

PageFetch::PageFetch(QNetworkAccessManager& network, const QUrl& url, const Limits& limits, QObject* parent)
    : QObject(parent), limits_(limits) {
  if (!IsWeb(url)) {
    QTimer::singleShot(0, this, [this] { emit done({}); });  // done() always comes after the caller has connected
    return;
  }
  QNetworkRequest request(url);
  request.setTransferTimeout(limits_.timeout_ms);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(limits_.max_redirects);
  reply_ = network.get(request);
  connect(reply_, &QNetworkReply::redirected, this, &PageFetch::Redirected);
  connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
    // A length announced over the bound ends the request before any of the body comes.
    bool known = false;
    const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && length > limits_.max_bytes) Fail();
  });
  connect(reply_, &QNetworkReply::readyRead, this, &PageFetch::Arrived);
  connect(reply_, &QNetworkReply::finished, this, &PageFetch::Finished);
  // The transfer time-out above counts from the last byte; a server that trickles is ended here.
  QTimer::singleShot(limits_.timeout_ms, this, &PageFetch::Fail);
}

PageFetch::~PageFetch() { Abort(); }

void PageFetch::Abort() {
  if (!reply_) return;
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  reply->disconnect(this);
  reply->abort();
  reply->deleteLater();
}

void PageFetch::Redirected(const QUrl& to) {
  const bool downgrade =
      reply_->url().scheme().toLower() == QLatin1String("https") && to.scheme().toLower() != QLatin1String("https");
  if (IsWeb(to) && !downgrade) {
    emit reply_->redirectAllowed();
  } else {
    Fail();
  }
}

void PageFetch::Arrived() {
  body_ += reply_->readAll();
  if (body_.size() > limits_.max_bytes) Fail();
}

void PageFetch::Finished() {
  if (!reply_) return;
  body_ += reply_->readAll();
  const bool ok = reply_->error() == QNetworkReply::NoError && body_.size() <= limits_.max_bytes;
  reply_->deleteLater();
  reply_ = nullptr;
  const QByteArray body = ok ? body_ : QByteArray();
  body_.clear();
  emit done(body);
}

// Ends the request as failed, at once: done() comes empty whether or not the reply still
// reports its own end.
void PageFetch::Fail() {
  if (!reply_) return;
  Abort();
  body_.clear();
  emit done({});
}

}  // namespace qs
