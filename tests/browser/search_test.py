#!/usr/bin/env python3
"""Browser test of a built site as a visitor uses it.

Builds the sample site file over the family test project with the unattended build, serves
the site from a local HTTP server and drives headless Chromium: opens the Home page and follows
the menu's surname index and the name index to a person's entry; types a surname into the
search page, runs the search, checks the result list and follows one result to its person
page; there presses the person's Family button and checks the family it shows and its links;
finds a person by reference ID on the ID lookup page; follows the footer's hidden e-mail link;
and opens the search page at a phone's width, where it must fit without scrolling sideways.

A second site, over the spellings project of tests/fixtures (hyphens, apostrophes, particles,
a nickname in parentheses, accented letters inside and outside Windows-1252, ligatures,
typographic quotation marks, a backslash and a lone bracket in names, surnames that begin with
another and one that holds a comma), is built with the English sort table: its name index and
surname index must be in English dictionary order, the search must find every person by the
name as the name index shows it, and no page may show a separator with nothing on one side or
a doubled full stop.
Any console error or uncaught exception of a page's scripts fails the test.

Exit codes: 0 passed, 1 failed, 77 skipped (Chromium or python3-websocket missing on a
developer machine; under CI=true a missing one is a failure).
"""
import json
import os
import sys
import unicodedata

from qvbrowser import Failure, browse_built_site, build_site, check_page_texts, run_site_test
from qvbrowser import write_project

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


# The family explorer's panel of one button: its headings and, under each, the lines of its
# list (a partner's line holds the names of that family's children too).
FAMILY = """(() => {
    const panel = document.getElementById('famexp-' + %s);
    if (!panel || panel.hidden) return null;
    const parts = [];
    let heading = '';
    for (const node of panel.children) {
        if (/^H[1-6]$/.test(node.tagName)) heading = node.textContent;
        else parts.push([heading, Array.from(node.children).map(li => li.textContent)]);
    }
    return parts;
})()"""


def check_family(browser):
    """Karl's Family button, on his page: his parents, siblings, wife and children."""
    name = browser.evaluate("document.getElementById('fex3').textContent")
    if "Family" not in name or "Karl" not in name:
        raise Failure("the Family button does not name whose family it shows: %r" % name)
    browser.click("#fex3")
    family = browser.wait_until(FAMILY % json.dumps("fex3"), "Karl's family")
    expected = [
        ["Parents", ["Öberg, Johan (1850 - 1920)", "Ström, Maria (1855 - 1930)"]],
        ["Siblings", ["Öberg, Anna (1880 - 1960)", "Öberg, Erik (1883 - 1945)"]],
        ["Partners & Children",
         ["Lind, Elsa (1880 - 1970)Öberg, Nils (1905 - 1980)Öberg, Greta (1908 - 1999)"]],
    ]
    if family != expected:
        raise Failure("Karl's family shows %s, not %s" % (family, expected))
    if browser.evaluate("document.getElementById('fex3').getAttribute('aria-expanded')") != "true":
        raise Failure("the pressed Family button is not marked as expanded")
    # Each name leads to that person's entry, on this page or another.
    href = browser.evaluate("document.querySelector('#famexp-fex3 li li:last-child a')"
                            ".getAttribute('href')")
    # The button closes the family again.
    browser.click("#fex3")
    browser.wait_until("document.getElementById('famexp-fex3').hidden", "the family to close")
    browser.click("#fex3")
    browser.wait_until(FAMILY % json.dumps("fex3"), "Karl's family again")
    browser.click_to_load("#famexp-fex3 li li:last-child a")
    check_person(browser, href.replace("../", "").split("#")[0], "11", "Greta")


def check_menu(browser, base):
    """From the Home page through the menu's surname index and the name index to a person."""
    browser.open(base + "/index.htm")
    browser.click_to_load("#menu a[href='surname_index.htm']")
    browser.click_to_load("a[href='i1.htm#s1']")
    href = browser.evaluate("document.querySelector('#s1 + dd a').getAttribute('href')")
    if not href:
        raise Failure("the name index's first group lists nobody")
    browser.click_to_load("#s1 + dd a")
    location = browser.evaluate("location.pathname + location.hash")
    if location != "/" + href:
        raise Failure("opened %s, not %s" % (location, href))
    if not browser.evaluate("!!document.getElementById(location.hash.substring(1))"):
        raise Failure("the person page has no entry %s" % href)


