#!/usr/bin/env python3
"""Browser test of the picture pages of a built site.

Builds the sample site over the sample project (whose portraits are real pictures) with a
custom page "slides" that
holds a slide show of three generated pictures (buttons above and below the frame, the
thumbnail list, paused at start), serves the site from a local HTTP server and drives headless
Chromium: steps through the slides with the buttons, the arrow keys and the thumbnail list,
plays the show until it changes the slide by itself and pauses it again, and checks that each
kind of transition brings the next slide in from where its name says. Opens the exhibit
gallery of the "Images" menu entry and its image box on a portrait. Every picture must load
from the site itself, and the page must load no script from another host. Any console error or
uncaught exception of a page's scripts fails the test.

Exit codes: 0 passed, 1 failed, 77 skipped (Chromium or python3-websocket missing on a
developer machine; under CI=true a missing one is a failure).
"""
import json
import os
import sys

from qvbrowser import Failure, browse_built_site, build_site, run_site_test, write_png
from qvbrowser import write_project

SLIDES = ["a-harbour.png", "b-church.png", "c-farm.png"]

SLIDE_PAGE = (
    '<item t="SubPage" id="ui90"><title>Slides</title><menu>MenuBar</menu><url>slides</url>'
    '<enabled>1</enabled><image>none</image>'
    '<item t="SlideShow" id="ui91"><title>Our trip</title><enabled>1</enabled><ps>0</ps>'
    '<show-title>1</show-title><folder>slides</folder><width>120</width><height>80</height>'
    '<slideshow-class>Center</slideshow-class><clear>None</clear><show-caption>0</show-caption>'
    '<auto-start>0</auto-start><pause>0</pause><parameters>fx: \'fade\', speed: 100</parameters>'
    '<controls-position>Top, Bottom</controls-position><timeout>300</timeout>'
    '<thumbs-position>Left</thumbs-position><list-width>80</list-width>'
    '<thumb-width>30</thumb-width><thumb-height>20</thumb-height></item></item>')

# The index of the slide on show, or -1 when not exactly one is visible.
VISIBLE = """(() => {
    const slides = Array.from(document.querySelector('div.sls').children);
    const shown = slides.map((s, i) => getComputedStyle(s).display !== 'none' ? i : -1)
        .filter(i => i >= 0);
    return shown.length === 1 ? shown[0] : -1;
})()"""


def expect_slide(browser, index, what):
    browser.wait_until(VISIBLE + " === %d" % index, "slide %d after %s" % (index + 1, what))


