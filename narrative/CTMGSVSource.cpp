/*
 * Answers the variables of a source template for one citation at a time. LoadElements maps each
 * variable name to a group number, and SetSource then fills one text slot per group from the entry
 * and its repository. GetValue goes from the name to the element, its group and its slot, and
 * treats groups of people, groups with alternatives and empty slots in their own way. SetSource
 * has to run before GetValue, because slots, people and citation kind stay in the object until the
 * next call. The name and place loaders are shared, and a lookup here moves their current record.
 */
#include "narrative/CTMGSVSource.h"

#include "foundation/CStrings.h"
#include "foundation/Escape.h"
#include "narrative/CitationEntry.h"
#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGRepositoryLoader.h"
#include "tmg/TMG_Utilities.h"

#include <utility>

using NarrativeText::ReplaceAll;

namespace {
const CStrings& Strings() {
    static const CStrings strings;
    return strings;
}

// Element groups the handler treats on their own (TMG's numbering).
constexpr int GroupTitle = 1;
// The person groups index m_people by their distance from this one, so the range up to
// GroupLastPerson has to stay as wide as PeopleCount: 10 - 6 + 1 = 5.
constexpr int GroupFirstPerson = 6;
constexpr int GroupLastPerson = 10;
constexpr int GroupPublisher = 15;
constexpr int GroupPublisherPlace = 16;
constexpr int GroupRepository = 22;
constexpr int GroupRepositoryAddress = 23;
constexpr int GroupRepositoryReference = 24;
constexpr int GroupText = 28;
constexpr int GroupDetail = 29;
constexpr int GroupReference = 30;
constexpr int GroupMemo = 31;
constexpr int GroupRepositoryNote = 32;

bool HasAlternatives(int group) {
    return group == GroupText || group == GroupDetail || group == GroupMemo ||
           group == GroupRepositoryNote;
}
} // namespace

CTMGSVSource::CTMGSVSource(const CQVDFile& sdf, CTMGDB& db, CTMGNameLoader& names,
                           CTMGPlaceLoader& places, CTMGRepositoryLoader& repositories,
                           PersonLink personLink)
    : m_db(db), m_names(names), m_places(places), m_repositories(repositories),
      m_personLink(std::move(personLink)),
      m_missing(sdf.Item("Source Strings.Missing Source String")),
      m_conjunction(sdf.Item("People Strings.Multiple People Conjunction")) {
    SetNameFormat(0, sdf.Item("Sources.Full Footnote Name Format"));
    SetNameFormat(1, sdf.Item("Sources.Short Footnote Name Format"));
    SetNameFormat(2, sdf.Item("Sources.Bibliography Name Format"));
    LoadElements();
}

// A text that is not one of the two tested here gives format 0, and a kind outside the array is
// ignored.
void CTMGSVSource::SetNameFormat(int16_t kind, const std::string& setting) {
    if (kind < 0 || kind >= static_cast<int16_t>(m_nameFormats.size()))
        return;
    int16_t format = 0;
    if (setting == "Surname, GivenName")
        format = 1;
    else if (setting == "Surname")
        format = 2;
    m_nameFormats[static_cast<std::size_t>(kind)] = format;
}

// Does nothing once the list is filled, so a repeated call neither reads the table again nor
// doubles the elements.
void CTMGSVSource::LoadElements() {
    if (!m_elements.empty())
        return;
    // The alias keeps its trailing dot because the field names are built by appending to it.
    const std::string alias = m_db.NewTempAlias() + ".";
    bool opened = false;
    try {
        m_db.OpenTable("U", alias);
        opened = true;
        DbfCursor& table = m_db.GetTableHandle(alias);
        table.SelectTag("");
        DbfField element = m_db.GetField(alias + "Element");
        DbfField group = m_db.GetField(alias + "GroupNum");
        DbfField dsid = m_db.GetFieldIfExists(alias + "DSID");
        for (bool ok = table.Top(); ok; ok = table.Skip()) {
            if (table.Deleted())
                continue;
            // A row of data set 0 counts for every data set, and a table without the DSID field is
            // not filtered at all.
            if (dsid.IsValid() && dsid.Long() != m_db.DSID && dsid.Long() != 0)
                continue;
            // Keeps the group usable as an index into m_defaults, which GetValue addresses by the
            // group number itself.
            const int64_t groupNumber = group.Long();
            if (groupNumber >= GroupCount)
                continue;
            // Stored in upper case because GetValue compares against an upper-cased name. The
            // length is counted in characters, not bytes: "[CD]" has 4 and leaves the 2 between
            // the brackets.
            const std::string text = NarrativeText::Upper(Text::TrimBlanks(element.Text()));
            const std::size_t length = NarrativeText::CharCount(text);
            if (length < 3)
                continue;
            // The name without its brackets (first and last character).
            m_elements.push_back(
                {std::string(Utf8::Substr(text, 1, length - 2)), static_cast<int>(groupNumber)});
        }
        // Thrown inside the try block, so the handler below closes the table.
        if (m_elements.empty())
            throw QVError(-1, "No elements defined for dataset");
        m_db.CloseTable(alias);
    } catch (QVError& e) {
        if (opened)
            m_db.CloseTable(alias);
        e.PassOn("CTMGSVSource", "LoadElements");
        throw;
    }
}

