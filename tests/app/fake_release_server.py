"""A release server for the update check: answers the manifest given on the
command line for every GET (or 204 when it is "none"), on a loopback port it
prints on its first line."""
import http.server
import sys

MANIFEST = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if MANIFEST == "none":
            self.send_response(204)
            self.end_headers()
            return
        body = MANIFEST.replace("{path}", self.path).encode()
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
