/*
 * Loads one place at a time from the database and turns it into display text, template text and a
 * sort key. OpenTable must come first, since it finds the columns and so settles which storage
 * layout is read. LoadPlace fetches by number, through a memory of recent places, while MoveFirst
 * and MoveNext walk the table. Both end in LoadRecord, which fills raw, display and geographic
 * parts in that order, each built from the one before or from codes found in the text. Formatting
 * then works on those stored parts and reads no table. Cleaning depends on the database's shared
 * memo mode.
 */
#include "tmg/CTMGPlaceLoader.h"

#include "foundation/CaseMap.h"
#include "platform/base/TextNoCase.h"
#include "platform/base/Utf8.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGStyleFormatter.h"
#include "tmg/TMG_Utilities.h"
#include "tmg/TableFields.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

// Searches again from the start after each cut, so a match formed by joining the two sides goes
// too. The text to remove must not be empty: an empty string is found at 0 for ever and the loop
// would not end.
std::string RemoveAll(std::string text, std::string_view remove) {
    for (size_t pos; (pos = text.find(remove)) != std::string::npos;)
        text.erase(pos, remove.size());
    return text;
}

// Sets the program-wide memo mode for a scope and puts the previous one back.
class MemoModeScope {
public:
    // m_saved is initialised before the body assigns the new value, so it holds the caller's mode.
    MemoModeScope(int16_t& mode, int16_t value) : m_mode(mode), m_saved(mode) { mode = value; }
    // Runs on an exception as well. ComputeGeoParts swallows exceptions, so without this a failed
    // cleaning would leave the changed mode in force for later work.
    ~MemoModeScope() { m_mode = m_saved; }
    // A copy would write the saved mode back a second time, at some later moment.
    MemoModeScope(const MemoModeScope&) = delete;
    MemoModeScope& operator=(const MemoModeScope&) = delete;

private:
    // Refers to the shared setting itself, which therefore has to outlive the scope.
    int16_t& m_mode;
    int16_t m_saved;
};

// Keys have the form GetDerivedCountry gives a state before the lookup: upper case, with dots,
// hyphens and spaces taken out. "N.Y." is found as "NY" and "New York" as "NEWYORK". A new entry
// in another form would never match.
const std::set<std::string>& UsStates() {
    // Built once, on the first call, and shared by later ones.
    static const std::set<std::string> states = {"ALABAMA",
                                                 "ALA",
                                                 "AL",
                                                 "ALASKA",
                                                 "AK",
                                                 "ARIZONA",
                                                 "ARIZ",
                                                 "AZ",
                                                 "ARKANSAS",
                                                 "ARK",
                                                 "AR",
                                                 "CALIFORNIA",
                                                 "CALIF",
                                                 "CA",
                                                 "COLORADO",
                                                 "COLO",
                                                 "CO",
                                                 "CONNECTICUT",
                                                 "CONN",
                                                 "CT",
                                                 "DELAWARE",
                                                 "DEL",
                                                 "DE",
                                                 "DISTRICTOFCOLUMBIA",
                                                 "DC",
                                                 "FLORIDA",
                                                 "FLA",
                                                 "FL",
                                                 "GEORGIA",
                                                 "GA",
                                                 "HAWAII",
                                                 "HI",
                                                 "IDAHO",
                                                 "ID",
                                                 "ILLINOIS",
                                                 "ILL",
                                                 "IL",
                                                 "INDIANA",
                                                 "IND",
                                                 "IN",
                                                 "IOWA",
                                                 "IA",
                                                 "KANSAS",
                                                 "KANS",
                                                 "KS",
                                                 "KENTUCKY",
                                                 "KY",
                                                 "LOUISIANA",
                                                 "LA",
                                                 "MAINE",
                                                 "ME",
                                                 "MARYLAND",
                                                 "MD",
                                                 "MASSACHUSETTS",
                                                 "MASS",
                                                 "MA",
                                                 "MICHIGAN",
                                                 "MICH",
                                                 "MI",
                                                 "MINNESOTA",
                                                 "MINN",
                                                 "MN",
                                                 "MISSISSIPPI",
                                                 "MISS",
                                                 "MS",
                                                 "MISSOURI",
                                                 "MO",
                                                 "MONTANA",
                                                 "MONT",
                                                 "MT",
                                                 "NEBRASKA",
                                                 "NEBR",
                                                 "NE",
                                                 "NEVADA",
                                                 "NEV",
                                                 "NV",
                                                 "NEWHAMPSHIRE",
                                                 "NH",
                                                 "NEWJERSEY",
                                                 "NJ",
                                                 "NEWMEXICO",
                                                 "NM",
                                                 "NEWYORK",
                                                 "NY",
                                                 "NORTHCAROLINA",
                                                 "NC",
                                                 "NORTHDAKOTA",
                                                 "ND",
                                                 "OHIO",
                                                 "OH",
                                                 "OKLAHOMA",
                                                 "OKLA",
                                                 "OK",
                                                 "OREGON",
                                                 "ORE",
                                                 "OR",
                                                 "PENNSYLVANIA",
                                                 "PA",
                                                 "PUERTORICO",
                                                 "PR",
                                                 "RHODEISLAND",
                                                 "RI",
                                                 "SOUTHCAROLINA",
                                                 "SC",
                                                 "SOUTHDAKOTA",
                                                 "SD",
                                                 "TENNESSEE",
                                                 "TENN",
                                                 "TN",
                                                 "TEXAS",
                                                 "TEX",
                                                 "TX",
                                                 "UTAH",
                                                 "UT",
                                                 "VERMONT",
                                                 "VT",
                                                 "VIRGINIA",
                                                 "VA",
                                                 "VIRGINISLANDS",
                                                 "VI",
                                                 "WASHINGTON",
                                                 "WASH",
                                                 "WA",
                                                 "WESTVIRGINIA",
                                                 "WVA",
                                                 "WV",
                                                 "WISCONSIN",
                                                 "WIS",
                                                 "WI",
                                                 "WYOMING",
                                                 "WYO",
                                                 "WY"};
    return states;
}

