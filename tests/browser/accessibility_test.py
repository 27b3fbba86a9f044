#!/usr/bin/env python3
"""Accessibility, markup and chart layout test of one page of every kind a site can have.

Builds tests/browser/every-page.sdf over the family of tests/browser/every-page.tmgdesc (long
names, every chart accent, sources, exhibits, places with coordinates, Y-DNA results) with the
unattended build: once with each shipped theme, once framed with each theme, and once with
each other shipped layout. The sites have a Home page and custom pages, the surname, master,
name and custom indexes, the place index and a place information page, source pages, exhibit
pages of a picture and of a text, the exhibit gallery, image pages, a slide show, a picture
gallery, a list of people and an icon legend, every chart kind (descendant, compressed, wide
and paged pedigree, indented descendant and pedigree, relationship, timeline, DNA, multiple
relationship, the interactive pedigree, and box charts in boxes too small for their names), a
calendar, a map, a DNA table, person pages (a portrait among them shown whole, in a link, with
neither caption nor description), the search and ID lookup pages, and the frames page.
- The Nu HTML Checker (npm package vnu-jar, run with Java) finds no error and no warning;
- axe-core (npm package) in headless Chromium finds no critical or serious violation of the
  WCAG 2.0/2.1 A and AA rules, at a desktop's size (1280x900) and a phone's (390x844), on each
  page as it opens and, on some, after a visitor used it (a Family button pressed, a search
  run, an unknown ID looked up, a chart folded, a slide changed); no page scrolls sideways at
  the phone's width (a wide chart scrolls inside its own frame); each page has its landmarks, a
  skip link, a heading in its main content and buttons with distinct names;
- on every box chart no box's text is cut off, no two boxes overlap, and the text and links of
  every box stand out from its colour by a contrast of at least 4.5:1;
- no text of a chart, the timeline or the interactive pedigree is smaller than 12 px, and no
  calendar or gallery caption breaks a word inside;
- every entry of a box legend shows a colour some box of its chart has;
- the map, whose script cannot load (the browser loads nothing from outside the test's
  server), says so in its box and keeps its list of places;
- on a phone the slide show's buttons are at least 44 by 44 px;
- the frames page opens the links of its index frame in its main frame, and shows the site's
  banner and menu once, in the main frame.
It prints, per page and style, the markup errors, the axe violations and the seconds the page
took to load and be laid out (a page slower than 2 seconds is listed at the end).

The two npm packages, at pinned versions, are installed into the given tools folder inside
the build folder when they are not there yet.

Exit codes: 0 passed, 1 failed, 77 skipped (Chromium, python3-websocket, Java or npm missing,
or the npm packages not installable, on a developer machine; under CI=true each of these is a
failure).
"""
import concurrent.futures
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from qvbrowser import Browser, Failure, SiteServer, build_site, find_chromium, missing_tools
from qvbrowser import site_test_parser, skip_or_fail, write_png, write_project

# The checkers' versions; a new version can find new faults, so it is taken on purpose.
PACKAGES = {"axe-core": "4.14.1", "vnu-jar": "26.10.12"}
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]
SIZES = [(1280, 900), (390, 844)]
SITE_FILE = "tests/browser/every-page.sdf"
SITE_THEME = "Simple Blue"
SITE_LAYOUT = "Standard"
THEME_SETTING = "<p><n>Theme</n><v>%s</v></p>"
LAYOUT_SETTING = "<p><n>Layout</n><v>%s</v></p>"
FRAMES_SETTING = "<p><n>Frames</n><v>%s</v></p>"
SLOW = 2.0
# Sites checked at the same time, each in a browser of its own.
WORKERS = 3

