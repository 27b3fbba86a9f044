"""The text description of a deep family for tools/tmgfixture, written at test time.

One line of descent over many generations: in each generation a man of the line marries a wife
without known parents, and they have the next man of the line and a daughter without children.
One man of the line also has a son by a mother who is not known, so that descendant charts with
partners show an unknown partner. Every name is about 40 characters long, made of words of at
most 12 letters, so that a box too narrow for its text shows on every chart. Births, marriages
and deaths happen in three places with coordinates, under TMG's standard place style.

The oldest man of the line has the reference ID 1 and the youngest the ID 14, the subjects of
the descendant and the pedigree charts of examples/sample.sdf.
"""

GIVEN = ["Augustin", "Leopoldine", "Friedrich", "Wilhelmine", "Kristofer", "Ferdinand",
         "Theodora", "Sebastian", "Mathilda", "Konstanze", "Gottfried", "Henriette"]
SURNAMES = ["Falkenhausen", "Rosenkrantz", "Oldenburger", "Lichtenstein", "Brandenburg",
            "Wittelsbach"]
PLACES = [("Falkenberg", "Halland", "Sweden", "56.9055, 12.4912"),
          ("Rosenheim", "Bavaria", "Germany", "47.8571, 12.1181"),
          ("Oldenburg", "Lower Saxony", "Germany", "53.1435, 8.2146")]
TEMPLATES = {1: ("Birth", "Birth", "born", "[P] <was|and [PO] were> born <[D]> <[L]>"),
             2: ("Death", "Death", "died", "[P] died <[D]> <[L]>"),
             3: ("Marriage", "Marr", "married", "[P] married [PO] <[D]> <[L]>"),
             6: ("Father-Biological", "Father", "father", "[P] father <[D]> <[L]>"),
             7: ("Mother-Biological", "Mother", "mother", "[P] mother <[D]> <[L]>")}
YOUNGEST = 14


def date(year, month, day):
    return "1%04d%02d%02d030000000000" % (year, month, day)


def given_names(number):
    """Given names that make, with the surname, a name of about 40 characters."""
    words = [GIVEN[(number + k * 5) % len(GIVEN)] for k in range(3)]
    return " ".join(words)


def people(generations):
    """The people as dicts: ref, sex, father, mother, given, surname, born, died, place."""
    found = []

    def person(sex, father, mother, surname, born, lived):
        record = {"sex": sex, "father": father, "mother": mother, "surname": surname,
                  "given": given_names(len(found)), "born": born, "died": born + lived,
                  "place": len(found) % len(PLACES), "index": len(found)}
        found.append(record)
        return record

    line = person("M", None, None, SURNAMES[0], 100, 61)
    for generation in range(1, generations):
        year = 100 + 28 * generation
        wife = person("F", None, None, SURNAMES[generation % len(SURNAMES)], year - 30, 57)
        line["wife"] = wife
        person("F", line, wife, line["surname"], year + 2, 70)
        if generation == 3:
            person("M", line, None, line["surname"], year + 5, 50)
        line = person("M", line, wife, SURNAMES[0], year, 60 if generation < generations - 1 else 0)
    # The youngest of the line takes the ID the sample's pedigree charts begin from.
    numbers = [n for n in range(1, len(found) + 2) if n != YOUNGEST]
    for record in found:
        record["ref"] = YOUNGEST if record is line else numbers.pop(0)
    return found


