#!/usr/bin/env python3
"""What 20 parallel uncached renders of a long effect message cost
glowtype-web: the server's CPU-seconds, its peak resident memory and the
wall time, for still thumbnails and for animated GIF previews.

usage: bench/web_render_load.py PATH/TO/glowtype-web [COUNT]

Each of COUNT messages (default 20) is 999 lines: effect lines of every
effect with a text line between them, each message a little different so
that no two renders are the same."""
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.request

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def message(n):
    lines = []
    while len(lines) < 999:
        i = len(lines)
        if i % 2 == 0:
            lines.append({"kind": "effect", "effect": 1 + (i // 2) % 7, "seconds": 5})
        else:
            lines.append({"kind": "text", "text": "LINE %d OF %d" % (i, n), "justify": 2, "textColor": 15,
                          "screenColor": 1, "speed": 1, "font": 1})
    return {"lines": lines}


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_mib(pid):
    status = open("/proc/%d/status" % pid).read()
    return int(re.search(r"VmHWM:\s+(\d+)", status).group(1)) / 1024


def run(web, count, kind):
    folder = tempfile.mkdtemp(prefix="glowtype-render-load-")
    server = subprocess.Popen([web, "--dir", folder, "--listen", "127.0.0.1:0", "--data", DATA], stderr=subprocess.PIPE, text=True)
    port = int(re.search(r":(\d+)/", server.stderr.readline()).group(1))
    origin = "http://127.0.0.1:%d" % port

    def ask(method, path, body=None, headers=None):
        h = {"Origin": origin, "Sec-Fetch-Site": "same-origin"}
        h.update(headers or {})
        data = None if body is None else json.dumps(body).encode()
        if data is not None:
            h["Content-Type"] = "application/json"
        req = urllib.request.Request(origin + path, data=data, method=method, headers=h)
        try:
            with urllib.request.urlopen(req, timeout=600) as res:
                return res.status, res.read(), dict(res.headers)
        except urllib.error.HTTPError as e:
            return e.code, e.read(), dict(e.headers)

    status, body, headers = ask("GET", "/api/session")
    cookie = headers["Set-Cookie"].split(";")[0]
    auth = {"Cookie": cookie, "X-Glowtype-Token": json.loads(body)["token"]}
    for n in range(count):
        status, body, _ = ask("PUT", "/api/messages/LONG%d" % n, message(n), auth)
        assert status == 200, body
    cpu0 = cpu_seconds(server.pid)
    path = "thumbnail.png" if kind == "thumbnails" else "preview.gif"
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(count) as pool:
        answers = list(pool.map(lambda n: ask("GET", "/api/messages/LONG%d/%s" % (n, path), None, auth),
                                range(count)))
    wall = time.monotonic() - start
    cpu = cpu_seconds(server.pid) - cpu0
    rss = peak_rss_mib(server.pid)
    sizes = [len(a[1]) for a in answers if a[0] == 200]
    notes = {a[2].get("X-Glowtype-Cut", "") for a in answers}
    refused = {"%d %s" % (a[0], a[1][:80]) for a in answers if a[0] != 200}
    server.terminate()
    server.wait()
    subprocess.run(["rm", "-rf", folder])
    print("%-10s %2d parallel: %5.1f CPU-s, peak RSS %6.1f MiB, wall %5.1f s, %d answered 200, "
          "largest %.1f MB, cut: %s" % (kind, count, cpu, rss, wall, len(sizes), max(sizes or [0]) / 1e6,
                                       "; ".join(sorted(n for n in notes if n)) or "none"))
    for r in sorted(refused):
        print("  refused: " + r)


if __name__ == "__main__":
    web = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    for kind in ("thumbnails", "previews"):
        run(web, count, kind)
