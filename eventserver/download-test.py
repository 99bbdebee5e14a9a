#!/usr/bin/env python3
"""What 300 phones do when they open the game at once: each fetches the page, its account
(server.json) and every file of the build its browser loads, taking brotli or gzip as a
phone's browser does, against an install on this machine.

A phone takes one picture set (--picture-set, the others are left out). Each answer must be a
200 with the file's type and the precompressed copy the install holds (F.br for brotli, else
F.gz, else F as it is), byte for byte in length; anything else, or no whole answer within
--deadline seconds, counts as lost (must be 0). Reports the bytes a phone downloads and the
50th and 99th percentile of the time each phone took for the whole game.

    eventserver/rehearsal.sh start
    eventserver/download-test.py https://127.0.0.1:8120 --cacert build/rehearsal/ssl/self-signed.pem

Only servers on 127.0.0.1 are tested; the build's files are read from the install's folder
(build/rehearsal, or --install DIR: its jogo/.build-files lists them). An https server with a
certificate of its own (a rehearsal's self-signed one) is checked against --cacert FILE.
"""
import argparse
import os
import re
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

import cacert

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TYPES = {
    "html": "text/html", "js": "javascript", "mjs": "javascript", "wasm": "application/wasm",
    "json": "application/json", "data": "application/octet-stream", "png": "image/png",
    "webmanifest": "application/manifest+json",
}


def expected(folder, name):
    """(encoding, length) the install sends a browser that takes brotli and gzip."""
    path = os.path.join(folder, name)
    for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
        if os.path.isfile(path + suffix):
            return encoding, os.path.getsize(path + suffix)
    return "", os.path.getsize(path)


def game_files(folder, picture_set):
    """The build's files a phone loads: the page first, no precompressed twin, one picture set."""
    with open(os.path.join(folder, ".build-files"), encoding="utf-8") as f:
        names = [line.strip() for line in f if line.strip()]
    names = [n for n in names if not n.endswith((".br", ".gz"))
             and not (n.startswith("sprites-") and not n.startswith(f"sprites-{picture_set}"))]
    names.sort(key=lambda n: n != "index.html")
    return names


# TLS context for https servers (None: the system's certificates).
TLS = None


def fetch(url, deadline):
    """(problem or None, encoding, bytes received, type); the body is counted, not kept."""
    request = urllib.request.Request(url, headers={"Accept-Encoding": "br, gzip"})
    started = time.monotonic()
    try:
        with urllib.request.urlopen(request, timeout=deadline, context=TLS) as r:
            size = 0
            while chunk := r.read(1 << 16):
                size += len(chunk)
                if time.monotonic() - started > deadline:
                    return f"no whole answer within {deadline} s", "", size, ""
            return None, r.headers.get("Content-Encoding", ""), size, r.headers.get("Content-Type", "")
    except urllib.error.HTTPError as e:
        return f"HTTP {e.code}", "", 0, ""
    except OSError as e:
        return f"no answer ({e})", "", 0, ""


def check(name, answer, folder):
    if answer[0]:
        return answer[0]
    _, encoding, size, kind = answer
    if name == "server.json":
        return None if "application/json" in kind else f"type {kind}"
    want_encoding, want_size = expected(folder, name)
    extension = name.rsplit(".", 1)[-1]
    if TYPES.get(extension, "") not in kind:
        return f"type {kind}"
    if encoding != want_encoding:
        return f"encoding {encoding or 'none'}, not {want_encoding or 'none'}"
    if size != want_size:
        return f"{size} bytes, not {want_size}"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0],
                                     epilog="The whole description is at the top of the script.")
    parser.add_argument("site", help="the install's address, such as https://127.0.0.1:8120")
    parser.add_argument("--install", default=os.path.join(REPO, "build", "rehearsal"),
                        help="the install's folder (build/rehearsal)")
    parser.add_argument("--phones", type=int, default=300)
    parser.add_argument("--seconds", type=float, default=10, help="the phones arrive over this time (10)")
    parser.add_argument("--picture-set", default="2x", help="the picture set a phone loads (2x)")
    parser.add_argument("--deadline", type=float, default=120, help="seconds a phone waits for one file (120)")
    cacert.add_option(parser)
    args = parser.parse_args()
    if not 1 <= args.phones <= 1000 or not 0 < args.seconds <= 600:
        parser.error("--phones from 1 to 1000, --seconds above 0 and at most 600")
    if urllib.parse.urlsplit(args.site).hostname != "127.0.0.1":
        parser.error(f"{args.site}: only servers on 127.0.0.1 are tested")
    global TLS
    TLS = args.cacert
    folder = os.path.join(args.install, "jogo")
    try:
        names = game_files(folder, args.picture_set)
    except OSError as e:
        parser.error(f"cannot read the build's files in {folder}: {e}")
    base = args.site.rstrip("/") + "/jogo/"
    paths = [("", "index.html")] + [(n, n) for n in names if n != "index.html"] + [("server.json", "server.json")]

    lost = []
    times = []
    received = []
    lock = threading.Lock()

    def phone():
        started = time.monotonic()
        problems, size = [], 0
        for path, name in paths:
            answer = fetch(base + path, args.deadline)
            size += answer[2]
            problem = check(name, answer, folder)
            if problem:
                problems.append(f"{name}: {problem}")
        with lock:
            times.append(time.monotonic() - started)
            received.append(size)
            lost.extend(problems)

    threads = []
    started = time.monotonic()
    for i in range(args.phones):
        delay = started + i * args.seconds / args.phones - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        t = threading.Thread(target=phone)
        t.start()
        threads.append(t)
    for t in threads:
        t.join()
    elapsed = time.monotonic() - started

    ordered = sorted(times)
    pick = lambda p: ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]
    per_phone = max(received) / 1e6
    print(f"{args.site}: {args.phones} phones fetched the game ({len(paths)} files, {per_phone:.2f} MB each as sent) "
          f"in {elapsed:.1f} s, {sum(received) / 1e6:.0f} MB in all; lost {len(lost)}; "
          f"a phone's whole game p50 {pick(50):.2f} s, p99 {pick(99):.2f} s, max {ordered[-1]:.2f} s")
    for problem in sorted(set(lost))[:20]:
        print(f"    lost: {problem} ({lost.count(problem)} times)")
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
