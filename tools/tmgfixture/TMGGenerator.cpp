/*
 * Invents a family from a seed and writes it into a project's tables as rows of text. Column lists
 * and the tables that do not depend on persons (tags, styles, places, sources, repositories) come
 * first, since events refer to them by number. Families then grow from a queue of couples: one is
 * taken from the front, its children are added, and a child who marries joins the back with the
 * spouse. Random choices all draw on one sequence, so adding, dropping or moving a draw changes
 * what the same seed gives from there on.
 */
#include "tools/tmgfixture/TMGGenerator.h"

#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace TMGGenerator {

namespace {

// Adding or removing an entry in one of these lists changes the remainder that Pick takes, so the
// same seed then gives other names.
const char* const MaleNames[] = {
    "Johan",  "Karl",   "Erik",  "Lars",   "Nils", "Per",    "Åke",     "Olof",   "Gustav", "Sven",
    "Jörgen", "Anders", "Björn", "Mikael", "Hans", "Thomas", "William", "Pierre", "José"};
const char* const FemaleNames[] = {"Anna",   "Maria", "Greta", "Elsa", "Britt",  "Märta",
                                   "Ingrid", "Sofia", "Eva",   "Lena", "Karin",  "Zoë",
                                   "Ulla",   "Åsa",   "Chloé", "Mary", "Hélène", "Ruth"};
const char* const SurnameStarts[] = {"Ö",     "Berg", "Lind", "Holm", "Dahl", "Sjö",  "Ny", "Ek",
                                     "Ström", "Sand", "Mal",  "Fors", "Lund", "Åker", "Hag"};
const char* const SurnameEnds[] = {"berg", "ström", "lund", "gren", "qvist", "man",
                                   "dal",  "holm",  "bäck", "son",  "ér",    "lin"};
const char* const Cities[] = {"Malmö",   "Lund",    "Göteborg", "Växjö", "Minneapolis",
                              "Chicago", "Uppsala", "Örebro",   "Ystad", "Helsingborg"};
// FixedTables derives the country by comparing with "Minnesota" and "Illinois"; another American
// region must be added there too, or its country becomes "Sverige".
const char* const Regions[] = {"Skåne",    "Västra Götaland", "Kronoberg", "Minnesota",
                               "Illinois", "Uppland",         "Närke"};

// Persons are numbered from 1 and stored at number - 1 in m_people, which Born relies on, so
// entries are only appended.
struct Person {
    int number;
    char sex;
    int born;
    int died; // 0: living
};

// Good for one Run, because the person numbers and dictionaries are not reset. The project is held
// by reference and must outlive the generator.
class Generator {
public:
    Generator(TMGFixture::Project& project, uint32_t seed) : m_project(project), m_random(seed) {}