// The names stand in the order of m_elements, so a position in this list is a valid index for
// GetValue.
std::vector<std::string> CTMGSVSource::GetVariables() const {
    std::vector<std::string> names;
    names.reserve(m_elements.size());
    for (const Element& element : m_elements)
        names.push_back(element.Variable);
    return names;
}

// Groups count from 1 and slots from 0: group 1 is m_values[0], group 48 the last slot.
const std::string* CTMGSVSource::GroupValue(int group) const {
    if (group < 1 || group > GroupCount)
        return nullptr;
    return &m_values[static_cast<std::size_t>(group - 1)];
}

std::string CTMGSVSource::Clean(std::string text) const {
    return TMG_Utilities::CleanMemoText(text, m_db.Text.MemoMode);
}

std::string CTMGSVSource::Link(int32_t person, const std::string& caption) const {
    return m_personLink ? m_personLink(person, caption) : caption;
}

void CTMGSVSource::SetSource(const CitationEntry& entry) {
    // Angle brackets in the data groups are text, never markup.
    const std::string info = Escape::TmgBrackets(entry.Info);
    // Without this, a group that the new entry does not fill would still show the previous
    // source's text.
    for (std::string& value : m_values)
        value.clear();
    std::vector<std::string> parts(GroupCount);
    const int count = Strings().SplitInto(info, parts, "$!&", GroupCount, true);
    for (int i = 0; i < count; ++i)
        m_values[static_cast<std::size_t>(i)] = std::move(parts[static_cast<std::size_t>(i)]);

    // Runs after the split so that the repository's data replaces what the split put in its slots.
    // Without a primary repository those slots keep the split text.
    LoadRepository(entry.SourceNumber);

    // An unknown kind becomes 0, which keeps m_kind a valid index into the three name formats.
    m_kind = entry.Kind >= 0 && entry.Kind <= 2 ? entry.Kind : int16_t{0};
    m_values[GroupTitle - 1] = entry.Title;
    m_values[GroupText - 1] = entry.Text;
    m_values[GroupDetail - 1] = entry.Detail;
    m_values[GroupReference - 1] = entry.Reference;
    m_values[GroupMemo - 1] = entry.Memo;
    m_people = entry.People;
    // Defaults are indexed by the group number, not by group - 1 as the values are.
    m_defaults[GroupPublisher] = "n.pub.";
    m_defaults[GroupPublisherPlace] = "n.p.";
}

void CTMGSVSource::LoadRepository(int32_t sourceNumber) {
    bool found = false;
    m_repositories.FindPrimaryRepository(sourceNumber, found);
    if (!found)
        return;
    // A repository that refers to a person is shown by that person's name, linked if links are on.
    // If the name cannot be loaded, the slot is left as it was.
    if (m_repositories.RPerNo != 0) {
        if (m_names.LoadPrimaryName(m_repositories.RPerNo))
            m_values[GroupRepository - 1] =
                Link(m_repositories.RPerNo, Strings().HTMLText(m_names.FormatName(0)));
    } else {
        m_values[GroupRepository - 1] = m_repositories.Name;
    }
    m_values[GroupRepositoryReference - 1] = m_repositories.Reference;
    if (CTMGPlaceLoader::IsPlaceNumber(m_repositories.Address) &&
        m_places.LoadPlace(m_repositories.Address))
        m_values[GroupRepositoryAddress - 1] = m_places.JoinParts();
    m_values[GroupRepositoryNote - 1] = m_repositories.RNote;
}