def check_lookup(browser, base):
    browser.open(base + "/idlookup.htm")
    browser.type_into(".idlookup-form input[name=refid]", "999")
    browser.click(".idlookup-form button")
    browser.wait_until("!document.querySelector('.idlookup-message').hidden",
                       "the message for an unknown ID")
    if not browser.evaluate("!!document.querySelector('.idlookup-message')"
                            ".closest('[role=status]')"):
        raise Failure("the ID lookup's message is not in a status region")
    browser.type_into(".idlookup-form input[name=refid]", "12")
    browser.click_to_load(".idlookup-form button")
    check_person(browser, "g0/p2.htm", "12", "Lars")


MAIL_LINK = "#footer a[href^='JavaScript:hemlink']"


def check_mail_link(browser, base):
    """The footer's hidden e-mail link (the site file names the compiler's address): it says
    what it is for and, followed, asks for a message to that address, which the page holds
    only in two parts."""
    browser.open(base + "/index.htm")
    text = browser.evaluate("(() => { const a = document.querySelector(%s);"
                            " return a ? a.textContent : null; })()" % json.dumps(MAIL_LINK))
    if not text or not text.strip():
        raise Failure("the footer holds no hidden e-mail link that shows a text: %r" % text)
    if "compiler@example.org" in browser.evaluate("document.documentElement.outerHTML"):
        raise Failure("the page holds the e-mail address whole")
    browser.events.clear()
    browser.click(MAIL_LINK)
    address = browser.requested_navigation()
    if address != "mailto:compiler@example.org":
        raise Failure("the e-mail link asked for %r, not mailto:compiler@example.org" % address)


def check_phone_width(browser, base):
    """The search page at a phone's width: laid out at that width, nothing wider."""
    browser.set_viewport(390, 844)
    browser.open(base + "/search.htm")
    fault = browser.no_sideways_scrolling(390)
    if fault:
        raise Failure("search.htm at 390 px is " + fault)


# Letters and marks an English index files as others, beyond what decomposition takes off.
ENGLISH_LETTERS = {"Æ": "AE", "Œ": "OE", "Ø": "O", "Þ": "TH", "Ð": "D", "Đ": "D", "Ł": "L",
                   "“": '"', "”": '"', "‘": "'", "’": "'"}


def english_key(text):
    """The order of an English index: case and accents do not count, ligatures and the
    letters thorn and sharp s are two letters, blanks and punctuation come before letters, and
    the comma before the blank, so that a name comes before the longer names it begins."""
    key = []
    for char in text.upper():
        base = unicodedata.normalize("NFD", char)[0]
        for letter in ENGLISH_LETTERS.get(base, base):
            key.append((1, letter) if "A" <= letter <= "Z"
                       else (0, ord(" ") - 0.5 if letter == "," else ord(letter)))
    return key


def check_order(what, texts):
    keys = [english_key(text) for text in texts]
    for i in range(1, len(keys)):
        if keys[i] < keys[i - 1]:
            raise Failure("the %s is not in English order: %r before %r in %s"
                          % (what, texts[i - 1], texts[i], texts))


NAME_INDEX = """Array.from(document.querySelectorAll('dl.nameindex dt')).flatMap(dt => {
    const entries = []; const dd = dt.nextElementSibling;
    for (const a of dd ? dd.querySelectorAll('a') : [])
        entries.push([dt.textContent, a.textContent, a.href]);
    return entries;
})"""

SURNAME_INDEX = """Array.from(document.querySelectorAll('dt[id^=ci]')).flatMap(dt =>
    Array.from(dt.nextElementSibling.querySelectorAll('a')).map(a =>
        [dt.textContent, a.textContent]))"""

RESULT_LINKS = """Array.from(document.querySelectorAll('.search-results li > a')).map(a => a.href)"""


