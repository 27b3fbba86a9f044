/*
 * Builds the place index in memory and answers link requests from it. Make reads the places into a
 * work table, numbers the entries, collects which people refer to which entry, and hands out page
 * numbers last. References are found either directly or in parts whose results are written to a
 * journal and replayed into this object. Two place loaders are in use: one with the index's own
 * choice of parts for the index texts, and the page context's one for the events. The project's
 * memo mode is shared state, so it is switched only through MemoScope.
 */
#include "pages/CQVPlaceIndexData.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/NarrativeText.h"
#include "pages/CQVEventList.h"
#include "pages/CQVNameIndex.h"
#include "pages/IBuildContext.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"
#include "platform/base/WireReader.h"
#include "platform/base/WireWriter.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGExtExhibitLoader.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGPlaceIndex.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGPlaceReference.h"
#include "tmg/TMG_Utilities.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <unordered_set>

namespace {

// Stands between the levels of an index text. As code 1 it sorts below every printable character,
// so a place comes before longer names that start with the same letters.
constexpr char LevelMark = '\x01';
constexpr int32_t PlaceOwner = 6;
constexpr int32_t ProgressEvery = 50;
constexpr int16_t SurnameFirst = CQVNameIndex::DisplayRow;
constexpr int16_t SortForm = CQVNameIndex::SortRow;

} // namespace

CQVPlaceIndexData::MemoScope::MemoScope(CTMGDB* db, int16_t mode) : m_db(db) {
    // Without a project the scope does nothing, at either end.
    if (!m_db)
        return;
    m_saved = m_db->Text.MemoMode;
    m_db->Text.MemoMode = mode;
}

CQVPlaceIndexData::MemoScope::~MemoScope() {
    if (m_db)
        m_db->Text.MemoMode = m_saved;
}

CQVPlaceIndexData::CQVPlaceIndexData(IBuildContext& build, PageWriterContext page,
                                     Services services, PlaceIndexSettings settings, Links links)
    : m_build(build), m_page(std::move(page)), m_s(std::move(services)),
      m_settings(std::move(settings)), m_links(std::move(links)),
      m_index(std::make_unique<CTMGPlaceIndex>()),
      m_references(std::make_unique<CTMGPlaceReference>()) {
    // Remembered before ReadPlaces changes the mode, so later steps can still ask for the build's
    // own.
    if (m_page.DB)
        m_buildMemoMode = m_page.DB->Text.MemoMode;
}

CQVPlaceIndexData::~CQVPlaceIndexData() = default;

int32_t CQVPlaceIndexData::ReadPageSize() {
    const char* property = "Page Sizes.Names per Place Index Page";
    const int32_t size = CStrings::LeadingNumber(m_build.Site().GetValue(property));
    if (size >= 1)
        return size;
    // With no room on a page the pages written and the page numbers given out would disagree.
    m_build.SubComponent_Error(1, std::string(property) + " is " + std::to_string(size) +
                                      "; 1 is used");
    return 1;
}

void CQVPlaceIndexData::Make() {
    if (!m_page.DB || !m_page.Places)
        throw QVError(-1, "The place index has no project to read", "CQVPlaceIndexData.Make");
    CQVDFile& site = m_build.Site();
    m_ignoreSortNames = site.GetValue("Names.Ignore SortSurname and SortGiven") == "1";
    m_continuation = std::string(CStrings::Trim(site.GetValue("Place Strings.Place Continuation")));
    if (!m_continuation.empty())
        m_continuation += ' ';
    m_infoLinkText = site.GetValue("Place Strings.Place Information Link");

    // A loader of its own, because ReadPlaces switches parts on and off in it; doing that to the
    // page context's loader would change the place texts of the events too.
    m_indexPlaces = std::make_unique<CTMGPlaceLoader>(m_s.StyleFormatter);
    m_indexPlaces->OpenTable(*m_page.DB);
    m_index->SetPageSize(ReadPageSize());
    m_index->SetPageBreakMargin(
        CStrings::LeadingNumber(site.GetValue("Page Sizes.Place Index Reserve")));

    m_build.Status_Show("Reading place data", true);
    // The order of the steps from here on matters. References are stored under entry numbers, so
    // the entries are numbered before FindReferences runs, and AssignPages comes last because it
    // takes the finished references.
    ReadPlaces();
    m_build.Status_Show("Indexing place data", true);
    m_index->CreateIndex();
    m_build.Status_Show("Merging places", true);
    m_index->NumberIndexEntries();
    FindReferences();
    m_build.Status_Show("Assigning place index page numbers", true);
    m_index->AssignPages(*m_references);
}

