"""A fleet on the loopback: a hub and signs, each with a Syncthing of its own.

Each machine is a folder of its own under one root: its Syncthing home
(made by `syncthing generate`, its GUI and listen address on 127.0.0.1,
discovery, relays, NAT, usage and crash reports and upgrades off) and its
sign folder. The hub runs glowtype-web on its folder, each sign runs
`glowtype --sign --name NAME` on SDL's dummy driver (real time, no
display). Devices and folders are set up through Syncthing's REST API, as
the README's recipe does it.

Every process started here dies with the process that started it (the
kernel's parent-death signal), and is killed by its id when the fleet is
closed, so a run that fails or is killed leaves nothing running.
"""

import ctypes
import http.cookiejar
import json
import os
import re
import shutil
import signal
import subprocess
import time
import urllib.error
import urllib.request
import xml.etree.ElementTree as ET

FOLDER_ID = "sign"
CONFLICT = re.compile(r"\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7}")

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def wait_for(what, check, seconds, step=0.1):
    """check()'s first true value within seconds; AssertionError naming what otherwise."""
    deadline = time.monotonic() + seconds
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"not within {seconds} s: {what}")
        time.sleep(step)


def write_atomically(path, data):
    """Writes the file as the programs do: a temporary beside it, then a rename."""
    tmp = os.path.join(os.path.dirname(path), ".glowtype-fleet%d.tmp" % os.getpid())
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def read_status(path):
    """status.txt as a dict of its lines ("state", "message", ...); {} when absent or unreadable."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return {}
    out = {}
    for line in text.splitlines():
        key, sep, value = line.partition(": ")
        if sep or line.endswith(":"):
            out[key.rstrip(":")] = value
    return out


def conflict_copies(folder):
    """Every Syncthing conflict copy under folder (relative paths), not counting
    Syncthing's own temporary files of one on its way."""
    found = []
    for top, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if d != ".stfolder"]
        found += [os.path.relpath(os.path.join(top, f), folder) for f in files
                  if CONFLICT.search(f) and not f.startswith(".syncthing.")]
    return found