// Uses the same key form as UsStates. The lookup compares bytes and does not fold accents, so
// "QUEBEC" and "QUÉBEC" each need their own entry.
const std::set<std::string>& CanadianProvinces() {
    static const std::set<std::string> provinces = {"AB",
                                                    "ALBERTA",
                                                    "BC",
                                                    "BRITISHCOLUMBIA",
                                                    "COLOMBIEBRITANNIQUE",
                                                    "MB",
                                                    "MANITOBA",
                                                    "NB",
                                                    "NEWBRUNSWICK",
                                                    "NOUVEAUBRUNSWICK",
                                                    "NL",
                                                    "NEWFOUNDLANDANDLABRADOR",
                                                    "NEWFOUNDLAND",
                                                    "LABRADOR",
                                                    "TERRENEUVEETLABRADOR",
                                                    "TERRENEUVE",
                                                    "NS",
                                                    "NOVASCOTIA",
                                                    "NOUVELLEÉCOSSE",
                                                    "NT",
                                                    "NORTHWESTTERRITORIES",
                                                    "TERRITOIRESDUNORDOUEST",
                                                    "NU",
                                                    "NUNAVUT",
                                                    "ON",
                                                    "ONTARIO",
                                                    "PE",
                                                    "PEI",
                                                    "PRINCEEDWARDISLAND",
                                                    "ÎLEDUPRINCEÉDOUARD",
                                                    "QC",
                                                    "QUEBEC",
                                                    "QUÉBEC",
                                                    "SK",
                                                    "SASKATCHEWAN",
                                                    "YT",
                                                    "YTA",
                                                    "YUKON"};
    return provinces;
}

// Looked up after the other two sets. "WA" is a key of UsStates, so a bare "WA" without a country
// gives USA, and Western Australia is recognised here by its full name.
const std::set<std::string>& AustralianStates() {
    static const std::set<std::string> states = {"NEWSOUTHWALES",  "NSW", "QUEENSLAND",      "QLD",
                                                 "SOUTHAUSTRALIA", "SA",  "TASMANIA",        "TAS",
                                                 "VICTORIA",       "VIC", "WESTERNAUSTRALIA"};
    return states;
}

} // namespace

// The formatter is shared with the caller. FormatPlace calls through it without a check, so it
// must not be null when styles or short places are used.
CTMGPlaceLoader::CTMGPlaceLoader(std::shared_ptr<CTMGStyleFormatter> formatter)
    : m_formatter(std::move(formatter)) {
    // m_wanted has no initialiser in the class, so its values would be indeterminate without this.
    // By default display text is made for all parts.
    m_wanted.fill(true);
}

