#!/usr/bin/python3
"""A stand-in for the Lumicall enhancement service, for tests.

Listens on 127.0.0.1 on a free port and prints "PORT <n>" on its first output
line. Accepts PUT /<account>/putencs.php with a 7z archive holding one file
whose name is the Base64 form of the job's option string, makes the outputs
those options ask for, and offers them packed as GET
/<account>/out/<job>.ab1.7z. Requests sent through it as a proxy (absolute
addresses) are served the same way.

It stops when its standard input reaches its end, so a test that dies takes
the double with it.

Every request is appended to the --record file as one line of tab-separated
fields: method, path, user agent, proxy authorization, the decoded option
string (uploads only), and the names of the other headers, comma-separated.
"""

import argparse
import base64
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MARKER = b"\nLUMICALL-DOUBLE-ENHANCED\n"
SERVICE_TEXTS = {0: "Success", 34: "Processing exceeds time limit"}
USUAL_HEADERS = {"host", "user-agent", "proxy-authorization", "content-length"}


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--record", required=True, help="file that receives one line per request")
    parser.add_argument("--put-status", type=int, default=200, help="status of every upload answer")
    parser.add_argument("--drop", action="store_true", help="close the connection instead of answering uploads")
    parser.add_argument("--never-offer", action="store_true", help="never offer a result")
    parser.add_argument("--delay-ms", type=int, default=0, help="offer a result this long after its upload")
    parser.add_argument("--service-code", type=int, default=0, help="code in the per-trace log")
    parser.add_argument("--trace-ext", default=".ab1", help="extension of the enhanced trace")
    parser.add_argument("--password", default="", help="archive password of encrypted jobs")
    parser.add_argument("--counts", default="412\t587", help="the two counts of the per-trace log")
    parser.add_argument("--result-size", type=int, default=-1, help="offer only this many bytes of the result")
    parser.add_argument("--cut-download", action="store_true",
                        help="announce the whole result but close the connection halfway through it")
    parser.add_argument("--extra-output", default="", help="a further file, of this name, in the result archive")
    parser.add_argument("--link-trace", action="store_true",
                        help="pack the trace as a symbolic link to the per-trace log beside it")
    return parser.parse_args()


def run_7za(arguments, password, folder):
    """Runs 7za with the password (if any) on its standard input."""
    completed = subprocess.run([SEVEN_ZA] + arguments, input=(password + "\n").encode(), cwd=folder,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30, check=False)
    return completed.returncode == 0


def write_outputs(folder, job, options, trace, settings):
    """Creates the files the options ask for; returns their names."""
    words = options.split()
    def value(switch):
        return words[words.index(switch) + 1] if switch in words else None

    made = {}
    trace_choice = value("-t")
    enhanced = trace + MARKER
    if trace_choice != "scf":
        made[job + settings.trace_ext] = enhanced
    if trace_choice in ("scf", "abi_scf"):
        made[job + ".scf"] = b".scf" + enhanced
    if trace_choice == "abi_np":
        made[job + "_np" + settings.trace_ext] = enhanced + b"np"
    seq = value("-s")
    if seq != "noseq":
        made[job + ".seq"] = (">%s.ab1 enhanced by the double\nACGTACGTAC\nGTTGCA\n" % job).encode()
    if seq == "fasta_qual":
        made[job + ".qual"] = (">%s.ab1 quality\n20 30 40 50\n" % job).encode()
    if value("-p") == "phd":
        made[job + ".phd.1"] = (
            "BEGIN_SEQUENCE %s.ab1\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: %s.ab1\nABI_THUMBPRINT: 0\n"
            "END_COMMENT\n\nBEGIN_DNA\na 20 10\nc 30 22\nEND_DNA\n\nEND_SEQUENCE\n" % (job, job)).encode()
    if settings.extra_output:
        made[settings.extra_output] = b"not asked for\n"
    code = settings.service_code
    made[job + ".ab1.log"] = ("Code\tCall\tIn High QB\tOut High QB\n%d\t%s\t%s\t\n"
                              % (code, SERVICE_TEXTS.get(code, "Service failure"), settings.counts)).encode()
    for name, content in made.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(content)
    if settings.link_trace:
        os.remove(os.path.join(folder, job + settings.trace_ext))
        os.symlink(job + ".ab1.log", os.path.join(folder, job + settings.trace_ext))
    return list(made)


