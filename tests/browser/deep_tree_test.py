#!/usr/bin/env python3
"""The sample site over a deep family, as a visitor sees it on a desktop and on a phone.

Writes a family of 64 generations with names of about 40 characters (tests/browser/deeptree.py),
builds examples/sample.sdf over it with the unattended build, and opens its pages in headless
Chromium at 1280x900 and 390x844. On every page:
- the page does not scroll sideways (a wide chart scrolls inside its own frame);
- no text box of a chart (box, indented entry, timeline label, interactive pedigree name) and
  no menu entry is narrower than its longest word, and none cuts its text off;
- the calendar breaks no word inside;
- every button has a name;
- on a phone the menu takes at most two lines, or folds behind a named button that opens it.
Besides:
- the compressed, wide and indented pedigrees open with the subject's box in the window;
- the indented descendant chart names the unknown mother of a child with the site's text;
- the timeline's text (its labels and their map links) is at least 12 px, stays inside the
  chart, and no label overlaps another label, a bar or a marker;
- the interactive pedigree shows whole names, wrapped, without a shortening ellipsis;
- no page's text shows a separator with nothing on one side ("in , Falkenberg").
Screenshots of every page at both sizes are kept in the work folder's "deep-tree-screens".

Exit codes: 0 passed, 1 failed, 77 skipped (Chromium or python3-websocket missing on a developer
machine; under CI=true a failure).
"""
import os
import shutil
import subprocess
import sys
import tempfile

import deeptree
from qvbrowser import Browser, Failure, SiteServer, build_site, find_chromium, missing_tools
from qvbrowser import check_page_texts, site_test_parser, skip_or_fail

SIZES = [(1280, 900), (390, 844)]
# The person entries' link to the interactive pedigree, off in the sample site.
DP_SECTION = ('<item t="Person Section" st="dp" id="ui4"><title>Pedigree Link</title>'
              '<enabled>%d</enabled>')
PAGES = ["index.htm", "surname_index.htm", "ui05.htm", "ui06.htm", "ui07.htm", "ui19.htm",
         "ui08.htm", "ui20.htm", "i-p.htm?p=%d" % deeptree.YOUNGEST, "search.htm",
         "calendar.htm"]
# The pedigrees that open at their subject, and the subject's box on each.
SUBJECTS = {"ui07.htm": ".cf .cbp.csb", "ui19.htm": ".cf .cbp.csb", "ui08.htm": ".icsubject"}

# Text boxes narrower than their longest word, or cutting their text off. A word is measured
# in the box's own font; a box's room is its width less its padding and border.
NARROW = """(() => {
    const faults = [];
    const canvas = document.createElement('canvas').getContext('2d');
    const boxes = document.querySelectorAll(
        '.icbase, .cf .cbp:not(.legendbox), .dp-name, .tlpt, .tlvt, #menu a');
    for (const box of boxes) {
        if (!box.getClientRects().length) continue;
        const style = getComputedStyle(box);
        canvas.font = style.font;
        const room = box.clientWidth - parseFloat(style.paddingLeft) -
                     parseFloat(style.paddingRight);
        const words = box.innerText.split(/\\s+/).filter(w => w);
        const longest = words.reduce((a, w) => canvas.measureText(w).width > a[1] ?
                                     [w, canvas.measureText(w).width] : a, ['', 0]);
        const what = JSON.stringify(box.textContent.replace(/\\s+/g, ' ').trim().slice(0, 50));
        if (longest[1] > room + 1)
            faults.push(box.className + ' ' + what + ' is ' + Math.round(room) +
                        ' px wide, its word ' + JSON.stringify(longest[0]) + ' needs ' +
                        Math.round(longest[1]));
        if (box.scrollWidth > box.clientWidth + 1 ||
            (box.classList.contains('cbp') && box.scrollHeight > box.clientHeight + 1) ||
            style.textOverflow === 'ellipsis')
            faults.push(box.className + ' ' + what + ' cuts its text off');
    }
    return faults.slice(0, 10);
})()"""

UNNAMED_BUTTONS = """Array.from(document.querySelectorAll('button')).filter(b =>
    !(b.getAttribute('aria-label') || b.textContent || b.title || '').trim()).map(b =>
    b.outerHTML.slice(0, 120))"""

# The menu on a phone: at most two lines of entries, or folded behind its button, which has a
# name, tells whether the menu is open, and opens it.
MENU = """(() => {
    const nav = document.getElementById('menu');
    if (!nav) return '';
    const list = nav.querySelector('ul');
    const tops = new Set(Array.from(list.children).filter(li => li.offsetParent).map(
        li => li.offsetTop));
    const button = nav.querySelector('.menu-toggle');
    const folded = getComputedStyle(list).display === 'none';
    if (!folded) return tops.size <= 2 ? '' : 'the menu takes ' + tops.size + ' lines';
    if (!button || button.hidden || !button.textContent.trim())
        return 'the menu is folded without a named button';
    if (button.getAttribute('aria-expanded') !== 'false')
        return 'the folded menu\\'s button does not say it is closed';
    button.click();
    const opened = getComputedStyle(list).display !== 'none' &&
        button.getAttribute('aria-expanded') === 'true';
    button.click();
    return opened ? '' : 'the menu button does not open the menu';
})()"""

IN_WINDOW = """(() => {
    const box = document.querySelector(%s);
    if (!box) return 'no subject box';
    const r = box.getBoundingClientRect();
    return r.bottom > 0 && r.top < innerHeight && r.right > 0 && r.left < innerWidth ? '' :
        'the subject\\'s box is at ' + Math.round(r.left) + ',' + Math.round(r.top) +
        ', outside the window';
})()"""