// Closes the tables OpenTable opened, through the stored database pointer, so the database must
// outlive the loader.
CTMGPlaceLoader::~CTMGPlaceLoader() {
    if (!m_db)
        return;
    for (const std::string* alias : {&m_pAlias, &m_ppvAlias, &m_pdAlias}) {
        // The aliases of PPV and PD stay empty when the place table has no StyleID column.
        if (alias->empty())
            continue;
        // An exception leaving a destructor ends the program, so a failed close is dropped and the
        // remaining tables still get their turn.
        try {
            m_db->CloseTable(*alias);
        } catch (...) {
        }
    }
}

// Chooses the layout by the columns present: without StyleID only P is opened and m_ppv and m_pd
// stay null. Needed before any load or move, because those use m_p unchecked.
void CTMGPlaceLoader::OpenTable(CTMGDB& db) {
    m_db = &db;
    m_dsid = db.DSID;
    // The alias goes into the member before the table is opened, so the destructor tries to close
    // it even if a later step here throws.
    m_pAlias = db.NewTempAlias() + ".";
    db.OpenTable("P", m_pAlias);
    const TableFields pFields(db, m_pAlias);
    m_p = &db.GetTableHandle(m_pAlias);
    // LoadPlace seeks by place number, which needs this index order. MoveFirst and MoveNext walk
    // the table in the same order.
    db.SelectTagByHandle(*m_p, "ByRecNo");
    m_recNo = pFields.Required("RecNo");
    // Missing columns leave their fields invalid, and LoadRecord tests for that. A valid m_place
    // is what sends it to ParsePlaceMemo instead of LoadPlaceParts.
    pFields.Optional({{&m_place, "Place"}, {&m_shortPlace, "ShortPlace"}});
    if (m_shortPlace.IsValid())
        m_comment = pFields.Required("Comment");
    // Where this column is missing, places get style 1 and InDataSet takes them as belonging to
    // data set 0.
    m_styleIdField = pFields.Optional("StyleID");
    if (!m_styleIdField.IsValid())
        return;
    m_dsidField = pFields.Required("DSID");

    m_ppvAlias = db.NewTempAlias() + ".";
    db.OpenTable("PPV", m_ppvAlias);
    const TableFields ppvFields(db, m_ppvAlias);
    m_ppv = &db.GetTableHandle(m_ppvAlias);
    // This order lets LoadPlaceParts seek the first row of a place and step through the others
    // with the same key.
    db.SelectTagByHandle(*m_ppv, "RecNo");
    ppvFields.Required({{&m_ppvRecNo, "RecNo"}, {&m_ppvUid, "UID"}, {&m_ppvType, "Type"}});

    m_pdAlias = db.NewTempAlias() + ".";
    db.OpenTable("PD", m_pdAlias);
    const TableFields pdFields(db, m_pdAlias);
    m_pd = &db.GetTableHandle(m_pdAlias);
    // Each PPV row names its text by UID, so the dictionary is sought by that key.
    db.SelectTagByHandle(*m_pd, "UID");
    pdFields.Required({{&m_pdValue, "Value"}, {&m_pdUid, "UID"}});
}

// Setting RecNo to 0 makes the next LoadPlace of a real number fetch it instead of returning
// early. Wanted and omitted parts are the caller's settings, not place data, and are kept.
void CTMGPlaceLoader::Clear() {
    RecNo = 0;
    ShortPlace.clear();
    m_styleId = 1;
    m_joined.clear();
}

// Gives the cleaned text, which is empty for a part that was not wanted at load time. An index
// outside 0 to 9 also gives "".
std::string CTMGPlaceLoader::GetPart(int index) const {
    return index >= 0 && index < PartCount ? m_display[static_cast<size_t>(index)] : "";
}

// Raw text is stored whether or not the part is wanted, so this can return text where GetPart
// returns "".
std::string CTMGPlaceLoader::GetRawPart(int index) const {
    return index >= 0 && index < PartCount ? m_raw[static_cast<size_t>(index)] : "";
}

// The mark is tied to the part, not to the place, so it holds for later places until
// ClearOmittedParts. An index out of range is ignored.
void CTMGPlaceLoader::OmitPart(int index) {
    if (index < 0 || index >= PartCount)
        return;
    m_omitted[static_cast<size_t>(index)] = true;
    m_partsOmitted = true;
    // The kept join may contain the part that has just been marked.
    m_joined.clear();
}

void CTMGPlaceLoader::ClearOmittedParts() {
    m_omitted.fill(false);
    m_partsOmitted = false;
    // A join made while parts were marked but PartsOmitted was off left them out; it must
    // not outlive the marks.
    m_joined.clear();
}

