/*
 * Answers HTTP requests from a table of canned responses, on the thread that runs the test's event
 * loop. A new connection gets a handler that gathers the request's headers, notes the path and
 * writes the matching response. The test must therefore serve events while it waits for a reply,
 * or nothing is answered.
 */
#include "gui_program/local_http_server.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace qs::test {

LocalHttpServer::LocalHttpServer() {
  if (!server_.listen(QHostAddress::LocalHost)) qFatal("the test's web server cannot listen");
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
}

LocalHttpServer::~LocalHttpServer() { server_.close(); }

QString LocalHttpServer::Root() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

void LocalHttpServer::Serve(const QByteArray& path, const QByteArray& body, bool with_length) {
  QByteArray response = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n";
  if (with_length) response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  ServeRaw(path, response + "\r\n" + body);
}

void LocalHttpServer::ServeRaw(const QByteArray& path, const QByteArray& response, bool keep_open) {
  // A second answer for the same path replaces the first.
  answers_[path] = {response, keep_open};
}

// An empty response with the connection kept open leaves the client waiting.
void LocalHttpServer::Hang(const QByteArray& path) { ServeRaw(path, {}, true); }

void LocalHttpServer::Accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    // The socket is the server's child: whatever is still open goes with the server.
    auto request = std::make_shared<QByteArray>();
    // A request may arrive in pieces, so the shared buffer collects them across calls until the
    // blank line that ends the headers.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
      if (request->contains("\r\n\r\n")) return;  // one request per connection
      *request += socket->readAll();
      if (!request->contains("\r\n\r\n")) return;
      // "GET /a HTTP/1.1" splits into three parts, and the path is the second.
      const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
      Answer(socket, line.size() >= 2 ? line[1] : QByteArray());
    });
  }
}

void LocalHttpServer::Answer(QTcpSocket* socket, const QByteArray& path) {
  requests_.push_back(path);
  const auto it = answers_.find(path);
  if (it == answers_.end()) {
    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  } else {
    socket->write(it->second.response);
    if (it->second.keep_open) return;
  }
  socket->disconnectFromHost();  // after what was written has gone out
}

}  // namespace qs::test
