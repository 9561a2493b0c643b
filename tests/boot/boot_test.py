#!/usr/bin/env python3
"""Boots the Debian package on a fresh Debian 12 and checks the sign.

For each recipe of the README's "A sign that starts with the machine"
(cage, and X with matchbox): a Debian 12 root file system from this
machine's apt sources (mmdebstrap, cached between runs), the package
installed and the README's own steps run in it (its code blocks, read from
the README), a small show, an ext4 image, booted in QEMU (KVM when the
processor offers it, software emulation otherwise) with a virtio display, a
QEMU monitor for screendumps and a root shell on the serial console. It
checks what a person at the sign would see: the show fills the screen
within a time limit, status.txt says playing, a killed and a hung program
come back, a show copied in plays from the next message, and
`systemctl --user stop glowtype-sign` leaves the screen without the sign
while the session stays. Prints the times it measured; keeps the pictures
it judged as PNG files in the output folder; removes its images and ends
its machines.

Run as root: boot_test.py --deb DEB --show-maker MAKE_BOOT_SHOW --readme README.md --out DIR
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import textwrap
import threading
import time
import zlib

# What every sign has below the README's packages: a booting system with
# logins (libpam-systemd starts the user manager) and adduser for step 2.
BASE_PACKAGES = ["systemd-sysv", "udev", "dbus", "libpam-systemd", "linux-image-amd64", "procps", "kmod", "adduser"]
SUITE = "bookworm"
SOURCES = "/etc/apt/sources.list.d/debian.sources"
SCREEN = (1024, 768)
SHOW_PAUSE = 4  # seconds each message stays

# Packages of the build or the tests that must not be on the sign.
BUILD_PACKAGE = re.compile(r"(-dev|^(gcc|g\+\+)(-\d+)?|^cmake.*|^ninja-build|^chromium.*|^xvfb|^openbox|.*selenium.*"
                           r"|^libgtest.*|^libbenchmark.*|^lintian)$")


def log(recipe, text):
    print(f"[{time.strftime('%H:%M:%S')}] {recipe}: {text}", flush=True)


class Failure(Exception):
    pass


# ---------------------------------------------------------------- the README

def readme_blocks(readme):
    """The shell blocks of the section on booting into the sign, by their job."""
    text = open(readme, encoding="utf-8").read()
    start = text.index("### A sign that starts with the machine")
    end = text.find("\n### ", start + 10)
    section = text[start:end if end != -1 else len(text)]
    blocks = [textwrap.dedent(m.group(2)) for m in re.finditer(r"^( *)```\n(.*?)^\1```$", section, re.S | re.M)]
    found = {}
    for b in blocks:
        if "apt install -y ./glowtype" in b:
            found["install"] = b
        elif "adduser" in b:
            found["user"] = b
        elif "apt-get install -y cage" in b:
            found["cage"] = b
        elif "matchbox-window-manager" in b and "xinitrc" in b:
            found["x11"] = b
    missing = {"install", "user", "cage", "x11"} - found.keys()
    if missing:
        raise Failure(f"the README's section lacks the steps {sorted(missing)}")
    return found


def apt_packages(block):
    """The packages an `apt-get install -y ...` line of a block names."""
    names = []
    for line in block.splitlines():
        m = re.match(r"\s*apt-get install -y (.*)", line)
        if m:
            names += m.group(1).split()
    return names


# ------------------------------------------------------------ root file system

def deb_field(deb, field):
    return subprocess.run(["dpkg-deb", "-f", deb, field], check=True, capture_output=True, text=True).stdout.strip()


def package_names(field):
    """The first name of each alternative of a Depends-style field."""
    return [item.split("|")[0].split("(")[0].strip() for item in field.split(",") if item.strip()]


def cached_root(deb, blocks, cache_dir):
    """The tar of a Debian 12 root file system with every package the steps
    install already there (so a run needs no download), made once per
    package list."""
    packages = sorted(set(BASE_PACKAGES + apt_packages(blocks["cage"]) + apt_packages(blocks["x11"]) +
                          package_names(deb_field(deb, "Depends")) + package_names(deb_field(deb, "Recommends"))))
    sources = open(SOURCES, encoding="utf-8").read()
    key = hashlib.sha256(json.dumps([SUITE, packages, sources]).encode()).hexdigest()[:16]
    os.makedirs(cache_dir, exist_ok=True)
    tar = os.path.join(cache_dir, f"rootfs-{key}.tar")
    if os.path.exists(tar):
        log("cache", f"root file system {tar}")
        return tar
    # Only the newest root file system is kept.
    for old in os.listdir(cache_dir):
        if old.startswith("rootfs-"):
            path = os.path.join(cache_dir, old)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    log("cache", f"making the root file system ({len(packages)} packages) with mmdebstrap")
    started = time.monotonic()
    install = "chroot \"$1\" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q " + " ".join(packages)
    subprocess.run(["mmdebstrap", "--quiet", "--variant=apt", "--format=tar", "--include=" + ",".join(BASE_PACKAGES),
                    "--skip=cleanup/apt/lists", "--customize-hook=" + install, SUITE, tar + ".part", SOURCES],
                   check=True)
    os.rename(tar + ".part", tar)
    log("cache", f"made {tar} in {time.monotonic() - started:.0f} s")
    return tar


def in_chroot(root, script):
    """Runs a shell script inside root as root, with /proc, /sys and /dev
    mounted for it in a mount namespace of its own (gone when it ends)."""
    with open(os.path.join(root, "tmp/step.sh"), "w", encoding="utf-8") as f:
        f.write("export DEBIAN_FRONTEND=noninteractive\ncd /tmp\n" + script)
    mounts = ('mount -t proc proc "$1/proc" && mount -t sysfs sys "$1/sys" && mount --rbind /dev "$1/dev" && '
              'exec chroot "$1" /bin/sh -e /tmp/step.sh')
    result = subprocess.run(["unshare", "--mount", "--fork", "sh", "-ec", mounts, "sh", root],
                            capture_output=True, text=True)
    os.remove(os.path.join(root, "tmp/step.sh"))
    if result.returncode != 0:
        raise Failure(f"in the root file system:\n{script}\n--- said:\n{result.stdout[-3000:]}{result.stderr[-3000:]}")
    return result.stdout


def display(recipe):
    """cage or x11, for a recipe by the README (cage, x11) or by the setup
    script (setup-cage, setup-x11)."""
    return recipe.removeprefix("setup-")


# Every file and folder of /etc and /home with its owner, mode and checksum
# (the tools' own backups, NAME-, left out).
SNAPSHOT = ("(find /etc /home /var/lib/glowtype-sign-setup -xdev -not -name '*-' -printf '%p %u:%g %m\\n'; "
            "find /etc /home -xdev -type f -not -name '*-' -exec md5sum {} +) 2> /dev/null | sort")


def check_setup_script(root):
    """glowtype-sign-setup and --undo: for a new user, and for an existing
    one, which it changes only with --force; --undo leaves the machine as
    it found it (but for the home folder of a user it made)."""
    def differences(a, b, ignore=None):
        changed = set(a.splitlines()) ^ set(b.splitlines())
        return sorted(line for line in changed if not (ignore and ignore in line))

    before = in_chroot(root, SNAPSHOT)
    in_chroot(root, "glowtype-sign-setup sign cage")
    in_chroot(root, "grep -q -- '--autologin sign ' /etc/systemd/system/getty@tty1.service.d/autologin.conf\n"
                    "grep -q 'exec glowtype-sign-session cage' /home/sign/.profile\n"
                    "! glowtype-sign-setup sign cage\n"
                    "! glowtype-sign-setup other x11\n")
    in_chroot(root, "glowtype-sign-setup --undo sign")
    changed = differences(before, in_chroot(root, SNAPSHOT), ignore="/home/sign")
    if changed:
        raise Failure("glowtype-sign-setup --undo left changes:\n" + "\n".join(changed[:40]))
    in_chroot(root, 'rm -rf /home/sign\nadduser --disabled-password --gecos "" kiosk > /dev/null')
    before = in_chroot(root, SNAPSHOT)
    in_chroot(root, "! glowtype-sign-setup kiosk x11")
    changed = differences(before, in_chroot(root, SNAPSHOT))
    if changed:
        raise Failure("glowtype-sign-setup refused an existing user but changed:\n" + "\n".join(changed[:40]))
    in_chroot(root, "glowtype-sign-setup --force kiosk x11\ngrep -q startx /home/kiosk/.profile\n"
                    "grep -q 'exec glowtype-sign-session' /home/kiosk/.xinitrc\nglowtype-sign-setup --undo kiosk")
    changed = differences(before, in_chroot(root, SNAPSHOT))
    if changed:
        raise Failure("glowtype-sign-setup --undo of --force left changes:\n" + "\n".join(changed[:40]))
    in_chroot(root, "deluser --remove-home kiosk > /dev/null 2>&1")


def make_image(recipe, tar, deb, blocks, show_maker, work):
    """The sign's disk: the root file system, the package and the README's
    steps for the recipe, the show, and a root shell on the serial line
    for the test. Returns (image, kernel, initrd)."""
    root = os.path.join(work, "root")
    os.makedirs(root)
    subprocess.run(["tar", "-xf", tar, "-C", root], check=True)
    shutil.copy(deb, os.path.join(root, "tmp"))
    shutil.copy("/etc/resolv.conf", os.path.join(root, "etc/resolv.conf"))
    in_chroot(root, blocks["install"])
    installed = in_chroot(root, "dpkg-query -W -f '${Package}\\n'").split()
    build = [p for p in installed if BUILD_PACKAGE.match(p)]
    if build:
        raise Failure(f"the package brought packages of the build or the tests: {build}")
    if recipe.startswith("setup-"):
        check_setup_script(root)
        in_chroot(root, f"glowtype-sign-setup sign {display(recipe)}")
    else:
        in_chroot(root, blocks["user"])
        in_chroot(root, blocks[recipe])
    # Step 3: the show, owned by the sign's user; and the one copied in later.
    show = os.path.join(root, "home/sign/sign")
    os.makedirs(show)
    subprocess.run([show_maker, show, str(SHOW_PAUSE), "BLUE:1"], check=True)
    later = os.path.join(root, "opt/boot-test/show")
    os.makedirs(later)
    subprocess.run([show_maker, later, str(SHOW_PAUSE), "GREEN:2"], check=True)
    in_chroot(root, "chown -R sign: /home/sign/sign\nchmod -R a+rX /opt/boot-test")
    # The machine around the sign (not the README's): the disk, a name, and
    # root logged in on the serial console for the test to type into.
    with open(os.path.join(root, "etc/fstab"), "w") as f:
        f.write("/dev/vda / ext4 rw,errors=remount-ro 0 1\n")
    with open(os.path.join(root, "etc/hostname"), "w") as f:
        f.write("sign\n")
    dropin = os.path.join(root, "etc/systemd/system/serial-getty@ttyS0.service.d")
    os.makedirs(dropin)
    with open(os.path.join(dropin, "autologin.conf"), "w") as f:
        f.write("[Service]\nExecStart=\nExecStart=-/sbin/agetty --autologin root --noclear -L 115200 %I vt102\n")
    boot = os.path.join(root, "boot")
    kernel = max(n for n in os.listdir(boot) if n.startswith("vmlinuz-"))
    initrd = max(n for n in os.listdir(boot) if n.startswith("initrd.img-"))
    shutil.copy(os.path.join(boot, kernel), os.path.join(work, "vmlinuz"))
    shutil.copy(os.path.join(boot, initrd), os.path.join(work, "initrd"))
    used = int(subprocess.run(["du", "-sxm", root], check=True, capture_output=True, text=True).stdout.split()[0])
    image = os.path.join(work, "disk.img")
    open(image, "wb").close()
    size = used + used // 4 + 256
    subprocess.run(["mkfs.ext4", "-q", "-F", "-L", "sign", "-d", root, image, f"{size}M"], check=True)
    shutil.rmtree(root)
    log(recipe, f"image {size} MB ({used} MB of files, {len(installed)} packages)")
    return image, os.path.join(work, "vmlinuz"), os.path.join(work, "initrd"), used


# ------------------------------------------------------------------- pictures

def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    if not m:
        raise Failure(f"{path}: not a PPM")
    width, height = int(m.group(1)), int(m.group(2))
    return width, height, data[m.end():m.end() + width * height * 3]


def colours(width, height, pixels):
    """Fractions of the screen that are the sign's blue, its green, and black."""
    blue = green = black = total = 0
    for i in range(0, width * height * 3, 3 * 7):
        r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
        total += 1
        if b >= 120 and r <= 60 and g <= 60:
            blue += 1
        elif g >= 120 and r <= 60 and b <= 60:
            green += 1
        elif r < 30 and g < 30 and b < 30:
            black += 1
    return {"blue": blue / total, "green": green / total, "black": black / total}