// Takes effect at the next read, as the display parts already built are not made again. Recall
// compares the whole set of flags, so a place remembered under other flags is read anew.
void CTMGPlaceLoader::SetPartWanted(int index, int32_t wanted) {
    if (index >= 0 && index < PartCount)
        m_wanted[static_cast<size_t>(index)] = wanted != 0;
}

// Expects the cursor of P on a row. A row is used only when it is not deleted and its data set
// equals that of the open database; a table without DSID counts as set 0.
bool CTMGPlaceLoader::InDataSet() const {
    if (m_p->Deleted())
        return false;
    const int64_t rowSet = m_dsidField.IsValid() ? m_dsidField.Long() : 0;
    return rowSet == m_dsid;
}

// Reads the row under the cursor of P into the members. A value added here must also go into
// Remembered, Remember and Recall, or a remembered place would show the value of the place before
// it.
void CTMGPlaceLoader::LoadRecord() {
    // These flags and m_geo are filled as a side effect of ApplyPlaceCodes, from the comment or
    // from any part. They have to be reset before the first memo is read.
    SuppressLinks = false;
    AllowLinks = false;
    HaveGeoPlace = false;
    m_geo.fill(std::string());
    // Must be set before LoadPlaceParts, which uses RecNo as its seek key.
    RecNo = static_cast<int32_t>(m_recNo.Long());
    m_styleId = m_styleIdField.IsValid() ? static_cast<int32_t>(m_styleIdField.Long()) : 1;
    if (m_comment.IsValid()) {
        // The comment may carry place codes too, so a map link switch or a geographic block
        // written there acts on the whole place.
        Comment = std::string(CStrings::Trim(m_comment.Memo()));
        if (!Comment.empty())
            Comment = ApplyPlaceCodes(Comment);
    }
    if (m_shortPlace.IsValid())
        ShortPlace = m_shortPlace.Memo();
    if (m_place.IsValid())
        ParsePlaceMemo(m_place.Memo());
    else
        LoadPlaceParts();
    // Has to follow the parts: it needs the raw and display texts, and HaveGeoPlace is final only
    // when every memo has been through ApplyPlaceCodes.
    ComputeGeoParts();
    m_joined.clear();
}

// The display form of a part: Detail keeps its "||" sub-parts. A part is kept as stored but
// for its brace groups: a leading dash is part of the name ("Frankfurt", "-am-Main"), never the
// mark of a hidden memo.
std::string CTMGPlaceLoader::CleanPart(int index, const std::string& raw) const {
    // Read at each call, because the mode is a shared setting that can change between loads.
    // Remember stores it with the place for the same reason.
    const int16_t mode = m_db->Text.MemoMode;
    if (index == PartDetail)
        return TMG_Utilities::CleanMemoPartsBraces(raw, mode);
    return TMG_Utilities::CleanMemoBraces(raw, mode);
}

// Leaves a part empty when it has no row, when its row is deleted or when its text is not in the
// dictionary. If two rows carry the same type, the later one replaces the earlier.
void CTMGPlaceLoader::LoadPlaceParts() {
    m_raw.fill(std::string());
    m_display.fill(std::string());
    // Null when the table had no StyleID column; the parts then stay empty.
    if (!m_ppv)
        return;
    const double key = RecNo;
    for (auto r = m_ppv->Seek(key); r == DbfCursor::Found; r = m_ppv->SeekNext(key)) {
        if (m_ppv->Deleted())
            continue;
        // Types count from 1 and parts from 0, so type 3 becomes index 2, PartCity. Types outside
        // 1 to 10 are skipped.
        const int64_t index = m_ppvType.Long() - 1;
        if (index < 0 || index >= PartCount)
            continue;
        if (m_pd->Seek(static_cast<double>(m_ppvUid.Long())) != DbfCursor::Found || m_pd->Deleted())
            continue;
        const size_t i = static_cast<size_t>(index);
        // Done before the wanted test, since ComputeGeoParts needs the raw text of unwanted parts
        // and their codes still have to set the flags.
        m_raw[i] = ApplyPlaceCodes(m_pdValue.Memo());
        if (!m_wanted[i])
            continue;
        m_display[i] = CleanPart(static_cast<int>(index), m_raw[i]);
        // Decoding comes after cleaning, so a brace written as a character reference is not taken
        // for markup.
        if (m_decodeCharRefs)
            m_display[i] = m_strings.DecodeCharReferences(m_display[i]);
    }
}

