#!/usr/bin/env python3
"""Change-to-screen times and conflict copies of a fleet synced by Syncthing.

A hub running glowtype-web and M signs (glowtype --sign on SDL's dummy
driver), each machine with a Syncthing of its own on the loopback (the fleet
of tests/fleet). For N minutes the hub makes K changes through the page's
API, evenly spaced: a new message Mk, then the show of it. Each change's
time to a screen is from the moment the hub has saved the show to the
moment the sign says it plays Mk, measured on the sign's side: the sign's
word to systemd (STATUS=playing Mk ..., on a NOTIFY_SOCKET of its own,
which every version of the sign sends), and where the sign writes
signs/NAME/status.txt, that file too (read every 50 ms). Conflict copies
(*.sync-conflict-*) are looked for in every folder once a second, and every
moment a sign leaves "playing" after its first message is counted as black.

  bench/fleet_bench.py --sign build/glowtype --web build/glowtype-web \
      --signs 3 --minutes 5 --changes 20 --watcher-delay 1 --work /tmp/fleet-bench

--sign may be an older build: one without --name writes the top-level
status.txt, and only its systemd word is timed. The web program is the hub's
and only makes the changes. Prints one line of figures at the end.
"""

import argparse
import os
import re
import select
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fleet"))
import fleet  # noqa: E402


class NotifyWords(threading.Thread):
    """One datagram socket per sign, as systemd's NOTIFY_SOCKET: every STATUS= with its arrival time."""

    def __init__(self, signs):
        super().__init__(daemon=True)
        self.sockets = {}
        self.paths = {}
        for s in signs:
            path = os.path.join(s.root, "notify.sock")
            sock = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
            sock.bind(path)
            self.sockets[sock] = s.name
            self.paths[s.name] = path
        self.words = {s.name: [] for s in signs}  # (time, status line)
        self.lock = threading.Lock()

    def run(self):
        while True:
            ready, _, _ = select.select(list(self.sockets), [], [], 0.5)
            for sock in ready:
                data = sock.recv(4096).decode(errors="replace")
                now = time.monotonic()
                for line in data.splitlines():
                    if line.startswith("STATUS="):
                        with self.lock:
                            self.words[self.sockets[sock]].append((now, line[len("STATUS="):]))


class StatusFiles(threading.Thread):
    """Each sign's signs/NAME/status.txt every 50 ms: when it first says each message plays."""

    def __init__(self, signs):
        super().__init__(daemon=True)
        self.signs = signs
        self.first = {s.name: {} for s in signs}  # message -> time
        self.stop = threading.Event()

    def run(self):
        while not self.stop.is_set():
            now = time.monotonic()
            for s in self.signs:
                st = s.status()
                if st.get("state") == "playing" and st.get("message"):
                    self.first[s.name].setdefault(st["message"], now)
            time.sleep(0.05)


def hub_traffic(hub):
    """Bytes the hub's Syncthing has taken in and sent out, over every connection."""
    total = hub.syncthing.rest("GET", "/rest/system/connections")["total"]
    return total["inBytesTotal"], total["outBytesTotal"]


