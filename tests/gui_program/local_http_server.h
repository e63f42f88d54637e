#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <vector>

namespace qs::test {

// A web server inside the test process, on 127.0.0.1 at a free port, served by the test's own
// event loop: canned answers by path, every request's path kept in order. A path without an
// answer gets 404.
class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();

  QString Root() const;  // "http://127.0.0.1:PORT"

  // The body with status 200; with_length false sends no Content-Length and ends the body by
  // closing the connection.
  void Serve(const QByteArray& path, const QByteArray& body, bool with_length = true);
  // A whole answer, as given (status line, headers and body); the connection is closed after
  // it, or, with keep_open, left open without another byte.
  void ServeRaw(const QByteArray& path, const QByteArray& response, bool keep_open = false);
  // Reads the request and never answers.
  void Hang(const QByteArray& path);

  std::vector<QByteArray> Requests() const { return requests_; }

 private:
  struct Canned {
    QByteArray response;
    bool keep_open = false;
  };
  void Accept();
  void Answer(QTcpSocket* socket, const QByteArray& path);

  QTcpServer server_;
  std::map<QByteArray, Canned> answers_;
  std::vector<QByteArray> requests_;
};

}  // namespace qs::test
