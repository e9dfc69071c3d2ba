"""An answer far larger than a client may read, streamed a megabyte at a time
so the fake service itself never holds it."""


def send_huge_json(handler, size, head=b""):
    handler.send_response(200)
    handler.send_header("Content-Type", "application/json")
    handler.send_header("Content-Length", str(size))
    handler.end_headers()
    chunk = b" " * (1 << 20)
    try:
        handler.wfile.write(head)
        sent = len(head)
        while sent < size:
            part = chunk[: min(len(chunk), size - sent)]
            handler.wfile.write(part)
            sent += len(part)
    except OSError:
        pass  # the client hung up at its cap, as it should