def cpu_seconds(process):
    """The processor time a process has used so far (user + system), from /proc."""
    with open("/proc/%d/stat" % process.popen.pid) as fh:
        fields = fh.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def percentile(values, p):
    values = sorted(values)
    if not values:
        return float("nan")
    k = (len(values) - 1) * p / 100
    lo = int(k)
    hi = min(lo + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (k - lo)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--sign", required=True, help="the glowtype program of the signs")
    ap.add_argument("--web", required=True, help="the glowtype-web program of the hub")
    ap.add_argument("--signs", type=int, default=3)
    ap.add_argument("--minutes", type=float, default=5)
    ap.add_argument("--changes", type=int, default=20)
    ap.add_argument("--watcher-delay", type=int, default=1, help="fsWatcherDelayS of every folder")
    ap.add_argument("--work", default="/tmp/glowtype-fleet-bench")
    ap.add_argument("--label", default="")
    args = ap.parse_args()
    args.sign, args.web = os.path.abspath(args.sign), os.path.abspath(args.web)
    if not fleet.shutil.which("syncthing"):
        sys.exit("syncthing is not installed (apt-get install syncthing)")
    help_text = subprocess.run([args.sign, "--help"], capture_output=True, text=True).stdout
    own_folders = re.search(r"^\s*--name NAME", help_text, re.M) is not None

    names = ["S%02d" % i for i in range(1, args.signs + 1)]
    with fleet.Fleet(args.work, names) as f:
        notify = NotifyWords(f.signs)
        notify.start()
        f.start_signs(args.sign, {n: {"NOTIFY_SOCKET": notify.paths[n]} for n in names}, own_folders)
        f.start_web(args.web)
        f.start_syncthing("sendreceive", args.watcher_delay, 3600)
        files = StatusFiles(f.signs)
        if own_folders:
            files.start()
        conflicts = set()

        def look_for_conflicts():
            for m in f.machines():
                # A copy goes to every machine: each name counts once.
                conflicts.update(fleet.conflict_copies(m.folder))

        def plays(name, message):
            with notify.lock:
                return any(w.startswith("playing %s " % message) for _, w in notify.words[name])

        # The first show on every screen before the clock starts.
        f.web.save_message("M000", "M000")
        f.web.save_show(["M000"])
        fleet.wait_for("every sign plays M000", lambda: all(plays(n, "M000") for n in names), 180, 0.5)
        # Copies from the first exchange (each sign's files meeting the hub's) are not the run's.
        look_for_conflicts()
        before = set(conflicts)
        traffic_before = hub_traffic(f.hub)
        cpu_before = [cpu_seconds(m.syncthing.process) for m in f.machines()]
        start = time.monotonic()
        gap = args.minutes * 60 / args.changes
        saved = {}
        for k in range(1, args.changes + 1):
            while time.monotonic() < start + (k - 1) * gap:
                look_for_conflicts()
                f.check_running()
                time.sleep(0.5)
            message = "M%03d" % k
            f.web.save_message(message, message)
            f.web.save_show([message])
            saved[message] = time.monotonic()
        # The last change gets a gap of its own to arrive.
        while time.monotonic() < start + args.changes * gap:
            look_for_conflicts()
            time.sleep(0.5)
        end = time.monotonic()
        traffic = [b - a for a, b in zip(traffic_before, hub_traffic(f.hub))]
        cpu = [cpu_seconds(m.syncthing.process) - c for m, c in zip(f.machines(), cpu_before)]
        look_for_conflicts()
        conflicts -= before
        files.stop.set()

        times, missed, file_times = [], 0, []
        black = 0
        for n in names:
            with notify.lock:
                words = list(notify.words[n])
            for message, t0 in saved.items():
                seen = [t for t, w in words if t >= t0 and w.startswith("playing %s " % message)]
                if seen:
                    times.append(seen[0] - t0)
                else:
                    missed += 1
                if own_folders and message in files.first[n]:
                    file_times.append(files.first[n][message] - t0)
            first_play = next((i for i, (_, w) in enumerate(words) if w.startswith("playing")), len(words))
            black += sum(1 for _, w in words[first_play:] if not w.startswith("playing"))
        hours = (end - start) / 3600
    label = args.label or ("own folders" if own_folders else "one status.txt")
    line = ("%s: %d signs, watcher %d s, %d changes in %.1f min: change to screen p50 %.1f s, max %.1f s "
            "(%d missed); conflict copies %d (%.0f an hour); black moments %d"
            % (label, args.signs, args.watcher_delay, args.changes, (end - start) / 60, percentile(times, 50),
               max(times) if times else float("nan"), missed, len(conflicts), len(conflicts) / hours, black))
    minutes = (end - start) / 60
    line += "; the hub sent %.0f KB and took %.0f KB a minute a sign" % (
        traffic[1] / 1024 / minutes / args.signs, traffic[0] / 1024 / minutes / args.signs)
    line += "; Syncthing's processor: the hub %.1f %%, a sign %.1f %%" % (
        100 * cpu[0] / (end - start), 100 * sum(cpu[1:]) / len(cpu[1:]) / (end - start))
    if file_times:
        line += "; by status.txt p50 %.1f s, max %.1f s" % (percentile(file_times, 50), max(file_times))
    print(line)
    for c in sorted(conflicts)[:10]:
        print("  conflict copy", c)


if __name__ == "__main__":
    main()
