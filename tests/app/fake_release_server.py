"""A release server for the update check. Every GET gets the answer named on
the command line: a manifest (JSON text, in which "{path}" becomes the path
asked for and "{base}" the server's own address), "none" for 204, or
"status:N" for an empty answer with status N. It listens on a free loopback
port and prints that port on its first line, then one line per request: the
path asked for, before the answer is sent."""
import http.server
import sys

ANSWER = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        print(self.path, flush=True)
        if ANSWER == "none" or ANSWER.startswith("status:"):
            self.send_response(204 if ANSWER == "none" else int(ANSWER[len("status:"):]))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        base = "http://127.0.0.1:%d" % self.server.server_address[1]
        body = ANSWER.replace("{path}", self.path).replace("{base}", base).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