def search_finds(browser, surname, given, href):
    """The search for the typed name lists the person whose page href names."""
    search(browser, surname, given)
    found = browser.wait_until("(() => { const r = document.querySelector('.search-results');"
                               " return r && r.textContent ? {links: %s} : null; })()"
                               % RESULT_LINKS, "results for %r %r" % (surname, given))["links"]
    if href not in found:
        raise Failure("the search for %r, %r does not list %s: %s"
                      % (surname, given, href, found))


def check_spellings(browser, base):
    browser.open(base + "/i1.htm")
    entries = browser.evaluate(NAME_INDEX)
    if len(entries) < 15:
        raise Failure("the name index lists %d names, not 15: %s" % (len(entries), entries))
    check_order("name index", ["%s, %s" % (surname, given) for surname, given, _ in entries])
    shown = {"%s, %s" % (surname, given): href for surname, given, href in entries}
    for name in ("Grishamgrissom, Anna", "Müller, Peter Pete", "Smith, Margaret (Peggy)",
                 "d' Écosse, Aliénor", "Bowes-Lyon, Elizabeth", "ap Cadwgan II, Ieuan",
                 "BALIOL (BALLIOL), Ada", "Ĵinggim, Temür", "“Old King Cole”, Coel",
                 "Lancaster, of, Edmund"):
        if name not in shown:
            raise Failure("the name index shows no %r: %s" % (name, sorted(shown)))

    browser.open(base + "/surname_index.htm")
    groups = browser.evaluate(SURNAME_INDEX)
    check_order("surname index", [surname for _, surname in groups])
    for letter, surname in groups:
        if english_key(letter) != english_key(surname)[:1]:
            raise Failure("%r is filed under %r" % (surname, letter))

    # Every person, by the name as the name index shows it, typed whole into the surname
    # field as a visitor copies it (also a surname that holds a comma).
    browser.open(base + "/search.htm")
    for name, href in shown.items():
        search_finds(browser, name, "", href)
    # And as visitors type names: by a part, with another apostrophe, without accents.
    typed = [("Bowes-Lyon", "Claude", "Bowes-Lyon, Claude"),
             ("O’Brien", "", "O'Brien, Cecilia"),
             ("Smith", "Margaret (Peggy)", "Smith, Margaret (Peggy)"),
             ("Smith", "Peggy", "Smith, Margaret (Peggy)"),
             ("nunez", "Jose", "Núñez, José"),
             ("Zolkiewski", "Lukasz", "Żółkiewski, Łukasz"),
             ("Aerenlund", "Soren", "Ærenlund, Søren"),
             ("Lyon", "", "Bowes-Lyon, Elizabeth")]
    for surname, given, name in typed:
        search_finds(browser, surname, given, shown[name])


def check_spelling_gendex(site):
    with open(os.path.join(site, "GENDEX.txt"), encoding="utf-8") as f:
        gendex = f.read()
    # The sample site file's short date words.
    if "|Þórsson|Halldór /Þórsson/|bet 1727 and 1728|" not in gendex:
        raise Failure("GENDEX.txt does not date a birth between two years as \"bet 1727 and "
                      "1728\":\n" + gendex)
    for name in ("Anna /Grishamgrissom/", "Peter Pete /Müller/"):
        if name not in gendex:
            raise Failure("GENDEX.txt does not show %r as the pages do:\n%s" % (name, gendex))


def spellings_site(args, folder):
    site = build_site(args.quorvel, args.source, folder,
                      write_project(args.tmgfixture, args.source, folder, "spellings"))
    check_page_texts(site)
    check_spelling_gendex(site)
    return site


def main():
    def run(args, folder):
        family = os.path.join(folder, "family")
        spellings = os.path.join(folder, "spellings")
        os.makedirs(family)
        os.makedirs(spellings)
        status = browse_built_site(
            family,
            lambda: build_site(args.quorvel, args.source, family,
                               write_project(args.tmgfixture, args.source, family)),
            [check_menu, check_search, lambda browser, base: check_family(browser), check_lookup,
             check_mail_link, check_phone_width],
            "browser test passed: menu to a person, search, person page, family explorer, "
            "ID lookup, e-mail link, phone width")
        return status or browse_built_site(
            spellings, lambda: spellings_site(args, spellings), [check_spellings],
            "browser test passed: names as real trees spell them, in English order, found")

    return run_site_test("qv-browser-", run)


if __name__ == "__main__":
    sys.exit(main())
