#!/usr/bin/env python3
"""Lighthouse's scores for the page, tab by tab, at a phone's size (390x844,
mobile) and a desk's (1366x768, desktop): accessibility and performance.
A benchmark, not a test: it needs Lighthouse (npm's "lighthouse", found on
PATH or in node_modules of the current folder or of /tmp) and Chromium.

usage: bench/web_lighthouse.py PATH/TO/glowtype-web
Prints one line a tab and size; exits 0 without Lighthouse, saying so."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

TABS = ["messages", "editor/HELLO", "show", "schedule", "now"]
HELLO = (b" 7 \r\nHELLO\r\n 115011100  0  0  0 1 5011 1\r\n \r\n"
         b" 115011100  0  0  0 0 0011 1\r\n 1 \r\n")
SIZES = {"390x844": ["--form-factor=mobile", "--screenEmulation.width=390", "--screenEmulation.height=844",
                     "--screenEmulation.mobile"],
         "1366x768": ["--preset=desktop", "--screenEmulation.width=1366", "--screenEmulation.height=768"]}


def lighthouse():
    for candidate in (shutil.which("lighthouse"), os.path.join(os.getcwd(), "node_modules", ".bin", "lighthouse"),
                      "/tmp/node_modules/.bin/lighthouse"):
        if candidate and os.path.exists(candidate):
            return candidate
    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tool = lighthouse()
    chromium = shutil.which("chromium") or "/usr/bin/chromium"
    if not tool or not os.path.exists(chromium):
        print("(lighthouse or chromium is not installed: the page's scores are not measured)")
        return 0
    work = tempfile.mkdtemp(prefix="glowtype-lighthouse-")
    folder = os.path.join(work, "sign")
    os.makedirs(folder)
    for i in range(12):
        with open(os.path.join(folder, "MSG%02d.MES" % i if i else "HELLO.MES"), "wb") as f:
            f.write(HELLO)
    with open(os.path.join(folder, "fileconf.dat"), "wb") as f:
        f.write(b" 3 \r\n 1 \r\n 1 \r\n 2 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nHELLO\r\n")
    with open(os.path.join(folder, "schedule.txt"), "w") as f:
        f.write("Mon-Fri 08:00 18:00 fileconf.dat\nSat 10:00 16:00 fileconf.dat\n")
    with open(os.path.join(folder, "status.txt"), "w") as f:
        f.write("state: off\n")
    server = subprocess.Popen([sys.argv[1], "--dir", folder, "--listen", "127.0.0.1:0"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        url = re.search(r"on (http://127\.0\.0\.1:\d+/)", server.stderr.readline()).group(1)
        env = dict(os.environ, CHROME_PATH=chromium)
        flags = "--headless=new --no-sandbox --disable-gpu"
        for size, args in SIZES.items():
            for tab in TABS:
                out = os.path.join(work, "report.json")
                subprocess.run([tool, url + "#/" + tab, "--quiet", "--output=json", "--output-path=" + out,
                                "--only-categories=accessibility,performance", "--chrome-flags=" + flags] + args,
                               env=env, check=True, capture_output=True, timeout=180)
                with open(out) as f:
                    report = json.load(f)
                scores = {k: round(100 * (v["score"] or 0)) for k, v in report["categories"].items()}
                failed = [a["id"] for a in report["audits"].values()
                          if a.get("scoreDisplayMode") == "binary" and a.get("score") == 0
                          and a["id"] in {r["id"] for r in report["categories"]["accessibility"]["auditRefs"]}]
                print("%-9s %-13s accessibility %3d  performance %3d  %s" % (
                    size, tab, scores["accessibility"], scores["performance"],
                    ("failing: " + ", ".join(failed)) if failed else ""))
        return 0
    finally:
        server.terminate()
        server.wait(timeout=5)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