// The position of a separator gives the part its index, so empty parts still count. In
// "$!&$!&Paris$!&" the separators stand at 0, 3 and 11; the first two close empty parts and
// "Paris" lands at index 2, PartCity.
void CTMGPlaceLoader::ParsePlaceMemo(const std::string& memo) {
    m_raw.fill(std::string());
    m_display.fill(std::string());
    static constexpr std::string_view separator = "$!&";
    size_t start = 0;
    for (int index = 0; index < PartCount; ++index) {
        const size_t found = memo.find(separator, start);
        // A part counts only if a separator closes it. A memo with fewer separators leaves the
        // remaining parts empty, as cleared above.
        if (found == std::string::npos)
            break;
        if (found > start) {
            const size_t i = static_cast<size_t>(index);
            m_raw[i] = ApplyPlaceCodes(memo.substr(start, found - start));
            if (m_wanted[i])
                m_display[i] = CleanPart(index, m_raw[i]);
        }
        start = found + separator.size();
    }
}

// Returns the text without its place codes and records what they asked for in the members. It is
// not a pure conversion: calling it for a text of another place would change the flags of the
// current one.
std::string CTMGPlaceLoader::ApplyPlaceCodes(const std::string& text) {
    std::string result = text;
    // All the codes start with a bracket, so most work is saved for text without one.
    if (result.find('[') != std::string::npos) {
        // Removes each occurrence in any letter case and tells whether there was one.
        const auto removeCode = [&](std::string_view code) {
            if (Text::FindNoCase(result, code) == std::string::npos)
                return false;
            for (size_t pos; (pos = Text::FindNoCase(result, code)) != std::string::npos;)
                result.erase(pos, code.size());
            return true;
        };
        // The opening "[:" is part of both codes, so the shorter one does not match inside
        // "[:NO-PLACE-MAP-LINK:]" and the two flags are set independently.
        if (removeCode("[:NO-PLACE-MAP-LINK:]"))
            SuppressLinks = true;
        if (removeCode("[:PLACE-MAP-LINK:]"))
            AllowLinks = true;
        if (Text::FindNoCase(result, "[GEO-PLACE:]") != std::string::npos)
            result = ReadGeoPlace(result);
    }
    // Runs after the codes are taken out, and also for text that has no bracket.
    return TMG_Utilities::StripHiddenText(result);
}

// Takes out the first block and hands its content to SetGeoParts.
// "Farm[GEO-PLACE:]Paris,France[:GEO-PLACE]" returns "Farm" and passes on "Paris,France".
std::string CTMGPlaceLoader::ReadGeoPlace(const std::string& text) {
    static constexpr std::string_view startCode = "[GEO-PLACE:]";
    static constexpr std::string_view endCode = "[:GEO-PLACE]";
    const size_t start = Text::FindNoCase(text, startCode);
    if (start == std::string::npos)
        return text;
    const size_t blockStart = start + startCode.size();
    const size_t end = Text::FindNoCase(text, endCode, blockStart);
    // A block that is never closed stays in the text unchanged, and no geographic parts are set.
    if (end == std::string::npos)
        return text;
    SetGeoParts(text.substr(blockStart, end - blockStart));
    return text.substr(0, start) + text.substr(end + endCode.size());
}

// Entries are assigned from the right, as the country comes last. "Boston, Massachusetts, USA"
// gives city, state and country; "Springfield, Sangamon, Illinois, USA" gives a county as well.
void CTMGPlaceLoader::SetGeoParts(const std::string& block) {
    // A later block replaces an earlier one completely, so parts of two blocks are never mixed.
    m_geo.fill(std::string());
    std::vector<std::string> entries(6);
    const int n = m_strings.SplitUnescaped(block, entries, ",", 6);
    if (n <= 0)
        return;
    for (std::string& entry : entries)
        entry = std::string(CStrings::Trim(entry));
    // Valid only for k from 1 to n, which the tests on n below ensure.
    auto fromEnd = [&](int k) { return entries[static_cast<size_t>(n - k)]; };
    m_geo[PartCountry] = fromEnd(1);
    if (n >= 2)
        m_geo[PartState] = fromEnd(2);
    // With three entries the first is the city. From four on, the third from the end is the county
    // and the city moves one further left.
    if (n == 3)
        m_geo[PartCity] = fromEnd(3);
    if (n >= 4) {
        m_geo[PartCounty] = fromEnd(3);
        m_geo[PartCity] = fromEnd(4);
    }
    if (n >= 5)
        m_geo[PartDetail] = fromEnd(5);
    if (n == 6)
        m_geo[PartAddressee] = fromEnd(6);
    HaveGeoPlace = true;
}

