#!/usr/bin/env python3
"""Browser test of the search and ID lookup pages.

Builds the sample site file over the family test project with the unattended build, serves
the site from a local HTTP server, opens the search page in headless Chromium (driven over
its DevTools protocol), types a surname, runs the search, checks the result list and follows
one result to its person page; then finds a person by reference ID on the ID lookup page.
Any console error or uncaught exception of a page's scripts fails the test.

Exit codes: 0 passed, 1 failed, 77 skipped (Chromium or python3-websocket missing on a
developer machine; under CI=true a missing one is a failure).
"""
import argparse
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

SKIP = 77


class Failure(Exception):
    pass


def find_chromium():
    for name in (os.environ.get("QV_CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


def build_site(args, folder):
    """The sample site file over the family project, built unattended; returns its output."""
    subprocess.run([args.tmgfixture, os.path.join(args.source, "tests/fixtures/family.tmgdesc"),
                    os.path.join(folder, "proj")], check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(args.source, "examples/sample.sdf"), encoding="utf-8") as f:
        sdf = f.read()
    old = "<p><n>Database</n><v>sample\\sample__.pjc</v></p>"
    if old not in sdf:
        raise Failure("the sample site file names no sample project")
    sdf = sdf.replace(old, "<p><n>Database</n><v>proj\\family__.pjc</v></p>")
    with open(os.path.join(folder, "site.sdf"), "w", encoding="utf-8") as f:
        f.write(sdf)
    os.makedirs(os.path.join(folder, "site-i"))
    run = subprocess.run([args.quorvel, "/MX", os.path.join(folder, "site.sdf")],
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise Failure("the site build failed:\n" + run.stdout + run.stderr)
    return os.path.join(folder, "site-o")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Browser:
    """Headless Chromium with one page, driven over the DevTools protocol."""

    def __init__(self, chromium, profile):
        import websocket  # python3-websocket

        command = [chromium, "--headless=new", "--disable-gpu", "--no-first-run",
                   "--no-default-browser-check", "--disable-extensions",
                   "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
                   "--user-data-dir=" + profile, "about:blank"]
        if os.geteuid() == 0 or os.environ.get("CI") == "true":
            command.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        port = self._debugging_port(profile)
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port))
        page = next(t for t in targets if t.get("type") == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=10)
        self.next_id = 0
        self.events = []
        self.errors = []
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable")

    def _debugging_port(self, profile):
        path = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 20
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

    def wait_for_load(self, timeout=10):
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

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure("script failed: %s\n%s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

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

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()


RESULTS = """Array.from(document.querySelectorAll('.search-results li')).map(li => {
    const a = li.querySelector('a'); return [li.textContent, a ? a.getAttribute('href') : ''];
})"""


def search(browser, surname, given=None):
    """Types the surname (and the given name) into the search form and submits it."""
    browser.type_into(".search-form input[name=surname]", surname)
    if given is not None:
        browser.type_into(".search-form input[name=given]", given)
    browser.click(".search-form button[type=submit]")


def check_search(browser, base):
    browser.open(base + "/search.htm")
    search(browser, "Öberg")
    results = browser.wait_until(RESULTS + ".length ? " + RESULTS + " : null", "search results")
    texts = [text for text, _ in results]
    for expected in ("Öberg, Johan", "Öberg, Karl", "Öberg, Anna", "also known as Öberg, Hanna"):
        if not any(expected in text for text in texts):
            raise Failure("no result holds %r: %s" % (expected, texts))
    if any("Öberg" not in text for text in texts):
        raise Failure("a result without the surname: %s" % texts)
    if any(not href for _, href in results):
        raise Failure("a result without a link: %s" % results)

    # Surnames match without their accents and in any case on this site.
    search(browser, "strom")
    browser.wait_until(RESULTS + ".some(r => r[0].includes('Ström, Maria'))", "Maria Ström")

    # Back to Karl Öberg, and on to his person page.
    search(browser, "Öberg", "Karl")
    href = browser.wait_until(
        "(() => { const a = document.querySelector('.search-results li a');"
        " return a && a.textContent === 'Öberg, Karl' ? a.getAttribute('href') : null; })()",
        "Karl's result")
    browser.click_to_load(".search-results li a")
    check_person(browser, href.split("#")[0], "3", "Karl")


def check_person(browser, page, ref_id, given):
    location = browser.evaluate("location.pathname + location.hash")
    if location != "/" + page + "#i" + ref_id:
        raise Failure("opened %s, not %s#i%s" % (location, page, ref_id))
    entry = browser.evaluate("(() => { const e = document.getElementById('i%s');"
                             " return e ? e.textContent : null; })()" % ref_id)
    if not entry or given not in entry:
        raise Failure("the page holds no entry of %s with ID %s: %r" % (given, ref_id, entry))


def check_lookup(browser, base):
    browser.open(base + "/idlookup.htm")
    browser.type_into(".idlookup-form input[name=refid]", "999")
    browser.click(".idlookup-form button")
    browser.wait_until("!document.querySelector('.idlookup-message').hidden",
                       "the message for an unknown ID")
    browser.type_into(".idlookup-form input[name=refid]", "12")
    browser.click_to_load(".idlookup-form button")
    check_person(browser, "g0/p2.htm", "12", "Lars")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quorvel", required=True)
    parser.add_argument("--tmgfixture", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    in_ci = os.environ.get("CI") == "true"

    chromium = find_chromium()
    missing = None if chromium else "chromium"
    try:
        import websocket  # noqa: F401
    except ImportError:
        missing = missing or "python3-websocket"
    if missing:
        print("%s is not installed (tools/install-deps.sh installs it)" % missing)
        if in_ci:
            print("FAILED: CI needs the browser test")
            return 1
        print("SKIPPED")
        return SKIP

    folder = tempfile.mkdtemp(prefix="qv-browser-")
    server = browser = None
    try:
        site = build_site(args, folder)
        handler = functools.partial(QuietHandler, directory=site)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        base = "http://127.0.0.1:%d" % server.server_address[1]
        browser = Browser(chromium, os.path.join(folder, "profile"))
        check_search(browser, base)
        check_lookup(browser, base)
        if browser.errors:
            raise Failure("page scripts reported errors:\n" + "\n".join(browser.errors))
        print("browser test passed: search, person page and ID lookup")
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
            server.shutdown()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
