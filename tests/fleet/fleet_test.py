"""A fleet with real Syncthing on the loopback: a hub running glowtype-web and
two signs (glowtype --sign on SDL's dummy driver), each machine a Syncthing
of its own, set up as the README's recipe says.

What a shop would see or lose: a show and messages saved on the hub play on
both signs; each sign's status reaches the hub's signs/NAME/; a show that
arrives before its message never blacks a sign; the page's orders for one
sign (a new picture, the screen off and on) reach that sign alone;
config.dat, web.key and a sign's temporary files stay on their machine; no
conflict copy appears.

Usage: fleet_test.py GLOWTYPE GLOWTYPE_WEB WORK_DIR. Exits 77 (skipped) without syncthing.
"""

import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fleet  # noqa: E402
from fleet import wait_for  # noqa: E402

SKIP = 77


def config_dat(tag):
    """A config.dat as the setup screen writes it, its first text (4 letters) telling whose it is."""
    return b" 2             0             15            1             1            %s\r              M\r\n" % tag.encode()


class Watch(threading.Thread):
    """Reads every sign's status.txt ten times a second and looks for conflict
    copies in every folder once a second, for as long as the run lasts."""

    def __init__(self, f):
        super().__init__(daemon=True)
        self.f = f
        self.seen = {s.name: [] for s in f.signs}
        self.conflicts = set()
        self.stop = threading.Event()

    def run(self):
        n = 0
        while not self.stop.is_set():
            for s in self.f.signs:
                st = s.status()
                if st:
                    self.seen[s.name].append((st.get("state"), st.get("message")))
            if n % 10 == 0:
                for m in self.f.machines():
                    self.conflicts.update(m.name + ":" + c for c in fleet.conflict_copies(m.folder))
            n += 1
            time.sleep(0.1)

    def black_after_playing(self, name):
        """The states other than playing seen after the sign first played."""
        states = [st for st, _ in self.seen[name]]
        first = states.index("playing") if "playing" in states else len(states)
        return sorted({st for st in states[first:] if st != "playing"})