class Process:
    """A child process in a session of its own, its output in a log file."""

    def __init__(self, args, log, cwd=None, env=None):
        self.args = args
        self.log_path = log
        self._log = open(log, "ab")
        self.popen = subprocess.Popen(args, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=self._log,
                                      stderr=subprocess.STDOUT, start_new_session=True,
                                      preexec_fn=_die_with_parent)

    def running(self):
        return self.popen.poll() is None

    def stop(self):
        if self.running():
            try:
                os.killpg(self.popen.pid, signal.SIGTERM)
                self.popen.wait(timeout=5)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                try:
                    os.killpg(self.popen.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                self.popen.wait()
        self._log.close()

    def tail(self, lines=15):
        try:
            with open(self.log_path, errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""


class Syncthing:
    """One machine's Syncthing: its home, its ports, its REST API."""

    def __init__(self, root, name):
        self.name = name
        self.home = os.path.join(root, "syncthing")
        os.makedirs(self.home)
        subprocess.run(["syncthing", "generate", "--home=" + self.home, "--no-default-folder"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.device_id = subprocess.run(["syncthing", "--device-id", "--home=" + self.home], check=True,
                                        capture_output=True, text=True).stdout.strip()
        self.api_key = self._shop_network_config()
        self.process = None
        self.gui_port = None  # the kernel's choice, known once started
        self.address = None

    def _shop_network_config(self):
        """config.xml as the README's recipe sets it: no discovery, no relays, fixed addresses
        (here the GUI and the listener on the loopback, at ports the kernel picks)."""
        path = os.path.join(self.home, "config.xml")
        tree = ET.parse(path)
        root = tree.getroot()
        root.find("device").set("name", self.name)
        gui = root.find("gui")
        gui.find("address").text = "127.0.0.1:0"
        options = root.find("options")
        for tag, value in [("listenAddress", "tcp://127.0.0.1:0"), ("globalAnnounceEnabled", "false"),
                           ("localAnnounceEnabled", "false"), ("relaysEnabled", "false"),
                           ("natEnabled", "false"), ("startBrowser", "false"), ("urAccepted", "-1"),
                           ("crashReportingEnabled", "false"), ("autoUpgradeIntervalH", "0"),
                           ("reconnectionIntervalS", "5")]:
            options.find(tag).text = value
        tree.write(path)
        return gui.find("apikey").text

    def start(self):
        # STMONITORED: this process is Syncthing itself, not a monitor that
        # starts it as a child of its own, which the parent-death signal
        # would not reach.
        env = dict(os.environ, STNODEFAULTFOLDER="1", STNOUPGRADE="1", STMONITORED="1")
        self.process = Process(["syncthing", "serve", "--home=" + self.home, "--no-browser", "--no-restart",
                                "--no-upgrade", "--logflags=3"],
                               os.path.join(self.home, "syncthing.log"), env=env)

    def rest(self, method, path, body=None, timeout=10):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request("http://127.0.0.1:%d%s" % (self.gui_port, path), data=data, method=method,
                                     headers={"X-API-Key": self.api_key, "Content-Type": "application/json"})
        with urllib.request.urlopen(req, timeout=timeout) as res:
            text = res.read().decode()
        return json.loads(text) if text.strip() else None

    def wait_up(self, seconds=60):
        """Waits for the GUI's port (said in the log), then for the listener's address."""
        def gui_port():
            if not self.process.running():
                raise AssertionError("syncthing of %s ended:\n%s" % (self.name, self.process.tail()))
            said = re.search(r"GUI and API listening on 127\.0\.0\.1:(\d+)", self.process.tail(200))
            return said and int(said.group(1))
        self.gui_port = wait_for("syncthing of %s says its GUI's port" % self.name, gui_port, seconds, 0.2)

        def listening():
            try:
                services = self.rest("GET", "/rest/system/status")["connectionServiceStatus"]
            except (OSError, urllib.error.URLError):
                return None
            return next((a for s in services.values() for a in (s.get("lanAddresses") or [])
                         if a.startswith("tcp://127.0.0.1:") and not a.endswith(":0")), None)
        self.address = wait_for("syncthing of %s listens" % self.name, listening, seconds, 0.2)

    def add_device(self, other, dial=True, paused=False):
        """The other machine as a device: at its address, or (dial False) left to call here."""
        self.rest("POST", "/rest/config/devices",
                  {"deviceID": other.device_id, "name": other.name,
                   "addresses": [other.address] if dial else ["dynamic"], "paused": paused})

    def resume(self, other):
        self.rest("PATCH", "/rest/config/devices/" + other.device_id, {"paused": False})

    def add_folder(self, path, kind, devices, watcher_delay_s, rescan_s):
        self.rest("POST", "/rest/config/folders",
                  {"id": FOLDER_ID, "label": "sign", "path": path, "type": kind, "fsWatcherEnabled": True,
                   "fsWatcherDelayS": watcher_delay_s, "rescanIntervalS": rescan_s,
                   "devices": [{"deviceID": d.device_id} for d in devices]})

    def share_with(self, other):
        """The folder as it is, with one more device (GET, then PUT it back)."""
        folder = self.rest("GET", "/rest/config/folders/" + FOLDER_ID)
        folder["devices"].append({"deviceID": other.device_id})
        self.rest("PUT", "/rest/config/folders/" + FOLDER_ID, folder)

    def connected_to(self, other):
        connections = self.rest("GET", "/rest/system/connections")["connections"]
        return connections.get(other.device_id, {}).get("connected", False)

    def pulled(self):
        """The names of every file this machine took from another (its ItemFinished events)
        since the first call, which makes Syncthing keep them."""
        events = self.rest("GET", "/rest/events?since=0&events=ItemFinished&timeout=1", timeout=15) or []
        return [e["data"]["item"] for e in events if e["data"].get("action") == "update"]

    def folder_state(self):
        return self.rest("GET", "/rest/db/status?folder=" + FOLDER_ID)

    def set_ignores(self, patterns):
        """The folder's .stignore, through the API (Syncthing writes the file and rescans)."""
        self.rest("POST", "/rest/db/ignores?folder=" + FOLDER_ID, {"ignore": patterns})

    def scan(self):
        self.rest("POST", "/rest/db/scan?folder=" + FOLDER_ID)


class Machine:
    """The hub or a sign: a root folder holding its Syncthing home and its sign folder."""

    def __init__(self, root, name):
        self.name = name
        self.root = os.path.join(root, name)
        self.folder = os.path.join(self.root, "sign")
        os.makedirs(self.folder)
        self.syncthing = Syncthing(self.root, name)
        self.program = None

    def status_path(self):
        return os.path.join(self.folder, "signs", self.name, "status.txt")

    def status(self):
        return read_status(self.status_path())


class Web:
    """glowtype-web on the hub's folder on a free loopback port, with a session of its own."""

    def __init__(self, program, machine):
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(machine.root, "config"))
        log = os.path.join(machine.root, "web.log")
        self.process = Process([program, "--dir", machine.folder, "--listen", "127.0.0.1:0"], log, env=env)

        def said_port():
            if not self.process.running():
                raise AssertionError("glowtype-web ended:\n" + self.process.tail())
            return re.search(r"127\.0\.0\.1:(\d+)", self.process.tail(50))
        port = wait_for("glowtype-web says its port", said_port, 20)
        self.origin = "http://127.0.0.1:%s" % port.group(1)
        self.opener = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))
        self.token = self.call("GET", "/api/session")["token"]

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        headers = {"Origin": self.origin, "Content-Type": "application/json"}
        if getattr(self, "token", None):
            headers["X-Glowtype-Token"] = self.token
        req = urllib.request.Request(self.origin + path, data=data, method=method, headers=headers)
        with self.opener.open(req, timeout=30) as res:
            return json.loads(res.read().decode() or "null")

    def save_message(self, name, text, pause_seconds=1):
        lines = [{"kind": "text", "text": text, "justify": 1, "textColor": 15, "screenColor": 1, "speed": 1,
                  "font": 1}]
        if pause_seconds:
            lines.append({"kind": "pause", "seconds": pause_seconds})
        self.call("PUT", "/api/messages/" + name, {"lines": lines})

    def save_show(self, messages, file="fileconf.dat"):
        self.call("PUT", "/api/shows/" + file, {"repeat": "continuous", "order": "alphabetical",
                                                 "messages": messages})


def start_sign(program, machine, extra_env=None, name_option=True):
    """glowtype --sign in the machine's folder on SDL's dummy driver (real time, no display)."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", **(extra_env or {}))
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    args = [program, "--sign"] + (["--name", machine.name] if name_option else [])
    machine.program = Process(args, os.path.join(machine.root, "sign.log"), cwd=machine.folder, env=env)
    return machine.program


class Fleet:
    """A hub and signs on the loopback; closing it stops every process it started."""

    def __init__(self, root, sign_names):
        if os.path.exists(root):
            shutil.rmtree(root)
        os.makedirs(root)
        self.root = root
        self.hub = Machine(root, "hub")
        self.signs = [Machine(root, n) for n in sign_names]
        self.web = None
        self._processes = []

    def machines(self):
        return [self.hub] + self.signs

    def start_syncthing(self, sign_folder_type, watcher_delay_s=1, rescan_s=20):
        """Every Syncthing started, then the recipe's REST calls: the hub shares its folder
        (send-receive) with each sign, each sign takes the hub's device and the folder."""
        for m in self.machines():
            m.syncthing.start()
            self._processes.append(m.syncthing.process)
        for m in self.machines():
            m.syncthing.wait_up()
        hub = self.hub.syncthing
        hub.add_folder(self.hub.folder, "sendreceive", [], watcher_delay_s, rescan_s)
        # Each machine has the other and the folder before they first meet:
        # a first meeting that fails (a device not known yet, a folder not
        # started yet, both dialling at once) is tried again only a while
        # later. So the hub waits to be called, and each sign calls only
        # once all is set, its hub device paused until then.
        for s in self.signs:
            hub.add_device(s.syncthing, dial=False)
            hub.share_with(s.syncthing)
        for s in self.signs:
            s.syncthing.add_device(hub, paused=True)
            s.syncthing.add_folder(s.folder, sign_folder_type, [hub], watcher_delay_s, rescan_s)
            s.syncthing.resume(hub)
        for s in self.signs:
            wait_for("%s connected to the hub" % s.name, lambda: hub.connected_to(s.syncthing), 90, 0.5)

    def start_web(self, program):
        self.web = Web(program, self.hub)
        self._processes.append(self.web.process)

    def start_signs(self, program, extra_env=None, name_option=True):
        for s in self.signs:
            self._processes.append(start_sign(program, s, (extra_env or {}).get(s.name), name_option))

    def check_running(self):
        for p in self._processes:
            if not p.running():
                raise AssertionError("%s ended:\n%s" % (" ".join(p.args), p.tail()))

    def close(self):
        for p in reversed(self._processes):
            p.stop()
        self._processes = []

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
