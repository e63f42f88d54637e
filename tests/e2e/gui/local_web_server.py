"""A web server in the test process, on 127.0.0.1 at a free port: canned pages by path, paths
that never answer, and every request's path kept in order. A path without a page gets 404."""

import http.server
import threading


class LocalWebServer:
    def __init__(self, pages=None, hanging=()):
        self.pages = dict(pages or {})  # path: bytes
        self.hanging = set(hanging)
        self.requests = []
        self._lock = threading.Lock()
        self._release = threading.Event()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):  # noqa: N802 - the name http.server calls
                with server._lock:
                    server.requests.append(self.path)
                if self.path in server.hanging:
                    server._release.wait()  # until the server ends
                    return
                body = server.pages.get(self.path)
                if body is None:
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._server.daemon_threads = True
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)

    @property
    def root(self):
        return f"http://127.0.0.1:{self._server.server_address[1]}"

    def seen(self):
        with self._lock:
            return list(self.requests)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._release.set()
        self._server.shutdown()
        self._server.server_close()
        self._thread.join(10)
        return False
