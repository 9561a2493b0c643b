#!/usr/bin/python3
"""The page in a real browser: Debian's headless Chromium driven through
chromium-driver. Uploads a message, edits a line's text and colour and sees
the still picture change, saves, chooses the message for the show and saves
the show; then checks the files byte for byte. Opens saved shows of every
intermission and saves them unchanged; writes a message on the Editor tab
opened first; sees the page ask before it drops unsaved lines; edits a
schedule and sees the rest of schedule.txt kept and the week as the sign
reads it, then removes it. Sees the Now tab tell the sign's state, its
silence and its own screen, and Refresh bring a new picture. Makes a
message and a show by keyboard alone; keeps and deletes conflict copies
shown beside their message, show and schedule; checks each tab's address, the
filter and compact list, dragging lines and a show's messages, several
uploads at once. Runs axe-core on every tab and measures the phone's tap
targets. Takes screenshots of the page at a phone's and a desk's width. With "https", the
server speaks HTTPS with a certificate made here and asks for a password:
the page logs in, keeps a Secure cookie and gets HSTS.

usage: browser_test.py GLOWTYPE_WEB SCREENSHOT_DIR [https]
Exit status 77 (skipped) when Chromium, its driver or Selenium is missing.
"""
import base64
import glob
import hashlib
import gzip
import json
import os
import re
import shutil
import ssl
import subprocess
import sys
import tempfile
import time
import urllib.request