std::string CQVPlaceIndexData::IndexText(const CTMGPlaceLoader& places) {
    std::string text;
    // Runs from the highest part number down, which puts the largest unit first. Empty parts leave
    // no gap: "England", "" and "Kent" give two levels, England and Kent, so a level's position
    // does not tell which part it came from. A detail "Church||north side" adds just "Church".
    for (int part = CTMGPlaceLoader::PartCount - 1; part >= 0; --part) {
        std::string value = places.GetPart(part);
        if (part == CTMGPlaceLoader::PartDetail) {
            const std::size_t bars = value.find("||");
            if (bars != std::string::npos)
                value.erase(bars);
        }
        if (value.empty())
            continue;
        if (!text.empty())
            text += LevelMark;
        text += value;
    }
    std::erase(text, '\0');
    return std::string(CStrings::Trim(text));
}

std::string CQVPlaceIndexData::PlaceComment(const CTMGPlaceLoader& places) const {
    std::string comment = places.Comment;
    // The build's mode is passed in by value, since ReadPlaces reaches this method while the
    // project itself is set to the index's mode.
    comment = TMG_Utilities::CleanMemoText(comment, m_buildMemoMode);
    // Project text is page text: escaped before the printer codes become markup.
    comment = NarrativeText::EscapeText(comment);
    return m_page.Formatter ? m_page.Formatter->FormatText(comment) : comment;
}

bool CQVPlaceIndexData::PlaceHasInfo() {
    if (!PlaceComment(*m_indexPlaces).empty())
        return true;
    // Exhibits are looked up by the place's record number, and only when there is no comment.
    // Without an exhibit loader a place with no comment has no information.
    return m_page.Exhibits && m_page.Exhibits->SeekOwner(PlaceOwner, m_indexPlaces->RecNo);
}

void CQVPlaceIndexData::ReadPlaces() {
    MemoScope memo(m_page.DB, IndexMemoMode());
    // The wanted parts have to be set before the first place is loaded, as IndexText takes
    // whatever parts the loader gives.
    for (int part = 0; part < CTMGPlaceLoader::PartCount; ++part)
        m_indexPlaces->SetPartWanted(part, m_settings.Levels[static_cast<std::size_t>(part)]);
    m_index->SelectedSubFields = m_settings.WantedParts();
    m_index->Create(*m_page.DB, "placeindex");
    const bool infoOnly = m_settings.OnlyPlacesWithInfo();
    for (bool more = m_indexPlaces->MoveFirst() && m_indexPlaces->MoveNext(); more;
         more = m_indexPlaces->MoveNext()) {
        const bool hasInfo = PlaceHasInfo();
        // A place left out here gets no row, so FindPlaceID does not find it later and events at
        // it add no reference.
        if (infoOnly && !hasInfo)
            continue;
        std::string text = IndexText(*m_indexPlaces);
        // The limit counts characters, not bytes, and so does the cut below, which therefore does
        // not split a multi-byte character.
        if (Utf8::Length(text) > static_cast<std::size_t>(CTMGPlaceIndex::MaxPlaceLength)) {
            // One overlong place must not end the whole build.
            std::string shown = text;
            std::replace(shown.begin(), shown.end(), LevelMark, ',');
            m_build.SubComponent_Error(
                1, "Place length (" + std::to_string(Utf8::Length(text)) + ") exceeds limit (" +
                       std::to_string(CTMGPlaceIndex::MaxPlaceLength) + ") in: " + shown +
                       "; the place is cut to " + std::to_string(CTMGPlaceIndex::MaxPlaceLength) +
                       " characters");
            text = std::string(CStrings::Trim(
                Utf8::Substr(text, 0, static_cast<std::size_t>(CTMGPlaceIndex::MaxPlaceLength))));
            // A cut right behind a level mark would otherwise leave an empty last level.
            while (!text.empty() && text.back() == LevelMark)
                text.pop_back();
        }
        m_index->AddPlace(*m_indexPlaces, hasInfo, 0, false, text);
    }
}