// Finishes m_geo, either from a block or from the place's own parts, and then derives the country
// from the result.
void CTMGPlaceLoader::ComputeGeoParts() {
    int16_t& memoMode = m_db->Text.MemoMode;
    try {
        if (HaveGeoPlace) {
            // SetGeoParts fills nothing beyond the country, so the parts after it need no
            // cleaning.
            for (int i = PartAddressee; i <= PartCountry; ++i) {
                std::string& part = m_geo[static_cast<size_t>(i)];
                if (!part.empty())
                    part = TMG_Utilities::CleanMemoBraces(part, memoMode);
            }
        } else {
            // memoMode refers to the shared setting, so the calls below see 1 until the scope
            // ends.
            MemoModeScope scope(memoMode, 1);
            // These two come from the display text, so they are missing here when they were not
            // wanted.
            for (int i : {PartAddressee, PartDetail})
                if (!m_display[static_cast<size_t>(i)].empty())
                    m_geo[static_cast<size_t>(i)] = m_display[static_cast<size_t>(i)];
            // From the city on, the raw text is cleaned again under mode 1. Templates therefore
            // get these parts even if they were not wanted for display or were cleaned under
            // another mode.
            for (int i = PartCity; i < PartCount; ++i) {
                std::string raw = m_raw[static_cast<size_t>(i)];
                if (!raw.empty())
                    m_geo[static_cast<size_t>(i)] = TMG_Utilities::CleanMemoBraces(raw, memoMode);
            }
        }
        DerivedCountry = GetDerivedCountry(m_geo[PartState], m_geo[PartCountry]);
    } catch (const std::exception&) {
        // The geographic parts only serve place templates; a load never fails on them.
    }
}

// Tries the current place, then the remembered ones, then the table. On failure it returns false
// with RecNo 0.
bool CTMGPlaceLoader::LoadPlace(int32_t placeNo) {
    // A repeated request costs nothing, but it also keeps the parts as they were built, even if a
    // setting has changed since.
    if (RecNo == placeNo)
        return true;
    Clear();
    if (Recall(placeNo))
        return true;
    if (m_p->Seek(static_cast<double>(placeNo)) != DbfCursor::Found) {
        // The seek has moved the cursor that MoveNext uses, so a walk in progress ends here.
        m_end = true;
        return false;
    }
    LoadRecord();
    Remember(placeNo);
    return true;
}

// Restores a place without touching the cursor. m_joined is not restored: LoadPlace has just
// emptied it through Clear, and JoinParts builds it again when asked.
bool CTMGPlaceLoader::Recall(int32_t placeNo) {
    // Number 0 marks an empty slot, so it is never looked up.
    const Remembered* slot =
        placeNo == 0 ? nullptr : m_remembered.Peek(static_cast<uint32_t>(placeNo));
    if (!slot)
        return false;
    const Remembered& r = *slot;
    // The stored texts depend on these settings, so a difference in any of them forces a fresh
    // read. Comparing the number keeps a slot filled for another place from being used.
    if (r.PlaceNo != placeNo || r.MemoMode != m_db->Text.MemoMode ||
        r.DecodeCharRefs != m_decodeCharRefs || r.Wanted != m_wanted)
        return false;
    RecNo = placeNo;
    m_styleId = r.StyleId;
    SuppressLinks = r.SuppressLinks;
    AllowLinks = r.AllowLinks;
    HaveGeoPlace = r.HaveGeoPlace;
    // Without the column a comment is the caller's, as after a read.
    if (m_comment.IsValid())
        Comment = r.Comment;
    ShortPlace = r.ShortPlace;
    DerivedCountry = r.DerivedCountry;
    m_raw = r.Raw;
    m_display = r.Display;
    m_geo = r.Geo;
    return true;
}

// Expects to follow LoadRecord directly, while members and settings still belong together.
void CTMGPlaceLoader::Remember(int32_t placeNo) {
    // Nothing is kept if the row's own number differs from the one asked for, since Recall sets
    // RecNo to the requested number.
    if (placeNo == 0 || RecNo != placeNo)
        return;
    Remembered& r = m_remembered.SlotFor(static_cast<uint32_t>(placeNo));
    r.PlaceNo = placeNo;
    r.StyleId = m_styleId;
    r.MemoMode = m_db->Text.MemoMode;
    r.DecodeCharRefs = m_decodeCharRefs;
    r.Wanted = m_wanted;
    r.SuppressLinks = SuppressLinks;
    r.AllowLinks = AllowLinks;
    r.HaveGeoPlace = HaveGeoPlace;
    r.Comment = Comment;
    r.ShortPlace = ShortPlace;
    r.DerivedCountry = DerivedCountry;
    r.Raw = m_raw;
    r.Display = m_display;
    r.Geo = m_geo;
}

