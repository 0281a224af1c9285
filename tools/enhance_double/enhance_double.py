#!/usr/bin/python3
"""A stand-in for the Lumicall enhancement service, for tests.

Listens on 127.0.0.1 on a free port and prints "PORT <n>" on its first output
line. Accepts PUT /<account>/putencs.php with a 7z archive holding one file
whose name is the Base64 form of the job's option string, makes the outputs
those options ask for, and offers them packed as GET
/<account>/out/<job>.ab1.7z. Requests sent through it as a proxy (absolute
addresses) are served the same way.

Uploads are checked the way the service checks them: a 7z archive holding
exactly one file, packed with the delta filter and PPMd, with encrypted
contents and file names when the options carry "-ef" and with neither
otherwise. A wrong upload gets status 400.

--result and the other switches teach it to misbehave the way a broken or
hostile service (or anyone on the plain-HTTP path) can.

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
RESULT_KINDS = {
    "normal": "the outputs the options ask for",
    "junk": "a 200 answer of random bytes",
    "corrupt": "an archive whose packed data is damaged, so it unpacks only partly",
    "no-trace": "an archive without the enhanced trace",
    "big-text": "a .seq output of 750000 '>' lines, small packed, huge once renamed",
    "bomb": "a further file of 80 MiB of zeros, packed to a few kilobytes",
    "crlf": "per-trace log and text outputs with CR LF line ends",
}
TRICKLE_BYTES = 40
TRICKLE_GIVE_UP_SECONDS = 15
SEVEN_ZIP_SIGNATURE = b"7z\xbc\xaf\x27\x1c"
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
    parser.add_argument("--result", default="normal", choices=sorted(RESULT_KINDS),
                        help="what the result archive is: " + "; ".join(
                            "%s: %s" % item for item in sorted(RESULT_KINDS.items())))
    parser.add_argument("--trickle-ms", type=int, default=0,
                        help="send result bodies 40 bytes at a time, this long apart")
    parser.add_argument("--trickle-put", action="store_true", help="trickle the upload answers as well")
    parser.add_argument("--drop-after-upload", action="store_true",
                        help="close the connection after the upload answer and drop the first poll unanswered")
    return parser.parse_args()


def run_7za(arguments, password, folder):
    """Runs 7za with the password (if any) on its standard input; returns (ok, output)."""
    completed = subprocess.run([SEVEN_ZA] + arguments, input=(password + "\n").encode(), cwd=folder,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30, check=False)
    return completed.returncode == 0, completed.stdout.decode("utf-8", "replace")


def listed_entries(listing):
    """The entries of a "7za l -slt" listing, as dictionaries of their fields."""
    entries = []
    body = listing.split("\n----------\n", 1)
    for block in body[1].split("\n\n") if len(body) == 2 else []:
        fields = dict(line.split(" = ", 1) for line in block.splitlines() if " = " in line)
        if "Path" in fields:
            entries.append(fields)
    return entries


def upload_entry(body, password, folder):
    """The single entry of a well-formed upload, or None.

    Header encryption shows as a listing that needs the password; the
    options inside the file name then have to ask for encryption."""
    if not body.startswith(SEVEN_ZIP_SIGNATURE):
        return None
    upload = os.path.join(folder, "upload.7z")
    with open(upload, "wb") as out:
        out.write(body)
    plain, listing = run_7za(["l", "-slt", "--", upload], "", folder)
    if not plain:
        ok, listing = run_7za(["l", "-slt", "--", upload], password, folder)
        if not ok or not password:
            return None
    entries = listed_entries(listing)
    if len(entries) != 1:
        return None
    entry = entries[0]
    name = entry["Path"]
    try:
        options = base64.b64decode(name, validate=True).decode("ascii")
    except ValueError:
        return None
    encrypted = "-ef" in options.split()
    method = entry.get("Method", "").split()
    well_packed = ("/" not in name and entry.get("Folder", "-") == "-" and len(method) >= 2
                   and method[0] == "Delta:2" and method[1].startswith("PPMD")
                   and encrypted == (not plain) and (entry.get("Encrypted") == "+") == encrypted)
    return (name, options) if well_packed else None


def text_lines(lines, settings):
    end = "\r\n" if settings.result == "crlf" else "\n"
    return (end.join(lines) + end).encode()


def write_outputs(folder, job, options, trace, settings):
    """Creates the files the options ask for; returns their names."""
    words = options.split()
    def value(switch):
        return words[words.index(switch) + 1] if switch in words else None

    made = {}
    trace_choice = value("-t")
    enhanced = trace + MARKER
    if trace_choice != "scf" and settings.result != "no-trace":
        made[job + settings.trace_ext] = enhanced
    if trace_choice in ("scf", "abi_scf"):
        made[job + ".scf"] = b".scf" + enhanced
    if trace_choice == "abi_np":
        made[job + "_np" + settings.trace_ext] = enhanced + b"np"
    seq = value("-s")
    if settings.result == "big-text":
        made[job + ".seq"] = b">\n" * 750000
    elif seq != "noseq":
        made[job + ".seq"] = text_lines([">%s.ab1 enhanced by the double" % job, "ACGTACGTAC", "GTTGCA"], settings)
    if seq == "fasta_qual":
        made[job + ".qual"] = text_lines([">%s.ab1 quality" % job, "20 30 40 50"], settings)
    if value("-p") == "phd":
        made[job + ".phd.1"] = text_lines(
            ["BEGIN_SEQUENCE %s.ab1" % job, "", "BEGIN_COMMENT", "", "CHROMAT_FILE: %s.ab1" % job,
             "ABI_THUMBPRINT: 0", "END_COMMENT", "", "BEGIN_DNA", "a 20 10", "c 30 22", "END_DNA", "",
             "END_SEQUENCE"], settings)
    if settings.extra_output:
        made[settings.extra_output] = b"not asked for\n"
    if settings.result == "no-trace":
        made["notes.bin"] = os.urandom(6000)  # keeps the result above the smallest archive
    code = settings.service_code
    made[job + ".ab1.log"] = text_lines(["Code\tCall\tIn High QB\tOut High QB",
                                         "%d\t%s\t%s\t" % (code, SERVICE_TEXTS.get(code, "Service failure"),
                                                            settings.counts)], settings)
    for name, content in made.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(content)
    if settings.link_trace:
        os.remove(os.path.join(folder, job + settings.trace_ext))
        os.symlink(job + ".ab1.log", os.path.join(folder, job + settings.trace_ext))
    return list(made)


def damaged(archive):
    """The archive with bytes in the middle of its packed data inverted; its
    headers, at the end, still list every file."""
    middle = len(archive) // 2
    return archive[:middle] + bytes(b ^ 0xFF for b in archive[middle:middle + 64]) + archive[middle + 64:]


def pack_result(folder, produced, outputs, encrypted, settings):
    switches = ["-mhe=on", "-p"] if encrypted else []
    if settings.result == "corrupt":
        switches.append("-ms=off")  # one block per file, so the others still unpack
    if settings.result == "bomb":
        switches.append("-mx=1")
    result = os.path.join(folder, "result.7z")
    if settings.result == "bomb":
        # The outputs join a copy of the bomb, whose packed data is taken
        # over as it is: packing 80 MiB for every upload would be slow.
        shutil.copyfile(bomb_archive(), result)
    run_7za(["a", "-t7z", "-snl"] + switches + ["--", result] + outputs,
            settings.password if encrypted else "", produced)
    with open(result, "rb") as packed:
        archive = packed.read()
    if settings.result == "junk":
        return os.urandom(9000)
    if settings.result == "corrupt":
        return damaged(archive)
    return archive


BOMB = {}


def bomb_archive():
    """An archive of one file of 80 MiB of zeros, made once."""
    if "path" not in BOMB:
        folder = tempfile.mkdtemp(prefix="enhance-double-bomb-")
        with open(os.path.join(folder, "padding.bin"), "wb") as out:
            out.write(bytes(80 << 20))
        run_7za(["a", "-t7z", "-mx=1", "--", "bomb.7z", "padding.bin"], "", folder)
        os.remove(os.path.join(folder, "padding.bin"))
        BOMB["path"] = os.path.join(folder, "bomb.7z")
    return BOMB["path"]


def process_upload(body, settings):
    """Unpacks an upload and packs the result; returns (job, options, archive),
    all None when the upload is not one the service takes."""
    with tempfile.TemporaryDirectory(prefix="enhance-double-") as folder:
        entry = upload_entry(body, settings.password, folder)
        if entry is None:
            return None, "", None
        name, options = entry
        unpacked = os.path.join(folder, "in")
        os.mkdir(unpacked)
        encrypted = "-ef" in options.split()
        run_7za(["e", "-aoa", "-o" + unpacked, "--", os.path.join(folder, "upload.7z")],
                settings.password if encrypted else "", folder)
        job = options.split()[0][:-len(".ab1")]
        with open(os.path.join(unpacked, name), "rb") as source:
            trace = source.read()
        produced = os.path.join(folder, "out")
        os.mkdir(produced)
        outputs = write_outputs(produced, job, options, trace, settings)
        return job, options, pack_result(folder, produced, outputs, encrypted, settings)


class Service:
    def __init__(self, settings):
        self.settings = settings
        self.lock = threading.Lock()
        self.results = {}  # download path -> (time offered, archive bytes)
        self.drop_next_poll = False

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

    def answer(self, status, body=b"", trickle=False):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not trickle:
            self.wfile.write(body)
            return
        # A little at a time, never finishing; after a while the connection
        # is closed so that even a client without a deadline comes back.
        given_up = time.monotonic() + TRICKLE_GIVE_UP_SECONDS
        settings = self.service.settings
        self.close_connection = True
        try:
            for start in range(0, len(body), TRICKLE_BYTES):
                if time.monotonic() > given_up:
                    break
                self.wfile.write(body[start:start + TRICKLE_BYTES])
                self.wfile.flush()
                time.sleep(settings.trickle_ms / 1000.0)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up waiting, as it should

    def do_PUT(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        settings = self.service.settings
        parts = self.target_path().split("/")
        if len(parts) != 3 or not parts[1] or parts[2] != "putencs.php":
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
            self.answer(400, b"upload refused")
            return
        download = "/%s/out/%s.ab1.7z" % (parts[1], job)
        with self.service.lock:
            self.service.results[download] = (time.monotonic() + settings.delay_ms / 1000.0, archive)
            self.service.drop_next_poll = settings.drop_after_upload
        self.answer(200, b"OK" * 600, trickle=settings.trickle_ms > 0 and settings.trickle_put)
        if settings.drop_after_upload:
            self.close_connection = True

    def do_GET(self):
        self.record()
        settings = self.service.settings
        with self.service.lock:
            offered = self.service.results.get(self.target_path())
            dropped, self.service.drop_next_poll = self.service.drop_next_poll, False
        if dropped:
            self.close_connection = True
            return
        if settings.never_offer or offered is None or time.monotonic() < offered[0]:
            self.answer(404, b"not yet")
            return
        archive = offered[1]
        if settings.result_size >= 0:
            archive = archive[:settings.result_size]
        if settings.cut_download:
            self.send_response(200)
            self.send_header("Content-Length", str(len(archive)))
            self.end_headers()
            self.wfile.write(archive[:len(archive) // 2])
            self.close_connection = True
            return
        self.answer(200, archive, trickle=settings.trickle_ms > 0)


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