# One page of every kind: the kind, and the page (a pattern when its number may vary).
PAGES = [
    ("Home page", "index.htm"),
    ("custom page (pictures, gallery, list, icon legend)", "media.htm"),
    ("custom page of chart links", "ui04.htm"),
    ("surname index", "surname_index.htm"),
    ("master index", "master_index.htm"),
    ("name index", "i1.htm"),
    ("custom index", "accented.htm"),
    ("master place index", "places.htm"),
    ("place index", "pd1.htm"),
    ("place information", "pi1.htm"),
    ("source page", "s1.htm"),
    ("exhibit page, picture", "e4.htm"),
    ("exhibit page, text", "e5.htm"),
    ("exhibit gallery", "ui12.htm"),
    ("image page", "img*.htm"),
    ("slide show", "slides.htm"),
    ("person page", "g0/p1.htm"),
    ("person page", "g0/p2.htm"),
    ("search", "search.htm"),
    ("ID lookup", "idlookup.htm"),
    ("descendant chart", "ui05.htm"),
    ("descendant chart, small boxes", "ui28.htm"),
    ("indented descendant chart", "ui06.htm"),
    ("compressed pedigree", "ui07.htm"),
    ("compressed pedigree, surnames", "ui31.htm"),
    ("wide pedigree", "ui19.htm"),
    ("wide pedigree, small boxes", "ui29.htm"),
    ("paged pedigree", "ui24-0.htm"),
    ("indented pedigree", "ui08.htm"),
    ("relationship chart", "ui25.htm"),
    ("relationship chart, small boxes", "ui30.htm"),
    ("timeline", "ui20.htm"),
    ("DNA chart", "ui26.htm"),
    ("multiple relationship chart", "ui27.htm"),
    ("interactive pedigree", "i-p.htm?p=21"),
    ("calendar", "calendar.htm"),
    ("map", "map.htm"),
    ("DNA table", "dna.htm"),
]
# The pages checked with each other layout.
LAYOUT_PAGES = ["index.htm", "g0/p1.htm", "search.htm", "idlookup.htm", "ui05.htm", "ui08.htm"]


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


def check_markup(tools, files):
    """The Nu HTML Checker over the files: {file: [fault, ...]}. Every error and warning is a
    fault, except the checker's guess of a page's language, which a list of the family's names
    misleads."""
    jar = os.path.join(tools, "node_modules", "vnu-jar", "build", "dist", "vnu.jar")
    run = subprocess.run(["java", "-jar", jar, "--format", "json", "--exit-zero-always"] + files,
                         capture_output=True, text=True, timeout=600)
    try:
        messages = json.loads(run.stderr or run.stdout)["messages"]
    except (ValueError, KeyError):
        raise Failure("the Nu HTML Checker gave no report:\n" + run.stdout + run.stderr)
    faults = {os.path.realpath(f): [] for f in files}
    for m in messages:
        if m.get("message", "").startswith("This document appears to be written in"):
            continue
        if m.get("type") == "error" or m.get("subType") == "warning":
            path = os.path.realpath(m.get("url", "").replace("file:", ""))
            faults.setdefault(path, []).append("line %s: %s" % (m.get("lastLine", "?"),
                                                                m.get("message")))
    return faults


AXE_RUN = """axe.run(document, {runOnly: {type: 'tag', values: %s}, iframes: false}).then(r =>
    r.violations.filter(v => v.impact === 'critical' || v.impact === 'serious').map(v =>
        v.impact + ' ' + v.id + ': ' + v.help + ' (' + v.nodes.length + ' times, first at ' +
        v.nodes.slice(0, 3).map(n => n.target.join(' ')).join(', ') + ')'))"""