// Only positions the cursor; the first place is loaded by the first MoveNext.
bool CTMGPlaceLoader::MoveFirst() {
    m_end = !m_p->Top();
    return !m_end;
}

// Skips deleted rows and rows of other data sets. A walk reads "MoveFirst, then MoveNext until
// false"; before MoveFirst m_end is true and this returns false.
bool CTMGPlaceLoader::MoveNext() {
    while (!m_end) {
        const bool qualifies = InDataSet();
        if (qualifies)
            LoadRecord();
        // The cursor steps on after loading, so it stands one row past the current place. For the
        // last row m_end becomes true here, yet true is still returned for that place, and only
        // the next call gives false.
        m_end = !m_p->Skip();
        if (qualifies)
            return true;
    }
    return false;
}

// ---- formatting

std::string CTMGPlaceLoader::FormatPlace() {
    // Works on a copy, because blanking and cutting must not change the parts of the current
    // place.
    Parts parts = m_display;
    bool detailBlanked = false;
    // Marks count here only while the switch is on, so SetPartsOmitted can suspend them without
    // losing them.
    if (m_partsOmitted) {
        for (size_t i = 0; i < parts.size(); ++i) {
            if (m_omitted[i]) {
                parts[i].clear();
                detailBlanked = detailBlanked || i == PartDetail;
            }
        }
    }
    // Only the text before the first "||" is formatted: "Farm||North field" becomes "Farm".
    if (!detailBlanked) {
        std::string& detail = parts[PartDetail];
        const size_t bars = detail.find("||");
        if (bars != std::string::npos)
            detail.resize(bars);
    }
    std::string result;
    // A stored short place is used as it is, so omitted parts have no effect on it. Only if there
    // is none does the formatter build one.
    if (UseShortPlace)
        result = !ShortPlace.empty() ? ShortPlace : m_formatter->FormatPlace(parts, m_styleId, 2);
    // Also the way out when the short form came back empty.
    if (result.empty())
        result = UsePlaceStyles ? m_formatter->FormatPlace(parts, m_styleId, 0) : JoinParts();
    return result;
}

// The display parts from..to (either direction), each not empty and not marked omitted,
// Detail only up to its first "||".
std::string CTMGPlaceLoader::JoinDisplayParts(int from, int to, const char* separator) const {
    std::string result;
    const int step = from <= to ? 1 : -1;
    // The end is tested inside the loop so that "to" itself is included in both directions; going
    // down to 0, the loop stops before the index turns negative.
    for (int i = from;; i += step) {
        const size_t index = static_cast<size_t>(i);
        // Looks at the marks themselves, not at m_partsOmitted.
        if (!m_omitted[index]) {
            // A view avoids copying the part. Without "||" find gives npos, and substr then keeps
            // the whole text.
            std::string_view part = m_display[index];
            if (i == PartDetail)
                part = part.substr(0, part.find("||"));
            m_strings.AppendWithSeparator(result, part, separator);
        }
        if (i == to)
            break;
    }
    return result;
}

std::string CTMGPlaceLoader::JoinParts() {
    // An empty m_joined means "not built yet", so a place with no text is simply joined again at
    // each call.
    if (!m_joined.empty() && !m_partsOmitted)
        return m_joined;
    std::string joined = JoinDisplayParts(0, PartCount - 1, ", ");
    // A join made with parts omitted is returned but not kept, as it would be wrong once the
    // switch is off.
    if (!m_partsOmitted)
        m_joined = joined;
    return joined;
}

// Runs from the last part to the first, so places sort by country, then state, then county and
// city. The separator \x01 is lower than any printable character, which puts "York" before
// "Yorkshire" whatever follows it.
std::string CTMGPlaceLoader::SortKeyReversed() const {
    return JoinDisplayParts(PartCount - 1, 0, "\x01");
}