def process_upload(body, settings):
    """Unpacks an upload and packs the result; returns (job, options, archive)."""
    with tempfile.TemporaryDirectory(prefix="enhance-double-") as folder:
        upload = os.path.join(folder, "upload.7z")
        with open(upload, "wb") as out:
            out.write(body)
        unpacked = os.path.join(folder, "in")
        os.mkdir(unpacked)
        run_7za(["e", "-aoa", "-o" + unpacked, "--", upload], settings.password, folder)
        names = os.listdir(unpacked)
        if len(names) != 1:
            return None, "", None
        options = base64.b64decode(names[0]).decode("ascii")
        job = options.split()[0][:-len(".ab1")]
        with open(os.path.join(unpacked, names[0]), "rb") as source:
            trace = source.read()
        produced = os.path.join(folder, "out")
        os.mkdir(produced)
        outputs = write_outputs(produced, job, options, trace, settings)
        encrypted = "-ef" in options.split()
        switches = ["-mhe=on", "-p"] if encrypted else []
        run_7za(["a", "-t7z", "-snl"] + switches + ["--", os.path.join(folder, "result.7z")] + outputs,
                settings.password if encrypted else "", produced)
        with open(os.path.join(folder, "result.7z"), "rb") as packed:
            return job, options, packed.read()


class Service:
    def __init__(self, settings):
        self.settings = settings
        self.lock = threading.Lock()
        self.results = {}  # download path -> (time offered, archive bytes)

    def record(self, fields):
        line = "\t".join(field.replace("\t", " ").replace("\n", " ") for field in fields) + "\n"
        with self.lock, open(self.settings.record, "a", encoding="utf-8") as out:
            out.write(line)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    service = None

    def setup(self):
        super().setup()
        # Headers and body go out in separate writes; without this each
        # answer would wait for the client's delayed acknowledgement.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def log_message(self, *args):
        pass

    def target_path(self):
        """The path, also when the request came to us as to a proxy."""
        path = self.path
        if path.startswith("http://"):
            slash = path.find("/", len("http://"))
            path = path[slash:] if slash >= 0 else "/"
        return path

    def record(self, options=""):
        others = sorted(name.lower() for name in self.headers.keys() if name.lower() not in USUAL_HEADERS)
        self.service.record([self.command, self.path, self.headers.get("User-Agent", ""),
                             self.headers.get("Proxy-Authorization", ""), options, ",".join(others)])

    def answer(self, status, body=b""):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_PUT(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        settings = self.service.settings
        parts = self.target_path().split("/")
        if len(parts) != 3 or parts[2] != "putencs.php":
            self.record()
            self.answer(404)
            return
        if settings.drop:
            self.record()
            self.close_connection = True
            return
        if settings.put_status != 200:
            self.record()
            self.answer(settings.put_status)
            return
        job, options, archive = process_upload(body, settings)
        self.record(options)
        if job is None or archive is None:
            self.answer(400)
            return
        download = "/%s/out/%s.ab1.7z" % (parts[1], job)
        with self.service.lock:
            self.service.results[download] = (time.monotonic() + settings.delay_ms / 1000.0, archive)
        self.answer(200, b"OK")

    def do_GET(self):
        self.record()
        with self.service.lock:
            offered = self.service.results.get(self.target_path())
        if self.service.settings.never_offer or offered is None or time.monotonic() < offered[0]:
            self.answer(404, b"not yet")
            return
        archive = offered[1]
        if self.service.settings.result_size >= 0:
            archive = archive[:self.service.settings.result_size]
        if self.service.settings.cut_download:
            self.send_response(200)
            self.send_header("Content-Length", str(len(archive)))
            self.end_headers()
            self.wfile.write(archive[:len(archive) // 2])
            self.close_connection = True
            return
        self.answer(200, archive)


def stop_when_input_ends():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    settings = parse_arguments()
    Handler.service = Service(settings)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=stop_when_input_ends, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


SEVEN_ZA = shutil.which("7za") or "7za"

if __name__ == "__main__":
    main()