# What the rules above do not test: the landmarks of the page, the skip link as the first
# stop of the keyboard leading to the main content, a heading inside the main content, and
# buttons that a screen reader can tell apart by their names. Buttons that do the same may share
# a name: a slide show's commands above and below its frame, the buttons that lead to the same
# person's first box, and the fold buttons of a person shown twice in a chart.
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
    const names = Array.from(document.querySelectorAll('button')).filter(
        b => !b.closest('.slscontrols') && !b.classList.contains('dv-toggle')).map(
        b => (b.getAttribute('aria-label') || b.textContent).replace(/\\s+/g, ' ').trim() +
             (b.dataset.rev ? ' (to ' + b.dataset.rev + ')' : ''));
    const repeated = names.filter((name, i) => names.indexOf(name) !== i);
    if (repeated.length) faults.push('buttons of the same name: ' + repeated.join(', '));
    return faults;
})()"""


# The boxes of box charts: no box's text is cut off (its content fits its box, or a line
# shortened with an ellipsis has its whole text as tooltip), no two boxes of a chart overlap,
# every box lies inside its chart's frame, and the text and links of each box stand out from the
# box's own colour by at least 4.5:1. Boxes inside boxes (the partners of a relationship chart)
# are checked for fit and contrast and lie inside their box.
CHART_BOXES = """(() => {
    const faults = [];
    const rgb = text => (text.match(/[\\d.]+/g) || []).map(Number);
    const luminance = c => {
        const [r, g, b] = c.slice(0, 3).map(v => v / 255).map(
            v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4));
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    // The colour an element shows: its own background over those of the elements below it.
    const background = element => {
        const layers = [];
        for (let e = element; e; e = e.parentElement) {
            const style = getComputedStyle(e);
            if (style.backgroundImage !== 'none') layers.push('image');
            const c = rgb(style.backgroundColor);
            if (c.length) {
                const alpha = c.length > 3 ? c[3] : 1;
                layers.push([c[0], c[1], c[2], alpha]);
                if (alpha >= 1) break;
            }
        }
        if (layers.includes('image')) return null;
        let colour = [255, 255, 255];
        for (const [r, g, b, a] of layers.reverse()) {
            colour = [r * a + colour[0] * (1 - a), g * a + colour[1] * (1 - a),
                      b * a + colour[2] * (1 - a)];
        }
        return colour;
    };
    const contrast = (a, b) => {
        const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
        return (x + 0.05) / (y + 0.05);
    };
    const name = box => (box.id ? '#' + box.id + ' ' : '') +
        JSON.stringify(box.textContent.replace(/\\s+/g, ' ').trim().slice(0, 40));
    const boxes = Array.from(document.querySelectorAll(
        '.cf .cbp:not(.legendbox):not(.dnasummary), #dp .dp-box'));
    for (const box of boxes) {
        if (box.scrollHeight > box.clientHeight + 1 || box.scrollWidth > box.clientWidth + 1)
            faults.push('box ' + name(box) + ' cuts off its text: it needs ' +
                        box.scrollWidth + 'x' + box.scrollHeight + ' px, has ' +
                        box.clientWidth + 'x' + box.clientHeight);
        // A line shortened with an ellipsis carries its whole text as its tooltip.
        for (const line of box.querySelectorAll('*')) {
            if (getComputedStyle(line).textOverflow === 'ellipsis' &&
                line.scrollWidth > line.clientWidth + 1 &&
                (line.getAttribute('title') || '').trim() !== line.textContent.trim())
                faults.push('box ' + name(box) + ' shortens ' +
                            JSON.stringify(line.textContent) + ' without a tooltip');
        }
        const colour = background(box);
        if (!colour) {
            faults.push('box ' + name(box) + ' has a picture for its colour');
            continue;
        }
        const texts = [box].concat(Array.from(box.querySelectorAll('a, span')));
        for (const text of texts) {
            if (!Array.from(text.childNodes).some(n => n.nodeType === 3 && n.textContent.trim()))
                continue;
            // A see-through element shows its text mixed with what lies below.
            let alpha = 1;
            for (let e = text; e; e = e.parentElement) alpha *= Number(getComputedStyle(e).opacity);
            const ink = rgb(getComputedStyle(text).color).slice(0, 3).map(
                (v, i) => v * alpha + colour[i] * (1 - alpha));
            const ratio = contrast(ink, colour);
            if (ratio < 4.5)
                faults.push('box ' + name(box) + ': ' + text.tagName.toLowerCase() +
                            ' text of contrast ' + ratio.toFixed(2) + ':1 on ' +
                            getComputedStyle(box).backgroundColor);
        }
    }
    const charts = new Map();
    for (const box of boxes) {
        const outer = box.parentElement.closest('.cbp');
        const frame = outer || box.closest('.cf, #dp');
        const r = box.getBoundingClientRect(), f = frame.getBoundingClientRect();
        const sx = frame.scrollLeft || 0, sy = frame.scrollTop || 0;
        if (r.left < f.left - sx - 1 || r.top < f.top - sy - 1 ||
            r.right > f.left - sx + frame.scrollWidth + 1 ||
            r.bottom > f.top - sy + frame.scrollHeight + 1)
            faults.push('box ' + name(box) + ' stands outside its ' +
                        (outer ? 'box' : 'chart'));
        if (outer) continue;
        if (!charts.has(frame)) charts.set(frame, []);
        charts.get(frame).push([box, r]);
    }
    for (const list of charts.values()) {
        list.sort((a, b) => a[1].top - b[1].top);
        for (let i = 0; i < list.length; i++) {
            const [a, ra] = list[i];
            for (let j = i + 1; j < list.length && list[j][1].top < ra.bottom - 0.5; j++) {
                const [b, rb] = list[j];
                if (Math.min(ra.right, rb.right) - Math.max(ra.left, rb.left) > 0.5 &&
                    Math.min(ra.bottom, rb.bottom) - Math.max(ra.top, rb.top) > 0.5)
                    faults.push('boxes ' + name(a) + ' and ' + name(b) + ' overlap');
            }
        }
    }
    return {boxes: boxes.length, faults: faults};
})()"""


# The box legends explain the colours the boxes have: each entry of a kind of box shows a
# colour that some box of its chart shows (an accent's colour covers the colour of a box's kind).
# Dashed entries explain a border, not a colour.
LEGEND_COLOURS = """(() => {
    const faults = [];
    for (const legend of document.querySelectorAll('.legend')) {
        let chart = legend.nextElementSibling;
        while (chart && !chart.matches('.cf')) chart = chart.nextElementSibling;
        if (!chart) {
            chart = legend.previousElementSibling;
            while (chart && !chart.matches('.cf')) chart = chart.previousElementSibling;
        }
        if (!chart) continue;
        const colours = new Set(Array.from(chart.querySelectorAll('.cbp, .icbase')).filter(
            b => !b.classList.contains('legendbox')).map(
            b => getComputedStyle(b).backgroundColor));
        // The accent legend names every accent of the chart item, drawn or not.
        for (const entry of Array.from(legend.querySelectorAll('.legendbox')).filter(
                e => !/\\baccent\\d/.test(e.className))) {
            const colour = getComputedStyle(entry).backgroundColor;
            if (!colours.has(colour) && getComputedStyle(entry).borderStyle.indexOf('dashed') < 0)
                faults.push('the legend entry ' + JSON.stringify(entry.textContent) +
                            ' explains the colour ' + colour + ', which no box has');
        }
    }
    return faults;
})()"""

# The map without its script (the browser blocks every address outside the test's server):
# the map's box says so, and the list of places beside it stays.
MAP_WITHOUT_SCRIPT = """(() => {
    const faults = [];
    for (const map of document.querySelectorAll('.smmap')) {
        if (map.textContent.trim() !== 'The map could not be loaded')
            faults.push('the map without its script reads ' + JSON.stringify(map.textContent));
    }
    if (!document.querySelector('.smil li'))
        faults.push('the list of places is empty');
    return faults;
})()"""

# The slide show's buttons are at least 44 by 44 px on a phone.
SLIDE_BUTTONS = """(() => !%(phone)s ? [] : Array.from(
    document.querySelectorAll('.slscontrols button')).filter(
    b => b.offsetWidth < 44 || b.offsetHeight < 44).map(
    b => 'the slide show button ' + (b.getAttribute('aria-label') || b.textContent) + ' is ' +
         b.offsetWidth + 'x' + b.offsetHeight + ' px'))()"""

# The portrait shown whole in a link, without caption or description, is named after its
# person.
PORTRAIT_NAME = """(() => {
    const picture = document.querySelector('a[href$="marta.png"] img');
    if (!picture) return ['no linked portrait of Märta'];
    return picture.alt === 'Märta Nyström' ? [] :
        ['the linked portrait of Märta is named ' + JSON.stringify(picture.alt)];
})()"""

PAGE_CHECKS = {"map.htm": MAP_WITHOUT_SCRIPT, "slides.htm": SLIDE_BUTTONS,
               "g0/p2.htm": PORTRAIT_NAME}

# Texts that wrap between words only: calendars and the captions of gallery boxes.
WHOLE_WORDS = ".calendar, .caldayonly, .egic"
# Texts of at least 12 px: the charts (their boxes' generation numbers among them), the
# timeline (its map links among them) and the interactive pedigree.
READABLE_TEXTS = ".cf, .tlcf, #dp"


class Checks:
    """The checks of one site in a browser of its own: faults found and the figures of every
    page (axe violations and seconds to load and lay out)."""

    def __init__(self, browser, axe_source, shots):
        self.browser = browser
        self.axe_source = axe_source
        self.shots = shots
        self.faults = []
        self.rows = []

    def fault(self, what, text):
        self.faults.append("%s: %s" % (what, text))

    def axe(self, what):
        browser = self.browser
        if not browser.evaluate("typeof axe !== 'undefined'"):
            browser.evaluate(self.axe_source + "\n;true")
        violations = browser.evaluate(AXE_RUN % json.dumps(AXE_TAGS))
        for violation in violations:
            self.fault(what, violation)
        if self.shots:
            name = "".join(c if c.isalnum() or c in ".-" else "_" for c in what)
            browser.screenshot(os.path.join(self.shots, name + ".png"))
        return len(violations)

    def sideways(self, what, width):
        fault = self.browser.no_sideways_scrolling(width)
        if fault:
            self.fault(what, fault)

    def page(self, base, style, kind, page, size, framed=False):
        what = "%s at %dx%d (%s)" % (page, size[0], size[1], style)
        seconds = self.browser.open_and_lay_out(base + "/" + page)
        if page.startswith("i-p.htm"):
            self.browser.wait_until("document.querySelectorAll('#dp .dp-box').length > 0",
                                    "the interactive pedigree's boxes", timeout=15)
        self.sideways(what, size[0])
        if not framed:
            for fault in self.browser.evaluate(STRUCTURE):
                self.fault(what, fault)
            for fault in self.browser.evaluate(CHART_BOXES)["faults"]:
                self.fault(what, fault)
            for fault in self.browser.evaluate(LEGEND_COLOURS):
                self.fault(what, fault)
            for fault in self.browser.broken_words(WHOLE_WORDS):
                self.fault(what, "a word broken inside: " + fault)
            for fault in self.browser.small_texts(READABLE_TEXTS):
                self.fault(what, "text smaller than 12 px: " + fault)
            check = PAGE_CHECKS.get(page.split("?")[0])
            if check:
                phone = json.dumps(size[0] < 600)
                for fault in self.browser.evaluate(check % {"phone": phone}):
                    self.fault(what, fault)
        violations = self.axe(what)
        use = USES.get(page.split("?")[0])
        if use:
            use(self.browser, self, what)
            self.sideways(what + ", used", size[0])
            violations += self.axe(what + ", used")
        self.rows.append((style, kind, page, size, violations, seconds))


def open_family(browser, checks, what):
    browser.click("button.qv-fex")
    browser.wait_until("!!document.querySelector('.qv-famexp:not([hidden])')", "a family")


def run_search(browser, checks, what):
    browser.type_into(".search-form input[name=surname]", "Ek")
    browser.click(".search-form button[type=submit]")
    browser.wait_until("!!document.querySelector('.search-results li')", "search results")


def look_up_unknown(browser, checks, what):
    browser.type_into(".idlookup-form input[name=refid]", "99999")
    browser.click(".idlookup-form button")
    browser.wait_until("!document.querySelector('.idlookup-message').hidden", "the message")


# The folding lists of the indented charts: each entry with parents or children has a button
# that names the person and tells whether the list is open; pressing it folds the list.
FOLDING = """(() => {
    const toggles = Array.from(document.querySelectorAll('.cf li > button.dv-toggle'));
    if (!toggles.length) return 'no fold buttons';
    const first = toggles[0];
    const list = first.parentElement.querySelector(':scope > ul');
    const before = [first.getAttribute('aria-expanded'), getComputedStyle(list).display];
    first.click();
    const after = [first.getAttribute('aria-expanded'), getComputedStyle(list).display];
    if (before[0] !== 'true' || before[1] === 'none' || after[0] !== 'false' ||
        after[1] !== 'none')
        return 'the first fold button went from ' + before + ' to ' + after;
    const unnamed = toggles.filter(t => !(t.getAttribute('aria-label') || '').trim());
    if (unnamed.length) return unnamed.length + ' fold buttons without a name';
    document.querySelector('.iccontrols button.icexpand').click();
    return first.getAttribute('aria-expanded') === 'true' ? '' : 'Expand All left it folded';
})()"""


def fold_chart(browser, checks, what):
    fault = browser.evaluate(FOLDING)
    if fault:
        checks.fault(what, fault)


def next_slide(browser, checks, what):
    browser.click(".slscontrols button:last-child")


USES = {"g0/p1.htm": open_family, "search.htm": run_search, "idlookup.htm": look_up_unknown,
        "ui06.htm": fold_chart, "ui08.htm": fold_chart, "slides.htm": next_slide}


def click_through_frames(browser, checks, base, style):
    """In the frames page a person link of the index frame opens in the main frame, and no
    other window."""
    what = "index.htm, framed (%s)" % style
    browser.open(base + "/index.htm")
    frame = "document.querySelector('iframe[name=%s]')"
    index, main = frame % "qvindex", frame % "qvmain"
    browser.wait_until("!!(%s.contentDocument && %s.contentDocument.readyState === 'complete'"
                       " && %s.contentDocument.querySelector('a[href^=\"i1\"]'))"
                       % (index, index, index),
                       "the index frame")
    browser.evaluate("%s.contentDocument.querySelector('a[href^=\"i1\"]').click()" % index)
    browser.wait_until("%s.contentWindow.location.pathname.endsWith('/i1.htm')" % index,
                       "the name index in the index frame")
    browser.wait_until("%s.contentDocument.readyState === 'complete' &&"
                       " !!%s.contentDocument.querySelector('a[target=qvmain][href*=\"p1.htm\"]')"
                       % (index, index), "a person link of the name index")
    browser.evaluate("%s.contentDocument.querySelector('a[target=qvmain][href*=\"p1.htm\"]')"
                     ".click()" % index)
    browser.wait_until("%s.contentWindow.location.pathname.endsWith('/g0/p1.htm')" % main,
                       "the person page in the main frame")
    pages = [t for t in browser.call("Target.getTargets")["targetInfos"] if t["type"] == "page"]
    if len(pages) != 1:
        checks.fault(what, "a link of the index frame opened another window")
    # The site's banner and menu show once, in the main frame.
    browser.wait_until("%s.contentDocument.readyState === 'complete' && "
                       "%s.contentDocument.location.pathname.endsWith('/g0/p1.htm')"
                       % (main, main), "the person page loaded in the main frame")
    count = "%s.contentDocument.querySelectorAll('#header, #menu').length"
    shown = browser.evaluate("[%s, %s]" % (count % index, count % main))
    if shown != [0, 2]:
        checks.fault(what, "the index frame shows %d and the main frame %d of the banner and "
                     "the menu" % tuple(shown))


def check_accents(site):
    """The boxes of the site's charts show every one of the ten accents a chart can have, so
    that the contrast of each is checked."""
    text = ""
    for name in ("ui05.htm", "ui07.htm", "ui24-0.htm", "ui26.htm", "ui27.htm"):
        with open(os.path.join(site, name), encoding="utf-8") as f:
            text += f.read()
    missing = [n for n in range(1, 11) if not re.search(r'class="cbp [^"]*accent%d"' % n, text)]
    if missing:
        raise Failure("no chart box shows the accents %s" % missing)


def find_page(site, pattern):
    name = pattern.split("?")[0]
    found = sorted(glob.glob(os.path.join(site, name)))
    if not found:
        raise Failure("the site has no page %s" % pattern)
    return os.path.relpath(found[0], site) + pattern[len(name):]


def build(args, folder, name, edits):
    """The every-page site with edits, built in its own folder with its own project and input
    pictures."""
    where = os.path.join(folder, name)
    os.makedirs(where)
    database = write_project(args.tmgfixture, args.source, where, project="every-page")
    for number, picture in enumerate(["castle", "harbour", "church"]):
        colour = (60 * number, 120, 200 - 60 * number)
        write_png(os.path.join(where, "site-i", "photos", picture + ".png"), 400, 300, colour)
        write_png(os.path.join(where, "site-i", "slides", "%d-%s.png" % (number, picture)),
                  360, 240, colour)
    return build_site(args.quorvel, args.source, where, database, edits=edits,
                      site_file=SITE_FILE)


def check_site(args, folder, axe_source, style, site, kind, pages):
    """The pages of one site in a browser of its own, at both sizes: its Checks."""
    server = SiteServer(site)
    browser = Browser(find_chromium(), os.path.join(folder, "profile-" + os.path.basename(
        os.path.dirname(site))))
    checks = Checks(browser, axe_source, os.environ.get("QV_SCREENSHOTS"))
    try:
        # Nothing outside the test's server loads (the map's script among them).
        browser.call("Network.enable")
        browser.call("Network.setBlockedURLs", urls=["https://*"])
        for size in SIZES:
            browser.set_viewport(*size)
            for what, page in pages:
                checks.page(server.base, style, what, page, size, framed=kind == "framed")
            if kind == "framed":
                click_through_frames(browser, checks, server.base, style)
    except Exception as error:  # noqa: BLE001 - whatever stopped a site is its fault
        checks.fault(style, "the checks stopped: %s" % error)
    finally:
        checks.faults += ["%s: %s" % (style, error) for error in browser.errors]
        browser.close()
        server.close()
    return checks


def print_report(results, markup):
    """The figures of every page: markup errors, axe violations and load seconds, and the
    pages slower than SLOW."""
    line = "%-28s %-44s %-13s %-8s %6s %4s %7s"
    print(line % ("style", "page", "file", "size", "errors", "axe", "load"))
    slow = []
    for checks, site in results:
        for style, kind, page, size, violations, seconds in checks.rows:
            errors = len(markup.get(os.path.realpath(os.path.join(site, page.split("?")[0])),
                                    []))
            print(line % (style, kind, page, "%dx%d" % size, errors, violations,
                          "%.2fs" % seconds))
            if seconds > SLOW:
                slow.append("%s (%s) at %dx%d with %s: %.2f s" % (page, kind, size[0], size[1],
                                                                  style, seconds))
    if slow:
        print("pages slower than %.0f s to load and lay out:\n  %s" % (SLOW, "\n  ".join(slow)))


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

    def folders(kind, first):
        root = os.path.join(args.source, "data", kind)
        names = sorted(n for n in os.listdir(root) if os.path.isdir(os.path.join(root, n)))
        return sorted(names, key=lambda name: name != first)

    folder = tempfile.mkdtemp(prefix="qv-a11y-", dir=args.work)
    try:
        # Every theme with the site's layout, each also framed; every other layout with the
        # site's theme.
        sites = []
        for theme in folders("Themes", SITE_THEME):
            theme_edit = {THEME_SETTING % SITE_THEME: THEME_SETTING % theme}
            sites.append((theme, build(args, folder, theme, theme_edit), "every"))
            framed = dict(theme_edit)
            framed[FRAMES_SETTING % "None"] = FRAMES_SETTING % "Left-Hand Frame"
            sites.append((theme + ", framed", build(args, folder, theme + "-framed", framed),
                          "framed"))
        for layout in folders("Layouts", SITE_LAYOUT)[1:]:
            sites.append((SITE_THEME + ", " + layout,
                          build(args, folder, layout,
                                {LAYOUT_SETTING % SITE_LAYOUT: LAYOUT_SETTING % layout}),
                          "layout"))

        # The pages of each site, then their markup in one run of the checker.
        checked = []
        for style, site, kind in sites:
            if kind == "every":
                check_accents(site)
                pages = [(what, find_page(site, page)) for what, page in PAGES]
            elif kind == "framed":
                pages = [("frames page", "index.htm")]
            else:
                pages = [(what, find_page(site, page)) for what, page in PAGES
                         if page in LAYOUT_PAGES]
            checked.append((style, site, kind, pages))
        files = sorted({os.path.join(site, page.split("?")[0])
                        for _, site, _, pages in checked for _, page in pages})
        # The checker runs beside the browsers; each site has a browser of its own.
        with concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS + 1) as pool:
            markup_run = pool.submit(check_markup, args.tools, files)
            runs = [(pool.submit(check_site, args, folder, axe_source, style, site, kind, pages),
                     site) for style, site, kind, pages in checked]
            results = [(run.result(), site) for run, site in runs]
            markup = markup_run.result()
        print_report(results, markup)
        faults = ["%s: %s" % (os.path.relpath(path, folder), error)
                  for path, errors in sorted(markup.items()) for error in errors]
        for checks, _ in results:
            faults += checks.faults
        if faults:
            raise Failure("%d faults:\n%s" % (len(faults), "\n".join(faults)))
        print("accessibility test passed: %d pages of %d sites without markup faults, serious "
              "axe violations or chart boxes that cut off or overlap, at 1280x900 and 390x844"
              % (len(files), len(sites)))
        return 0
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired, OSError) as error:
        print("FAILED: %s" % error)
        return 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
