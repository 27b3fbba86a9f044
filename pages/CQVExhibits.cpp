/*
 * Chooses the exhibits of one owner, such as a person, event or source, turns them into page
 * markup or XML, and builds the list of links from an exhibit back to its owners.
 * Exhibits_GetForEntry applies the people filter and gets record numbers; Exhibits_Markup loads
 * them one at a time, has Mode choose between hidden, link and embedded, and hands the shown ones
 * to ExhibitMarkup. The loader is shared state: the steps after LoadExhibit read and change its
 * fields, so one exhibit must be finished before the next is loaded. Exh_GetBackLinks takes its
 * exhibit as an argument instead.
 */
#include "pages/CQVExhibits.h"

#include "foundation/ISharedWork.h"

#include "foundation/CStringBuilder.h"
#include "foundation/CStrings.h"
#include "foundation/TextToolkit.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSentenceFormat.h"
#include "pages/BuildSettings.h"
#include "pages/CQVExhibitMarkup.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGEventLoader.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/TMG_XML.h"

#include <algorithm>
#include <exception>

namespace {

using Loader = CTMGExtExhibitLoader;

// The owner kind of an exhibit from its owner letter.
int32_t OwnerKindOf(const std::string& rlType) {
    // The position in this string plus one is the owner kind, so the order must match the owner
    // constants and the owners table in ReportMissing. For example "M" is at position 2 and gives
    // 3, a source. An empty or unknown letter gives 0.
    static constexpr std::string_view letters = "_GMSRP";
    const std::size_t at = rlType.empty() ? std::string::npos : letters.find(rlType[0]);
    return at == std::string::npos ? 0 : static_cast<int32_t>(at) + 1;
}

// The empty string for other types is a signal: WriteXML writes no element then.
const char* TypeName(int32_t type) {
    switch (type) {
    case Loader::TypeText:
        return "text";
    case Loader::TypeImage:
        return "image";
    case Loader::TypeAudio:
        return "audio";
    case Loader::TypeVideo:
        return "video";
    default:
        return "";
    }
}

} // namespace

CQVExhibits::Settings CQVExhibits::Settings::From(const BuildSettings& build,
                                                  const CQVDFile& site) {
    Settings s;
    s.Switches = build.ExhibitOptions;
    s.IncludeBackLinks = build.IncludeBackLinks;
    s.LinkedForWitnesses = build.ExhibitsLinkedForWitnesses;
    // Trimmed so that a prefix of blanks counts as empty, which makes Exh_GetBackLinks leave out
    // its paragraph.
    s.BackLinkPrefix =
        std::string(Text::TrimBlanks(site.GetValue("Image Exhibit Strings.Back-Link Prefix")));
    s.LineBreak = build.LineBreak;
    s.PageSuffix = build.PageSuffix;
    s.ExhibitFormat = build.ExhibitFormat;
    return s;
}

CQVExhibits::CQVExhibits(Settings settings, Services services)
    : m_settings(std::move(settings)), m_services(std::move(services)) {}

CQVExhibits::~CQVExhibits() = default;

// Builds the same form of name as the exhibit's own page has: ID 12 with the suffix ".htm" gives
// "e12.htm". A negative ID means the name was not found and gives an empty string; 0 is accepted
// as an ID.
std::string CQVExhibits::Exh_HRef(const std::string& name) const {
    const int32_t id = m_services.Loader->FindByName(name);
    if (id < 0)
        return {};
    return "e" + std::to_string(id) + m_settings.PageSuffix;
}

// ---- choosing exhibits

std::string CQVExhibits::Exhibits_GetForEntry(int32_t ownerKind, int32_t ownerNumber,
                                              bool forWitness, bool asXML) {
    const CQVPeopleFilter* filter = m_services.PeopleFilter;
    // The filter is asked about the person whose page is being written, not about ownerNumber.
    // Without a PagePerson service that person is 0.
    const int32_t person = m_services.PagePerson ? m_services.PagePerson() : 0;
    bool visible = true;
    bool primaryOnly = false;
    // On a limited person's page, the person's own exhibits shrink to the primary one, and only if
    // the filter allows the person's image; event exhibits are dropped entirely. Other owner kinds
    // pass unfiltered, as does everything when there is no filter.
    if (filter && ownerKind == OwnerPerson && filter->IsLimited(person)) {
        primaryOnly = true;
        visible = filter->ShowName(person, CQVPeopleFilter::PersonImage);
    } else if (filter && ownerKind == OwnerEvent) {
        visible = !filter->IsLimited(person);
    }
    if (!visible)
        return {};
    const CSetLongSequence exhibits =
        m_services.Loader->GetExhibits(ownerKind, ownerNumber, 0, primaryOnly);
    if (exhibits.Count() == 0)
        return {};
    return Exhibits_Markup(ownerKind, exhibits, forWitness, asXML);
}