def check_slide_show(browser, base):
    browser.open(base + "/slides.htm")
    browser.wait_until("document.querySelector('div.sls').tabIndex === 0",
                       "the slide show to start")
    # The build numbers the items anew; the buttons and the list are named after the item.
    item = browser.evaluate("document.querySelector('div.sls').id.substring(4)")
    if not item:
        raise Failure("the slide show's frame has no id")

    def named(text):
        return text.replace("ITEM", item)

    sources = browser.evaluate(
        "Array.from(document.querySelectorAll('div.sls img')).map(i => i.getAttribute('src'))")
    if sources != ["slides/" + name for name in SLIDES]:
        raise Failure("the slides are %s" % sources)
    browser.wait_until("Array.from(document.querySelectorAll('div.sls img'))"
                       ".every(i => i.complete && i.naturalWidth > 0)", "every picture to load")
    foreign = browser.evaluate("Array.from(document.scripts).map(s => s.src)"
                               ".filter(s => s && !s.startsWith(location.origin))")
    if foreign:
        raise Failure("the page loads scripts from elsewhere: %s" % foreign)
    expect_slide(browser, 0, "loading")

    # Paused at start: nothing changes by itself.
    browser.evaluate("new Promise(r => setTimeout(r, 700))")
    expect_slide(browser, 0, "waiting while paused")

    browser.click(named("#ITEMtopnext"))
    expect_slide(browser, 1, "next")
    browser.click(named("#ITEMbotprev"))
    expect_slide(browser, 0, "previous below the frame")
    browser.click(named("#ITEMtopprev"))
    expect_slide(browser, 2, "previous from the first slide")

    # The keyboard: the frame takes the focus and the arrow keys change the slide.
    browser.evaluate("document.querySelector('div.sls').focus()")
    for key, code, index in (("ArrowRight", 39, 0), ("ArrowRight", 39, 1), ("ArrowLeft", 37, 0)):
        for kind in ("keyDown", "keyUp"):
            browser.call("Input.dispatchKeyEvent", type=kind, key=key, code=key,
                         windowsVirtualKeyCode=code)
        expect_slide(browser, index, key)
    labels = browser.evaluate("Array.from(document.querySelectorAll('.slscontrols button'))"
                              ".map(b => b.getAttribute('aria-label'))")
    if labels != ["Previous slide", "Play", "Next slide"] * 2:
        raise Failure("the buttons are labelled %s" % labels)

    # The thumbnail list before the frame: one button per slide.
    entries = browser.evaluate(named("document.querySelectorAll('#ITEMthumbs li button img')"
                                     ".length"))
    if entries != len(SLIDES):
        raise Failure("the thumbnail list has %s entries" % entries)
    browser.click(named("#ITEMthumbs li:nth-child(3) button"))
    expect_slide(browser, 2, "the third thumbnail")
    if browser.evaluate(named("document.querySelector('#ITEMthumbs li:nth-child(3) button')"
                              ".getAttribute('aria-current')")) != "true":
        raise Failure("the thumbnail of the slide on show is not marked as current")

    # Play: both play buttons turn to pause, and the show moves on by itself; pause stops it.
    browser.click(named("#ITEMbotplay"))
    browser.wait_until(named("['ITEMtopplay', 'ITEMbotplay'].every(id =>"
                             " document.getElementById(id).classList.contains('iconpause'))"),
                       "the play buttons to show pause")
    expect_slide(browser, 0, "playing from the last slide")
    expect_slide(browser, 1, "playing on")
    browser.click(named("#ITEMtopplay"))
    stopped = browser.evaluate(VISIBLE)
    browser.evaluate("new Promise(r => setTimeout(r, 700))")
    expect_slide(browser, stopped, "pausing")
    if not browser.evaluate(named("document.getElementById('ITEMbotplay').classList"
                                  ".contains('iconplay')")):
        raise Failure("the play buttons do not show play again after pausing")


# Starts a show of two slides beside the page's own with the transition FX and a slow speed,
# changes the slide with the key KEY and returns how the outgoing and the incoming slide look at
# once: their offset and scale, opacity and whether they are shown.
TRANSITION_START = """((fx, key) => {
    document.getElementById('fxshow')?.remove();
    const frame = document.createElement('div');
    frame.id = 'fxshow';
    frame.style.cssText = 'width:120px;height:80px';
    frame.innerHTML = ['a-harbour', 'b-church'].map((name, i) => '<div' +
        (i ? ' style="display:none"' : '') + '><img src="slides/' + name +
        '.png" width="120" height="80" alt=""></div>').join('');
    document.querySelector('div.sls').after(frame);
    qv.slideShow('#fxshow', {fx: fx, speed: 600, timeout: 0}, true);
    frame.dispatchEvent(new KeyboardEvent('keydown', {key: key}));
    return Array.from(frame.children, slide => {
        const style = getComputedStyle(slide);
        const m = new DOMMatrix(style.transform);
        return {x: m.m41, y: m.m42, scale: m.a, opacity: Number(style.opacity),
                shown: style.display !== 'none'};
    });
})(%s, %s)"""

TRANSITION_END = """(() => {
    const [outgoing, incoming] = Array.from(document.getElementById('fxshow').children,
                                            slide => getComputedStyle(slide));
    return outgoing.display === 'none' && incoming.display !== 'none' &&
        incoming.transform === 'none' && incoming.opacity === '1';
})()"""