void CQVPlaceIndexData::FindReferences() {
    m_build.Status_Show("Finding referenced places", true);
    MemoScope memo(m_page.DB, m_buildMemoMode);
    // Created even when a loader needed below is null: AssignPages takes the table in either case,
    // then without any references.
    m_references->Create(*m_page.DB);
    if (!m_page.Filter || !m_page.EntryPerson || !m_page.EventList || !m_page.Names)
        return;
    std::vector<int32_t> people;
    for (int32_t person : m_page.Filter->PersonNumbers())
        if (m_page.Filter->PersonPage(person) > 0)
            people.push_back(person);
    // The handler gets the whole list and passes ranges of it back to References_Find. Without a
    // handler one call covers everything and, having no journal, changes the index directly.
    if (m_s.FindReferencesAcross)
        m_s.FindReferencesAcross(*this, people);
    else
        References_Find(people, 0, people.size(), nullptr);
}

void CQVPlaceIndexData::References_Find(const std::vector<int32_t>& people, std::size_t first,
                                        std::size_t end, WireWriter* journal) {
    // Declared before the scope object below, so it is still alive when the recorder, which holds
    // a reference to it, is taken away.
    WireWriter rows;
    if (journal)
        m_references->SetRecorder([&rows](int32_t indexId, int32_t perNo, int32_t refId,
                                          int32_t recNo, std::string_view storedKey) {
            rows.Int(indexId).Int(perNo).Int(refId).Int(recNo).Text(storedKey);
        });
    // The recorder is gone however the part ends.
    struct RecorderScope {
        CTMGPlaceReference& references;
        ~RecorderScope() { references.SetRecorder({}); }
    } recorderScope{*m_references};
    // Never zero, as the share below divides by it.
    const double records = m_page.Filter->Records > 0 ? m_page.Filter->Records : 1;
    // With a journal, the selected places are named in it when the part is done.
    std::unordered_set<int32_t> selected;
    for (std::size_t at = first; at < end; ++at) {
        // Counts from the start of the whole list, not of this part. For 400 records, a part that
        // begins at position 100 first reports at the 150th person, as 37.5%.
        const int32_t counted = static_cast<int32_t>(at) + 1;
        if (counted % ProgressEvery == 0) {
            char share[32];
            std::snprintf(share, sizeof share, " (%.1f%%)", 100.0 * counted / records);
            m_build.Status_Show(std::string("Finding referenced places") + share, false);
        }
        PersonReferences_Find(people[at], journal ? &selected : nullptr);
        m_build.CheckStop();
    }
    if (!journal)
        return;
    // The rows go in as one text, so the replay can read them to their end without a row count.
    // The number of selected places follows, then the places. References_Replay depends on exactly
    // this order.
    journal->Text(rows.Bytes()).Int(static_cast<int64_t>(selected.size()));
    for (int32_t placeNum : selected)
        journal->Int(placeNum);
}

void CQVPlaceIndexData::References_Replay(std::string_view journal) {
    WireReader in(journal);
    WireReader rows(in.Text());
    while (!rows.AtEnd()) {
        const int32_t indexId = rows.Int32();
        const int32_t perNo = rows.Int32();
        const int32_t refId = rows.Int32();
        const int32_t recNo = rows.Int32();
        // The sort key was encoded when the row was recorded and is stored as it stands.
        m_references->AppendEncoded(indexId, perNo, refId, recNo, rows.Text());
    }
    // FindPlaceID moves the index to the place's row, and SetSelected then marks that row. A place
    // named by several parts is just marked again.
    for (int64_t count = in.Int(); count > 0; --count)
        if (m_index->FindPlaceID(in.Int32()))
            m_index->SetSelected(true);
}