# The timeline: labels of at least 12 px inside the chart, and no label over another label or
# over a bar, point or marker.
TIMELINE = """(() => {
    const faults = [];
    const chart = document.querySelector('.tlcf');
    if (!chart) return ['no timeline'];
    const width = parseFloat(chart.style.width);
    const labels = Array.from(chart.querySelectorAll('.tlpt, .tlvt'));
    const marks = Array.from(chart.children).filter(e => e.tagName === 'IMG' ||
        (e.classList.contains('tlap') && e.style.backgroundColor));
    const rect = e => { const r = e.getBoundingClientRect();
        return {l: r.left, t: r.top, r: r.right, b: r.bottom}; };
    const meet = (a, b) => Math.min(a.r, b.r) - Math.max(a.l, b.l) > 1 &&
        Math.min(a.b, b.b) - Math.max(a.t, b.t) > 1;
    const c = chart.getBoundingClientRect();
    const text = e => JSON.stringify(e.textContent.trim().slice(0, 40));
    for (const label of labels) {
        if (parseFloat(getComputedStyle(label).fontSize) < 12)
            faults.push('label ' + text(label) + ' is smaller than 12 px');
        const r = rect(label);
        if (r.r - c.left + chart.scrollLeft > width + 1)
            faults.push('label ' + text(label) + ' runs past the chart');
        for (const other of labels)
            if (other !== label && !label.contains(other) && !other.contains(label) &&
                meet(r, rect(other)) && label.compareDocumentPosition(other) & 4)
                faults.push('labels ' + text(label) + ' and ' + text(other) + ' overlap');
        for (const mark of marks)
            if (meet(r, rect(mark)))
                faults.push('label ' + text(label) + ' covers a bar or marker');
    }
    return faults.slice(0, 10);
})()"""

UNKNOWN_PARTNER = """(() => {
    const entries = Array.from(document.querySelectorAll('.chartinddesc li')).filter(
        li => !li.id);
    if (!entries.length) return 'no entry of an unknown partner';
    const toggle = entries[0].querySelector(':scope > button.dv-toggle');
    const text = entries[0].querySelector(':scope > .icbase');
    if (!text || text.textContent.trim() !== '(unknown)')
        return 'the unknown partner reads ' + JSON.stringify(entries[0].textContent.slice(0, 30));
    if (!toggle || toggle.getAttribute('aria-label') !== '(unknown)')
        return 'the unknown partner\\'s fold button is not named after it';
    return '';
})()"""


def check_page(browser, base, page, size, shots):
    what = "%s at %dx%d" % (page, size[0], size[1])
    faults = []
    browser.open_and_lay_out(base + "/" + page)
    if page.startswith("i-p.htm"):
        browser.wait_until("document.querySelectorAll('#dp .dp-box').length > 0",
                           "the interactive pedigree's boxes", timeout=15)
    sideways = browser.no_sideways_scrolling(size[0])
    if sideways:
        faults.append(sideways)
    faults += browser.evaluate(NARROW)
    faults += ["a word broken inside: " + f for f in browser.broken_words(".calendar")]
    faults += ["a button without a name: " + b for b in browser.evaluate(UNNAMED_BUTTONS)]
    if page in SUBJECTS:
        faults.append(browser.evaluate(IN_WINDOW % repr(SUBJECTS[page])))
    if page == "ui20.htm":
        faults += browser.evaluate(TIMELINE)
        faults += ["text smaller than 12 px: " + f for f in browser.small_texts(".tlcf")]
    if page == "ui06.htm":
        faults.append(browser.evaluate(UNKNOWN_PARTNER))
    name = "".join(c if c.isalnum() or c in ".-" else "_" for c in page)
    browser.screenshot(os.path.join(shots, "%s-%d.png" % (name, size[0])))
    if size[0] < 600:
        faults.append(browser.evaluate(MENU))
    return ["%s: %s" % (what, f) for f in faults if f]


def main():
    args = site_test_parser().parse_args()
    missing = missing_tools()
    if missing:
        return skip_or_fail(missing)
    folder = tempfile.mkdtemp(prefix="qv-deep-", dir=args.work)
    shots = os.path.join(args.work, "deep-tree-screens")
    os.makedirs(shots, exist_ok=True)
    server = browser = None
    try:
        description = os.path.join(folder, "deep.tmgdesc")
        with open(description, "w", encoding="utf-8") as f:
            f.write(deeptree.describe(64))
        subprocess.run([args.tmgfixture, description, os.path.join(folder, "proj")],
                       check=True, stdout=subprocess.DEVNULL)
        site = build_site(args.quorvel, args.source, folder, "proj\\deeptree__.pjc",
                          edits={DP_SECTION % 0: DP_SECTION % 1})
        check_page_texts(site)
        server = SiteServer(site)
        browser = Browser(find_chromium(), os.path.join(folder, "profile"))
        faults = []
        for size in SIZES:
            browser.set_viewport(*size)
            for page in PAGES:
                faults += check_page(browser, server.base, page, size, shots)
        faults += ["page script: " + e for e in browser.errors]
        if faults:
            raise Failure("%d faults:\n%s" % (len(faults), "\n".join(faults)))
        print("deep tree test passed: %d pages at 1280x900 and 390x844 (screenshots in %s)"
              % (len(PAGES), shots))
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
