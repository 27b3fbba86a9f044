#!/usr/bin/env python3
"""Link test of built sites: every link and source of every page of the sample site and of the
family test site leads to a file of the site and, when it names one, an anchor of that page.
The sample site file's input folder goes with it, and its style sheet, linked from every page,
must come out with its scripts run.

Links that leave the site (addresses with a scheme, scripts, mail) are not followed; the
browser test follows the hidden e-mail link.
"""
import html.parser
import os
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qvbrowser import Failure, build_site, site_test_parser, write_project  # noqa: E402

class PageLinks(html.parser.HTMLParser):
    """The ids of a page and the addresses its elements point at."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.ids = set()
        self.links = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if attrs.get("id"):
            self.ids.add(attrs["id"])
        if tag == "a" and attrs.get("name"):
            self.ids.add(attrs["name"])
        for name in ("href", "src"):
            if attrs.get(name) is not None:
                self.links.append((tag, attrs[name]))


def read_page(path, cache):
    if path not in cache:
        parser = PageLinks()
        with open(path, encoding="utf-8", errors="replace") as f:
            parser.feed(f.read())
        cache[path] = parser
    return cache[path]


def broken_links(site):
    """Each link of the site's pages that leads nowhere, as "page: link (why)"."""
    cache, broken = {}, []
    for folder, _, files in os.walk(site):
        for name in sorted(files):
            if not name.endswith(".htm"):
                continue
            page = os.path.join(folder, name)
            for tag, link in read_page(page, cache).links:
                why = check_link(site, page, link, cache)
                if why:
                    broken.append("%s: <%s> %s (%s)" % (os.path.relpath(page, site), tag, link,
                                                         why))
    return broken


def check_link(site, page, link, cache):
    parts = urllib.parse.urlsplit(link)
    if parts.scheme or parts.netloc:
        return None
    target = page
    if parts.path:
        target = os.path.normpath(os.path.join(os.path.dirname(page),
                                               urllib.parse.unquote(parts.path)))
        if not target.startswith(os.path.abspath(site) + os.sep):
            return "outside the site"
        if not os.path.isfile(target):
            return "no such file"
    anchor = urllib.parse.unquote(parts.fragment)
    if anchor and target.endswith(".htm") and anchor not in read_page(target, cache).ids:
        return "no such anchor"
    return None


def main():
    parser = site_test_parser()
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    failed = False
    try:
        # The family site also with small pages, so that previous and next links are followed.
        small_pages = {
            "<n>Names per Index Page</n><v>500</v>": "<n>Names per Index Page</n><v>5</v>",
            "<n>Sources per Page</n><v>50</v>": "<n>Sources per Page</n><v>1</v>",
            "<n>People per Page</n><v>10</v>": "<n>People per Page</n><v>3</v>",
            "<n>Names per Place Index Page</n><v>500</v>":
                "<n>Names per Place Index Page</n><v>5</v>",
        }
        for project, edits in (("sample", None), ("family", None), ("family", small_pages)):
            with tempfile.TemporaryDirectory(dir=args.work) as folder:
                database = write_project(args.tmgfixture, args.source, folder, project=project)
                site = build_site(args.quorvel, args.source, folder, database, edits)
                pages = sum(1 for _, _, files in os.walk(site) for f in files
                            if f.endswith(".htm"))
                if pages < 5:
                    raise Failure("the %s site has only %d pages" % (project, pages))
                # The sample site's place index is among the pages checked.
                for name in ("pd1.htm", "places.htm"):
                    if not os.path.isfile(os.path.join(site, name)):
                        raise Failure("the %s site has no %s" % (project, name))
                # Every page links the style sheet of the input folder, its scripts run.
                with open(os.path.join(site, "sample.css"), encoding="cp1252") as f:
                    css = f.read()
                if "<%" in css or "My Family History" not in css:
                    raise Failure("the input folder's style sheet was copied unexpanded:\n" + css)
                broken = broken_links(site)
                print("%s site: %d pages, %d links leading nowhere" % (project, pages,
                                                                        len(broken)))
                for line in broken[:50]:
                    print("  " + line)
                failed = failed or bool(broken)
    except Failure as error:
        print("FAILED:", error)
        return 1
    if failed:
        print("FAILED")
        return 1
    print("PASSED")
    return 0


if __name__ == "__main__":
    sys.exit(main())