def describe(generations=64):
    """The whole description, as text."""
    family = people(generations)
    out = ["# A deep family, written by tests/browser/deeptree.py.", "project deeptree",
           "version 9.05", "format vfp", "names lower", "",
           "table D", "columns DSID | DSNAME", "1 | Deep family", "",
           "table T",
           "columns ETYPENUM | ADMIN | ETYPENAME | ABBREV | PASTTENSE | DSID | TSENTENCE"]
    for number, (name, abbrev, past, sentence) in TEMPLATES.items():
        admin = {1: 4, 2: 5, 3: 6, 6: 2, 7: 3}[number]
        out.append("%d | %d | %s | %s | %s | 0 | [L=ENGLISH][R=00001]%s" % (
            number, admin, name, abbrev, past, sentence.replace("|", "\\|")))
    out += ["", "table $",
            "columns PER_NO | REF_ID | FATHER | MOTHER | SEX | LIVING | PBIRTH | PDEATH | DSID"]
    for p in family:
        died = date(p["died"], 11, 20) if p["died"] > p["born"] else date(0, 0, 0)
        out.append("%d | %d | %d | %d | %s | %s | %s | %s | 1" % (
            p["ref"], p["ref"], p["father"]["ref"] if p["father"] else 0,
            p["mother"]["ref"] if p["mother"] else 0, p["sex"],
            "N" if p["died"] > p["born"] else "Y", date(p["born"], 3, 14), died))
    out += ["", "table N", "columns RECNO | NPER | ALTYPE | PRIMARY | DSID | STYLEID | "
            "SRNAMESORT | GVNAMESORT | SRNAMEDISP"]
    for p in family:
        sort = "%s, %s" % (p["surname"], p["given"])
        out.append("%d | %d | 8 | T | 1 | 1 | %s | %s %s | %s" % (
            p["ref"], p["ref"], sort, p["given"], p["surname"], sort))
    values = []
    out += ["", "table NPV", "columns RECNO | UID | TYPE | DSID"]
    for p in family:
        for text, kinds in ((p["given"], (3, 9)), (p["surname"], (5, 8))):
            if text not in values:
                values.append(text)
            for kind in kinds:
                out.append("%d | %d | %d | 0" % (p["ref"], values.index(text) + 1, kind))
    out += ["", "table ND", "columns UID | VALUE | DSID"]
    out += ["%d | %s | 0" % (n + 1, text) for n, text in enumerate(values)]
    out += ["", "table NPT", "columns ID | TYPE | VALUE | SYSTEM | DSID"]
    for n, part in enumerate(["Title", "Prefix", "GivenName", "SurnamePrefix", "Surname",
                              "Suffix", "OtherName", "SortSurname", "SortGiven"]):
        out.append("%d | 1 | %s | T | 0" % (n + 1, part))
    out += ["", "table P", "columns RECNO | STYLEID | SHORTPLACE | COMMENT | DSID"]
    out += ["%d | 2 | %s | | 1" % (n + 1, place[0]) for n, place in enumerate(PLACES)]
    out += ["", "table PD", "columns UID | VALUE | DSID"]
    out += ["%d | %s | 0" % (n * 4 + k + 1, part) for n, place in enumerate(PLACES)
            for k, part in enumerate(place)]
    out += ["", "table PPV", "columns RECNO | UID | TYPE | DSID"]
    out += ["%d | %d | %d | 0" % (n + 1, n * 4 + k + 1, kind) for n in range(len(PLACES))
            for k, kind in enumerate((3, 5, 6, 9))]
    out += ["", "table PPT", "columns ID | TYPE | VALUE | SYSTEM | DSID"]
    for n, part in enumerate(["Addressee", "Detail", "City", "County", "State", "Country",
                              "Postal", "Phone", "LatLong", "Temple"]):
        out.append("%d | 2 | %s | T | 0" % (n + 1, part))
    out += ["", "table ST", "columns STYLEID | STYLENAME | ST_TYPE | GROUP | ST_OUTPUT | "
            "SRNAMESORT | SRNAMEDISP | GVNAMESORT | GVNAMEDISP | DSID | ST_DISPLAY",
            "1 | Standard name | N | N | [TITLE] [GIVENNAME] [SURNAME] [SUFFIX] | [SURNAME], "
            "[GIVENNAME] | [SURNAME], [GIVENNAME] | [GIVENNAME] [SURNAME] | [GIVENNAME] [SURNAME] "
            "| 0 | Title, Prefix, GivenName, SurnamePrefix, Surname, Suffix, OtherName, "
            "SortSurname, SortGiven",
            "2 | Standard place | P | P | <[ADDRESSEE], ><[DETAIL], ><[CITY], ><[COUNTY], "
            "><[STATE], ><[COUNTRY]> | | | | | 0 | Addressee, Detail, City, County, State, "
            "Country, Postal, Phone, LatLong, Temple"]
    events, roles = [], []
    for p in family:
        for kind, year in ((1, p["born"]), (2, p["died"])):
            if kind == 2 and p["died"] <= p["born"]:
                continue
            events.append((kind, p["ref"], 0, date(year, 3 if kind == 1 else 11, 14),
                           p["place"] + 1))
            roles.append((p["ref"], len(events), 1))
        if "wife" in p:
            events.append((3, p["ref"], p["wife"]["ref"], date(p["born"] + 25, 6, 1),
                           (p["place"] + 1) % len(PLACES) + 1))
            roles += [(p["ref"], len(events), 1), (p["wife"]["ref"], len(events), 2)]
    out += ["", "table G",
            "columns RECNO | ETYPE | PER1 | PER2 | EDATE | SRTDATE | PLACENUM | DSID | EFOOT"]
    out += ["%d | %d | %d | %d | %s | %s | %d | 1 | " % (n + 1, kind, per1, per2, when, when,
                                                       place)
            for n, (kind, per1, per2, when, place) in enumerate(events)]
    out += ["", "table E",
            "columns EPER | GNUM | ROLE | PRIMARY | SEQUENCE | NAMEREC | DSID | WSENTENCE"]
    out += ["%d | %d | 00001 | T | %d | 0 | 1 | " % role for role in roles]
    out += ["", "table F", "columns RECNO | CHILD | PARENT | PTYPE | PRIMARY | DSID | PNOTE"]
    links = []
    for p in family:
        for parent, kind in ((p["father"], 6), (p["mother"], 7)):
            if parent:
                links.append("%d | %d | %d | %d | T | 1 | " % (len(links) + 1, p["ref"],
                                                              parent["ref"], kind))
    out += links
    return "\n".join(out) + "\n"
