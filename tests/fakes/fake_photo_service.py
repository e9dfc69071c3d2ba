#!/usr/bin/env python3
"""Stand-in for the Unsplash photo API and its image host, for tests.

Usage: fake_photo_service.py LOGFILE
Listens on a free port of 127.0.0.1, prints the port on its first output
line, and appends one JSON line per request to LOGFILE:
{"path": raw path with query, "authorization": header or null,
 "accept_version": header or null}.

/search/photos  the "query" picks the answer: status401, status403,
                status500 (300 "é" as the body), badutf8 (418, invalid
                UTF-8 body), notjson, noresults, empty (no hits), moved
                (302 with an empty results list as its body), huge (a
                64 MiB body, sent until the client hangs up); anything
                else a list of hits
/photos/<id>    id "missing": lacks fields; "moved": 302 with a photo body; "foreign": tracking address on
                another origin; "filescheme": raw address file:///...;
                anything else a full photo on this server
/photos/<id>/download, /track   tracking; answers 200
/stall-head     never answers; /stall-body: the head and half a body, then
                nothing
/raw/<name>     image bytes: "empty", "huge" (64 MiB + 1), "cap" (64 MiB),
                "image" (the file named by FAKE_PHOTO_IMAGE, when set),
                "moved" (302 with an HTML body),
                else b"JPEG:" and the query string
"""
import json
import os
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from huge_body import send_huge_json

LOG = sys.argv[1]
lock = threading.Lock()
CAP = 64 * 1024 * 1024


def photo(base, pid, **over):
    p = {
        "id": pid,
        "description": "A road at night",
        "alt_description": "road",
        "color": "#0c2640",
        "width": 6000,
        "height": 4000,
        "user": {"name": "Ada Lens", "username": "ada"},
        "links": {"html": f"https://unsplash.test/photos/{pid}",
                  "download_location": f"{base}/photos/{pid}/download?ixid=7"},
        "urls": {"raw": f"{base}/raw/{pid}?ixid=7", "full": "ignored"},
        "likes": 3,
    }
    p.update(over)
    return p


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, content_type="application/json"):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        self.send_response(status)
        if status == 302:
            self.send_header("Location", "https://elsewhere.test/")
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def reply_huge(self, size):
        send_huge_json(self, size)
        self.close_connection = True

    def do_GET(self):
        with lock, open(LOG, "a") as f:
            f.write(json.dumps({
                "path": self.path,
                "authorization": self.headers.get("Authorization"),
                "accept_version": self.headers.get("Accept-Version"),
            }) + "\n")
        base = f"http://127.0.0.1:{self.server.server_address[1]}"
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        path = url.path

        if path == "/search/photos":
            q = query.get("query", [""])[0]
            if q == "status401":
                return self.reply(401, {"errors": ["OAuth error: The access token is invalid"]})
            if q == "status403":
                return self.reply(403, b"Rate Limit Exceeded", "text/plain")
            if q == "status500":
                return self.reply(500, ("\u00e9" * 300).encode(), "text/plain")
            if q == "badutf8":
                return self.reply(418, b"teapot \xff\xfe", "text/plain")
            if q == "notjson":
                return self.reply(200, b"<html>", "text/html")
            if q == "noresults":
                return self.reply(200, {"total": 0})
            if q == "moved":
                return self.reply(302, {"total": 0, "results": []})
            if q == "empty":
                return self.reply(200, {"total": 0, "results": []})
            if q == "huge":
                return self.reply_huge(64 << 20)
            hits = [
                photo(base, "full"),
                photo(base, "alt", description=None),
                {k: v for k, v in photo(base, "nodesc").items() if k not in ("description", "alt_description")},
                photo(base, "floatwidth", width=6000.0),
                photo(base, "negheight", height=-4),
                photo(base, "noraw", urls={"full": "x"}),
                {k: v for k, v in photo(base, "nouser").items() if k != "user"},
                photo(base, "wide", width=2**32 + 5),
                "not an object",
            ]
            return self.reply(200, {"total": len(hits), "results": hits})

        if path.startswith("/photos/") and path.endswith("/download"):
            return self.reply(200, {"url": base + "/raw/x"})
        if path == "/track":
            return self.reply(200, {})
        if path.startswith("/photos/"):
            pid = urllib.parse.unquote(path[len("/photos/"):])
            if pid == "moved":
                return self.reply(302, photo(base, pid))
            if pid == "missing":
                return self.reply(200, {"id": "missing", "width": 10})
            if pid == "foreign":
                other = f"http://localhost:{self.server.server_address[1]}"
                return self.reply(200, photo(base, pid, links={"download_location": other + "/track"}))
            if pid == "filescheme":
                return self.reply(200, photo(base, pid, urls={"raw": "file:///etc/passwd"}))
            return self.reply(200, photo(base, pid))

        if path == "/stall-head":
            time.sleep(3600)
        if path == "/stall-body":
            self.send_response(200)
            self.send_header("Content-Length", "10")
            self.end_headers()
            self.wfile.write(b"12345")
            self.wfile.flush()
            time.sleep(3600)

        if path.startswith("/raw/"):
            name = path[len("/raw/"):]
            if name == "empty":
                return self.reply(200, b"", "image/jpeg")
            if name == "moved":
                return self.reply(302, b"<html>Found</html>", "text/html")
            if name == "huge":
                return self.reply(200, b"\0" * (CAP + 1), "image/jpeg")
            if name == "cap":
                return self.reply(200, b"\0" * CAP, "image/jpeg")
            if name == "image" and os.environ.get("FAKE_PHOTO_IMAGE"):
                with open(os.environ["FAKE_PHOTO_IMAGE"], "rb") as f:
                    return self.reply(200, f.read(), "image/jpeg")
            return self.reply(200, b"JPEG:" + url.query.encode(), "image/jpeg")

        self.reply(404, {"errors": ["Couldn't find Photo"]})


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
