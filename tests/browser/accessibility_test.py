#!/usr/bin/env python3
"""Accessibility and markup test of the sample site.

Builds examples/sample.sdf over the sample project with the unattended build, once with each
shipped theme and once with each other shipped layout, and checks its person pages, search
page and ID lookup page:
- the Nu HTML Checker (npm package vnu-jar, run with Java) finds no error and no warning;
- axe-core (npm package) in headless Chromium finds no critical or serious violation of the
  WCAG 2.0/2.1 A and AA rules, at a desktop's size (1280x900) and a phone's (390x844), on each
  page as it opens and after a visitor used it (a Family button pressed, a search run, an
  unknown ID looked up); no page scrolls sideways at the phone's width; and each page has its
  landmarks, a skip link, a heading in its main content and buttons with distinct names.

The two npm packages, at pinned versions, are installed into the given tools folder inside
the build folder when they are not there yet.

Exit codes: 0 passed, 1 failed, 77 skipped (Chromium, python3-websocket, Java or npm missing,
or the npm packages not installable, on a developer machine; under CI=true each of these is a
failure).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from qvbrowser import Browser, Failure, SiteServer, build_site, find_chromium, missing_tools
from qvbrowser import site_test_parser, skip_or_fail, write_project

# The checkers' versions; a new version can find new faults, so it is taken on purpose.
PACKAGES = {"axe-core": "4.14.1", "vnu-jar": "26.10.12"}
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]
SIZES = [(1280, 900), (390, 844)]
SAMPLE_THEME = "Simple Blue"
SAMPLE_LAYOUT = "Standard"
THEME_SETTING = "<p><n>Theme</n><v>%s</v></p>"
LAYOUT_SETTING = "<p><n>Layout</n><v>%s</v></p>"


def installed_version(tools, package):
    try:
        with open(os.path.join(tools, "node_modules", package, "package.json")) as f:
            return json.load(f).get("version")
    except (OSError, ValueError):
        return None


def install_checkers(tools):
    """The pinned npm packages in tools/node_modules; None when done, else what failed."""
    wanted = [name + "@" + version for name, version in PACKAGES.items()
              if installed_version(tools, name) != version]
    if not wanted:
        return None
    if not shutil.which("npm"):
        return "npm"
    os.makedirs(tools, exist_ok=True)
    # No install scripts: vnu-jar's would fetch a Java runtime; Debian's Java runs it.
    run = subprocess.run(["npm", "install", "--prefix", tools, "--no-save", "--no-package-lock",
                          "--no-audit", "--no-fund", "--ignore-scripts"] + wanted,
                         capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        print(run.stdout + run.stderr)
        return "the npm packages " + " ".join(wanted)
    return None


def pages_to_check(site):
    pages = ["index.htm", "search.htm", "idlookup.htm", "master_index.htm", "surname_index.htm",
             "i1.htm"]
    for folder, _, files in os.walk(site):
        pages += [os.path.relpath(os.path.join(folder, name), site) for name in files
                  if name.startswith("p") and name.endswith(".htm")]
    return sorted(pages)


def check_markup(tools, site, pages):
    """The Nu HTML Checker over the pages: every error and warning is a fault, except the
    checker's guess of a page's language, which a list of the family's names misleads."""
    jar = os.path.join(tools, "node_modules", "vnu-jar", "build", "dist", "vnu.jar")
    run = subprocess.run(["java", "-jar", jar, "--format", "json", "--exit-zero-always"] +
                         [os.path.join(site, page) for page in pages],
                         capture_output=True, text=True, timeout=300)
    try:
        messages = json.loads(run.stderr or run.stdout)["messages"]
    except (ValueError, KeyError):
        raise Failure("the Nu HTML Checker gave no report:\n" + run.stdout + run.stderr)
    faults = {}
    for m in messages:
        if m.get("message", "").startswith("This document appears to be written in"):
            continue
        if m.get("type") == "error" or m.get("subType") == "warning":
            where = "%s:%s" % (os.path.relpath(m.get("url", "").replace("file:", ""), site),
                               m.get("lastLine", "?"))
            faults.setdefault(m.get("message"), []).append(where)
    if faults:
        raise Failure("the Nu HTML Checker found faults:\n" + "\n".join(
            "%d times (first at %s): %s" % (len(places), places[0], message)
            for message, places in faults.items()))


AXE_RUN = """axe.run(document, {runOnly: {type: 'tag', values: %s}}).then(r =>
    r.violations.filter(v => v.impact === 'critical' || v.impact === 'serious').map(v =>
        v.impact + ' ' + v.id + ': ' + v.help + ' at ' +
        v.nodes.slice(0, 3).map(n => n.target.join(' ')).join(', ')))"""


# What the rules above do not test: the landmarks of the page, the skip link as the first
# stop of the keyboard leading to the main content, a heading inside the main content, and
# buttons that a screen reader can tell apart by their names.
STRUCTURE = """(() => {
    const faults = [];
    for (const [selector, what] of [['body > header', 'banner (header)'],
                                    ['nav', 'navigation (nav)'], ['main', 'main'],
                                    ['body > footer', 'content info (footer)']]) {
        if (!document.querySelector(selector)) faults.push('no ' + what);
    }
    const main = document.querySelector('main');
    const first = document.querySelector('a[href], button, input, select, textarea');
    if (!first || !first.classList.contains('skip-link') || !main ||
        first.getAttribute('href') !== '#' + main.id) {
        faults.push('the first stop of the keyboard is no skip link to the main content');
    }
    if (main && !main.querySelector('h1, h2')) faults.push('no heading in the main content');
    const names = Array.from(document.querySelectorAll('button')).map(
        b => (b.getAttribute('aria-label') || b.textContent).replace(/\\s+/g, ' ').trim());
    const repeated = names.filter((name, i) => names.indexOf(name) !== i);
    if (repeated.length) faults.push('buttons of the same name: ' + repeated.join(', '));
    return faults;
})()"""


