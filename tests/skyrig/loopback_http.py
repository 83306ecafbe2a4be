"""HTTP server for the updater tests, on 127.0.0.1 and a port the system picks.

Serves the folder given as its argument, prints "PORT <n>" once it listens and then one line
"GET <path>" per request. Some paths stand for servers that misbehave, whatever file they name:
  /stall/...   a first part, then a byte now and then, for a minute (a slow but live download)
  /silent/...  takes the request and never answers
  /endless/... answers with bytes that never end, and no length
  /huge/...    states a length of a terabyte and sends bytes towards it
"""
import functools
import http.server
import sys
import time

CHUNK = b"#" * 65536


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        print("GET " + self.path, flush=True)
        try:
            if self.path.startswith("/stall/"):
                self.stall()
            elif self.path.startswith("/silent/"):
                time.sleep(60)
            elif self.path.startswith("/endless/"):
                self.stream(None)
            elif self.path.startswith("/huge/"):
                self.stream(1 << 40)
            else:
                super().do_GET()
        except OSError:
            pass

    def stall(self):
        self.send_response(200)
        self.send_header("Content-Length", str(1 << 20))
        self.end_headers()
        self.wfile.write(b"#" * 4096)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            time.sleep(0.2)
            self.wfile.write(b"#")

    def stream(self, length):
        self.send_response(200)
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.end_headers()
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            self.wfile.write(CHUNK)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                         functools.partial(Handler, directory=sys.argv[1]))
server.daemon_threads = True
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
