"""HTTP server for the updater tests, on 127.0.0.1 and a port the system picks.

Serves the folder given as its argument, prints "PORT <n>" once it listens and then one line
"GET <path>" per request, and holds every download under /stall/ open (a first part, then a byte
now and then) so that a test can cancel a download that is still running."""
import functools
import http.server
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        print("GET " + self.path, flush=True)
        if not self.path.startswith("/stall/"):
            super().do_GET()
            return
        self.send_response(200)
        self.send_header("Content-Length", str(1 << 20))
        self.end_headers()
        try:
            self.wfile.write(b"#" * 4096)
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline:
                time.sleep(0.2)
                self.wfile.write(b"#")
        except OSError:
            pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                         functools.partial(Handler, directory=sys.argv[1]))
server.daemon_threads = True
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