// Drops the first and last character, splits the rest at "+" and joins the parts named by number:
// L3 is index 2, the city, and L5 index 4, the state. "[L3+L5]" can give "Dayton, Ohio". Items
// that name nothing are passed over.
std::string CTMGPlaceLoader::FormatByTemplate(const std::string& placeTemplate) const {
    std::string text = placeTemplate;
    if (HaveGeoPlace)
        text = m_strings.Replace(text, "L3L4", "L3+L4");
    // Without a geographic block, "[L3L4+L5]" becomes "[L0+L5]" for USA and "[L3+L4+L5]"
    // elsewhere. With a block the step above has already split the pair, so this finds none.
    text = m_strings.Replace(text, "L3L4", DerivedCountry == "USA" ? "L0" : "L3+L4");
    // Counts characters, not bytes, to match the cut below. Text shorter than two characters has
    // no pair to drop.
    const size_t length = Utf8::Length(text);
    if (length < 2)
        return {};
    const std::string inner(Utf8::Substr(text, 1, length - 2));
    std::vector<std::string> items(12);
    const int count = m_strings.SplitRest(inner, items, "+", 12);
    std::string result;
    for (int k = 0; k < count; ++k) {
        const std::string& item = items[static_cast<size_t>(k)];
        if (CaseMap::Instance().Upper(item) == "DC") {
            m_strings.AppendWithSeparator(result, DerivedCountry, ", ");
            continue;
        }
        const std::string number = item.size() > 1 ? item.substr(1) : std::string();
        // Nine digits at most fit into an int, and only digits are let through, so stoi cannot
        // throw.
        if (number.empty() || number.size() > 9 ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int n = std::stoi(number);
        // L0 stands for the city or, if that is empty, the county.
        if (n == 0) {
            const std::string& city = m_geo[PartCity];
            m_strings.AppendWithSeparator(result, city.empty() ? m_geo[PartCounty] : city, ", ");
        } else if (n <= PartCount) {
            m_strings.AppendWithSeparator(result, m_geo[static_cast<size_t>(n - 1)], ", ");
        }
    }
    return result;
}

// A given country decides alone, and the state is consulted only when there is none. "United
// States of America" becomes "UNITEDSTATESAMERICA" and gives USA.
std::string CTMGPlaceLoader::GetDerivedCountry(std::string state, const std::string& country) {
    const CaseMap& caseMap = CaseMap::Instance();
    std::string normal = caseMap.Upper(country);
    normal = RemoveAll(RemoveAll(normal, "."), "-");
    // Must run before the spaces go, because " OF " could not be told from letters inside a word
    // afterwards. Replacing it with one space keeps the words apart for a further match.
    for (size_t pos; (pos = normal.find(" OF ")) != std::string::npos;)
        normal.replace(pos, 4, " ");
    normal = RemoveAll(normal, " ");
    if (!normal.empty()) {
        static const std::map<std::string, std::string> countries = {{"AMERICA", "USA"},
                                                                     {"USA", "USA"},
                                                                     {"UNITEDSTATES", "USA"},
                                                                     {"UNITEDSTATESAMERICA", "USA"},
                                                                     {"US", "USA"},
                                                                     {"CAN", "CANADA"},
                                                                     {"CANADA", "CANADA"},
                                                                     {"CA", "CANADA"},
                                                                     {"UNITEDKINGDOM", "UK"},
                                                                     {"UK", "UK"},
                                                                     {"GB", "UK"},
                                                                     {"GREATBRITAIN", "UK"},
                                                                     {"BRITAIN", "UK"},
                                                                     {"AUS", "AUSTRALIA"},
                                                                     {"AUSTRALIA", "AUSTRALIA"},
                                                                     {"AU", "AUSTRALIA"},
                                                                     {"MEX", "MEXICO"},
                                                                     {"MEXICO", "MEXICO"},
                                                                     {"MX", "MEXICO"}};
        auto it = countries.find(normal);
        // An unlisted country is returned in its normalised form, so "France" gives "FRANCE". "CA"
        // means Canada here, but as a state it is a key of UsStates.
        return it == countries.end() ? normal : it->second;
    }
    // Needs the spaces still in place. "Commonwealth of Massachusetts" leaves " MASSACHUSETTS",
    // and the next line removes the leading space.
    state = RemoveAll(caseMap.Upper(state), "COMMONWEALTH OF");
    state = RemoveAll(RemoveAll(RemoveAll(state, "-"), "."), " ");
    if (UsStates().count(state))
        return "USA";
    if (CanadianProvinces().count(state))
        return "CANADA";
    if (AustralianStates().count(state))
        return "AUSTRALIA";
    // An empty or unlisted state gives no country.
    return "";
}