FADE = "opacity 0, unmoved, the outgoing slide gone at once"

# Effect names, the key that changes the slide, and how the incoming slide starts.
TRANSITIONS = [
    ("scrollLeft", "ArrowRight", "right of the frame", lambda o, i: i["x"] >= 120 and o["shown"]),
    ("scrollRight", "ArrowRight", "left of the frame", lambda o, i: i["x"] <= -120),
    ("scrollDown", "ArrowRight", "above the frame", lambda o, i: i["y"] <= -80 and i["x"] == 0),
    ("scrollHorz", "ArrowLeft", "left of the frame when going back", lambda o, i: i["x"] <= -120),
    ("zoom", "ArrowRight", "scaled down", lambda o, i: i["scale"] < 0.5),
    ("uncover", "ArrowRight", "unmoved under the outgoing slide",
     lambda o, i: i["x"] == 0 and i["opacity"] == 1 and o["shown"]),
    ("fade", "ArrowRight", FADE,
     lambda o, i: i["opacity"] == 0 and i["x"] == 0 and i["scale"] == 1 and not o["shown"]),
    ("sparkle", "ArrowRight", FADE,
     lambda o, i: i["opacity"] == 0 and i["x"] == 0 and i["scale"] == 1 and not o["shown"]),
    ("none", "ArrowRight", "at once", lambda o, i: i["opacity"] == 1 and not o["shown"]),
]


def check_transitions(browser, base):
    browser.open(base + "/slides.htm")
    browser.wait_until("document.querySelector('div.sls').tabIndex === 0",
                       "the slide show to start")
    for fx, key, expected, starts in TRANSITIONS:
        outgoing, incoming = browser.evaluate(TRANSITION_START % (json.dumps(fx),
                                                                  json.dumps(key)))
        if not incoming["shown"] or not starts(outgoing, incoming):
            raise Failure("with fx '%s' the next slide does not start %s: %s, the outgoing "
                          "slide %s" % (fx, expected, incoming, outgoing))
        browser.wait_until(TRANSITION_END, "the '%s' transition to end in place" % fx)


def check_gallery(browser, base):
    browser.open(base + "/ui12.htm")
    browser.wait_until("document.querySelectorAll('div.egib a.qvlb').length > 0",
                       "the gallery's boxes")
    broken = browser.evaluate(
        "Array.from(document.querySelectorAll('div.egib img'))"
        ".filter(i => !i.complete || i.naturalWidth === 0).length")
    if broken:
        raise Failure("%s gallery thumbnails do not load" % broken)
    browser.evaluate("document.querySelector('div.egib a.qvlb').click()")
    browser.wait_until("(() => { const box = document.querySelector('.qv-imagebox');"
                       " const img = box && box.querySelector('img');"
                       " return box && getComputedStyle(box).display !== 'none'"
                       " && img.complete && img.naturalWidth > 0; })()",
                       "the image box with the full portrait")
    browser.evaluate("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape'}))")
    browser.wait_until("getComputedStyle(document.querySelector('.qv-imagebox')).display"
                       " === 'none'", "the image box to close on Escape")


def main():
    def run(args, folder):
        def build():
            slides = os.path.join(folder, "site-i", "slides")
            os.makedirs(slides)
            for number, name in enumerate(SLIDES):
                write_png(os.path.join(slides, name), 120, 80,
                          (60 * number, 120, 200 - 60 * number))
            return build_site(args.quorvel, args.source, folder,
                              write_project(args.tmgfixture, args.source, folder, "sample"),
                              {'<item t="SubPage" id="ui39">': SLIDE_PAGE +
                               '<item t="SubPage" id="ui39">'})

        return browse_built_site(folder, build, [check_slide_show, check_transitions, check_gallery],
                                 "browser test passed: slide show buttons, keys, thumbnails, play "
                                 "and pause, transitions; gallery and its image box")

    return run_site_test("qv-media-", run)


if __name__ == "__main__":
    sys.exit(main())