std::string CTMGSVSource::GetValue(const CTMGTag* /*tag*/, const std::string& variable,
                                   int16_t index, bool conditional, bool /*pronoun*/) {
    if (index < 0 || index >= static_cast<int16_t>(m_elements.size())) {
        // Called without the dispatcher's position: the first element of that name.
        const std::string upper = NarrativeText::Upper(variable);
        index = -1;
        for (std::size_t i = 0; i < m_elements.size() && index < 0; ++i)
            if (m_elements[i].Variable == upper)
                index = static_cast<int16_t>(i);
        // An unknown name gives nothing, even when the value is not conditional.
        if (index < 0)
            return {};
    }
    const int group = m_elements[static_cast<std::size_t>(index)].Group;
    const std::string* slot = GroupValue(group);
    const std::string raw = slot ? std::string(Text::TrimBlanks(*slot)) : std::string();

    std::string value;
    // When group 2 or 4 is empty, the group before it becomes the default: with group 1 "Smith
    // Papers" and group 2 empty, an unconditional request for group 2 writes "Smith Papers".
    if (group == 2 || group == 4) {
        value = Clean(raw);
        if (value.empty()) {
            const std::string* previous = GroupValue(group - 1);
            m_defaults[static_cast<std::size_t>(group)] = previous ? *previous : std::string();
        }
    } else if (group >= GroupFirstPerson && group <= GroupLastPerson) {
        value = NamesValue(Clean(raw), group);
    } else if (HasAlternatives(group)) {
        // A name ending in 2 to 9 or 0 asks for the 2nd to 10th alternative.
        const std::size_t k =
            variable.empty() ? std::string::npos : std::string("1234567890").find(variable.back());
        // The digit's position in the string is the zero-based part: a name ending in 3 has part 2
        // and picks "c" from "a||b||c". No digit, or 1, means part 0.
        const std::size_t part = k == std::string::npos || k == 0 ? 0 : k;
        if (raw.find("||") != std::string::npos) {
            std::vector<std::string> parts(9);
            const int count = Strings().SplitInto(raw, parts, "||", 9, true);
            // Asking for a part beyond those present leaves the value empty, and the fallback
            // below applies.
            if (static_cast<int>(part) < count)
                value = Clean(std::string(Text::TrimBlanks(parts[part])));
        } else if (part == 0) {
            value = Clean(raw);
        }
    } else {
        value = Clean(raw);
    }

    // A conditional request gets the empty value itself, by which the sentence engine can drop the
    // group around it.
    if (value.empty() && !conditional) {
        const std::string& fallback =
            group >= 0 && group < GroupCount ? m_defaults[static_cast<std::size_t>(group)] : "";
        value = !fallback.empty() ? fallback : m_missing + " " + Strings().LowerCase(variable);
    }
    return value;
}

// The group has to be 6 to 10, as it is not checked here: group 7 reads m_people[1]. A person
// whose name loads replaces the text entirely; otherwise the text is used.
std::string CTMGSVSource::NamesValue(const std::string& text, int group) {
    const int16_t format = m_nameFormats[static_cast<std::size_t>(m_kind)];
    const int32_t person = m_people[static_cast<std::size_t>(group - GroupFirstPerson)];
    if (person != 0 && m_names.LoadPrimaryName(person)) {
        std::string name;
        // The loader numbers its formats differently: format 1 here is its FormatName(2).
        if (format == 1)
            name = m_names.FormatName(2);
        else if (format == 2)
            name = m_names.Surname();
        else
            name = m_names.FormatName(0);
        return Link(person, Strings().HTMLText(name));
    }

    // The names are split at ";", which the references of escaped characters also hold: those
    // are decoded first, and each name is escaped again as text.
    const std::string plain = Escape::DecodeReferences(text);
    constexpr int MaxNames = 24;
    std::vector<std::string> names(MaxNames);
    const int count = Strings().SplitUnescaped(plain, names, ";", MaxNames);
    std::string result;
    std::string separator;
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> parts(2);
        Strings().SplitUnescaped(names[static_cast<std::size_t>(i)], parts, ",", 2);
        // A person's name is text, whether TMG's name table or the source's own text gives it.
        const std::string surname = Strings().HTMLText(Text::TrimBlanks(parts[0]));
        const std::string given = Strings().HTMLText(Text::TrimBlanks(parts[1]));
        if (surname.empty() && given.empty())
            continue;
        result += separator;
        if (format == 0)
            result += given + (given.empty() || surname.empty() ? "" : " ") + surname;
        else if (format == 1)
            result += surname + (given.empty() || surname.empty() ? "" : ", ") + given;
        else
            result += surname;
        // Chosen for the name that follows. With "and" as conjunction, "Smith, John;Jones,
        // Mary;Lee, Ann" in format 0 gives ", " after i = 0 and " and " after i = 1, which is
        // count - 2: "John Smith, Mary Jones and Ann Lee".
        separator = i == count - 2 ? " " + m_conjunction + " " : std::string(", ");
    }
    return Escape::Quotes(result);
}
