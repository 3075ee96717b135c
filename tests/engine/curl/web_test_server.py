#!/usr/bin/env python3
"""A small web server for the web client's tests, on 127.0.0.1 only.

    web_test_server.py GOOD_CERT GOOD_KEY BAD_CERT BAD_KEY

Serves the same paths over https with the good certificate, over https with the bad one, and over
plain http, each on a free port; prints "ports GOOD BAD HTTP" once listening, and runs until killed
or until its standard input closes (so it never outlives the test that started it).
"""
import http.server
import os
import ssl
import struct
import sys
import threading
import time
import zlib


def png(width, height):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes([(x * 40) % 256, (y * 60) % 256, 128, 255]) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


IMAGE = png(6, 4)
ports = {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, kind="application/octet-stream", length=None):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def redirect(self, to):
        self.send_response(302)
        self.send_header("Location", to)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/image.png":
            self.send_body(IMAGE, "image/png")
        elif path == "/damaged.png":
            self.send_body(IMAGE[: len(IMAGE) // 2], "image/png")
        elif path == "/not-an-image.png":
            self.send_body(b"<html>surprise</html>", "image/png")
        elif path == "/huge-picture.png":
            # A tiny file that claims a picture of 60000 x 60000.
            self.send_body(png(1, 1)[:16] + struct.pack(">II", 60000, 60000) + png(1, 1)[24:], "image/png")
        elif path == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.flush()
            time.sleep(30)
        elif path == "/cut":
            # Promises 1000 bytes, sends 100 and hangs up.
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"x" * 100)
            self.wfile.flush()
            self.close_connection = True
        elif path == "/big":
            self.send_body(b"y" * 300000)
        elif path == "/big-unsized":
            # No length up front: the cap has to be found while reading.
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            for _ in range(30):
                self.wfile.write(b"z" * 10000)
            self.wfile.flush()
            self.close_connection = True
        elif path == "/redirect-http":
            self.redirect("http://127.0.0.1:%d/image.png" % ports["http"])
        elif path == "/redirect-https":
            self.redirect("https://127.0.0.1:%d/image.png" % ports["good"])
        elif path == "/redirect-loop":
            self.redirect("/redirect-loop")
        else:
            body = b"not here"
            self.send_response(404)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def serve(cert=None, key=None):
    server = Server(("127.0.0.1", 0), Handler)
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    good_cert, good_key, bad_cert, bad_key = sys.argv[1:5]
    ports["good"] = serve(good_cert, good_key)
    ports["bad"] = serve(bad_cert, bad_key)
    ports["http"] = serve()
    print("ports %d %d %d" % (ports["good"], ports["bad"], ports["http"]), flush=True)
    sys.stdin.read()  # returns when the test closes the pipe or ends
    os._exit(0)


if __name__ == "__main__":
    main()