    // Columns must precede FixedTables, because it replaces table "$", to which FixedTables adds a
    // column. FixedTables must precede the first person, because events pick from m_places and
    // m_sources.
    void Run(int count) {
        Columns();
        FixedTables(count);
        std::deque<std::pair<int, int>> couples;
        while (static_cast<int>(m_people.size()) < count) {
            // The queue is empty at the start and whenever no couple is left to have children. A
            // new founding couple without parents then starts another line: the husband is born
            // from 1750 to 1789, the wife within four years of him.
            if (couples.empty()) {
                int husband = AddPerson('M', 1750 + Pick(40), 0, 0, NewSurname());
                int wife = AddPerson('F', Born(husband) + Pick(9) - 4, 0, 0, NewSurname());
                couples.emplace_back(husband, wife);
                Marry(husband, wife);
            }
            // Copies the pair, as a reference would dangle after pop_front.
            auto [father, mother] = couples.front();
            couples.pop_front();
            int children = 1 + Pick(4);
            for (int i = 0; i < children && static_cast<int>(m_people.size()) < count; ++i) {
                // From 20 to 39 years after the younger parent's birth: parents born in 1762 and
                // 1759 get children from 1782 to 1801. The years are drawn independently, so
                // siblings need not come in order of age.
                int born = std::max(Born(father), Born(mother)) + 20 + Pick(20);
                if (born > 2020)
                    break;
                char sex = Pick(2) ? 'M' : 'F';
                // Passes a reference into m_surnames while AddPerson inserts into that map;
                // std::map keeps references valid across insertions, which a vector would not.
                int child = AddPerson(sex, born, father, mother, m_surnames[father]);
                // Pick stands first so that it is drawn for each child, whatever the other
                // conditions say. The size is checked again because the child may have filled the
                // last place.
                if (Pick(10) < 7 && static_cast<int>(m_people.size()) < count && born < 1995) {
                    int spouse =
                        AddPerson(sex == 'M' ? 'F' : 'M', born + Pick(7) - 3, 0, 0, NewSurname());
                    // The pair is stored husband first, whichever of the two is the child, because
                    // the loop reads it back as father and mother and takes the surname from the
                    // first.
                    int husband = sex == 'M' ? child : spouse;
                    int wife = sex == 'M' ? spouse : child;
                    Marry(husband, wife);
                    couples.emplace_back(husband, wife);
                }
            }
        }
    }

private:
    // Gives 0 to n - 1; n must be above zero, since it is the divisor.
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<uint32_t>(n)); }
    int Born(int person) const { return m_people[static_cast<size_t>(person - 1)].born; }

    std::string NewSurname() {
        return std::string(SurnameStarts[Pick(std::size(SurnameStarts))]) +
               SurnameEnds[Pick(std::size(SurnameEnds))];
    }

    // Builds 21 characters: a "1", the date as eight digits and a fixed tail, so 7 March 1850
    // becomes "118500307030000000000". Callers draw days from 1 to 28, which exist in every month.
    static std::string Date(int year, int month, int day) {
        char text[32];
        std::snprintf(text, sizeof text, "1%04d%02d%02d030000000000", year, month, day);
        return text;
    }

    // Creates the table if the suffix is new. The values are matched to the columns by position
    // alone, so both lists must change together.
    void Row(const std::string& suffix, std::vector<std::string> values) {
        m_project.Tables[suffix].Rows.push_back({false, std::move(values)});
    }
    // Replaces these tables whole, dropping rows they already had. Record numbers counted from the
    // rows therefore start at 1.
    void Columns() {
        auto set = [&](const std::string& suffix, std::vector<std::string> columns) {
            m_project.Tables[suffix] = TMGFixture::Table{std::move(columns), {}};
        };
        set("$", {"PER_NO", "REF_ID", "FATHER", "MOTHER", "SEX", "LIVING", "PBIRTH", "PDEATH",
                  "DSID", "LAST_EDIT"});
        set("N", {"RECNO", "NPER", "ALTYPE", "PRIMARY", "DSID", "STYLEID", "SRNAMESORT",
                  "GVNAMESORT", "SRNAMEDISP"});
        set("NPV", {"RECNO", "UID", "TYPE", "DSID"});
        set("ND", {"UID", "VALUE", "DSID"});
        set("G", {"RECNO", "ETYPE", "PER1", "PER2", "EDATE", "SRTDATE", "PLACENUM", "DSID"});
        set("E", {"EPER", "GNUM", "ROLE", "PRIMARY", "SEQUENCE", "DSID"});
        set("F", {"RECNO", "CHILD", "PARENT", "PTYPE", "PRIMARY", "DSID"});
        set("S", {"RECNO", "STYPE", "REFREC", "MAJSOURCE", "SUBSOURCE", "DSID"});
        set("I", {"IDEXHIBIT", "XNAME", "RLTYPE", "RLNUM", "RLPER1", "PRIMARY", "IFILENAME",
                  "EXHTYPE", "CAPTION", "DSID"});
        set("DNA", {"ID_DNA", "ID_PERSON", "DSID", "DNANAME", "RESULT"});
    }

    // Stores each distinct text once and returns its id; the row is written only on first use. Ids
    // count up from 1, so a map must stay with a single suffix: m_nameValues with "ND",
    // m_placeValues with "PD".
    int DictionaryId(std::map<std::string, int>& ids, const std::string& suffix,
                     const std::string& value) {
        auto it = ids.find(value);
        if (it != ids.end())
            return it->second;
        int id = static_cast<int>(ids.size()) + 1;
        ids[value] = id;
        Row(suffix, {std::to_string(id), value, "0"});
        return id;
    }

    void FixedTables(int count) {
        Row("D", {"1", "Generated family", "", "F", "A generated test family."});
        m_project.Tables["D"].Columns = {"DSID", "DSNAME", "DSLOCATION", "DSLOCKED", "DCOMMENT"};
        m_project.Tables["T"].Columns = {"ETYPENUM",  "ADMIN", "ETYPENAME", "ABBREV",
                                         "PASTTENSE", "DSID",  "TSENTENCE"};
        // Number, group, name, past tense and the principals' sentence.
        const char* tags[][5] = {
            {"1", "4", "Birth", "born", "[P] <was|and [PO] were> born <[D]> <[L]>"},
            {"2", "5", "Death", "died", "[P] died <[D]> <[L]>"},
            {"3", "6", "Marriage", "married", "[P] married [PO] <[D]> <[L]>"},
            {"5", "9", "Burial", "buried", "[P] <was|and [PO] were> buried <[D]> <[L]>"},
            {"6", "2", "Father-Biological", "father", "[P] father <[D]> <[L]>"},
            {"7", "3", "Mother-Biological", "mother", "[P] mother <[D]> <[L]>"}};
        // The name also serves as the abbreviation. The role 00001 in the sentence is the one
        // AddEvent writes to table "E", and the numbers 1, 2, 3, 6 and 7 are used as literals by
        // AddEvent's callers and the parent links.
        for (auto& t : tags)
            Row("T",
                {t[0], t[1], t[2], t[2], t[3], "0", std::string("[L=ENGLISH][R=00001]") + t[4]});
        m_project.Tables["ST"].Columns = {"STYLEID",    "STYLENAME",  "ST_TYPE",    "ST_OUTPUT",
                                          "SRNAMESORT", "SRNAMEDISP", "GVNAMESORT", "GVNAMEDISP",
                                          "DSID",       "GROUP",      "ST_DISPLAY"};
        // The part types AddPerson writes, 3, 5, 8 and 9, are the positions of GivenName, Surname,
        // SortSurname and SortGiven in this list, counted from 1.
        const std::string nameParts = "Title, Prefix, GivenName, SurnamePrefix, Surname, "
                                      "Suffix, OtherName, SortSurname, SortGiven";
        Row("ST", {"1", "Standard name", "N", "[GIVENNAME] [SURNAME]", "[SURNAME], [GIVENNAME]",
                   "[SURNAME], [GIVENNAME]", "[GIVENNAME] [SURNAME]", "[GIVENNAME] [SURNAME]", "0",
                   "N", nameParts});
        Row("ST", {"2", "Standard place", "P", "<[CITY], ><[STATE], ><[COUNTRY]>", "", "", "", "",
                   "0", "P", ""});
        m_project.Tables["P"].Columns = {"RECNO", "STYLEID", "DSID"};
        m_project.Tables["PPV"].Columns = {"RECNO", "UID", "TYPE", "DSID"};
        m_project.Tables["PD"].Columns = {"UID", "VALUE", "DSID"};
        // One place per 20 persons but at least ten: 1000 persons give 50, 100 give 10.
        m_places = std::max(10, count / 20);
        for (int p = 1; p <= m_places; ++p) {
            Row("P", {std::to_string(p), "2", "1"});
            std::string city = std::string(Cities[Pick(std::size(Cities))]);
            // Beyond the tenth place the number is appended, as in "Lund 11", so that larger
            // projects get distinct city texts.
            if (p > static_cast<int>(std::size(Cities))) {
                city += ' ';
                city += std::to_string(p);
            }
            std::string region = Regions[Pick(std::size(Regions))];
            std::string country = region == "Minnesota" || region == "Illinois" ? "USA" : "Sverige";
            // The part types run 3 for the city, 5 for the region and 6 for the country, in the
            // order of the list below.
            int type = 3;
            for (const std::string& part : {city, region, country}) {
                int uid = DictionaryId(m_placeValues, "PD", part);
                Row("PPV", {std::to_string(p), std::to_string(uid), std::to_string(type), "0"});
                type = type == 3 ? 5 : 6;
            }
            if (m_project.GenerateCoordinates)
                AddCoordinates(p, country == "USA");
        }
        m_project.Tables["M"].Columns = {"MAJNUM", "REF_ID", "ABBREV", "TITLE", "TYPE", "DSID"};
        m_project.Tables["A"].Columns = {"SOURTYPE", "RULESET", "NAME",  "PRIMARY",
                                         "DSID",     "FOOT",    "SHORT", "BIB"};
        Row("A", {"1", "3", "Parish register", "T", "1", "[TITLE], [CD]", "[SHORT TITLE], [CD]",
                  "[TITLE]."});
        // Every TMG data set defines its source elements; the footnotes are made from them.
        m_project.Tables["U"].Columns = {"ELEMENT", "GROUPNUM", "DSID"};
        Row("U", {"[TITLE]", "1", "0"});
        Row("U", {"[SHORT TITLE]", "2", "0"});
        Row("U", {"[AUTHOR]", "6", "0"});
        Row("U", {"[CITATION DETAIL]", "29", "0"});
        Row("U", {"[CD]", "29", "0"});
        m_project.Tables["R"].Columns = {"RECNO", "NAME", "DSID"};
        m_project.Tables["W"].Columns = {"MNUMBER", "RNUMBER", "REFERENCE", "PRIMARY", "DSID"};
        Row("R", {"1", "Regional archive", "1"});
        Row("R", {"2", "Family papers", "1"});
        // At least three, so Pick(m_sources) has a valid range however small the family is.
        m_sources = std::max(3, count / 100);
        for (int m = 1; m <= m_sources; ++m) {
            std::string title =
                "Parish register " + std::to_string(m) + " of " + Cities[Pick(std::size(Cities))];
            Row("M", {std::to_string(m), std::to_string(m), "Register " + std::to_string(m), title,
                      "1", "1"});
            Row("W", {std::to_string(m), std::to_string(1 + Pick(2)), "vol. " + std::to_string(m),
                      "T", "1"});
        }
        m_project.Tables["C"].Columns = {"FLAGFIELD", "FLAGLABEL", "FLAGVALUE", "DSID"};
        Row("C", {"EMIGRANT", "Emigrant", "?NY", "0"});
        // The flag needs all three: its definition in "C", the field of the person table and the
        // column. AddPerson gives its value last because the column is appended last.
        m_project.PersonFlags = {{"EMIGRANT", 'C', 1, 0}};
        m_project.Tables["$"].Columns.push_back("EMIGRANT");
    }

    // The place's latitude and longitude (part 9), made from its number alone so that the
    // random sequence, and with it every other table, stays as it is without coordinates.
    void AddCoordinates(int place, bool america) {
        // Place 1 gives 2919 and 5729, thus "57.9190, 17.7290", or "42.9190, -89.2710" in America.
        const int north = (place * 7919) % 5000;
        const int east = (place * 104729) % 9000;
        char text[48];
        std::snprintf(text, sizeof text, "%.4f, %.4f", (america ? 40.0 : 55.0) + north / 1000.0,
                      (america ? -95.0 : 12.0) + east / 1000.0);
        // The text takes an id from the same dictionary as the other place parts, so ids of parts
        // added later shift when coordinates are on.
        const int uid = DictionaryId(m_placeValues, "PD", text);
        Row("PPV", {std::to_string(place), std::to_string(uid), "9", "0"});
    }

    // A per2 of 0 means a single principal and writes one "E" row instead of two. The date serves
    // as both event date and sort date.
    int AddEvent(int type, int per1, int per2, const std::string& date) {
        int recno = static_cast<int>(m_project.Tables["G"].Rows.size()) + 1;
        Row("G", {std::to_string(recno), std::to_string(type), std::to_string(per1),
                  std::to_string(per2), date, date, std::to_string(1 + Pick(m_places)), "1"});
        Row("E", {std::to_string(per1), std::to_string(recno), "00001", "T", "1", "1"});
        if (per2)
            Row("E", {std::to_string(per2), std::to_string(recno), "00001", "T", "2", "1"});
        // About one event in three gets a citation, tied to it by "E" and the event's record
        // number.
        if (Pick(3) == 0) {
            int citation = static_cast<int>(m_project.Tables["S"].Rows.size()) + 1;
            Row("S", {std::to_string(citation), "E", std::to_string(recno),
                      std::to_string(1 + Pick(m_sources)), "page " + std::to_string(1 + Pick(400)),
                      "1"});
        }
        return recno;
    }

    // Writes the person with name, birth, death and parent links, and returns the new number. A
    // parent of 0 means unknown and gets no "F" row.
    int AddPerson(char sex, int born, int father, int mother, const std::string& surname) {
        int number = static_cast<int>(m_people.size()) + 1;
        // Those born before 1930 always get a death year, 30 to 94 years after birth; of the
        // others about one in ten. A year after 2024 turns back into living: 1980 + 30 + 50 gives
        // 2060, so 0.
        int died = born < 1930 || Pick(10) == 0 ? born + 30 + Pick(65) : 0;
        if (died > 2024)
            died = 0;
        m_people.push_back({number, sex, born, died});
        m_surnames[number] = surname;
        std::string given = sex == 'M' ? MaleNames[Pick(std::size(MaleNames))]
                                       : FemaleNames[Pick(std::size(FemaleNames))];
        std::string birth = Date(born, 1 + Pick(12), 1 + Pick(28));
        // The living get the same pattern as Date with year, month and day all zero.
        std::string death =
            died ? Date(died, 1 + Pick(12), 1 + Pick(28)) : std::string("100000000030000000000");
        std::string n = std::to_string(number);
        Row("$", {n, n, std::to_string(father), std::to_string(mother), std::string(1, sex),
                  died ? "N" : "Y", birth, death, "1", "20240101", Pick(20) == 0 ? "Y" : "N"});
        int nameRec = static_cast<int>(m_project.Tables["N"].Rows.size()) + 1;
        Row("N", {std::to_string(nameRec), n, "8", "T", "1", "1", surname + ", " + given,
                  given + " " + surname, surname + ", " + given});
        // TMG keeps the sort parts (types 8 and 9) beside the given name and surname.
        const std::string givenId = std::to_string(DictionaryId(m_nameValues, "ND", given));
        const std::string surnameId = std::to_string(DictionaryId(m_nameValues, "ND", surname));
        for (const auto& [id, type] : {std::pair{givenId, "3"}, std::pair{surnameId, "5"},
                                       std::pair{surnameId, "8"}, std::pair{givenId, "9"}})
            Row("NPV", {std::to_string(nameRec), id, type, "0"});
        AddEvent(1, number, 0, birth);
        if (died)
            AddEvent(2, number, 0, death);
        for (auto [parent, type] : {std::pair{father, 6}, std::pair{mother, 7}}) {
            if (!parent)
                continue;
            int recno = static_cast<int>(m_project.Tables["F"].Rows.size()) + 1;
            Row("F",
                {std::to_string(recno), n, std::to_string(parent), std::to_string(type), "T", "1"});
        }
        if (number % 50 == 0) {
            int id = static_cast<int>(m_project.Tables["I"].Rows.size()) + 1;
            Row("I", {std::to_string(id), given + " " + surname, "_", n, n, "T",
                      "Pictures\\person" + n + ".jpg", "2", "Portrait of " + given, "1"});
            // The path must equal the IFILENAME above, so that the exhibit points to the picture.
            m_project.Pictures.push_back({"Pictures\\person" + n + ".jpg", 360, 480});
        }
        if (number % 500 == 0) {
            int id = static_cast<int>(m_project.Tables["DNA"].Rows.size()) + 1;
            Row("DNA",
                {std::to_string(id), n, "1", "Y-DNA 12", "m1=DYS393\nmv1=13\nm2=DYS390\nmv2=24"});
        }
        return number;
    }

    // The year is 18 to 29 years after the younger partner's birth; the event has type 3 and both
    // as principals.
    void Marry(int husband, int wife) {
        int year = std::max(Born(husband), Born(wife)) + 18 + Pick(12);
        AddEvent(3, husband, wife, Date(year, 1 + Pick(12), 1 + Pick(28)));
    }

    TMGFixture::Project& m_project;
    // The standard fixes the number sequence of std::mt19937 for a given seed.
    std::mt19937 m_random;
    std::vector<Person> m_people;
    std::map<int, std::string> m_surnames;
    std::map<std::string, int> m_nameValues;
    std::map<std::string, int> m_placeValues;
    int m_places = 0;
    int m_sources = 0;
};

} // namespace

void GeneratePeople(TMGFixture::Project& project, int people, uint32_t seed) {
    Generator(project, seed).Run(people);
}

} // namespace TMGGenerator