class Checks:
    def __init__(self, browser, base, axe_source, shots):
        self.browser = browser
        self.base = base
        self.axe_source = axe_source
        self.shots = shots
        self.faults = []

    def axe(self, what):
        browser = self.browser
        if not browser.evaluate("typeof axe !== 'undefined'"):
            browser.evaluate(self.axe_source + "\n;true")
        for violation in browser.evaluate(AXE_RUN % json.dumps(AXE_TAGS)):
            self.faults.append("%s: %s" % (what, violation))
        if self.shots:
            name = "".join(c if c.isalnum() or c in ".-" else "_" for c in what)
            browser.screenshot(os.path.join(self.shots, name + ".png"))

    def no_sideways_scrolling(self, what, width):
        fault = self.browser.no_sideways_scrolling(width)
        if fault:
            self.faults.append("%s: %s" % (what, fault))

    def page(self, style, page, size, use):
        what = "%s at %dx%d (%s)" % (page, size[0], size[1], style)
        self.browser.open(self.base + "/" + page)
        self.no_sideways_scrolling(what, size[0])
        self.faults += ["%s: %s" % (what, fault) for fault in self.browser.evaluate(STRUCTURE)]
        self.axe(what)
        if use:
            use(self.browser)
            self.no_sideways_scrolling(what + ", used", size[0])
            self.axe(what + ", used")


def open_family(browser):
    browser.click("button.qv-fex")
    browser.wait_until("!!document.querySelector('.qv-famexp:not([hidden])')", "a family")


def run_search(browser):
    browser.type_into(".search-form input[name=surname]", "Hagson")
    browser.click(".search-form button[type=submit]")
    browser.wait_until("!!document.querySelector('.search-results li')", "search results")


def look_up_unknown(browser):
    browser.type_into(".idlookup-form input[name=refid]", "99999")
    browser.click(".idlookup-form button")
    browser.wait_until("!document.querySelector('.idlookup-message').hidden", "the message")


def main():
    parser = site_test_parser()
    parser.add_argument("--tools", required=True, help="folder for the npm packages")
    args = parser.parse_args()

    missing = missing_tools() or (None if shutil.which("java") else "java")
    missing = missing or install_checkers(args.tools)
    if missing:
        return skip_or_fail(missing)
    with open(os.path.join(args.tools, "node_modules", "axe-core", "axe.min.js")) as f:
        axe_source = f.read()

    # Every theme with the sample's layout, then every other layout with the sample's theme;
    # the sample's own theme and layout first, with which the markup is checked as well.
    def folders(kind, first):
        root = os.path.join(args.source, "data", kind)
        names = sorted(n for n in os.listdir(root) if os.path.isdir(os.path.join(root, n)))
        return sorted(names, key=lambda name: name != first)
    styles = [(theme, SAMPLE_LAYOUT) for theme in folders("Themes", SAMPLE_THEME)]
    styles += [(SAMPLE_THEME, layout) for layout in folders("Layouts", SAMPLE_LAYOUT)[1:]]

    folder = tempfile.mkdtemp(prefix="qv-a11y-", dir=args.work)
    server = browser = None
    try:
        database = write_project(args.tmgfixture, args.source, folder, project="sample")
        browser = Browser(find_chromium(), os.path.join(folder, "profile"))
        checks = Checks(browser, None, axe_source, os.environ.get("QV_SCREENSHOTS"))
        for theme, layout in styles:
            edits = {THEME_SETTING % SAMPLE_THEME: THEME_SETTING % theme,
                     LAYOUT_SETTING % SAMPLE_LAYOUT: LAYOUT_SETTING % layout}
            site = build_site(args.quorvel, args.source, folder, database, edits=edits)
            style = theme + ", " + layout
            if (theme, layout) == styles[0]:
                pages = pages_to_check(site)
                if "g0/p1.htm" not in pages:
                    raise Failure("the sample site has no person pages: %s" % pages)
                check_markup(args.tools, site, pages)
            server = SiteServer(site)
            checks.base = server.base
            for size in SIZES:
                browser.set_viewport(*size)
                checks.page(style, "g0/p1.htm", size, open_family)
                checks.page(style, "g0/p2.htm", size, None)
                checks.page(style, "search.htm", size, run_search)
                checks.page(style, "idlookup.htm", size, look_up_unknown)
            server.close()
            server = None
        faults = checks.faults + browser.errors
        if faults:
            raise Failure("%d accessibility faults:\n%s" % (len(faults), "\n".join(faults)))
        print("accessibility test passed: %d pages without markup faults; person, search and "
              "ID lookup pages without serious axe violations at 1280x900 and 390x844 with %s"
              % (len(pages), "; ".join(", ".join(style) for style in styles)))
        return 0
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired, OSError) as error:
        print("FAILED: %s" % error)
        return 1
    finally:
        if browser:
            browser.close()
        if server:
            server.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