def read(path):
    try:
        with open(path, "rb") as fh:
            return fh.read()
    except OSError:
        return None


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: fleet_test.py GLOWTYPE GLOWTYPE_WEB WORK_DIR")
    if not fleet.shutil.which("syncthing"):
        print("SKIP: syncthing is not installed (apt-get install syncthing); the fleet test needs it")
        sys.exit(SKIP)
    sign_program, web_program, work = (os.path.abspath(a) for a in sys.argv[1:])
    started = time.monotonic()

    with fleet.Fleet(work, ["A", "B"]) as f:
        hub, a, b = f.hub, f.signs[0], f.signs[1]
        # Each machine's own files, there before the fleet is joined: a
        # config.dat each, a web.key an older web program left in sign A's
        # folder, and a temporary file of A's own that a power cut left.
        for m in f.machines():
            fleet.write_atomically(os.path.join(m.folder, "config.dat"), config_dat(m.name.ljust(4, "-")))
        fleet.write_atomically(os.path.join(a.folder, "web.key"), b"an old key of sign A\n")
        os.makedirs(os.path.join(a.folder, "signs", "A"))
        fleet.write_atomically(os.path.join(a.folder, "signs", "A", ".glowtype-cut0000000.tmp"), b"status: half")

        f.start_signs(sign_program)
        for s in f.signs:
            wait_for(s.name + " made its .stignore", lambda: os.path.exists(os.path.join(s.folder, ".stignore")), 30)
        f.start_web(web_program)
        f.start_syncthing("sendreceive")
        for m in f.machines():
            m.syncthing.pulled()  # from now on Syncthing keeps what each machine takes
        watch = Watch(f)
        watch.start()

        # A show and its message saved on the hub's page play on both signs.
        f.web.save_message("HELLO", "HELLO")
        f.web.save_show(["HELLO"])
        for s in f.signs:
            wait_for(s.name + " plays HELLO", lambda: s.status().get("message") == "HELLO" and
                     s.status().get("state") == "playing", 90)
        # Each sign's status reaches the hub, in that sign's own folder.
        for s in f.signs:
            path = os.path.join(hub.folder, "signs", s.name, "status.txt")
            wait_for("the hub has signs/%s/status.txt" % s.name,
                     lambda: fleet.read_status(path).get("sign") == s.name, 60)

        # A show that arrives before its message: the hub holds NEW.MES back
        # (its own ignore list) while the show naming it goes out.
        hub.syncthing.set_ignores(["/NEW.MES"])
        f.web.save_message("NEW", "NEW")
        f.web.save_show(["NEW"])
        show = read(os.path.join(hub.folder, "fileconf.dat"))
        for s in f.signs:
            wait_for(s.name + " has the show naming NEW", lambda: read(os.path.join(s.folder, "fileconf.dat")) == show,
                     60)
        # The signs look for the missing message every second: give them a few looks.
        time.sleep(3)
        for s in f.signs:
            assert not os.path.exists(os.path.join(s.folder, "NEW.MES")), "NEW.MES was held back on the hub"
            assert s.status().get("message") == "HELLO", "%s: %s" % (s.name, s.status())
        hub.syncthing.set_ignores([])
        for s in f.signs:
            wait_for(s.name + " plays NEW once NEW.MES is there", lambda: s.status().get("message") == "NEW", 60)

        # config.dat changed on sign A and on the hub stays where it was
        # changed: a later change from each (A's status, the hub's message)
        # reaches the others, the config.dat does not.
        fleet.write_atomically(os.path.join(a.folder, "config.dat"), config_dat("A-2-"))
        fleet.write_atomically(os.path.join(hub.folder, "config.dat"), config_dat("hub2"))
        a.syncthing.scan()
        hub.syncthing.scan()
        a_status_at_hub = os.path.join(hub.folder, "signs", "A", "status.txt")
        since = read(a_status_at_hub)
        wait_for("a later status of A at the hub", lambda: read(a_status_at_hub) not in (since, None), 60)
        f.web.save_message("LATER", "LATER")
        for s in f.signs:
            wait_for("LATER.MES on " + s.name, lambda: os.path.exists(os.path.join(s.folder, "LATER.MES")), 60)
        for m, tag in [(hub, "hub2"), (a, "A-2-"), (b, "B---")]:
            assert read(os.path.join(m.folder, "config.dat")) == config_dat(tag), "config.dat of " + m.name
        for m in (hub, b):
            assert not os.path.exists(os.path.join(m.folder, "web.key")), "A's web.key reached " + m.name
        assert os.path.exists(os.path.join(a.folder, "web.key")), "A's web.key is gone"

        # The hub's page asks sign A for a fresh picture: the request goes to
        # A, which takes it and removes it, and the removal comes back.
        f.web.call("POST", "/api/signs/A/screen/request")
        request = os.path.join(hub.folder, "signs", "A", "screen.request")
        assert os.path.exists(request), "the page wrote no screen.request"
        wait_for("A took the hub's screen request", lambda: not os.path.exists(request), 60)

        # Screen off now on A's card: the order reaches A alone, and A's
        # status, back on the hub, names it; Screen on now ends it there.
        a_at_hub = os.path.join(hub.folder, "signs", "A", "status.txt")
        f.web.call("POST", "/api/signs/A/display", {"display": "off"})
        wait_for("A's status at the hub names the page's order",
                 lambda: fleet.read_status(a_at_hub).get("display-order") == "off", 60)
        f.web.call("POST", "/api/signs/A/display", {"display": "on"})
        wait_for("A took Screen on now", lambda: fleet.read_status(a_at_hub).get("display-order") == "" and
                 not os.path.exists(os.path.join(hub.folder, "signs", "A", "display.txt")), 60)
        assert b.status().get("display-order") == "", "B took A's order: %s" % b.status()

        # The run goes on for a minute in all, statuses rewritten at every
        # message start, before the conflict copies are counted.
        while time.monotonic() - started < 60:
            f.check_running()
            time.sleep(1)
        watch.stop.set()
        watch.join()
        f.check_running()

        for s in f.signs:
            assert not watch.black_after_playing(s.name), "%s went %s" % (s.name, watch.black_after_playing(s.name))
        assert not watch.conflicts, "conflict copies: %s" % sorted(watch.conflicts)
        # What each machine took from the others: no temporary file of a
        # save, no machine's own file, no other sign's folder.
        for m in f.machines():
            pulled = m.syncthing.pulled()
            own = [p for p in pulled if p in ("config.dat", "web.key") or ".glowtype-" in p or "sync-conflict" in p]
            assert not own, "%s took %s" % (m.name, own)
            others = [p for p in pulled if p.startswith("signs/") and m is not hub and
                      not p.startswith("signs/%s/" % m.name) and p != "signs/" + m.name]
            assert not others, "%s took another sign's %s" % (m.name, others)
        assert not os.path.exists(os.path.join(b.folder, "signs", "A")), "B has A's folder"

        # "Screen off now" for B alone: the order goes to B's folder only, B
        # obeys it and says so, A never sees it; "on" ends it and B removes it.
        order = os.path.join(hub.folder, "signs", "B", "display.txt")
        f.web.call("POST", "/api/signs/B/display", {"display": "off"})
        wait_for("B obeys the hub's order", lambda: b.status().get("display-order"), 60)
        assert not a.status().get("display-order"), "A took B's order: %s" % a.status()
        assert not os.path.exists(os.path.join(a.folder, "signs", "B")), "A has B's folder"
        f.web.call("POST", "/api/signs/B/display", {"display": "on"})
        wait_for("B's order over and removed on the hub", lambda: not os.path.exists(order) and
                 not b.status().get("display-order"), 60)
        for m in f.machines():
            assert not fleet.conflict_copies(m.folder), "conflict copies on %s" % m.name
        for top, _, files in os.walk(os.path.join(hub.folder, "signs")):
            temporary = [n for n in files if n.startswith(".glowtype-")]
            assert not temporary, "the hub has a sign's temporary file %s in %s" % (temporary, top)
    print("fleet test passed in %.0f s" % (time.monotonic() - started))


if __name__ == "__main__":
    main()
