#!/usr/bin/env python3
"""Browser test of the interactive pedigree page as a visitor uses it.

Builds the sample site file over the family test project with the person entries' Pedigree
button turned on, serves the site from a local HTTP server and drives headless Chromium: opens
Per Ek's person page, presses his Pedigree button and checks that the pedigree page draws him,
his parents and his grandparents as boxes linked to their entries; changes the generations
selector and sees more and then fewer generations; clicks his mother's box and sees the
pedigree re-centred on her, with her husband, son and brother below; follows a name to its
entry. The family explorer's sibling heading holds an apostrophe, a backslash and "</script>",
which the page's script must carry as text. A screenshot of the page is kept in the build folder. Any console
error or uncaught exception of a page's scripts fails the test.

Exit codes: 0 passed, 1 failed, 77 skipped (Chromium or python3-websocket missing on a
developer machine; under CI=true a missing one is a failure).
"""
import json
import os
import sys

from qvbrowser import Failure, browse_built_site, build_site, run_site_test, write_project

SIBLINGS = "Brother's \\ </script> kin"

EDITS = {
    '<item t="Person Section" st="dp" id="ui4"><title>Pedigree Link</title><enabled>0</enabled>':
        '<item t="Person Section" st="dp" id="ui4"><title>Pedigree Link</title><enabled>1</enabled>',
    "<p><n>Siblings Heading</n><v>Siblings</v></p>":
        "<p><n>Siblings Heading</n><v>Brother's \\ &lt;/script&gt; kin</v></p>",
}

# The boxes drawn: [name, address of the name's link, left, top], by position.
BOXES = """Array.from(document.querySelectorAll('#dp .dp-box')).map(b => {
    const a = b.querySelector('a');
    return [a ? a.textContent : b.textContent, a ? a.getAttribute('href') : '',
            b.offsetLeft, b.offsetTop];
}).sort((x, y) => x[2] - y[2] || x[3] - y[3])"""


# The root person's family below the pedigree: [heading, [lines of its list]] per list.
FAMILY = """Array.from(document.querySelectorAll('#dp .dp-family h3')).map(h =>
    [h.textContent, Array.from(h.nextElementSibling.children).map(li => li.textContent)])"""


def names(boxes):
    return [box[0] for box in boxes]


def wait_for_boxes(browser, count, what):
    return browser.wait_until("(() => { const b = %s; return b.length === %d ? b : null; })()"
                              % (BOXES, count), what)


def person_page(site, ref_id):
    """The person page (in its group folder) that holds the entry of that reference ID."""
    for folder, _, files in sorted(os.walk(site)):
        for name in sorted(files):
            if name.startswith("p") and name.endswith(".htm"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    if 'id="i%s"' % ref_id in f.read():
                        return os.path.relpath(os.path.join(folder, name), site)
    raise Failure("no person page holds the entry of %s" % ref_id)


def select_generations(browser, value):
    browser.evaluate("(() => { const s = document.getElementById('generations');"
                     " s.value = %s; s.dispatchEvent(new Event('change')); })()"
                     % json.dumps(value))


def check_pedigree(browser, base, folder):
    browser.open(base + "/" + person_page(os.path.join(folder, "site-o"), "21"))
    button = "a.qv-dp[href$='?p=21']"
    if not browser.evaluate("!!document.querySelector(%s)" % json.dumps(button)):
        raise Failure("Per Ek's entry has no Pedigree button")
    browser.click_to_load(button)
    location = browser.evaluate("location.pathname + location.search")
    if location != "/i-p.htm?p=21":
        raise Failure("the Pedigree button opened %s" % location)

    # Three generations by default: Per; Gustav and Greta; Greta's parents Karl and Elsa.
    boxes = wait_for_boxes(browser, 5, "three generations of Per's pedigree")
    expected = ["Per Ek", "Gustav Ek", "Greta Öberg", "Karl Öberg", "Elsa Lind"]
    if names(boxes) != expected:
        raise Failure("the pedigree shows %s, not %s" % (names(boxes), expected))
    if len({box[2] for box in boxes}) != 3:
        raise Failure("the boxes do not stand in three columns: %s" % boxes)
    for name, href, _, _ in boxes:
        if not href or "#i" not in href:
            raise Failure("%s's box has no link to the entry: %r" % (name, href))
    if browser.evaluate("document.querySelectorAll('#dp .dp-line').length") < 4:
        raise Failure("the boxes are not joined by lines")

    # Four generations add Karl's parents; back at three they go again.
    select_generations(browser, "4")
    boxes = wait_for_boxes(browser, 7, "four generations")
    if not {"Johan Öberg", "Maria Ström"} <= set(names(boxes)):
        raise Failure("four generations show %s" % names(boxes))
    select_generations(browser, "3")
    wait_for_boxes(browser, 5, "three generations again")

    # Greta's box puts her at the root: her parents and grandparents follow her.
    browser.click("#dp .dp-box[data-ref='11']")
    boxes = wait_for_boxes(browser, 5, "Greta's pedigree")
    expected = ["Greta Öberg", "Karl Öberg", "Elsa Lind", "Johan Öberg", "Maria Ström"]
    if names(boxes) != expected:
        raise Failure("re-centred on Greta the pedigree shows %s" % names(boxes))
    if browser.evaluate("location.search") != "?p=11&g=3":
        raise Failure("the address does not name the new root: %s"
                      % browser.evaluate("location.search"))

    # Below her pedigree stand her husband and son, and her brother.
    family = browser.evaluate(FAMILY)
    expected = [["Partners & Children", ["Gustav Ek (1904 - 1970)Per Ek (1930 - 2010)"]],
                [SIBLINGS, ["Nils Öberg (1905 - 1980)"]]]
    if family != expected:
        raise Failure("Greta's family shows %s, not %s" % (family, expected))
    browser.screenshot(os.path.join(os.path.dirname(folder), "pedigree_test.png"))

    # A name leads to the entry.
    href = boxes[0][1]
    browser.click_to_load("#dp .dp-root a")
    location = browser.evaluate("location.pathname + location.hash")
    if location != "/" + href:
        raise Failure("Greta's name opened %s, not %s" % (location, href))


def main():
    def run(args, folder):
        return browse_built_site(
            folder,
            lambda: build_site(args.quorvel, args.source, folder,
                               write_project(args.tmgfixture, args.source, folder), EDITS),
            [lambda browser, base: check_pedigree(browser, base, folder)],
            "browser test passed: Pedigree button, pedigree boxes and links, generations, "
            "re-centring")

    return run_site_test("qv-pedigree-", run)


if __name__ == "__main__":
    sys.exit(main())
