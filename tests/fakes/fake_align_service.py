#!/usr/bin/env python3
"""Stand-in for the alignment service, for tests: speaks its command line,
output lines and HTTP protocol on 127.0.0.1, with failure modes chosen by
environment variables (the service inherits the test's environment):

FAKE_ALIGN_MODE      comma-separated: exit (end at once), slow=<seconds>
                     (wait before listening), unhealthy (/health answers 503),
                     stall_health (/health never answers), health_minimal
                     ({"status"} only), health_nostatus (no "status"),
                     health_truncated (the head and half a body, then close),
                     dribble_health (/health sends one header line every
                     0.3 s, 40 of them, before its end), detached (three
                     more workers leave the process group: one for a session
                     of its own, one by a double fork, one for a group of its
                     own), detach_during_start=<n> (before it listens,
                     starts n workers one after another, every 50 ms, each
                     leaving the group one of those three ways; each worker
                     appends its own id to FAKE_ALIGN_WORKERFILE)
FAKE_ALIGN_PIDFILE   written with "<pid> <worker pid>" at start, followed in
                     detached mode by the three detached workers' ids
FAKE_ALIGN_ENVFILE   written with the service's environment as JSON
FAKE_ALIGN_RECORD    written with the raw body of the last /align request

The align reply is chosen by the request's "language": detail-string,
detail-list, not-json, bad-starts, empty, drop (close without answering),
truncated (the head and half a body, then close), huge (a body of
FAKE_ALIGN_HUGE bytes, 64 MiB when unset, sent until the client hangs up),
trickle (a whole answer of 60 bytes, one every 0.1 s);
anything else times every line.
"""
import json
import os
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from huge_body import send_huge_json

port = int(sys.argv[sys.argv.index("--port") + 1])
modes = dict(
    (m.split("=", 1) + [""])[:2] for m in os.environ.get("FAKE_ALIGN_MODE", "").split(",") if m
)

if "exit" in modes:
    sys.exit(3)

if os.environ.get("FAKE_ALIGN_ENVFILE"):
    with open(os.environ["FAKE_ALIGN_ENVFILE"], "w") as f:
        json.dump(dict(os.environ), f)


def detached_workers():
    """Workers out of the service's process group, each its own way."""
    own_session = subprocess.Popen(["sleep", "600"], start_new_session=True)
    # The middle shell ends at once: the worker is left an orphan.
    double_forked = subprocess.run(["/bin/sh", "-c", "sleep 600 </dev/null >/dev/null 2>&1 & echo $!"],
                                   capture_output=True, text=True, check=True).stdout.split()[0]
    own_group = subprocess.Popen(["sleep", "600"], process_group=0)
    return [own_session.pid, int(double_forked), own_group.pid]


if os.environ.get("FAKE_ALIGN_PIDFILE"):
    pids = [os.getpid(), subprocess.Popen(["sleep", "600"]).pid]
    if "detached" in modes:
        pids += detached_workers()
    with open(os.environ["FAKE_ALIGN_PIDFILE"], "w") as f:
        f.write(" ".join(map(str, pids)) + "\n")

def detach_during_start(count, record):
    """Workers started while the service is still starting up, each of which
    writes its own id (so that one started at any moment is known)."""
    worker = 'echo $$ >> "$FAKE_ALIGN_WORKERFILE"; exec sleep 600'
    env = dict(os.environ, FAKE_ALIGN_WORKERFILE=record)
    for i in range(count):
        way = i % 3
        if way == 0:
            subprocess.Popen(["/bin/sh", "-c", worker], start_new_session=True, env=env)
        elif way == 1:
            subprocess.run(["/bin/sh", "-c", "/bin/sh -c '" + worker + "' </dev/null >/dev/null 2>&1 &"],
                           env=env, check=True)
        else:
            subprocess.Popen(["/bin/sh", "-c", worker], process_group=0, env=env)
        time.sleep(0.05)


