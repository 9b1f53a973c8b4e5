#!/usr/bin/env python3
"""A throw-away RFC 3161 time-stamping authority on 127.0.0.1, for the
release test: OpenSSL's `openssl ts -reply` answers each request, behind
Python's HTTP server.

Usage: tests/release/timestamp-authority.py FOLDER

Makes in FOLDER a self-signed time-stamping certificate and its key
(tsa.pem, the certificate to verify the time stamps with), listens on a free
port of 127.0.0.1 and writes its address into FOLDER/url once it answers,
then serves until it is stopped (SIGTERM). Each POST of an
application/timestamp-query is answered with an application/timestamp-reply.
"""

import http.server
import subprocess
import sys
import tempfile
from pathlib import Path

CONFIG = """\
[ tsa ]
default_tsa = authority

[ authority ]
serial = {folder}/serial
crypto_device = builtin
signer_cert = {folder}/tsa.pem
signer_key = {folder}/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
"""


def make_authority(folder):
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:3072", "-nodes", "-days", "2",
         "-subj", "/CN=Dosivane test time stamping",
         "-addext", "extendedKeyUsage=critical,timeStamping",
         "-addext", "keyUsage=critical,digitalSignature",
         "-keyout", folder / "tsa.key", "-out", folder / "tsa.pem"],
        check=True, stderr=subprocess.DEVNULL)
    (folder / "serial").write_text("01\n")
    (folder / "openssl.cnf").write_text(CONFIG.format(folder=folder))


def handler_for(folder):
    class TimeStampHandler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            if self.headers.get("Content-Type") != "application/timestamp-query":
                self.send_error(415, "not a time-stamp query")
                return
            query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            with tempfile.NamedTemporaryFile(dir=folder) as request:
                request.write(query)
                request.flush()
                reply = subprocess.run(
                    ["openssl", "ts", "-reply", "-config", folder / "openssl.cnf",
                     "-queryfile", request.name],
                    capture_output=True)
            if reply.returncode != 0:
                self.send_error(500, reply.stderr.decode(errors="replace").strip())
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply.stdout)))
            self.end_headers()
            self.wfile.write(reply.stdout)

        def log_message(self, format, *args):
            pass

    return TimeStampHandler


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = Path(argv[1]).resolve()
    folder.mkdir(parents=True, exist_ok=True)
    make_authority(folder)
    server = http.server.HTTPServer(("127.0.0.1", 0), handler_for(folder))
    # Written whole, then renamed: whoever waits for the file reads all of it.
    (folder / "url.new").write_text(f"http://127.0.0.1:{server.server_port}/\n")
    (folder / "url.new").rename(folder / "url")
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