// The references of one person: the entries of the places of his events, each selected in
// the index (or its place named in selected) and listed once for him under each of his name
// forms.
void CQVPlaceIndexData::PersonReferences_Find(int32_t person,
                                              std::unordered_set<int32_t>* selected) {
    try {
        if (!m_page.EntryPerson->LoadPerson(person))
            return;
        m_page.EventList->Events_Clear();
        m_page.EventList->Events_LoadForPerson(*m_page.EntryPerson, CQVEventList::AllEvents, person,
                                               0);
        std::unordered_set<int32_t> entries;
        bool nameLoaded = false, nameTried = false;
        for (const CTMGTag& event : m_page.EventList->Tags()) {
            // FindPlaceID is tested last because the code below uses the row it leaves the index
            // on. Events whose place has no number, does not load or formats to nothing are passed
            // over before that.
            if (!CTMGPlaceLoader::IsPlaceNumber(event.PlaceNum) ||
                !m_page.Places->LoadPlace(event.PlaceNum) || m_page.Places->FormatPlace().empty() ||
                !m_index->FindPlaceID(event.PlaceNum))
                continue;
            if (selected)
                selected->insert(event.PlaceNum);
            else
                m_index->SetSelected(true);
            // Selecting comes before this test because places merged into one entry are selected
            // one by one. If a person has events at places 12 and 30, both in entry 5, both places
            // are selected but entry 5 lists the person once.
            if (!entries.insert(m_index->IndexID).second)
                continue;
            // The name is loaded at the first entry that needs it and tried once per person. If
            // that fails, the places stay selected but the person is not listed.
            if (!nameTried) {
                nameTried = true;
                nameLoaded = m_page.Names->LoadPrimaryName(person);
            }
            if (nameLoaded)
                AddReferences(m_index->IndexID);
        }
    } catch (QVError& error) {
        throw QVError(error.Number(),
                      "Error passing events for place index: " + error.Description() + "\r\nID#" +
                          std::to_string(m_page.EntryPerson->Ref_ID),
                      error.Source());
    }
}

void CQVPlaceIndexData::AddReferences(int32_t indexId) {
    CTMGNameLoader& names = *m_page.Names;
    CTMGPersonLoader& person = *m_page.EntryPerson;
    const std::string birth(Utf8::Substr(person.PBirth, 0, 14));
    auto append = [&](int16_t subStyle) {
        // Without a name index the key is empty. The birth value is part of the key so that it can
        // take part in the order of equal names.
        const std::u16string key =
            m_page.NameIndex
                ? m_page.NameIndex->GetNameSortKey(names.FormatName(subStyle), "", birth)
                : std::u16string();
        m_references->Append(indexId, person.Per_No, person.Ref_ID, names.RecNo, key);
    };
    // This form is added for every person; the second one below depends on the site setting and on
    // the name.
    append(SurnameFirst);
    if (m_ignoreSortNames)
        return;
    // A name filed under other sort parts is listed under them as well.
    if (!CaseMap::Instance().EqualsIgnoreCase(names.Surname() + names.GivenName(),
                                              names.SortSurname() + names.SortGiven()))
        append(SortForm);
}

std::string CQVPlaceIndexData::GetPlaceHREF(const std::string& place, bool info) {
    // Brings the request into the form of the stored text, including its end mark: "England;Kent"
    // becomes ENGLAND, mark, KENT, mark. The end mark keeps Kent from matching Kentucky.
    std::string key = CaseMap::Instance().Upper(place);
    std::replace(key.begin(), key.end(), ';', LevelMark);
    key += LevelMark;
    // Rows that only begin with the key sort after the row that is the key, so the first
    // selected row found is the place itself when the index shows it.
    if (!m_index || !m_index->FindSelectedPlace(key) ||
        CaseMap::Instance().Upper(m_index->Place) != key)
        return {};
    const std::string id = std::to_string(m_index->IndexID);
    // With no prefix and the default suffix, entry 17 on page 3 gives "pd3.htm#i17" here, and
    // "pi17.htm" below when its information page is asked for.
    if (!info)
        return m_links.URLPrefix + "pd" + std::to_string(m_index->Page) + m_links.PageSuffix +
               "#i" + id;
    if (m_settings.InfoPages() && m_index->HasExhibits)
        return m_links.URLPrefix + "pi" + id + m_links.PageSuffix;
    return {};
}