if "detach_during_start" in modes:
    with open(os.environ["FAKE_ALIGN_PIDFILE"], "w") as f:
        f.write(str(os.getpid()) + "\n")
    detach_during_start(int(modes["detach_during_start"]), os.environ["FAKE_ALIGN_WORKERFILE"])

print("fake service starting", flush=True)
print("warming up", file=sys.stderr, flush=True)
print('@@PROGRESS@@ {"kind": "model_download", "stage": "fetching", "model": "wav2vec2"}', flush=True)
print("@@PROGRESS@@ {}", flush=True)
print("@@PROGRESS@@{}", flush=True)
print("@@PROGRESS@@ not json", flush=True)
print("@@READY@@ ", flush=True)
print("@@READY@@", flush=True)
print("crlf line\r", flush=True)

if "slow" in modes:
    time.sleep(float(modes["slow"]))

HEALTH = {
    "status": "ok",
    "devices": {"cuda": False, "mps": True, "align_device": "cpu", "demucs_device": "mps", "torch": "2.3.0",
                "extra": 1},
    "version": "fake",
}


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body, content_type="application/json"):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def reply_half(self):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", "100")
        self.end_headers()
        self.wfile.write(b'{"starts": {"a1"')
        self.wfile.flush()
        self.close_connection = True
        self.connection.shutdown(2)

    def reply_trickle(self):
        data = json.dumps({"starts": {"a1": 1.5}}).encode().rjust(60)
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            for i in range(len(data)):
                self.wfile.write(data[i:i + 1])
                self.wfile.flush()
                time.sleep(0.1)
        except OSError:
            pass  # the client gave up
        self.close_connection = True

    def reply_huge(self, size):
        send_huge_json(self, size, head=b'{"starts": {"a1": 1.5}, "pad": "')
        self.close_connection = True

    def do_GET(self):
        if self.path != "/health":
            return self.reply(404, {"detail": "Not Found"})
        if "stall_health" in modes:
            time.sleep(3600)
        if "unhealthy" in modes:
            return self.reply(503, {"detail": "loading"})
        if "health_minimal" in modes:
            return self.reply(200, {"status": "ok"})
        if "health_truncated" in modes:
            return self.reply_half()
        if "dribble_health" in modes:
            self.send_response(200)
            for i in range(40):
                self.send_header(f"X-Line-{i}", "slow")
                self.flush_headers()
                time.sleep(0.3)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if "health_nostatus" in modes:
            return self.reply(200, {"devices": None})
        self.reply(200, HEALTH)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if os.environ.get("FAKE_ALIGN_RECORD"):
            with open(os.environ["FAKE_ALIGN_RECORD"], "wb") as f:
                f.write(self.headers.get("Content-Type", "").encode() + b"\n" + body)
        request = json.loads(body)
        language = request.get("language")
        if language == "detail-string":
            return self.reply(422, {"detail": "audio unreadable"})
        if language == "detail-list":
            return self.reply(422, {"detail": [{"loc": ["body"], "msg": "bad"}]})
        if language == "not-json":
            return self.reply(500, b"Internal Server Error", "text/plain")
        if language == "bad-starts":
            return self.reply(200, {"starts": {"a1": "soon"}})
        if language == "empty":
            return self.reply(200, {})
        if language == "truncated":
            return self.reply_half()
        if language == "huge":
            return self.reply_huge(int(os.environ.get("FAKE_ALIGN_HUGE", 64 << 20)))
        if language == "trickle":
            return self.reply_trickle()
        if language == "drop":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        print('@@PROGRESS@@ {"kind": "align", "stage": "aligning", "fraction": 0.5}', flush=True)
        starts = {line["id"]: 1.5 * (i + 1) for i, line in enumerate(request["lines"])}
        self.reply(200, {"starts": starts, "took": 0.1})


ThreadingHTTPServer.daemon_threads = True
ThreadingHTTPServer(("127.0.0.1", port), Handler).serve_forever()
