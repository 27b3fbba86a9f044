#!/usr/bin/env python3
"""Browser test of the calendar items of a built site.

Builds the sample site over the family test project with a custom page "calendar" that holds
a month calendar of every event the site shows and a day calendar, serves the site from a local
HTTP server and drives headless Chromium: moves the month calendar to March, whose days must
list the family's events with links to the people's pages that load, and to October, which has
none and shows the "no events" text; the day calendar must draw its day. On a phone (390 px)
no month breaks a word inside: the month shows as a list of the days with events, March's
listing Johan's birth, and back at a desktop's width it is a table again. Any console error or
uncaught exception of a page's scripts fails the test.

Exit codes: 0 passed, 1 failed, 77 skipped (Chromium or python3-websocket missing on a
developer machine; under CI=true a missing one is a failure).
"""
import sys

from qvbrowser import Failure, browse_built_site, build_site, run_site_test, write_project

CALENDAR_PAGE = (
    '<item t="SubPage" id="ui90"><title>Calendar</title><menu>MenuBar</menu>'
    '<url>calendar</url><enabled>1</enabled><image>none</image>'
    '<item t="Calendar" id="ui91"><title>Family days</title><enabled>1</enabled><ps>0</ps>'
    '<show-title>1</show-title><range>Month</range><subitems><cal-item t="events">'
    '<title>All</title><event-filter>All</event-filter></cal-item></subitems></item>'
    '<item t="Calendar" id="ui92"><title>Today</title><enabled>1</enabled><ps>0</ps>'
    '<range>Day</range><subitems><cal-item t="events"><title>All</title>'
    '<event-filter>All</event-filter></cal-item></subitems></item></item>')

# The sample site's own calendar page, switched off: the test's page of that name takes its
# place (of two enabled items of one page name only the first is made).
SAMPLE_CALENDAR = ('<item t="SubPage" id="ui31"><title>Calendar</title><menu>MenuBar</menu>'
                   '<url>calendar</url><enabled>1</enabled>')

MONTH = "document.querySelector('.calendar .calmonth').textContent"


def show_month(browser, name):
    for _ in range(12):
        if browser.evaluate(MONTH).startswith(name + " "):
            return
        browser.click(".calendar .calnext")
    raise Failure("the month calendar never shows %s" % name)


def check_calendar(browser, base):
    browser.open(base + "/calendar.htm")
    browser.wait_until("document.querySelector('.calendar .caltable table') !== null",
                       "the month calendar to be drawn")
    show_month(browser, "March")
    entries = browser.evaluate(
        "Array.from(document.querySelectorAll('.calendar td.calhas .calevent'))"
        ".map(e => e.textContent)")
    if not any("born 1850" in entry for entry in entries):
        raise Failure("March does not show Johan's birth: %s" % entries)
    links = browser.evaluate(
        "Array.from(document.querySelectorAll('.calendar a.calname')).map(a => a.href)")
    if not links:
        raise Failure("March links nobody to a person page")
    loaded = browser.evaluate(
        "Promise.all(%r.map(h => fetch(h).then(r => r.ok))).then(r => r.every(x => x))"
        % links)
    if not loaded:
        raise Failure("a person page the calendar links does not load: %s" % links)
    if browser.evaluate("document.querySelector('.calendar .calnoevents') !== null"):
        raise Failure("March shows the no-events text")

    show_month(browser, "October")
    text = browser.evaluate(
        "(document.querySelector('.calendar .calnoevents') || {}).textContent")
    if text != "No events this month":
        raise Failure("October shows %r in place of the no-events text" % text)

    day = browser.evaluate(
        "document.querySelectorAll('.caldayonly .calday .calnav').length === 1 && "
        "document.querySelectorAll('.caldayonly .calevent, .caldayonly .calnoevents')"
        ".length > 0")
    if not day:
        raise Failure("the day calendar is not drawn")


def check_phone(browser, base):
    browser.set_viewport(390, 844)
    browser.open(base + "/calendar.htm")
    browser.wait_until("document.querySelector('.calendar .calnav') !== null",
                       "the month calendar to be drawn")
    for _ in range(12):
        broken = browser.broken_words(".calendar, .caldayonly")
        if broken:
            raise Failure("%s at 390 px breaks words: %s" % (browser.evaluate(MONTH), broken))
        browser.click(".calendar .calnext")
    show_month(browser, "March")
    days = browser.evaluate(
        "Array.from(document.querySelectorAll('.calendar .calmonthlist li')).map(li =>"
        " [li.querySelector('.caldate').textContent, li.textContent])")
    if not any(day.endswith(" 12") and "born 1850" in text for day, text in days):
        raise Failure("March at 390 px does not list Johan's birth on the 12th: %s" % days)
    # The same month, drawn again for a desktop's width.
    browser.set_viewport(1280, 900)
    browser.wait_until("document.querySelector('.calendar .calmonthtable') !== null &&"
                       " %s.startsWith('March ')" % MONTH, "March as a table at 1280 px")


def main():
    def run(args, folder):
        def build():
            return build_site(args.quorvel, args.source, folder,
                              write_project(args.tmgfixture, args.source, folder),
                              {'<item t="SubPage" id="ui39">': CALENDAR_PAGE +
                               '<item t="SubPage" id="ui39">',
                               SAMPLE_CALENDAR: SAMPLE_CALENDAR.replace("<enabled>1", "<enabled>0")})

        return browse_built_site(folder, build, [check_calendar, check_phone],
                                 "browser test passed: month calendar with events and links, "
                                 "a month without events, the day calendar, months on a phone")

    return run_site_test("qv-calendar-", run)


if __name__ == "__main__":
    sys.exit(main())
