#!/usr/bin/python3
"""A stand-in for the BLAST service's Blast.cgi, for tests.

Listens on 127.0.0.1 on a free port and prints "PORT <n>" on its first output
line. It stops when its standard input reaches its end, so a test that dies
takes the double with it.

What a POST gets back is chosen by the first part of its path, so that one
double serves every case and several submissions can run at once:

  /rid/...             200, a page with a line "    RID = DOUBLE<n>" (n counts the POSTs)
  /message/...         200, a page with the service's "Message ID#" text
  /neither/...         200, a page with neither
  /status/<code>/...   that status, with a Location header for 3xx
  /binary/...          200, 4096 bytes that are not text
  /large/<pad>/...     200, <pad> bytes of filler lines, a line "RID = LARGE0123456789",
                       then a mebibyte of filler
  /endless/...         200 without a length, filler lines as fast as the client takes them
  /trickle/...         200 without a length, one byte now and then, never finishing
  /drop/...            the connection closed without an answer
  /cut/...             200 announcing 10000 bytes, closed after 100
  /silent/...          no answer at all; the connection is held open

With --tls-cert and --tls-key it speaks HTTPS only.

A GET (the results page a browser asks for) gets a small page. Requests sent
through the double as through a proxy (with absolute addresses) are served the
same way, so a test can tell that the proxy was used.

Every request is appended to the --record file as one JSON object a line:
method, path, headers (a dictionary) and body (its bytes as Latin-1 text).
"""

import argparse
import json
import random
import os
import socket
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HELD_SECONDS = 60        # how long a silent or trickling answer keeps its connection
TRICKLE_PAUSE = 0.2
ENDLESS_LIMIT = 64 << 20  # even an endless answer ends once, should its client never stop
FILLER_LINE = b"x" * 63 + b"\n"
MESSAGE_TEXT = "Message ID#24 Error: Query contains no sequence data"


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--record", required=True, help="file that receives one JSON line per request")
    parser.add_argument("--tls-cert", help="serve HTTPS with this certificate (PEM)")
    parser.add_argument("--tls-key", help="the certificate's private key (PEM)")
    return parser.parse_args()


def filler(size):
    """size bytes of whole lines of "x", so that a line after it starts a line."""
    whole, rest = divmod(size, len(FILLER_LINE))
    tail = b"x" * (rest - 1) + b"\n" if rest else b""
    return FILLER_LINE * whole + tail


def page(body):
    return ("<html><head><title>NCBI Blast</title></head><body>\n%s\n</body></html>\n" % body).encode()


class Service:
    def __init__(self, record):
        self.record_path = record
        self.lock = threading.Lock()
        self.posts = 0

    def record(self, entry):
        with self.lock, open(self.record_path, "a", encoding="utf-8") as out:
            out.write(json.dumps(entry) + "\n")

    def next_post(self):
        with self.lock:
            self.posts += 1
            return self.posts


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    service = None

    def setup(self):
        super().setup()
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def log_message(self, *args):
        pass

    def record(self, body):
        self.service.record({"method": self.command, "path": self.path,
                             "headers": {name.lower(): value for name, value in self.headers.items()},
                             "body": body.decode("latin-1")})

    def answer(self, status, body, content_type="text/html", extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def start_unbounded(self):
        """An answer whose end is the connection's end."""
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True

    def target_path(self):
        """The path, also when the request came to us as to a proxy."""
        if "://" not in self.path:
            return self.path
        slash = self.path.find("/", self.path.find("://") + 3)
        return self.path[slash:] if slash >= 0 else "/"

    def do_GET(self):
        self.record(b"")
        self.answer(200, page("<p>Results of the double</p>"))

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.record(body)
        number = self.service.next_post()
        parts = self.target_path().split("?")[0].split("/")
        kind = parts[1] if len(parts) > 1 else ""
        argument = parts[2] if len(parts) > 2 else ""
        answer = getattr(self, "answer_" + kind, None) if kind.isalpha() else None
        try:
            if answer is None:
                self.answer(404, page("<p>unknown answer kind</p>"))
            else:
                answer(argument, number)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client stopped reading, as it may

    def answer_rid(self, _argument, number):
        self.answer(200, page("<!--QBlastInfoBegin\n    RID = DOUBLE%d\n    RTOE = 12\nQBlastInfoEnd\n-->" % number))

    def answer_message(self, _argument, _number):
        self.answer(200, page('<div class="error"><p class="error">%s</p></div>' % MESSAGE_TEXT))

    def answer_neither(self, _argument, _number):
        self.answer(200, page("<p>Nothing of use here</p>"))

    def answer_status(self, argument, _number):
        code = int(argument)
        extra = [("Location", "http://127.0.0.1:1/elsewhere")] if 300 <= code < 400 else []
        self.answer(code, page("<p>status %d</p>" % code), extra=extra)

    def answer_binary(self, _argument, _number):
        self.answer(200, random.Random(7).randbytes(4096), content_type="application/octet-stream")

    def answer_large(self, argument, _number):
        self.answer(200, filler(int(argument)) + b"RID = LARGE0123456789\n" + filler(1 << 20))

    def answer_endless(self, _argument, _number):
        self.start_unbounded()
        for _ in range(ENDLESS_LIMIT // len(FILLER_LINE)):
            self.wfile.write(FILLER_LINE)

    def answer_trickle(self, _argument, _number):
        self.start_unbounded()
        held_until = time.monotonic() + HELD_SECONDS
        while time.monotonic() < held_until:
            self.wfile.write(b"x")
            self.wfile.flush()
            time.sleep(TRICKLE_PAUSE)

    def answer_drop(self, _argument, _number):
        self.close_connection = True

    def answer_cut(self, _argument, _number):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", "10000")
        self.end_headers()
        self.wfile.write(filler(100))
        self.close_connection = True

    def answer_silent(self, _argument, _number):
        self.close_connection = True
        self.connection.settimeout(HELD_SECONDS)
        try:
            self.connection.recv(1)  # returns when the client gives up
        except OSError:
            pass


def stop_when_input_ends():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    settings = parse_arguments()
    Handler.service = Service(settings.record)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if settings.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(settings.tls_cert, settings.tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=stop_when_input_ends, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
