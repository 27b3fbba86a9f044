"""Shared parts of the browser tests: building a site with the unattended build, serving it on
127.0.0.1 and driving headless Chromium over its DevTools protocol.

Exit codes of the tests: 0 passed, 1 failed, 77 skipped (a tool missing on a developer
machine; under CI=true a missing tool is a failure).
"""
import argparse
import base64
import functools
import glob
import html
import http.server
import json
import os
import re
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request
import zlib

SKIP = 77


class Failure(Exception):
    pass


def in_ci():
    return os.environ.get("CI") == "true"


def find_chromium():
    for name in (os.environ.get("QV_CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


def missing_tools():
    """The first of Chromium and python3-websocket that is not installed, or None."""
    if not find_chromium():
        return "chromium"
    try:
        import websocket  # noqa: F401
    except ImportError:
        return "python3-websocket"
    return None


def skip_or_fail(what):
    """The exit code for a missing tool: a skip on a developer machine, a failure in CI."""
    print("%s is not available (tools/install-deps.sh installs it)" % what)
    if in_ci():
        print("FAILED: CI needs the browser tests")
        return 1
    print("SKIPPED")
    return SKIP


def site_test_parser():
    """The command line every site test takes: the two programs, the source tree and a work
    folder for the projects and sites it makes. Callers may add their own arguments."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--quorvel", required=True)
    parser.add_argument("--tmgfixture", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True, help="folder for the projects and sites")
    return parser


def run_site_test(prefix, run):
    """The start that site tests share: their command line, the tools they need (skipped or
    failed as the CI asks when missing) and a fresh work folder named with prefix; then
    run(args, folder) builds and browses the site and gives the exit code."""
    args = site_test_parser().parse_args()
    missing = missing_tools()
    if missing:
        return skip_or_fail(missing)
    return run(args, tempfile.mkdtemp(prefix=prefix, dir=args.work))


def write_project(tmgfixture, source, folder, project="family"):
    """The TMG project of a text description, written into folder/proj; returns the site
    file's Database value for it. project "family" is the test project of tests/fixtures,
    "sample" the sample project of examples/, "every-page" the family of
    tests/browser/every-page.tmgdesc."""
    descriptions = {"sample": ("examples/sample.tmgdesc", "sample"),
                    "every-page": ("tests/browser/every-page.tmgdesc", "everypage")}
    description, name = descriptions.get(project, ("tests/fixtures/%s.tmgdesc" % project,
                                                   project))
    subprocess.run([tmgfixture, os.path.join(source, description), os.path.join(folder, "proj")],
                   check=True, stdout=subprocess.DEVNULL)
    return "proj\\%s__.pjc" % name


def write_png(path, width, height, colour):
    """A plain RGB picture of one colour."""
    row = b"\x00" + bytes(colour) * width
    raw = zlib.compress(row * height)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", raw))
        f.write(chunk(b"IEND", b""))


def build_site(quorvel, source, folder, database, edits=None, site_file="examples/sample.sdf"):
    """The site file (examples/sample.sdf unless named) over the project that database names
    (see write_project; relative to folder), built unattended in folder; returns the site's
    output folder. edits replace texts of the site file (each must be found)."""
    with open(os.path.join(source, site_file), encoding="utf-8") as f:
        sdf = f.read()
    found = re.search(r"<p><n>Database</n><v>[^<]*</v></p>", sdf)
    if not found:
        raise Failure("the site file names no project")
    sdf = sdf.replace(found.group(0), "<p><n>Database</n><v>%s</v></p>" % database)
    for text, replacement in (edits or {}).items():
        if text not in sdf:
            raise Failure("the site file holds no %r" % text)
        sdf = sdf.replace(text, replacement)
    with open(os.path.join(folder, "site.sdf"), "w", encoding="utf-8") as f:
        f.write(sdf)
    # The site file's own input folder goes with it: the sample's pages link its style sheet.
    input_folder = os.path.join(source, site_file[:-len(".sdf")] + "-i")
    if os.path.isdir(input_folder):
        shutil.copytree(input_folder, os.path.join(folder, "site-i"), dirs_exist_ok=True)
    run = subprocess.run([quorvel, "/MX", os.path.join(folder, "site.sdf")],
                         capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        raise Failure("the site build failed:\n" + run.stdout + run.stderr)
    return os.path.join(folder, "site-o")


def check_page_texts(site):
    """The texts of every page of the site, read from its files: no separator with nothing on
    one side (as a place style without TMG's groups writes "in , Falkenberg") and no doubled
    full stop."""
    for path in sorted(glob.glob(os.path.join(site, "**", "*.htm"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            page = f.read()
        page = re.sub(r"(?s)<(script|style)\b.*?</\1>", " ", page)
        text = html.unescape(re.sub(r"<[^>]*>", "", page))
        for pattern, what in ((r",\s*,", "two separators"), (r"\s,", "a separator after a blank"),
                              (r"(?<!\.)\.\.(?!\.)", "a doubled full stop")):
            found = re.search(pattern, text)
            if found:
                raise Failure("%s shows %s: %r" % (os.path.relpath(path, site), what,
                              text[max(0, found.start() - 40):found.end() + 40]))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class SiteServer:
    """The site's folder over HTTP on 127.0.0.1, on a port the system picks."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d" % self.server.server_address[1]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


# The words (runs without blanks, cut after hyphens and dashes) of the shown texts inside the
# elements a selector finds, each measured by the lines its glyphs stand on.
BROKEN_WORDS = """((selector) => {
    const faults = [];
    const range = document.createRange();
    const words = /[^\\s\\-\u2010\u2013\u2014]+[\\-\u2010\u2013\u2014]*/g;
    for (const box of document.querySelectorAll(selector)) {
        if (!box.getClientRects().length) continue;
        const walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            for (const word of node.textContent.matchAll(words)) {
                range.setStart(node, word.index);
                range.setEnd(node, word.index + word[0].length);
                const lines = new Set(Array.from(range.getClientRects()).filter(
                    r => r.width > 0).map(r => Math.round(r.bottom)));
                if (lines.size > 1)
                    faults.push(node.parentElement.className + ' ' + JSON.stringify(word[0]) +
                                ' is broken over ' + lines.size + ' lines');
            }
        }
    }
    return faults.slice(0, 10);
})(%s)"""

# The shown texts inside the elements a selector finds whose font is smaller than a size.
SMALL_TEXTS = """((selector, smallest) => {
    const faults = [];
    for (const box of document.querySelectorAll(selector)) {
        for (const e of [box].concat(Array.from(box.querySelectorAll('*')))) {
            if (!e.getClientRects().length || !Array.from(e.childNodes).some(
                    n => n.nodeType === 3 && n.textContent.trim()))
                continue;
            const size = parseFloat(getComputedStyle(e).fontSize);
            if (size < smallest)
                faults.push(e.tagName.toLowerCase() + '.' + e.className + ' ' +
                            JSON.stringify(e.textContent.trim().slice(0, 20)) + ' is ' +
                            size.toFixed(1) + ' px');
        }
    }
    return faults.slice(0, 10);
})(%s, %d)"""


class Browser:
    """Headless Chromium with one page, driven over the DevTools protocol."""

    def __init__(self, chromium, profile):
        import websocket  # python3-websocket

        command = [chromium, "--headless", "--disable-gpu",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--no-first-run", "--no-default-browser-check",
                   "--disable-extensions", "--remote-debugging-address=127.0.0.1",
                   "--remote-debugging-port=0", "--user-data-dir=" + profile, "about:blank"]
        # Chromium's sandbox refuses to run as root, and CI containers often cannot give it
        # the namespaces it needs.
        if os.geteuid() == 0 or in_ci():
            command.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        port = self._debugging_port(profile)
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port))
        page = next(t for t in targets if t.get("type") == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=30)
        self.next_id = 0
        self.events = []
        self.errors = []
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable")

    def _debugging_port(self, profile):
        path = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise Failure("Chromium ended at start (exit %d)" % self.process.returncode)
            try:
                with open(path) as f:
                    return int(f.readline())
            except (OSError, ValueError):
                time.sleep(0.1)
        raise Failure("Chromium opened no DevTools port")

    def _receive(self):
        message = json.loads(self.socket.recv())
        method = message.get("method")
        if method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            self.errors.append("exception: %s (%s)" % (text, details.get("url", "")))
        elif method == "Runtime.consoleAPICalled" and message["params"]["type"] in (
                "error", "assert"):
            values = [a.get("value", a.get("description")) for a in message["params"]["args"]]
            self.errors.append("console error: %s" % " ".join(map(str, values)))
        if method:
            self.events.append(message)
        return message

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = self._receive()
            if message.get("id") == ident:
                if "error" in message:
                    raise Failure("%s: %s" % (method, message["error"]))
                return message.get("result", {})

    def set_viewport(self, width, height):
        """A window of that size; below 600 px wide it acts as a phone, whose page is laid
        out at 980 px unless the page asks for the device width."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=width < 600)

    def wait_for_load(self, timeout=15):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if any(e["method"] == "Page.loadEventFired" for e in self.events):
                self.events.clear()
                return
            self._receive()
        raise Failure("the page did not load")

    def open(self, url):
        self.events.clear()
        self.call("Page.navigate", url=url)
        self.wait_for_load()

    def open_and_lay_out(self, url, timeout=60):
        """Opens the page and returns the seconds from the request until it has loaded and
        been laid out and painted once."""
        start = time.monotonic()
        self.events.clear()
        self.call("Page.navigate", url=url)
        self.wait_for_load(timeout)
        self.evaluate("new Promise(done => requestAnimationFrame(() => "
                      "{ document.documentElement.getBoundingClientRect(); "
                      "requestAnimationFrame(() => done(true)); }))")
        return time.monotonic() - start

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure("script failed: %s\n%s" % (expression[:200],
                                                     result["exceptionDetails"]))
        return result["result"].get("value")

    def no_sideways_scrolling(self, width):
        """None when the page is laid out at the window's width (on a phone that needs the
        viewport setting) and nothing in it is wider than the room beside the scroll bar;
        otherwise what is wrong."""
        layout, room, scroll = self.evaluate(
            "[window.innerWidth, document.documentElement.clientWidth,"
            " document.documentElement.scrollWidth]")
        if layout != width or scroll > room:
            return "laid out %d px wide, %d px of room, scrolls to %d px" % (layout, room, scroll)
        return None

    def broken_words(self, selector):
        """The words of the texts inside the elements selector finds that the page breaks
        inside, across two lines (a break after a hyphen or a dash is none), each with the
        class of its element."""
        return self.evaluate(BROKEN_WORDS % json.dumps(selector))

    def small_texts(self, selector, smallest=12):
        """The texts inside the elements selector finds whose font is smaller than smallest
        pixels, each with its element's class and size."""
        return self.evaluate(SMALL_TEXTS % (json.dumps(selector), smallest))

    def type_into(self, selector, text):
        """Focuses the field and types the text as keyboard input."""
        self.evaluate("(() => { const f = document.querySelector(%s); f.value = ''; f.focus(); })()"
                      % json.dumps(selector))
        self.call("Input.insertText", text=text)

    def click(self, selector):
        self.evaluate("document.querySelector(%s).click()" % json.dumps(selector))

    def click_to_load(self, selector):
        """Clicks a link or button that opens another page and waits until it has loaded."""
        self.events.clear()
        self.click(selector)
        self.wait_for_load()

    def wait_until(self, expression, what, timeout=5):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise Failure("timed out waiting for " + what)

    def requested_navigation(self, timeout=5):
        """The address the page asked to go to since the events were last cleared (a link or a
        script's change of location, such as a mailto: address the browser hands on), or
        None."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            for event in self.events:
                if event["method"] == "Page.frameRequestedNavigation":
                    return event["params"]["url"]
            self.evaluate("0")  # takes in the events that came meanwhile
            time.sleep(0.05)
        return None

    def screenshot(self, path):
        """The page as it shows now, as a PNG file (QV_SCREENSHOTS names a folder to keep
        them in while looking at the pages)."""
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def browse_built_site(folder, build, checks, passed):
    """Builds a site (build() returns its output folder), serves it, opens it in headless
    Chromium and runs each check(browser, base address) in turn. Any console error or uncaught
    exception of a page's scripts fails the test. Prints passed on success; returns the exit
    code; removes folder at the end."""
    server = browser = None
    try:
        server = SiteServer(build())
        browser = Browser(find_chromium(), os.path.join(folder, "profile"))
        browser.set_viewport(1280, 900)
        for check in checks:
            check(browser, server.base)
        if browser.errors:
            raise Failure("page scripts reported errors:\n" + "\n".join(browser.errors))
        print(passed)
        return 0
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired, OSError) as error:
        if browser and browser.errors:
            print("page script errors:\n" + "\n".join(browser.errors))
        print("FAILED: %s" % error)
        return 1
    finally:
        if browser:
            browser.close()
        if server:
            server.close()
        shutil.rmtree(folder, ignore_errors=True)