// Returns 0 for hidden, 1 for a link and 2 for embedded, judged from the exhibit now in the
// loader. The site's switch comes first, then the exhibit's own code, then the cases that turn an
// embedded exhibit into a link.
int32_t CQVExhibits::Mode(int32_t ownerKind, bool forWitness) const {
    const Loader& loader = *m_services.Loader;
    const int32_t type = loader.ExhType;
    // The switches form a table of seven rows, one per owner kind, with six exhibit types in each.
    // Row 0 is kept for a person's primary image, so that it can be switched apart from the
    // person's other images.
    const int32_t row =
        ownerKind == OwnerPerson && type == Loader::TypeImage && loader.Primary ? 0 : ownerKind;
    if (type < 0 || type > 5 || row < 0 || row > 6)
        return 0;
    // Owner kind 2 with type 3 uses entry 2 * 6 + 3 = 15. A list too short to hold the entry
    // counts as switched off.
    const std::size_t at = static_cast<std::size_t>(row * 6 + type);
    const int32_t switchValue = at < m_settings.Switches.size() ? m_settings.Switches[at] : 0;
    // The site's switch hides an exhibit whatever its own code says.
    if (switchValue == 0)
        return 0;
    // Images offer "Thumbnail" and "Embedded" as choices 2 and 3: both put the image on the
    // page (whether it is shrunk follows "Resize Embedded Images"), so 3 embeds as 2 does.
    const int32_t shown = std::min(switchValue, 2);
    // Starts at the site's choice, which therefore stands unless EmbedMode writes another value.
    int32_t mode = shown;
    loader.EmbedMode(shown, mode);
    // Applied last so that it also holds for an exhibit whose own code asks for embedding.
    // Documents are linked for every owner; witnesses get links only when the setting says so.
    if (mode == 2 && ((forWitness && m_settings.LinkedForWitnesses) || loader.IsDocument))
        mode = 1;
    return mode;
}

// Joins the markup of the exhibits in the order of the list. The result is empty when none of them
// is shown; otherwise it ends with the break that embedded text may have asked for.
std::string CQVExhibits::Exhibits_Markup(int32_t ownerKind, const CSetLongSequence& exhibits,
                                         bool forWitness, bool asXML) {
    Loader& loader = *m_services.Loader;
    CTMGSentenceFormat* formatter = m_services.Formatter;
    const CStrings strings;
    std::string out;
    std::string trailingBreak;
    for (int32_t i = 0; i < exhibits.Count(); ++i) {
        const int32_t recNo = exhibits.Item(i);
        bool found = false;
        loader.LoadExhibit(recNo, found);
        // Missing files are reported before Mode is asked, so an exhibit the site hides can still
        // appear in the log.
        if (!found) {
            ReportMissing(recNo);
            continue;
        }
        const int32_t mode = Mode(ownerKind, forWitness);
        if (mode != 1 && mode != 2)
            continue;
        // The results are stored back in the loader because the markup writers take the exhibit
        // from there. The description is not escaped as the caption is, so markup in it stays
        // markup.
        if (formatter) {
            loader.Descript = formatter->FormatText(loader.Descript);
            // Captions (TMG's, or one an image file holds) are text: markup in them is shown,
            // the program's formatting codes still work.
            loader.Caption = formatter->FormatText(strings.HTMLText(loader.Caption));
        } else {
            loader.Caption = strings.HTMLText(loader.Caption);
        }
        // The try block is inside the loop so that one failing exhibit is logged and the rest are
        // still written.
        try {
            // Must come before ExhibitMarkup, which embeds the map as it stands in the loader.
            // Only an event's exhibit passes its owner number; others pass 0.
            if (!loader.MapHTML.empty() && m_services.ImageMap)
                loader.MapHTML = m_services.ImageMap(loader.MapHTML, loader.MapName,
                                                     ownerKind == OwnerEvent ? loader.RlNum : 0);
            ExhibitMarkup(ownerKind, mode, out, trailingBreak);
            // Each exhibit becomes an element of its own, so out is emptied before the next one
            // adds to it. An empty out at the end also means that no trailing break is returned.
            if (asXML) {
                WriteXML(mode, out);
                out.clear();
            }
        } catch (const std::exception& error) {
            if (m_services.Log)
                m_services.Log(2, "Exhibit " + std::to_string(loader.ID) + " (" + loader.FilePath +
                                      "): " + error.what());
        }
    }
    if (out.empty())
        return {};
    return out + trailingBreak;
}

bool CQVExhibits::TakeLightbox() {
    return m_services.Markup && m_services.Markup->TakeLightbox();
}