def write_png(path, width, height, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + pixels[y * width * 3:(y + 1) * width * 3] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------- the machine

def kvm_usable():
    """KVM only where the processor offers virtualisation to this machine
    (a /dev/kvm without it hangs the guest)."""
    if not os.access("/dev/kvm", os.R_OK | os.W_OK):
        return False
    with open("/proc/cpuinfo") as f:
        return re.search(r"^flags\s*:.*\b(vmx|svm)\b", f.read(), re.M) is not None


class Machine:
    """One QEMU with its monitor and serial console on Unix sockets."""

    def __init__(self, recipe, work, image, kernel, initrd):
        self.recipe, self.work = recipe, work
        self.monitor_path = os.path.join(work, "monitor.sock")
        self.serial_path = os.path.join(work, "serial.sock")
        accel = ["-accel", "kvm", "-cpu", "host"] if kvm_usable() else ["-accel", "tcg,thread=multi"]
        self.accel = accel[1]
        self.console = bytearray()
        self.console_log = open(os.path.join(work, "..", f"{recipe}-console.log"), "wb")
        self.qemu = subprocess.Popen(
            ["qemu-system-x86_64", *accel, "-smp", "2", "-m", "2048", "-nodefaults", "-no-reboot",
             "-display", "none", "-device", f"virtio-vga,xres={SCREEN[0]},yres={SCREEN[1]}",
             "-drive", f"file={image},format=raw,if=virtio", "-kernel", kernel, "-initrd", initrd,
             "-append", "root=/dev/vda rw console=ttyS0 quiet loglevel=3",
             "-serial", f"unix:{self.serial_path},server=on,wait=off",
             "-monitor", f"unix:{self.monitor_path},server=on,wait=off"],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "qemu.err"), "wb"))
        self.started = time.monotonic()
        self.monitor = self._connect(self.monitor_path)
        self._monitor_reply()
        self.serial = self._connect(self.serial_path)
        self.reader = threading.Thread(target=self._read_serial, daemon=True)
        self.reader.start()
        self.commands = 0
        self.dumps = 0

    def _connect(self, path):
        for _ in range(100):
            if self.qemu.poll() is not None:
                raise Failure(f"QEMU ended: {open(os.path.join(self.work, 'qemu.err')).read()}")
            try:
                s = socket.socket(socket.AF_UNIX)
                s.connect(path)
                return s
            except OSError:
                time.sleep(0.1)
        raise Failure(f"no QEMU socket {path}")

    def _monitor_reply(self):
        reply = b""
        while not reply.endswith(b"(qemu) "):
            part = self.monitor.recv(4096)
            if not part:
                raise Failure("QEMU's monitor closed")
            reply += part
        return reply

    def _read_serial(self):
        while True:
            try:
                part = self.serial.recv(4096)
            except OSError:
                return
            if not part:
                return
            self.console += part
            self.console_log.write(part)
            self.console_log.flush()

    def elapsed(self):
        return time.monotonic() - self.started

    def screen(self, keep=None):
        """The screen now: its size and colour fractions; kept as PNG under
        the name keep."""
        self.dumps += 1
        path = os.path.join(self.work, "screen.ppm")
        self.monitor.sendall(f"screendump {path}\n".encode())
        self._monitor_reply()
        width, height, pixels = read_ppm(path)
        if keep:
            write_png(os.path.join(self.work, "..", f"{self.recipe}-{keep}.png"), width, height, pixels)
        return (width, height), colours(width, height, pixels)

    def run(self, command, timeout=60):
        """Types a command into the root shell; its output and status."""
        self.commands += 1
        n = self.commands
        self.serial.sendall(f"echo @@S{n}@@; {command}; echo @@E{n} $?@@\n".encode())
        pattern = re.compile(rb"@@S%d@@\r?\n(.*?)@@E%d (\d+)@@" % (n, n), re.S)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            m = pattern.search(self.console)
            if m:
                return m.group(1).decode(errors="replace").replace("\r", ""), int(m.group(2))
            time.sleep(0.2)
        raise Failure(f"no answer to {command!r} in {timeout} s")

    def shell_ready(self, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                # No echo, no pager, no colours: plain answers to read.
                self.run("stty -echo; export SYSTEMD_PAGER=cat PAGER=cat SYSTEMD_COLORS=0 TERM=dumb", timeout=5)
                return
            except Failure:
                pass
        raise Failure("no shell on the serial console")

    def stop(self):
        if self.qemu.poll() is None:
            try:
                self.monitor.sendall(b"quit\n")
                self.qemu.wait(10)
            except (OSError, subprocess.TimeoutExpired):
                self.qemu.kill()
                self.qemu.wait()
        for s in (self.monitor, self.serial):
            s.close()
        self.console_log.close()


# ----------------------------------------------------------------- the checks

AS_SIGN = 'runuser -u sign -- env XDG_RUNTIME_DIR=/run/user/$(id -u sign)'


def unit(m, *args):
    out, _ = m.run(f"{AS_SIGN} systemctl --user {' '.join(args)}")
    return out.strip()


def main_pid(m):
    out = unit(m, "show", "-p", "MainPID", "-p", "ActiveState", "glowtype-sign")
    props = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return props.get("MainPID", "0"), props.get("ActiveState", "")


def wait_for(m, what, colour, limit, since, extra=lambda: True, keep=None):
    """Seconds from since until the screen is mostly colour and extra()
    holds; a failure after limit seconds."""
    while time.monotonic() - since < limit:
        size, seen = m.screen()
        if seen[colour] >= 0.85 and extra():
            if size != SCREEN:
                raise Failure(f"{what}: the screen is {size}, not {SCREEN}")
            m.screen(keep)
            return time.monotonic() - since
        time.sleep(0.5)
    m.screen(f"{what}-failed")
    raise Failure(f"{what}: the screen is not {colour} after {limit} s")


def session_pid(m, recipe):
    out, _ = m.run("pgrep -o -x " + ("cage" if display(recipe) == "cage" else "Xorg"))
    return out.strip()


def check_sign(recipe, m, first_frame_limit, figures):
    # Power-on to the show filling the screen.
    figures["first frame"] = wait_for(m, "first-frame", "blue", first_frame_limit, m.started, keep="first-frame")
    log(recipe, f"the show fills the screen {figures['first frame']:.0f} s after power-on")
    # The message's text is drawn just after its screen, well within its
    # pause (the screen is cleared again when it starts over).
    time.sleep(1.5)
    m.screen("showing")
    m.shell_ready(120)
    status, _ = m.run("cat /home/sign/sign/signs/*/status.txt")
    if "state: playing" not in status or "message: BLUE" not in status:
        raise Failure(f"status.txt: {status!r}")
    session = session_pid(m, recipe)
    if not session:
        raise Failure("no compositor or X server")

    # A killed program, then a hung one: only the program comes back.
    for signal, limit in (("KILL", 60), ("STOP", 120)):
        old, _ = main_pid(m)
        m.run(f"runuser -u sign -- pkill -{signal} -x glowtype")
        killed = time.monotonic()

        def restarted():
            pid, state = main_pid(m)
            return pid not in (old, "0") and state == "active"
        figures[signal] = wait_for(m, f"after-{signal}", "blue", limit, killed, restarted, keep=f"after-{signal}")
        log(recipe, f"pkill -{signal}: the show is back after {figures[signal]:.0f} s")
    if session_pid(m, recipe) != session:
        raise Failure("the session was started again")

    # A show copied in plays from the next message.
    m.run(f"runuser -u sign -- sh -c 'cp /opt/boot-test/show/GREEN.MES ~/sign/ && "
          f"cp /opt/boot-test/show/fileconf.dat ~/sign/.fileconf.new && mv ~/sign/.fileconf.new ~/sign/fileconf.dat'")
    copied = time.monotonic()
    figures["copied show"] = wait_for(
        m, "copied-show", "green", 3 * SHOW_PAUSE + 10, copied,
        lambda: "message: GREEN" in m.run("cat /home/sign/sign/signs/*/status.txt")[0], keep="copied-show")
    log(recipe, f"the copied show is up after {figures['copied show']:.0f} s")

    # A stop leaves the screen without the sign, and the session stays.
    unit(m, "stop", "glowtype-sign")
    stopped = time.monotonic()
    while time.monotonic() - stopped < 20:
        _, seen = m.screen()
        if seen["green"] > 0.1:
            m.screen("stopped-failed")
            raise Failure(f"the show is on the screen {time.monotonic() - stopped:.0f} s after the stop")
        time.sleep(1)
    m.screen("stopped")
    state = unit(m, "is-active", "glowtype-sign")
    _, running = m.run("pgrep -x glowtype")
    if state != "inactive" or running == 0:
        raise Failure(f"after the stop the unit is {state!r}, glowtype {'runs' if running == 0 else 'is gone'}")
    if session_pid(m, recipe) != session:
        raise Failure("the stop ended the session")
    log(recipe, "stopped stays stopped (20 s), the session stays")
    unit(m, "start", "glowtype-sign")
    figures["start"] = wait_for(m, "started-again", "green", 60, time.monotonic(), keep="started-again")
    log(recipe, f"systemctl --user start: the show is back after {figures['start']:.0f} s")
    journal, _ = m.run("journalctl -b --no-pager -o short-precise _SYSTEMD_USER_UNIT=glowtype-sign.service "
                       "+ USER_UNIT=glowtype-sign.service", timeout=60)
    with open(os.path.join(m.work, "..", f"{recipe}-journal.txt"), "w", encoding="utf-8") as f:
        f.write(journal)


def diagnose(m, path):
    """What the failed machine says of its sessions, displays and sign."""
    with open(path, "w", encoding="utf-8") as f:
        try:
            m.serial.sendall(b"q\n")  # out of a pager, if one is waiting
            m.shell_ready(30)
        except (Failure, OSError) as e:
            f.write(f"{e}\n")
            return
        for command in ("loginctl list-sessions", "ls -l /sys/class/drm /sys/class/drm/renderD*/device/driver", "ps -ef | grep -v ' \\[' | tail -40",
                        f"{AS_SIGN} systemctl --user status --no-pager glowtype-sign", "journalctl -b --no-pager -n 150",
                        "cat /home/sign/sign/signs/*/status.txt"):
            try:
                out, status = m.run(command, timeout=20)
                f.write(f"$ {command}  (status {status})\n{out}\n")
            except Failure as e:
                f.write(f"$ {command}\n{e}\n")
                return


def run_recipe(recipe, tar, deb, blocks, show_maker, out, first_frame_limit):
    for old in os.listdir(out):
        if old.startswith(f"{recipe}-"):
            path = os.path.join(out, old)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    work = os.path.join(out, f"{recipe}-work")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    figures = {}
    started = time.monotonic()
    machine = None
    try:
        image, kernel, initrd, used = make_image(recipe, tar, deb, blocks, show_maker, work)
        figures["files MB"] = used
        figures["image MB"] = os.path.getsize(image) // (1 << 20)
        figures["prepare"] = time.monotonic() - started
        machine = Machine(recipe, work, image, kernel, initrd)
        log(recipe, f"booting ({machine.accel})")
        check_sign(recipe, machine, first_frame_limit, figures)
        return recipe, figures, None
    except Failure as e:
        if machine:
            diagnose(machine, os.path.join(out, f"{recipe}-diagnostics.txt"))
        return recipe, figures, str(e)
    finally:
        if machine:
            machine.stop()
        shutil.rmtree(work, ignore_errors=True)
        figures["run"] = time.monotonic() - started


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--deb", required=True)
    parser.add_argument("--show-maker", required=True)
    parser.add_argument("--readme", required=True)
    parser.add_argument("--out", required=True, help="where the console logs and the judged screens go")
    parser.add_argument("--recipes", default="cage,x11,setup-cage",
                        help="cage, x11 (the README's steps), setup-cage, setup-x11 (glowtype-sign-setup)")
    parser.add_argument("--cache", default=os.path.join(os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")),
                                                       "glowtype-boot"))
    parser.add_argument("--first-frame-limit", type=int, help="seconds (default 120 with KVM, 300 without)")
    parser.add_argument("--jobs", type=int, default=3 if os.cpu_count() >= 8 else 1)
    args = parser.parse_args()
    if os.geteuid() != 0:
        sys.exit("boot_test.py: run as root (it makes a root file system and an image)")
    started = time.monotonic()
    args.out = os.path.abspath(args.out)
    os.makedirs(args.out, exist_ok=True)
    blocks = readme_blocks(args.readme)
    tar = cached_root(args.deb, blocks, args.cache)
    # Software emulation boots far slower than KVM.
    limit = args.first_frame_limit or (120 if kvm_usable() else 300)
    recipes = args.recipes.split(",")
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for recipe, figures, error in pool.map(
                lambda r: run_recipe(r, tar, args.deb, blocks, args.show_maker, args.out, limit), recipes):
            shown = ", ".join(f"{k} {v:.0f}" + ("" if k.endswith("MB") else " s") for k, v in figures.items())
            if error:
                failed += 1
                log(recipe, f"FAILED: {error}\n    ({shown}; console: {args.out}/{recipe}-console.log)")
            else:
                log(recipe, f"passed ({shown})")
    log("boot test", f"{len(recipes) - failed} passed, {failed} failed in {time.monotonic() - started:.0f} s; "
        f".deb {os.path.getsize(args.deb)} bytes")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