try:
    from selenium import webdriver
    from selenium.common.exceptions import StaleElementReferenceException, TimeoutException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support import expected_conditions as EC
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    print("selenium is not installed (python3-selenium)")
    sys.exit(77)

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
# axe-core, vendored (gzipped, as published in its npm package's axe.min.js):
# the test needs no network.
AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vendor", "axe-core", "axe.min.js.gz")
DRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"
# libfaketime (Debian's faketime) moves the web program's clock on by what a
# file says, so that a sign's status.txt can have arrived minutes ago by
# that clock: the arrival (the inode's change time) is what "last seen"
# counts from, and no tool sets it back.
FAKETIME = next(iter(glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1")), None)

# A one-line message as the program's editor writes it: HELLO, white on
# blue, left, 100%, font 1.
HELLO = (b" 7 \r\nHELLO\r\n 115011100  0  0  0 1 5011 1\r\n \r\n"
         b" 115011100  0  0  0 0 0011 1\r\n 1 \r\n")
# The same line after the page changed its text to HI THERE and its text
# colour to yellow: the layout attributes follow the new text.
EDITED = (b" 7 \r\nHI THERE\r\n 114011100  0  0  0 1 8011 1\r\n \r\n"
          b" 115011100  0  0  0 0 0011 1\r\n 1 \r\n")
# A counted show of two messages, random order, no delay: what Step 6's F10
# writes for the same choices.
SHOW = b" 3 \r\n 1 \r\n 1 \r\n 2 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nHELLO\r\n"
PASSWORD = "a password of the test"
# A schedule as a user writes it: comments, a blank line, days spelt
# their own way, a comment after a rule and a line the sign ignores.
SCHEDULE = (b"# days  from   to     show\n"
            b"Mon-Fri 8:00   12:00  fileconf.dat\n"
            b"\n"
            b"Sat,Sun 10:00  16:00  fileconf.dat  # weekends\n"
            b"Mon-Fry 09:00  10:00  fileconf.dat\n"
            b"# more to come\n")
INTERMISSIONS = ["Blank Screen (No Effects)", "Random (All Effects)", "Lines", "Circles", "Boxes",
                 "Filled Boxes", "Combination", "Twister", "Picture"]


def saved_show(intermission):
    """A show with a delay and the given intermission (1-9) that also holds
    values for the ways of repeating it does not use, as the program keeps
    them after a detour through the steps."""
    repeat = 1 + intermission % 3
    numbers = (repeat, 1 + intermission % 2, 1, intermission, 1, 10 + intermission, 0, 5 * intermission,
               intermission)
    return "".join(" %d \r\n" % n for n in numbers).encode() + b"HELLO\r\n"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def make_certificate(work):
    """A self-signed certificate for 127.0.0.1, and its public key's SHA-256
    (base64) for Chromium to trust it alone."""
    cert, key = os.path.join(work, "cert.pem"), os.path.join(work, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, capture_output=True)
    pub = subprocess.run(["openssl", "x509", "-in", cert, "-pubkey", "-noout"], check=True, capture_output=True).stdout
    der = subprocess.run(["openssl", "pkey", "-pubin", "-outform", "der"], input=pub, check=True,
                         capture_output=True).stdout
    return cert, key, base64.b64encode(hashlib.sha256(der).digest()).decode()


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "https"):
        print(__doc__)
        return 2
    web, shots = sys.argv[1], sys.argv[2]
    https = len(sys.argv) == 4
    if not os.path.exists(CHROMIUM) or not os.path.exists(DRIVER):
        print("chromium or chromium-driver is not installed")
        return 77
    if https and not shutil.which("openssl"):
        print("openssl is not installed")
        return 77
    if https:
        shots = os.path.join(shots, "https")
    os.makedirs(shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="glowtype-browser-")
    folder = os.path.join(work, "sign")
    profile = os.path.join(work, "profile")
    os.makedirs(folder)
    upload = os.path.join(work, "HELLO.MES")
    with open(upload, "wb") as f:
        f.write(HELLO)

    # Any free port, as the server says on its first line.
    command = [web, "--dir", folder, "--listen", "127.0.0.1:0"]
    tls = None
    if https:
        cert, key, spki = make_certificate(work)
        tls = ssl.create_default_context(cafile=cert)
        password_file = os.path.join(work, "password")
        with open(password_file, "w") as f:
            f.write(PASSWORD + "\n")
        command += ["--tls-cert", cert, "--tls-key", key, "--password-file", password_file]
    web_clock = os.path.join(work, "web-clock")
    env = dict(os.environ)
    if FAKETIME:
        with open(web_clock, "w") as f:
            f.write("+0\n")
        # Re-read at most once a second; sessions keep the real monotonic
        # clock, and file times are the real ones.
        env.update(LD_PRELOAD=FAKETIME, FAKETIME_TIMESTAMP_FILE=web_clock, FAKETIME_CACHE_DURATION="1",
                   FAKETIME_DONT_FAKE_MONOTONIC="1", NO_FAKE_STAT="1")
        # A sanitized build wants its runtime first among the preloaded
        # libraries; libfaketime only wraps the clock calls, so the order
        # does not matter to it.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
    server = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
    driver = None
    try:
        first = server.stderr.readline()
        match = re.search(r"on (https?://127\.0\.0\.1:\d+/)", first)
        if not match:
            fail("glowtype-web did not start: " + first)
        url = match.group(1)

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for arg in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile):
            options.add_argument(arg)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
        if https:
            options.add_argument("--ignore-certificate-errors-spki-list=" + spki)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = webdriver.Chrome(service=Service(DRIVER), options=options)
        driver.set_window_size(1280, 900)
        wait = WebDriverWait(driver, 30, poll_frequency=0.05)

        def card(name):
            try:
                return wait.until(EC.presence_of_element_located(
                    (By.CSS_SELECTOR, '#message-list li[data-name="%s"]' % name)))
            except Exception:
                fail("no card for %s; the page said: %s" % (name, last_notice()))

        # Clicks as a user would: the element scrolled clear of the header.
        def click(element):
            driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", element)
            element.click()

        # What the page said last, for a failure's message.
        def last_notice():
            return driver.find_element(By.ID, "notice").get_attribute("textContent")

        def notice_says(text):
            # Read whether or not the notice is still on screen: it hides
            # itself after a few seconds, which a busy machine may miss.
            wait.until(lambda d: text in d.find_element(By.ID, "notice").get_attribute("textContent"))

        # The thumbnail's pixels as the page shows them.
        def thumbnail_bytes():
            data = driver.execute_script("""
                const img = document.getElementById('editor-thumb');
                if (!img.src || !img.complete || !img.naturalWidth) return '';
                const c = document.createElement('canvas');
                c.width = img.naturalWidth; c.height = img.naturalHeight;
                c.getContext('2d').drawImage(img, 0, 0);
                return c.toDataURL('image/png').split(',')[1];""")
            return base64.b64decode(data) if data else b""

        # A GET of the API with the page's session, beside the browser.
        def api_get(path):
            cookies = "; ".join("%s=%s" % (c["name"], c["value"]) for c in driver.get_cookies())
            request = urllib.request.Request(url + path, headers={"Cookie": cookies})
            return urllib.request.urlopen(request, context=tls)

        with gzip.open(AXE, "rt", encoding="utf-8") as f:
            axe_source = f.read()

        # axe-core's findings on the page as it is now: none is the goal.
        def axe_violations():
            driver.execute_script(axe_source)
            return driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "axe.run(document).then((r) => done(r.violations.map((v) => v.id + ' (' + v.impact + '): ' +"
                " v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', '))));")

        def tab_to(tab):
            click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="%s"]' % tab))
            wait.until(lambda d: d.find_element(By.ID, "tab-" + tab).is_displayed())

        # Keys pressed on whatever has the focus, as a keyboard user does.
        def press(*keys):
            ActionChains(driver).send_keys(*keys).perform()

        def focused(script):
            return driver.execute_script("const e = document.activeElement; return " + script + ";")

        # Tab (or Shift+Tab) until the focus is where the test wants it.
        def tab_until(script, what, back=False, limit=120):
            for _ in range(limit):
                if focused(script):
                    return
                if back:
                    ActionChains(driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
                else:
                    press(Keys.TAB)
            fail("the keyboard does not reach %s" % what)

        driver.get(url)
        if https:
            wait.until(EC.visibility_of_element_located((By.ID, "password"))).send_keys(PASSWORD)
            click(driver.find_element(By.CSS_SELECTOR, "#login-form button[type=submit]"))
        # The page has its session and its first list (empty) before a
        # user could act on it.
        wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#message-list li.empty")))
        driver.find_element(By.ID, "upload").send_keys(upload)
        card("HELLO")
        notice_says("HELLO uploaded")
        with open(os.path.join(folder, "HELLO.MES"), "rb") as f:
            if f.read() != HELLO:
                fail("the upload changed the file")
        # The card's thumbnail has loaded.
        wait.until(lambda d: d.execute_script(
            "const i = document.querySelector('#message-list li[data-name=\"HELLO\"] img');"
            "return !!i && i.complete && i.naturalWidth === 320;"))
        # Its text is cleared as soon as it is drawn: the card says so.
        wait.until(lambda d: "add a PAUSE after them" in card("HELLO").find_element(By.CSS_SELECTOR, ".warning").text)
        driver.save_screenshot(os.path.join(shots, "messages-desktop.png"))

        # Play shows the animated preview (fetched, as a blob), Still the
        # picture again.
        click(card("HELLO").find_element(By.XPATH, ".//button[text()='Play']"))
        wait.until(lambda d: d.execute_script(
            "const i = document.querySelector('#message-list li[data-name=\"HELLO\"] img');"
            "return !!i && i.src.startsWith('blob:') && i.complete && i.naturalWidth === 640;"))
        click(card("HELLO").find_element(By.XPATH, ".//button[text()='Still']"))
        wait.until(lambda d: d.execute_script(
            "const i = document.querySelector('#message-list li[data-name=\"HELLO\"] img');"
            "return !!i && i.complete && i.naturalWidth === 320;"))

        # The list may be drawn again while the page refreshes it: the
        # button is looked up afresh until a click lands.
        def click_edit(d):
            try:
                click(card("HELLO").find_element(By.XPATH, ".//button[text()='Edit']"))
                return True
            except StaleElementReferenceException:
                return False
        wait.until(click_edit)
        wait.until(EC.visibility_of_element_located((By.ID, "tab-editor")))
        wait.until(lambda d: thumbnail_bytes() != b"")
        before = thumbnail_bytes()

        text = driver.find_element(By.CSS_SELECTOR, "#lines .line-text")
        text.clear()
        text.send_keys("HI THERE")
        click(driver.find_element(By.CSS_SELECTOR, '#lines .text-colors .swatch[data-color="14"]'))
        # The screen colour (blue) is never offered as the text colour.
        if driver.find_element(By.CSS_SELECTOR, '#lines .text-colors .swatch[data-color="1"]').is_enabled():
            fail("the text colour can be the screen colour")
        # The master format changes the lines by the editor's own rule,
        # applied on the server; the line keeps what it was given.
        click(driver.find_element(By.CSS_SELECTOR, "#master summary"))
        wait.until(EC.visibility_of_element_located((By.ID, "master-justify")))
        for justify in ("3", "1"):
            Select(driver.find_element(By.ID, "master-justify")).select_by_value(justify)
            wait.until(lambda d: d.execute_script(
                "const s = document.querySelector('#lines .line-justify'); return s && s.value;") == justify)
        if driver.execute_script("return document.querySelector('#lines .line-text').value;") != "HI THERE":
            fail("the master format lost the line's text")
        click(driver.find_element(By.CSS_SELECTOR, "#master summary"))
        # The line is cleared as soon as it is drawn: the still is the
        # empty screen, and the page says so. A pause after it shows it.
        def editor_warning():
            w = driver.find_element(By.ID, "editor-warning")
            return w.get_attribute("textContent") if w.is_displayed() else ""
        wait.until(lambda d: "add a PAUSE after them" in editor_warning())
        click(driver.find_element(By.ID, "add-line"))
        Select(driver.find_elements(By.CSS_SELECTOR, "#lines .line-kind")[1]).select_by_value("pause")
        wait.until(lambda d: thumbnail_bytes() not in (b"", before) and editor_warning() == "")
        driver.save_screenshot(os.path.join(shots, "editor-desktop.png"))
        click(driver.find_elements(By.CSS_SELECTOR, '#lines .line button.danger')[1])
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#lines .line")) == 1)
        click(driver.find_element(By.ID, "save-message"))
        notice_says("HELLO saved")
        with open(os.path.join(folder, "HELLO.MES"), "rb") as f:
            got = f.read()
        if got != EDITED:
            fail("HELLO.MES after the edit is %r, not %r" % (got, EDITED))

        click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="show"]'))
        box = wait.until(EC.element_to_be_clickable((By.CSS_SELECTOR, '.pick-box[data-name="HELLO"]')))
        click(box)
        wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, '#show-chosen li[data-name="HELLO"]')))
        click(driver.find_element(By.CSS_SELECTOR, 'input[name="repeat"][value="counted"]'))
        times = driver.find_element(By.ID, "show-times")
        times.clear()
        times.send_keys("2")
        click(driver.find_element(By.ID, "save-show"))
        notice_says("Show saved as fileconf.dat")
        with open(os.path.join(folder, "fileconf.dat"), "rb") as f:
            got = f.read()
        if got != SHOW:
            fail("fileconf.dat is %r, not %r" % (got, SHOW))
        driver.save_screenshot(os.path.join(shots, "show-desktop.png"))

        # A saved show as the Show tab shows it when it is opened first,
        # saved again unchanged: the file stays as it was.
        for intermission in range(1, 10):
            want = saved_show(intermission)
            with open(os.path.join(folder, "fileconf.dat"), "wb") as f:
                f.write(want)
            driver.get(url)
            wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, '#message-list li[data-name="HELLO"]')))
            click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="show"]'))
            wait.until(lambda d: d.find_element(By.ID, "delay-seconds").get_attribute("value") == str(5 * intermission))
            shown = driver.execute_script("const s = document.getElementById('intermission');"
                                          "return s.options[s.selectedIndex].textContent;")
            if shown != INTERMISSIONS[intermission - 1]:
                fail("a show of intermission %d shows %r" % (intermission, shown))
            click(driver.find_element(By.ID, "save-show"))
            wait.until(lambda d: "Show saved" in last_notice())
            with open(os.path.join(folder, "fileconf.dat"), "rb") as f:
                got = f.read()
            if got != want:
                fail("a show of intermission %d saved unchanged is %r, not %r" % (intermission, got, want))
            driver.execute_script("document.getElementById('notice').textContent = '';")

        # The Editor tab opened first holds a new empty message: a line can
        # be added and the message saved.
        driver.get(url)
        card("HELLO")
        click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="editor"]'))
        try:
            wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#lines .line-text")) == 1)
        except TimeoutException:
            fail("the Editor tab opened first holds no new message")
        click(driver.find_element(By.ID, "add-line"))
        texts = driver.find_elements(By.CSS_SELECTOR, "#lines .line-text")
        if len(texts) != 2:
            fail("Add a line on the Editor tab opened first gives %d lines" % len(texts))
        texts[1].send_keys("FIRST")
        driver.find_element(By.ID, "message-name").send_keys("newone")
        click(driver.find_element(By.ID, "save-message"))
        notice_says("NEWONE saved")
        with api_get("api/messages/NEWONE") as res:
            lines = [line["text"] for line in json.load(res)["lines"]]
        if lines != ["", "FIRST"]:
            fail("the new message saved from the Editor tab opened first holds %r" % lines)

        # Unsaved lines are dropped only when the user says so: going to
        # Messages keeps them; New message and another message's Edit ask.
        def asked(what, action):
            action()
            try:
                alert = WebDriverWait(driver, 5, poll_frequency=0.05).until(EC.alert_is_present())
            except TimeoutException:
                fail(what + " over unsaved lines drops them without a question")
            return alert, alert.text

        # Read in one step: the editor may draw its lines again meanwhile.
        def line_texts():
            return driver.execute_script("return [...document.querySelectorAll('#lines .line-text')].map((t) => t.value);")

        texts[1].send_keys(" AGAIN")
        click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="messages"]'))
        alert, question = asked("New message", lambda: click(driver.find_element(By.ID, "new-message")))
        if "not saved" not in question:
            fail("New message over unsaved lines asks %r" % question)
        alert.dismiss()
        click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="editor"]'))
        if line_texts() != ["", "FIRST AGAIN"]:
            fail("the unsaved lines are %r after New message was refused" % line_texts())
        click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="messages"]'))
        alert, question = asked("Edit of another message", lambda: wait.until(click_edit))
        alert.accept()
        wait.until(lambda d: line_texts() == ["HI THERE"])
        # Nothing changed since HELLO was loaded: no question.
        click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="messages"]'))
        click(driver.find_element(By.ID, "new-message"))
        wait.until(lambda d: line_texts() == [""])
        # Leaving the page with unsaved lines: the browser asks.
        texts = driver.find_elements(By.CSS_SELECTOR, "#lines .line-text")
        texts[0].send_keys("UNSAVED")
        leaving = driver.execute_script(
            "const e = new Event('beforeunload', {cancelable: true}); window.dispatchEvent(e); return e.defaultPrevented;")
        if not leaving:
            fail("leaving the page with unsaved lines does not ask")
        with open(os.path.join(folder, "NEWONE.MES"), "rb") as f:
            if b"AGAIN" in f.read():
                fail("NEWONE.MES holds the lines that were not saved")

        # The Schedule tab saves into the file it read: comments, blank
        # lines, the user's spelling and the lines the sign ignores stay.
        def schedule_file():
            with open(os.path.join(folder, "schedule.txt"), "rb") as f:
                return f.read()

        def save_schedule():
            driver.execute_script("document.getElementById('notice').textContent = '';")
            click(driver.find_element(By.ID, "save-schedule"))
            notice_says("Schedule saved")

        with open(os.path.join(folder, "schedule.txt"), "wb") as f:
            f.write(SCHEDULE)
        click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="schedule"]'))
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#schedule tbody tr")) == 2)
        ignored = driver.find_element(By.ID, "ignored-lines").text
        if "Mon-Fry" not in ignored or "line 5" not in ignored:
            fail("the line the sign ignores is listed as %r" % ignored)
        save_schedule()
        if schedule_file() != SCHEDULE:
            fail("schedule.txt saved unchanged is %r" % schedule_file())
        # Changed beside the page: the save is refused and the tab shows
        # the file as it is now.
        with open(os.path.join(folder, "schedule.txt"), "ab") as f:
            f.write(b"Sun 01:00 02:00 fileconf.dat\n")
        click(driver.find_element(By.ID, "save-schedule"))
        notice_says("changed meanwhile")
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#schedule tbody tr")) == 3)
        with open(os.path.join(folder, "schedule.txt"), "wb") as f:
            f.write(SCHEDULE)
        click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="schedule"]'))
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#schedule tbody tr")) == 2)
        to = driver.find_elements(By.CSS_SELECTOR, "#schedule tbody tr")[1].find_elements(By.CSS_SELECTOR, "input.clock")[1]
        to.clear()
        to.send_keys("17")  # read as 17:00
        click(driver.find_element(By.ID, "add-rule"))
        save_schedule()
        want = SCHEDULE.replace(b"10:00  16:00", b"10:00  17:00").replace(
            b"# weekends\n", b"# weekends\nMon-Fri 08:00 18:00 fileconf.dat\n")
        if schedule_file() != want:
            fail("schedule.txt after one change and a new row is %r, not %r" % (schedule_file(), want))
        # The week as the sign reads it: the first rule that matches wins,
        # so Monday's new all-day row starts where the morning rule ends;
        # a stretch leads to its rule.
        def week_day(d):
            return driver.execute_script(
                "return [...document.querySelectorAll('#week-days > li')[arguments[0]].querySelectorAll('.week-item')]"
                ".map((b) => b.lastChild.textContent);", d)
        wait.until(lambda d: week_day(0) == ["08:00–12:00 fileconf.dat", "12:00–18:00 fileconf.dat"])
        if week_day(5) != ["10:00–17:00 fileconf.dat"]:
            fail("Saturday in the week view is %r" % week_day(5))
        click(driver.find_elements(By.CSS_SELECTOR, "#week-days > li")[5].find_element(By.CSS_SELECTOR, ".week-item"))
        if not focused("e === document.querySelectorAll('#schedule tbody tr')[1].querySelector('input.clock')"):
            fail("a stretch of the week does not lead to its rule")
        # Every row deleted: the comments stay, and no rule means no
        # schedule. Then the file itself is removed.
        for _ in range(3):
            click(driver.find_element(By.CSS_SELECTOR, "#schedule tbody tr button.danger"))
        click(driver.find_element(By.CSS_SELECTOR, "#ignored-lines button.danger"))
        save_schedule()
        if schedule_file() != b"# days  from   to     show\n\n# more to come\n":
            fail("schedule.txt without its rows is %r" % schedule_file())
        if not driver.find_element(By.ID, "no-schedule").is_displayed():
            fail("an empty schedule does not say that the show plays all day")
        click(driver.find_element(By.ID, "remove-schedule"))
        wait.until(EC.alert_is_present()).accept()
        notice_says("No schedule: the show plays all day")
        if os.path.exists(os.path.join(folder, "schedule.txt")):
            fail("Remove schedule.txt left the file")
        wait.until(lambda d: not d.find_element(By.ID, "remove-schedule").is_displayed())

        # The Now tab: no status.txt is no sign running; a sign whose clock
        # is 7 minutes slow is heard from just now, with a warning; one not
        # heard from for 7 minutes says so; the picture is the sign's own
        # screen.png, and Refresh asks for a new one and shows it when it
        # comes.
        def now_state():
            return driver.find_element(By.ID, "now-state").get_attribute("textContent")

        click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="now"]'))
        wait.until(lambda d: "not running" in now_state())
        with api_get("api/messages/HELLO/thumbnail.png") as res:
            first_picture = res.read()
        os.makedirs(os.path.join(folder, "signs", "t1"), exist_ok=True)
        with open(os.path.join(folder, "signs", "t1", "screen.png"), "wb") as f:
            f.write(first_picture)
        seven_minutes_ago = time.strftime("%Y-%m-%dT%H:%M:%S", time.localtime(time.time() - 7 * 60 - 5))
        with open(os.path.join(folder, "signs", "t1", "status.txt"), "w") as f:
            f.write("state: stopped by a key\nscreen: editor\nshow: fileconf.dat\nmessage: \nsince: %s\n"
                    "updated: %s\n" % (seven_minutes_ago, seven_minutes_ago))
        click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="messages"]'))
        click(driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="now"]'))
        wait.until(lambda d: "Stopped by a key: the editor is open" in now_state())
        silent = driver.find_element(By.ID, "now-silent")
        if silent.is_displayed() or "Last heard\njust now" not in driver.find_element(By.ID, "status").text:
            fail("a sign whose clock is slow, heard just now, shows %r" % silent.text)
        clock = driver.find_element(By.ID, "now-clock").text
        if not clock.startswith("t1: clock 7 min ") or not clock.endswith(" slow: check NTP"):
            fail("a sign whose clock is 7 minutes slow is flagged %r" % clock)
        if FAKETIME:
            with open(web_clock, "w") as f:
                f.write("+7m\n")
            try:
                wait.until(lambda d: "not been heard from for 7 minutes" in silent.text)
            except TimeoutException:
                fail("a sign silent for 7 minutes shows %r" % silent.text)
            with open(web_clock, "w") as f:
                f.write("+0\n")
            wait.until(lambda d: not silent.is_displayed())
        else:
            print("libfaketime is not installed (package faketime): a sign long silent is not shown")
        wait.until(lambda d: d.execute_script(
            "const i = document.getElementById('now-screen'); return i.complete && i.naturalWidth === 320;"))
        if "The sign's screen at" not in driver.find_element(By.ID, "now-screen-time").text:
            fail("the sign's picture has no time")
        screen_before = driver.find_element(By.ID, "now-screen").get_attribute("src")
        with open(os.path.join(folder, "signs", "t1", "status.txt"), "w") as f:
            f.write("state: off\nshow: \nmessage: \nsince: %s\nupdated: %s\n"
                    % (time.strftime("%Y-%m-%dT%H:%M:%S"), time.strftime("%Y-%m-%dT%H:%M:%S")))
        wait.until(lambda d: now_state().startswith("Off: "))
        if driver.find_element(By.ID, "now-silent").is_displayed():
            fail("a sign heard from just now is shown as silent")
        # The display's power: a switch under way, then a TV that did not
        # follow (asked after the switch).
        def now_display():
            return driver.find_element(By.ID, "now-display").get_attribute("textContent")

        for lines, words in (
                ("display: on\ndisplay-method: cec\ndisplay-switching: asleep\n",
                 "Screen on (HDMI-CEC). Putting it to sleep now."),
                ("display: on\ndisplay-method: cec\ndisplay-problem: the TV says it is on after standby\n"
                 "display-check: the TV says it is on after standby\n",
                 "Screen on (HDMI-CEC). It did not follow: the TV says it is on after standby."),
                ("display: asleep\ndisplay-method: cec\ndisplay-check: the TV did not say whether it is asleep\n",
                 "Screen asleep (HDMI-CEC). The TV did not say whether it is asleep.")):
            with open(os.path.join(folder, "signs", "t1", "status.txt"), "w") as f:
                f.write("state: off\nshow: \nmessage: \nsince: %s\nupdated: %s\n%s"
                        % (time.strftime("%Y-%m-%dT%H:%M:%S"), time.strftime("%Y-%m-%dT%H:%M:%S"), lines))
            try:
                wait.until(lambda d: now_display() == words)
            except TimeoutException:
                fail("the display's power is shown as %r, not %r" % (now_display(), words))
        click(driver.find_element(By.ID, "refresh-screen"))
        request = os.path.join(folder, "signs", "t1", "screen.request")
        deadline = time.time() + 10
        while not os.path.exists(request) and time.time() < deadline:
            time.sleep(0.05)
        if not os.path.exists(request):
            fail("Refresh did not ask the sign for its screen")
        # The sign's part: a new picture, then the request taken away.
        with api_get("api/messages/NEWONE/thumbnail.png") as res:
            picture = res.read()
        with open(os.path.join(folder, "signs", "t1", "screen.png.new"), "wb") as f:
            f.write(picture)
        os.replace(os.path.join(folder, "signs", "t1", "screen.png.new"), os.path.join(folder, "signs", "t1", "screen.png"))
        os.remove(request)
        wait.until(lambda d: d.find_element(By.ID, "now-screen").get_attribute("src") != screen_before)
        wait.until(lambda d: "New picture" in d.find_element(By.ID, "refresh-note").text)
        os.remove(os.path.join(folder, "signs", "t1", "status.txt"))
        os.remove(os.path.join(folder, "signs", "t1", "screen.png"))

        # A fleet: a card per sign, by name, with its clock flagged when it
        # is far from this machine's.
        os.makedirs(os.path.join(folder, "signs", "door"), exist_ok=True)
        slow = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(time.time() - 150))
        with open(os.path.join(folder, "signs", "door", "status.txt"), "w") as f:
            f.write("state: off\nshow: \nmessage: \nupdated: %s\nzone: +00:00\nsign: door\n" % slow)
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#now-signs li")) == 2)
        cards = [li.text for li in driver.find_elements(By.CSS_SELECTOR, "#now-signs li")]
        if (not cards[0].startswith("door") or "last seen just now" not in cards[0] or "slow: check NTP" not in cards[0]
                or not cards[1].startswith("t1") or "t1 is not running" not in cards[1]):
            fail("the fleet's cards: %r" % cards)
        if driver.find_element(By.ID, "now-one").is_displayed():
            fail("with two signs the tab still shows one sign apart from the cards")

        # Each card's buttons are its sign's own: named for it, and each
        # acts on that sign's folder alone.
        def sign_button(label):
            return driver.find_element(By.CSS_SELECTOR, '#now-signs button[aria-label="%s"]' % label)

        def sign_file(name, file):
            return os.path.join(folder, "signs", name, file)

        click(sign_button("Screen off now: door"))
        wait.until(lambda d: os.path.exists(sign_file("door", "display.txt")))
        with open(sign_file("door", "display.txt")) as f:
            order = f.read()
        if order != "off\n":
            fail("Screen off now on door's card wrote %r" % order)
        if os.path.exists(sign_file("t1", "display.txt")) or os.path.exists(os.path.join(folder, "display.txt")):
            fail("Screen off now on door's card reached another sign")
        click(sign_button("Screen on now: t1"))
        wait.until(lambda d: os.path.exists(sign_file("t1", "display.txt")))
        with open(sign_file("door", "display.txt")) as f:
            if f.read() != "off\n":
                fail("Screen on now on t1's card changed door's order")
        door_card = driver.find_element(By.CSS_SELECTOR, '#now-signs li[data-sign="door"]')
        if door_card.find_elements(By.TAG_NAME, "img") and door_card.find_element(By.TAG_NAME, "img").is_displayed():
            fail("door's card shows a picture door never took")
        click(sign_button("Refresh the picture: door"))
        wait.until(lambda d: os.path.exists(sign_file("door", "screen.request")))
        if os.path.exists(sign_file("t1", "screen.request")):
            fail("Refresh on door's card asked t1 too")
        with open(sign_file("door", "screen.png.new"), "wb") as f:
            f.write(picture)
        os.replace(sign_file("door", "screen.png.new"), sign_file("door", "screen.png"))
        os.remove(sign_file("door", "screen.request"))
        wait.until(lambda d: "New picture" in door_card.text)
        wait.until(lambda d: d.execute_script(
            "const i = document.querySelector('#now-signs li[data-sign=\"door\"] img');"
            "return !i.hidden && i.complete && i.naturalWidth === 320 && i.src.includes('/api/signs/door/');"))
        # An order left at the top of the folder by an older version is
        # said to be obeyed by no sign, and can be removed.
        with open(os.path.join(folder, "display.txt"), "w") as f:
            f.write("off\n")
        wait.until(lambda d: d.find_element(By.ID, "folder-order").is_displayed())
        if "no sign obeys it" not in driver.find_element(By.ID, "folder-order").text:
            fail("the old display.txt is shown as %r" % driver.find_element(By.ID, "folder-order").text)
        click(driver.find_element(By.ID, "folder-order-remove"))
        wait.until(lambda d: not os.path.exists(os.path.join(folder, "display.txt")))
        wait.until(lambda d: not d.find_element(By.ID, "folder-order").is_displayed())
        for name in ("door", "t1"):
            for file in ("display.txt", "screen.png"):
                if os.path.exists(sign_file(name, file)):
                    os.remove(sign_file(name, file))

        # Conflict copies beside their files: HELLO's under HELLO's card,
        # with its device, time, picture and first line; a copy of a message
        # not here on a card of its own; the show's on the Show tab against
        # the show, schedule.txt's on the Schedule tab; the count at the top
        # of the Messages tab. Keep this one and Delete work from there.
        def write(name, data):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)

        def read(name):
            with open(os.path.join(folder, name), "rb") as f:
                return f.read()

        # A list may be drawn again while it is read: each look is one step.
        def copy_text(at, copy):
            return driver.execute_script("const e = document.querySelector(arguments[0] + ' [data-copy=\"' + arguments[1] + '\"]');"
                                         "return e ? e.innerText : '';", at, copy)

        def settle(at, copy, label):
            def clicked(d):
                try:
                    click(d.find_element(By.CSS_SELECTOR, '%s [data-copy="%s"] button[aria-label^="%s"]' % (at, copy, label)))
                    return True
                except StaleElementReferenceException:
                    return False
            wait.until(clicked)
            wait.until(EC.alert_is_present()).accept()
            wait.until(lambda d: not os.path.exists(os.path.join(folder, copy)))

        hello = read("HELLO.MES")
        copy, gone = "HELLO.sync-conflict-20270101-101500-ABCDEF1.MES", "GONE.sync-conflict-20270102-090000-ZZZZZZZ.MES"
        show_copy, schedule_copy = ("fileconf.sync-conflict-20270103-120000-ABCDEF1.dat",
                                    "schedule.sync-conflict-20270104-080000-ZZZZZZZ.txt")
        howdy = HELLO.replace(b"HELLO", b"HOWDY")
        write(copy, howdy)
        write(gone, HELLO)
        write(show_copy, b" 3 \r\n 2 \r\n 2 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nNEWONE\r\nHELLO\r\n")
        write(schedule_copy, b"Sat 09:00 12:00 fileconf.dat\n")
        tab_to("messages")
        beside = '#message-list li.card[data-name="HELLO"]'
        wait.until(lambda d: "First line: HOWDY" in copy_text(beside, copy))
        if "From device ABCDEF1, January 1, 2027" not in copy_text(beside, copy):
            fail("HELLO's copy says %r" % copy_text(beside, copy))
        wait.until(lambda d: d.execute_script("const i = document.querySelector(arguments[0] + ' .copy img');"
                                              "return !!i && i.complete && i.naturalWidth === 320;", beside))
        wait.until(lambda d: "First line: HELLO" in copy_text('#message-list li.card.orphan[data-name="GONE"]', gone))
        summary = driver.find_element(By.ID, "conflicts-summary").text
        if summary != "4 conflict copies: see GONE, HELLO, the show fileconf.dat, the schedule.":
            fail("the count of conflict copies says %r" % summary)
        found = axe_violations()
        if found:
            fail("axe-core on the Messages tab with conflict copies: %s" % found)
        driver.save_screenshot(os.path.join(shots, "conflicts-desktop.png"))
        settle("#message-list", copy, "Keep this one: the copy of HELLO from device ABCDEF1")
        if read("HELLO.MES") != howdy:
            fail("Keep this one did not make the copy HELLO")
        wait.until(lambda d: not d.find_elements(By.CSS_SELECTOR, '[data-copy="%s"]' % copy))
        settle("#message-list", gone, "Keep this one: the copy of GONE")
        if read("GONE.MES") != HELLO:
            fail("Keep this one did not bring GONE back")
        wait.until(lambda d: d.execute_script(
            "const c = document.querySelector('#message-list li.card[data-name=\"GONE\"]');"
            "return !!c && !c.classList.contains('orphan');"))

        tab_to("show")
        wait.until(lambda d: "In the copy" in copy_text("#show-conflicts", show_copy))
        lists = driver.execute_script("return [...document.querySelectorAll('#show-conflicts ol.copy-show')]"
                                      ".map((ol) => [...ol.children].map((li) => li.textContent));")
        if lists != [["HELLO"], ["NEWONE (only here)", "HELLO"]]:
            fail("the show's copy against the show shows %r" % lists)
        found = axe_violations()
        if found:
            fail("axe-core on the Show tab with a conflict copy: %s" % found)
        settle("#show-conflicts", show_copy, "Delete the copy of fileconf.dat from device ABCDEF1")
        wait.until(lambda d: not d.find_element(By.ID, "show-conflicts").is_displayed())

        tab_to("schedule")
        wait.until(lambda d: "Sat 09:00 12:00" in copy_text("#schedule-conflicts", schedule_copy)
                   and "(no schedule.txt)" in copy_text("#schedule-conflicts", schedule_copy))
        settle("#schedule-conflicts", schedule_copy, "Keep this one: the copy of schedule.txt")
        if read("schedule.txt") != b"Sat 09:00 12:00 fileconf.dat\n":
            fail("Keep this one did not make the copy schedule.txt")
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#schedule tbody tr")) == 1)
        for name in ("GONE.MES", "schedule.txt"):
            os.remove(os.path.join(folder, name))
        write("HELLO.MES", hello)

        # Every tab by keyboard alone: a message made and saved, then a
        # show built of it. No clicks from here to the show's save.
        driver.get(url + "#/messages")
        card("HELLO")
        driver.execute_script("document.getElementById('notice').textContent = '';")
        tab_until("e.id === 'new-message'", "New message")
        press(Keys.ENTER)
        # The unsaved lines of before: the user lets them go.
        try:
            WebDriverWait(driver, 2).until(EC.alert_is_present()).accept()
        except TimeoutException:
            fail("New message over the unsaved lines did not ask")
        try:
            wait.until(lambda d: focused("e.classList.contains('line-text')"))
        except TimeoutException:
            fail("after New message the focus is on %s" % focused("e.outerHTML.slice(0, 80) + ' ' + location.hash"))
        if "#/editor" not in driver.current_url:
            fail("New message is not at the editor's address: %s" % driver.current_url)
        press("KEYS")
        # One line's Tab stops: each colour is one stop, the arrows choose.
        tab_until("e.closest('.text-colors') !== null", "the line's text colours")
        before_colour = focused("e.dataset.color")
        press(Keys.ARROW_RIGHT)
        wait.until(lambda d: focused("e.getAttribute('aria-checked') === 'true' && e.closest('.text-colors') !== null")
                   and focused("e.dataset.color") != before_colour)
        stops = driver.execute_script("""
            const li = document.querySelector('#lines .line');
            return [...li.querySelectorAll('button, select, input, [tabindex]')].filter((e) =>
              !e.disabled && e.tabIndex >= 0 && e.offsetParent !== null).length;""")
        if stops > 16:
            fail("a text line costs %d Tab stops" % stops)
        tab_until("e.id === 'message-name'", "the name box", back=True)
        press("KEYS")
        press(Keys.TAB)
        if not focused("e.id === 'save-message'"):
            fail("Save does not follow the name box")
        press(Keys.ENTER)
        notice_says("KEYS saved")
        if "#/editor/KEYS" not in driver.current_url:
            fail("the saved message is not at its own address: %s" % driver.current_url)
        # To the Show tab: back to the tabs, then the arrows.
        tab_until("e.getAttribute('role') === 'tab'", "the tabs", back=True)
        for _ in range(5):
            if focused("e.dataset.tab") == "show":
                break
            press(Keys.ARROW_RIGHT)
        wait.until(lambda d: d.find_element(By.ID, "tab-show").is_displayed())
        wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, '.pick-box[data-name="KEYS"]')))
        tab_until("e.classList.contains('pick-box') && e.dataset.name === 'KEYS'", "the KEYS box")
        press(Keys.SPACE)
        wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, '#show-chosen li[data-name="KEYS"]')))
        tab_until("e.id === 'save-show'", "Save as the show")
        press(Keys.ENTER)
        notice_says("Show saved as fileconf.dat")
        with open(os.path.join(folder, "fileconf.dat"), "rb") as f:
            if b"KEYS\r\n" not in f.read():
                fail("the show built by keyboard does not hold KEYS")

        # Each tab has its address: a reload keeps the message open, Back
        # goes to the tab before.
        driver.get(url + "#/editor/HELLO")
        wait.until(lambda d: line_texts() == ["HI THERE"])
        tab_to("schedule")
        wait.until(lambda d: d.current_url.endswith("#/schedule"))
        driver.refresh()
        wait.until(lambda d: d.find_element(By.ID, "tab-schedule").is_displayed())
        driver.back()
        wait.until(lambda d: d.find_element(By.ID, "tab-editor").is_displayed() and line_texts() == ["HI THERE"])
        # The address of a message that is not there: the list, and why.
        driver.get(url + "#/editor/NOPE")
        notice_says("there is no NOPE.MES")
        wait.until(lambda d: d.find_element(By.ID, "tab-messages").is_displayed() and d.current_url.endswith("#/messages"))

        # The filter box and the compact list.
        tab_to("messages")
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#message-list li.card")) == 3)
        driver.find_element(By.ID, "message-filter").send_keys("ke")
        wait.until(lambda d: [c.get_attribute("data-name") for c in d.find_elements(By.CSS_SELECTOR, "#message-list li.card")
                              if c.is_displayed()] == ["KEYS"])
        driver.find_element(By.ID, "message-filter").clear()
        driver.find_element(By.ID, "message-filter").send_keys(Keys.BACKSPACE)
        click(driver.find_element(By.ID, "compact"))
        if driver.find_element(By.CSS_SELECTOR, "#message-list li.card .thumb").is_displayed():
            fail("the compact list shows pictures")
        click(driver.find_element(By.ID, "compact"))

        # Drag to reorder, as a mouse does it (the browser's drag events),
        # and the arrows kept: the focus follows the line it moved.
        drag = """
            const [from, to, after] = arguments;
            const dt = new DataTransfer();
            from.dispatchEvent(new DragEvent('dragstart', {dataTransfer: dt, bubbles: true}));
            const r = to.getBoundingClientRect();
            const y = after ? r.bottom - 2 : r.top + 2;
            for (const kind of ['dragover', 'drop'])
              to.dispatchEvent(new DragEvent(kind, {dataTransfer: dt, bubbles: true, cancelable: true, clientY: y}));
            from.dispatchEvent(new DragEvent('dragend', {dataTransfer: dt, bubbles: true}));"""
        click(driver.find_element(By.ID, "new-message"))
        wait.until(lambda d: line_texts() == [""])
        driver.find_element(By.CSS_SELECTOR, "#lines .line-text").send_keys("A")
        for text in ("B", "C"):
            click(driver.find_element(By.ID, "add-line"))
            driver.find_elements(By.CSS_SELECTOR, "#lines .line-text")[-1].send_keys(text)
        lines_now = driver.find_elements(By.CSS_SELECTOR, "#lines > li")
        driver.execute_script(drag, lines_now[2], lines_now[0], False)
        wait.until(lambda d: line_texts() == ["C", "A", "B"])
        click(driver.find_elements(By.CSS_SELECTOR, '#lines > li [data-act="down"]')[0])
        wait.until(lambda d: line_texts() == ["A", "C", "B"])
        if not focused("e.dataset.act === 'down' && e.closest('li') === document.querySelectorAll('#lines > li')[1]"):
            fail("the focus does not follow the line moved down")
        tab_to("show")
        wait.until(lambda d: [li.get_attribute("data-name") for li in
                              d.find_elements(By.CSS_SELECTOR, "#show-chosen > li")] == ["HELLO", "KEYS"])
        chosen = driver.find_elements(By.CSS_SELECTOR, "#show-chosen > li")
        driver.execute_script(drag, chosen[0], chosen[1], True)
        wait.until(lambda d: [li.get_attribute("data-name") for li in
                              d.find_elements(By.CSS_SELECTOR, "#show-chosen > li")] == ["KEYS", "HELLO"])
        tab_to("messages")

        # Several files at once: each has its own row, its progress and its
        # own result.
        many = []
        for name, data in (("SECOND.MES", HELLO), ("MUCHTOOLONG.MES", HELLO), ("BROKEN.MES", b"not a message")):
            many.append(os.path.join(work, name))
            with open(many[-1], "wb") as f:
                f.write(data)
        driver.find_element(By.ID, "upload").send_keys("\n".join(many))

        def upload_result(name):
            return driver.execute_script(
                "const li = document.querySelector('#uploads li[data-file=\"' + arguments[0] + '\"]');"
                "return li ? li.querySelector('.upload-result').textContent : null;", name)
        wait.until(lambda d: upload_result("BROKEN.MES") not in (None, "waiting", "sending…"))
        if upload_result("SECOND.MES") != "uploaded as SECOND":
            fail("SECOND.MES uploaded says %r" % upload_result("SECOND.MES"))
        if "the name must be" not in upload_result("MUCHTOOLONG.MES"):
            fail("a file with too long a name says %r" % upload_result("MUCHTOOLONG.MES"))
        if "the player refuses it" not in upload_result("BROKEN.MES"):
            fail("a damaged file says %r" % upload_result("BROKEN.MES"))
        if driver.execute_script("return document.querySelector('#uploads li[data-file=\"SECOND.MES\"] progress').value") != 1:
            fail("the upload's progress did not reach its end")
        card("SECOND")
        if os.path.exists(os.path.join(folder, "BROKEN.MES")):
            fail("the damaged upload was kept")

        # axe-core on every tab at a desk's size (the phone's below).
        driver.set_window_size(1366, 768)
        for tab in ("messages", "editor", "show", "schedule", "now"):
            tab_to(tab)
            time.sleep(0.4)
            found = axe_violations()
            if found:
                fail("axe-core on the %s tab at 1366x768: %s" % (tab, found))

        # A phone's width: every tab still fits, a long line the sign
        # ignores too, and conflict copies beside their files.
        with open(os.path.join(folder, "schedule.txt"), "wb") as f:
            f.write(b"Sat,Sun 10:00 16:00 fileconf.dat\nMon-Fri 08:00 18:00 " + b"X" * 120 + b".SHW\n")
        write(copy, howdy)
        write(show_copy, b" 3 \r\n 2 \r\n 2 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nNEWONE\r\nHELLO\r\n")
        write(schedule_copy, b"Mon-Fri 08:00 18:00 " + b"Y" * 120 + b".SHW\n")
        driver.set_window_size(390, 844)
        for tab in ("messages", "editor", "show", "schedule", "now"):
            driver.find_element(By.CSS_SELECTOR, '#tabs button[data-tab="%s"]' % tab).click()
            time.sleep(0.4)
            wide = driver.execute_script("return document.documentElement.scrollWidth > window.innerWidth + 1;")
            if wide:
                wider = driver.execute_script(
                    "return [...document.querySelectorAll('*')].filter((e) => e.getBoundingClientRect().right >"
                    " window.innerWidth + 1).map((e) => e.tagName + '.' + e.className).slice(-3);")
                fail("the %s tab is wider than a phone: %s" % (tab, wider))
            driver.save_screenshot(os.path.join(shots, tab + "-phone.png"))
            found = axe_violations()
            if found:
                fail("axe-core on the %s tab at 390x844: %s" % (tab, found))
            # Every control a finger can hit: 44x44 px at least (a box or
            # a radio counts with its label).
            small = driver.execute_script("""
                const tab = document.querySelector('.tab:not([hidden])');
                const hits = [...document.querySelectorAll('header button, .tab:not([hidden]) button,'
                  + ' .tab:not([hidden]) select, .tab:not([hidden]) input, .tab:not([hidden]) a.button')];
                return hits.filter((e) => e.offsetParent !== null && !(e.type === 'file')).map((e) => {
                  const t = (e.type === 'checkbox' || e.type === 'radio') && e.closest('label') ? e.closest('label') : e;
                  const r = t.getBoundingClientRect();
                  return [r.width, r.height, e.tagName + '.' + e.className + (e.id ? '#' + e.id : '')];
                }).filter(([w, h]) => w < 43.5 || h < 43.5).slice(0, 5);""")
            if small:
                fail("the %s tab on a phone has controls smaller than 44x44 px: %s" % (tab, small))

        if https:
            cookies = [c for c in driver.get_cookies() if c["name"] == "glowtype_session"]
            if not cookies or not cookies[0].get("secure") or not cookies[0].get("httpOnly"):
                fail("the session cookie over HTTPS is %r, not Secure and HttpOnly" % cookies)
            if "max-age=" not in (api_get("").headers.get("Strict-Transport-Security") or ""):
                fail("the page over HTTPS has no HSTS")

        # The refused save of a schedule changed meanwhile was asked for.
        refused = "/api/schedule - Failed to load resource: the server responded with a status of 409"
        # So were the refused upload of a damaged file and the message
        # that is not there.
        asked_for = (refused, "/api/messages/BROKEN/raw - Failed to load resource: the server responded with a status of 422",
                     "/api/messages/NOPE - Failed to load resource: the server responded with a status of 404")
        problems = [e for e in driver.get_log("browser")
                    if e["level"] in ("SEVERE",) and not any(x in e["message"] for x in asked_for)]
        if problems:
            fail("the browser reported: %s" % problems)
        print("ok: %supload, edit, thumbnail, save, show; screenshots in %s" % ("HTTPS, login, " if https else "", shots))
        return 0
    finally:
        if driver:
            driver.quit()
        server.terminate()
        try:
            server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