// Appends the markup of the loaded exhibit to out (nothing for a kind that has none).
void CQVExhibits::ExhibitMarkup(int32_t ownerKind, int32_t mode, std::string& out,
                                std::string& trailingBreak) {
    Loader& loader = *m_services.Loader;
    CQVExhibitMarkup& markup = *m_services.Markup;
    std::string result;
    switch (loader.ExhType) {
    case Loader::TypeText: {
        // Owners from OwnerPerson through OwnerSource get style classes for text and caption. The
        // others have no classes and are set apart by line breaks: one before each text and a
        // single one after the whole list, however many texts there are.
        const bool classes = ownerKind >= OwnerPerson && ownerKind <= OwnerSource;
        if (mode == 1) {
            result = markup.Exh_TextLink();
        } else {
            result = markup.Exh_TextEmbed(classes ? "ptd" : "", classes ? "ptc" : "");
            if (!classes) {
                out += m_settings.LineBreak;
                trailingBreak = m_settings.LineBreak;
            }
        }
        break;
    }
    case Loader::TypeImage:
        // Copying comes first because it sets the loader's file path to the copy, which the link
        // or image tag must point to.
        if (m_services.CopyFile)
            m_services.CopyFile(loader);
        result = mode == 1
                     ? markup.Exh_ImageLink()
                     : markup.Exh_ImageEmbed(
                           ownerKind == OwnerSource || ownerKind == OwnerCitation ? "sed" : "pid",
                           loader.EmbedAlign(""), SubjectName(ownerKind));
        break;
    case Loader::TypeAudio:
    case Loader::TypeVideo: {
        const bool isAudio = loader.ExhType == Loader::TypeAudio;
        // Only the link needs the copy made here; Exh_MediaEmbed is called with the loader's path
        // as it was loaded.
        if (mode == 1) {
            if (m_services.CopyFile)
                m_services.CopyFile(loader);
            result = markup.Exh_MediaLink(isAudio);
        } else {
            result = markup.Exh_MediaEmbed(isAudio);
        }
        break;
    }
    default:
        break;
    }
    out += result;
}

// The person whose page shows a picture of the person or of an event, by name; "" elsewhere.
std::string CQVExhibits::SubjectName(int32_t ownerKind) const {
    if (ownerKind != OwnerPerson && ownerKind != OwnerEvent)
        return {};
    // Uses the page's person even for an event's picture, since an event may have several people.
    const int32_t person = m_services.PagePerson ? m_services.PagePerson() : 0;
    return person > 0 && m_services.PersonName ? m_services.PersonName(person) : std::string();
}

// Writes one element to PageText from the loaded exhibit and its finished markup. An embedded
// image, for example, gets the type "image" and the position "embed".
void CQVExhibits::WriteXML(int32_t mode, const std::string& markup) {
    const Loader& loader = *m_services.Loader;
    if (!m_services.PageText || (mode != 1 && mode != 2))
        return;
    const std::string type = TypeName(loader.ExhType);
    if (type.empty())
        return;
    // Blanks around embedded text and images are cut; links and embedded sound or film are passed
    // on unchanged.
    const bool trim =
        mode == 2 && (loader.ExhType == Loader::TypeText || loader.ExhType == Loader::TypeImage);
    const std::string attributes =
        " type=\"" + type + "\" pos=\"" + (mode == 1 ? "link" : "embed") + "\"";
    TMG_XML::ExhibitXML(loader, *m_services.PageText, m_settings.ExhibitFormat, attributes,
                        trim ? std::string(Text::TrimBlanks(markup)) : markup);
}

// An exhibit whose file is gone is left out; the build log says so once per exhibit.
bool CQVExhibits::Agrees(int32_t recNo, bool& first) const {
    // Only looks the record up and does not add it, so asking twice gives the same answer. The
    // result is true for every record, since a missing-file message has nothing that could differ
    // between processes.
    first = !m_reportedMissing.contains(recNo);
    return true;
}

void CQVExhibits::ReportMissing(int32_t recNo) {
    const Loader& loader = *m_services.Loader;
    // The loader must still hold the record that failed, as the message is made from its fields.
    // Without a log nothing is remembered as reported either.
    if (loader.RecNo != recNo || loader.Where != Loader::External || !m_services.Log)
        return;
    if (m_reportedMissing.contains(recNo)) {
        // A repeat writes no second message. Use of the earlier one is passed on only if this
        // process announced it.
        if (Share && m_announced.contains(recNo))
            Share->Uses('M', std::to_string(recNo), {});
        return;
    }
    m_reportedMissing.insert(recNo);
    if (Share) {
        Share->Begin('M', std::to_string(recNo));
        m_announced.insert(recNo);
    }
    // Ends the announcement when the function is left, thus after the log call and also if that
    // call throws, so that each Begin gets its End.
    struct Ending {
        ISharedWork* share;
        ~Ending() {
            if (share)
                share->End({});
        }
    } ending{Share};
    static const char* const owners[] = {"owner",    "person",     "event", "source",
                                         "citation", "repository", "place"};
    const std::string owner = owners[OwnerKindOf(loader.RLType)];
    // A file outside the folders the site names is not looked at, whatever it holds.
    const std::string why = loader.PathLeadsOut ? " not found (it lies outside the project's "
                                                  "folders and the mapped drives)"
                                                : " not found";
    // The record number stands in when the exhibit has no positive ID.
    m_services.Log(1, "Exhibit " + std::to_string(loader.ID > 0 ? loader.ID : recNo) + " of " +
                          owner + " " + std::to_string(loader.RlNum) + ": file " + loader.FilePath +
                          why + "; the exhibit is left out");
}

// ---- back-links

std::string CQVExhibits::NamedLink(int32_t person, int32_t event) const {
    // The name is the one loaded for this event, which can differ from the person's usual name. An
    // empty result means no name was loaded, and EventBackLinks then adds no entry.
    CTMGNameLoader* names = m_services.Names;
    if (!names || !names->LoadNameForEvent(person, event))
        return {};
    // A name is text wherever it comes from, never markup.
    const std::string name = CStrings().HTMLText(names->FormatName(0));
    return m_services.PersonLink ? m_services.PersonLink(person, name) : name;
}

void CQVExhibits::EventBackLinks(int32_t event, std::vector<std::string>& entries) const {
    CTMGEventLoader* events = m_services.Events;
    if (!events || !events->LoadEvent(event))
        return;
    // Principals come first and are not put to the filter here; 0 marks an unused place.
    for (const int32_t principal : {events->Per1, events->Per2}) {
        if (principal == 0)
            continue;
        std::string entry = NamedLink(principal, event);
        if (!entry.empty())
            entries.push_back(std::move(entry));
    }
    const CSetLongSequence rows = events->GetWitnessRecords(event);
    const CQVPeopleFilter* filter = m_services.PeopleFilter;
    for (int32_t i = 0; i < rows.Count(); ++i) {
        // The row must be made current before Witness and EPer are read, as both belong to the
        // current row. Rows not marked as witnesses are skipped.
        if (!events->GoWitnessRecord(rows.Item(i)) || !events->Witness)
            continue;
        const int32_t person = events->EPer;
        if (filter && !filter->ShowName(person, CQVPeopleFilter::Witness))
            continue;
        std::string entry = NamedLink(person, event);
        if (!entry.empty())
            entries.push_back(std::move(entry));
    }
}

std::string CQVExhibits::Exh_GetBackLinks(const CTMGExtExhibitLoader& exhibit) const {
    if (!m_settings.IncludeBackLinks)
        return {};
    std::vector<std::string> entries;
    // Repositories, places and unknown owner letters add no entry, so their exhibits get no block
    // at all.
    switch (OwnerKindOf(exhibit.RLType)) {
    case OwnerPerson: {
        // Added even when the name is empty, unlike the event and citation entries, so a person's
        // exhibit always gets a block once back-links are switched on.
        const std::string name =
            m_services.PersonName ? m_services.PersonName(exhibit.RlNum) : std::string();
        entries.push_back(m_services.PersonLink ? m_services.PersonLink(exhibit.RlNum, name)
                                                : name);
        break;
    }
    case OwnerSource:
        // Taken as it comes: a source without a page gives an empty entry.
        entries.push_back(m_services.SourceLink ? m_services.SourceLink(exhibit.RlNum)
                                                : std::string());
        break;
    case OwnerEvent:
        EventBackLinks(exhibit.RlNum, entries);
        break;
    case OwnerCitation:
        // A citation's exhibit belongs to what it cites: the source's entry.
        if (const int32_t source =
                m_services.CitationSource ? m_services.CitationSource(exhibit.RlNum) : 0;
            source > 0 && m_services.SourceLink) {
            std::string entry = m_services.SourceLink(source);
            if (!entry.empty())
                entries.push_back(std::move(entry));
        }
        break;
    default:
        break;
    }
    // Checked before any markup is built, so the prefix never stands above an empty list.
    if (entries.empty())
        return {};
    std::string out = "<div class=\"exhbacklinks\">";
    if (!m_settings.BackLinkPrefix.empty())
        out += "<p>" + m_settings.BackLinkPrefix + "</p>";
    out += "<ul>";
    for (const std::string& entry : entries)
        out += "<li>" + (m_services.FormatMemo ? m_services.FormatMemo(entry) : entry) + "</li>";
    return out + "</ul></div>";
}
