#include "tmg/CTMGExtExhibitLoader.h"

#include "foundation/CStrings.h"
#include "foundation/CaseMap.h"
#include "foundation/FileFunctions.h"
#include "foundation/Utility.h"
#include "platform/base/TextNoCase.h"
#include "platform/files/FolderContains.h"
#include "platform/xbase/DbfTable.h"
#include "tmg/CExhibitImageSupport.h"
#include "tmg/CTMGDB.h"
#include "tmg/TMG_Utilities.h"
#include "tmg/TableFields.h"

#include <filesystem>
#include <vector>

namespace {

const CStrings& Strings() {
    static const CStrings strings;
    return strings;
}

std::string Lower(std::string_view text) {
    return CaseMap::Instance().LowerSameLength(text);
}

std::string RemoveNoCase(const std::string& text, std::string_view what) {
    return Strings().Replace(text, what, "", 1, CStrings::AllMatches, true);
}

struct DescriptionCode {
    const char* Code;
    int32_t Mode;
    const char* Align;
};

// The order is the precedence, because the first entry found in a description wins. With both
// "[:QV-EMBED:]" and "[:QV-LINK:]" present, link mode is taken wherever the two stand in the text.
constexpr DescriptionCode DescriptionCodes[] = {{"[:QV-IGNORE:]", 0, ""},
                                                {"[:QV-LINK:]", 1, ""},
                                                {"[:QV-EMBED:]", 2, ""},
                                                {"[:QV-EMBED-LEFT:]", 2, "left"},
                                                {"[:QV-EMBED-CENTER:]", 2, "center"},
                                                {"[:QV-EMBED-RIGHT:]", 2, "right"}};

// The limit itself is still shown: 10000 x 10000 pixels passes, 12000 x 9000 (108 million) does
// not.
constexpr int64_t MaxShownPixels = 100'000'000;

constexpr const char* AudioExtensions = "mp3|aac|aaif|au|flac|m4a|m4b|ogg|wav|webm|wma";
constexpr const char* VideoExtensions = "avi|f4v|fob|ogg|mov|m4v|mp4|qt|webm|wmv";

// "0" + value as a whole number; 0 when the value is not one.
int32_t WholeNumber(std::string_view value) {
    value = CStrings::Trim(value);
    // Nine digits at most keep std::stoi inside the range of a 32-bit int, so it cannot throw
    // here. A sign, a decimal point or a unit such as "200px" gives 0.
    if (value.empty() || value.size() > 9)
        return 0;
    for (char c : value)
        if (c < '0' || c > '9')
            return 0;
    return std::stoi(std::string(value));
}

// Splits at the separator and drops empty items, so bars at either end of a list do no harm:
// "|mp3||au|" gives "mp3" and "au". An empty list gives no items.
std::vector<std::string> ListItems(std::string_view list, char separator) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(separator, start);
        if (end == std::string_view::npos)
            end = list.size();
        if (end > start)
            items.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

} // namespace

CTMGExtExhibitLoader::CTMGExtExhibitLoader(std::shared_ptr<IExhibitImageSupport> images)
    : m_images(images ? std::move(images) : std::make_shared<CExhibitImageSupport>()) {}

// The table is closed through the CTMGDB given to OpenTable, which therefore has to outlive this
// loader. Without a completed opening m_db is null and there is nothing to close.
CTMGExtExhibitLoader::~CTMGExtExhibitLoader() {
    if (m_db)
        m_db->CloseTable(m_alias);
}

void CTMGExtExhibitLoader::SetSearchFolder(std::string_view folder) {
    m_searchFolder = FileFunctions::AddBackslash(folder);
    // The folder is part of the cached allowed list, so the list has to be built again at its next
    // use.
    m_allowedFolders.reset();
}

// Needs an open table, as the project folder comes from m_db. The recorded folder is accepted only
// if it resolves inside what the resolver allows for the project folder alone; search and
// alternates folders set earlier do not widen this. The search folder stays as it was unless the
// result is Used.
CTMGExtExhibitLoader::ImageFolder
CTMGExtExhibitLoader::SetProjectImageFolder(std::string_view recorded) {
    const std::filesystem::path project = m_db->DataFolder();
    const PathResolver::Confined found =
        m_resolver.ResolveInside(recorded, project, m_resolver.AllowedFolders({project}));
    std::error_code ec;
    if (found.Found && std::filesystem::is_directory(*found.Found, ec)) {
        // Joining an empty name puts a separator at the end of the path, marking it as a folder.
        SetSearchFolder((*found.Found / "").string());
        return ImageFolder::Used;
    }
    return found.LeadsOut ? ImageFolder::LeadsOut : ImageFolder::Missing;
}

void CTMGExtExhibitLoader::SetAlternatesFolder(std::string_view folder) {
    m_alternatesFolder = FileFunctions::AddBackslash(folder);
    m_allowedFolders.reset();
}

void CTMGExtExhibitLoader::SetPathResolver(PathResolver resolver) {
    m_resolver = std::move(resolver);
    m_allowedFolders.reset();
}

// Builds the list on first use from the project, search and alternates folders, leaving out those
// not set. The reference points into the cache, so it must not be kept across a call that sets a
// folder or the resolver or opens the table.
const std::vector<std::filesystem::path>& CTMGExtExhibitLoader::AllowedFolders() const {
    if (!m_allowedFolders) {
        std::vector<std::filesystem::path> named;
        if (m_db)
            named.emplace_back(m_db->DataFolder());
        for (const std::string* folder : {&m_searchFolder, &m_alternatesFolder})
            if (!folder->empty())
                named.emplace_back(*folder);
        m_allowedFolders = m_resolver.AllowedFolders(named);
    }
    return *m_allowedFolders;
}

std::vector<std::string>
CTMGExtExhibitLoader::WideFolderWarnings(const std::filesystem::path& home) const {
    std::error_code ec;
    // Both this path and the home folder are made canonical so that links and ".." do not spoil
    // the comparisons below. A failure gives an empty path, and the test for folders above the
    // project is then skipped.
    const std::filesystem::path project =
        m_db ? std::filesystem::weakly_canonical(m_db->DataFolder(), ec) : std::filesystem::path();
    const std::filesystem::path realHome = std::filesystem::weakly_canonical(home, ec);
    std::vector<std::string> warnings;
    for (const std::filesystem::path& folder : AllowedFolders()) {
        // Only the first reason that fits is reported for a folder. A project in /srv/sites/tmg
        // with /srv allowed meets the third one; the project's own folder is exempt from that
        // test, but not from the first two.
        const char* why = nullptr;
        if (folder == folder.root_path())
            why = "the root of the machine";
        else if (!home.empty() && folder == realHome)
            why = "the home folder";
        else if (!project.empty() && folder != project && FolderContains(folder, project))
            why = "a folder that holds the project's folder";
        if (why)
            warnings.push_back("Exhibits may be taken from any file below '" + folder.string() +
                               "', " + why +
                               ": a project's exhibit paths can reach all of it. Map the drives "
                               "and name the image folders of the site more narrowly.");
    }
    return warnings;
}

bool CTMGExtExhibitLoader::LiesInsideSiteFolders(const std::filesystem::path& path) const {
    return PathResolver::LiesInside(path, AllowedFolders());
}

void CTMGExtExhibitLoader::OpenTable(CTMGDB& db) {
    m_dsid = db.DSID;
    m_alias = db.NewTempAlias() + ".";
    db.OpenTable("I", m_alias);
    const TableFields fields(db, m_alias);
    // Set only after the table is open, because the destructor takes a non-null m_db as the sign
    // that there is a table to close.
    m_db = &db;
    m_allowedFolders.reset();
    m_table = &db.GetTableHandle(m_alias);
    // The new cursor has no tag chosen by this class yet; a name kept from an earlier table would
    // make SelectTag skip the selection.
    m_selectedTag.clear();
    fields.Required({{&m_xName, "XName"},
                     {&m_descript, "Descript"},
                     {&m_rlType, "RLType"},
                     {&m_rlNum, "RLNum"},
                     {&m_rlPer1, "RLPer1"},
                     {&m_rlPer2, "RLPer2"},
                     {&m_primary, "Primary"},
                     {&m_iFileName, "IFileName"},
                     {&m_image, "Image"},
                     {&m_aFileName, "AFileName"},
                     {&m_audio, "Audio"},
                     {&m_tFileName, "TFileName"},
                     {&m_text, "Text"}});
    // Tables may lack these fields, so each use elsewhere checks IsValid or follows a check that
    // covers it, and has a fallback.
    fields.Optional({{&m_vFileName, "VFilename"},
                     {&m_video, "Video"},
                     {&m_exhType, "ExhType"},
                     {&m_caption, "Caption"},
                     {&m_dsidField, "DSID"},
                     {&m_idExhibit, "IDExhibit"},
                     {&m_sortExh, "SortExh"}});
}

// Remembers the last tag to save repeated selections. This holds only as long as every tag change
// on the cursor goes through here.
void CTMGExtExhibitLoader::SelectTag(const char* tag) {
    if (m_selectedTag == tag)
        return;
    m_db->SelectTagByHandle(*m_table, tag);
    m_selectedTag = tag;
}

bool CTMGExtExhibitLoader::InDataSet() const {
    // A table without the DSID field counts as data set 0, so its rows match only when the
    // project's own number is 0.
    const int64_t dsid = m_dsidField.IsValid() ? m_dsidField.Long() : 0;
    return dsid == m_dsid;
}

// Clears what marks a row as loaded, plus MinWidth, which ReadRow leaves alone. The other fields
// keep old values until ReadRow and ReadDetails replace them, so Where has to be looked at first.
void CTMGExtExhibitLoader::Reset() {
    Where = NothingLoaded;
    RecNo = 0;
    ID = 0;
    MinWidth = 0;
}

// Content held in the table: a memo's stored bytes (never decoded just to be measured).
bool CTMGExtExhibitLoader::HasContent(const DbfField& field) const {
    if (!field.IsValid())
        return false;
    const char type = field.Type();
    if (type == 'M' || type == 'G' || type == 'B' || type == 'P')
        return !m_table->Table().MemoBytes(m_table->RecNo(), field.Index()).empty();
    return !CStrings::Trim(field.Text()).empty();
}

bool CTMGExtExhibitLoader::InList(const std::string& list, const std::string& extension) const {
    // The bars around the extension force a whole-item match: "jp" is not found in "|jpg|". The
    // list therefore needs a bar at both ends for its first and last items to match.
    return Text::FindNoCase(list, "|" + extension + "|") != std::string::npos;
}

// The first stage: what GetExhibits needs to choose rows.
void CTMGExtExhibitLoader::ReadRow() {
    IsHTML = false;
    Primary = m_primary.True();
    RecNo = static_cast<int32_t>(m_table->RecNo());
    // Without the IDExhibit field the record number stands in as the ID.
    ID = m_idExhibit.IsValid() ? static_cast<int32_t>(m_idExhibit.Long()) : RecNo;
    IsDocument = false;
    LinkDocument.clear();
    IsAlternate = false;
    LinkText.clear();
    PathLeadsOut = false;

    auto named = [](const DbfField& name) {
        return name.IsValid() && !CStrings::Trim(name.Text()).empty();
    };
    // A stored type is taken as it is. Otherwise the first kind with a file name or stored content
    // decides, in the order text, image, audio, video, so a row holding both a text and an image
    // counts as text.
    if (m_exhType.IsValid())
        ExhType = static_cast<int32_t>(m_exhType.Long());
    else if (named(m_tFileName) || HasContent(m_text))
        ExhType = TypeText;
    else if (named(m_iFileName) || HasContent(m_image))
        ExhType = TypeImage;
    else if (named(m_aFileName) || HasContent(m_audio))
        ExhType = TypeAudio;
    else if (m_vFileName.IsValid() && (named(m_vFileName) || HasContent(m_video)))
        ExhType = TypeVideo;
    else
        ExhType = TypeNone;

    const DbfField* file = ExhType == TypeText    ? &m_tFileName
                           : ExhType == TypeImage ? &m_iFileName
                           : ExhType == TypeAudio ? &m_aFileName
                           : ExhType == TypeVideo ? &m_vFileName
                                                  : nullptr;
    // Types without a file field, such as OLE, get an empty path and so end up as Internal below.
    FilePath = file && file->IsValid() ? std::string(CStrings::Trim(file->Text())) : "";
    if (!FilePath.empty()) {
        const std::string extension = Lower(Strings().FileExtension(FilePath));
        if (ExhType == TypeText) {
            // An extension outside the list is what makes the file a document, here and for images
            // below; such a text file is not read into Text later.
            IsDocument = !InList(DocumentExtensions, extension);
            IsHTML = extension == "htm" || extension == "html";
        } else if (ExhType == TypeImage) {
            IsDocument = !InList(ImageExtensions, extension);
        }
    }
    InputPath = FilePath;
    Where = FilePath.empty() ? Internal : External;
}

// The second stage: names, description codes, caption, image map and an internal text.
void CTMGExtExhibitLoader::ReadDetails() {
    // Relies on ReadRow having set ExhType and Where for the same row. The image texts are cleared
    // here because ReadImageFacts leaves them untouched when a file cannot be read.
    ImageCreator.clear();
    ImageWriter.clear();
    ImageDate.clear();
    ImageCopyright.clear();
    ImageSpecialInstructions.clear();
    AltText.clear();
    Text.clear(); // an exhibit without text of its own must not show the previous one's
    XName = CStrings::Trim(m_xName.Text());
    std::string description(CStrings::Trim(m_descript.Memo()));
    Descript = TMG_Utilities::CleanMemoText(description, m_db->Text.MemoMode);

    // -1 means that the description names no mode, which lets the caller's default through in
    // EmbedMode and EmbedAlign.
    m_embedMode = -1;
    m_embedAlign.clear();
    // Every code begins with '[', so the searches can be skipped without one. The codes are taken
    // out before ReadCaption, which may cut the caption from this same description.
    if (Descript.find('[') != std::string::npos) {
        TakeDescriptionCodes();
        TakeValueCodes();
    }
    ReadCaption(m_explicitCaption);

    MapHTML.clear();
    MapName.clear();
    // The caption is searched only when the description holds no complete map, so at most one map
    // is taken.
    if (!TakeImageMap(Descript))
        TakeImageMap(Caption);

    if (ExhType == TypeText && Where == Internal) {
        std::string text = m_text.Memo();
        Text = TMG_Utilities::CleanMemoText(text, m_db->Text.MemoMode);
    }
    RLType = m_rlType.Text();
    RlNum = static_cast<int32_t>(m_rlNum.Long());
    RlPer1 = static_cast<int32_t>(m_rlPer1.Long());
    RlPer2 = static_cast<int32_t>(m_rlPer2.Long());
}

// The first description code present takes effect and is removed; a disabled
// "[:QV-IGNORE:]" is removed without ending the search.
void CTMGExtExhibitLoader::TakeDescriptionCodes() {
    for (const DescriptionCode& code : DescriptionCodes) {
        if (Text::FindNoCase(Descript, code.Code) == std::string::npos)
            continue;
        // Every occurrence of this code goes, but codes later in the table stay in the text once
        // one has taken effect.
        Descript = RemoveNoCase(Descript, code.Code);
        if (code.Mode != 0 || QVIgnore) {
            m_embedMode = code.Mode;
            m_embedAlign = code.Align;
            return;
        }
    }
}

// "[N:]value[:N]" for the names below: the value is taken and the code removed.
void CTMGExtExhibitLoader::TakeValueCodes() {
    for (const char* name : {"QV-MIN-WIDTH", "QV-LINK-TEXT", "QV-IMAGE-CREDIT"}) {
        const std::string opening = "[" + std::string(name) + ":]";
        const std::string closing = "[:" + std::string(name) + "]";
        std::string value;
        const size_t open = Text::FindNoCase(Descript, opening);
        // An opening without its closing part yields no value, and the text stays as it is because
        // the removal below finds no match.
        if (open != std::string::npos) {
            const size_t start = open + opening.size();
            const size_t close = Text::FindNoCase(Descript, closing, start);
            if (close != std::string::npos)
                value = Descript.substr(start, close - start);
            Descript = RemoveNoCase(Descript, opening + value + closing);
        }
        // A missing code resets MinWidth to 0 and LinkText to empty, while ImageCreator is set
        // only by a non-empty credit, leaving room for the byline from the picture file.
        const std::string_view which(name);
        if (which == "QV-MIN-WIDTH")
            MinWidth = WholeNumber(value);
        else if (which == "QV-LINK-TEXT")
            LinkText = value;
        else if (!value.empty())
            ImageCreator = value;
    }
}

// Sets Caption from the Caption field if the table has one, even if it is empty, else from
// "caption:" in the description, else from XName. explicitCaption reports whether the user wrote a
// caption; if not, ReadImageFacts may replace it with the one in the picture.
void CTMGExtExhibitLoader::ReadCaption(bool& explicitCaption) {
    explicitCaption = false;
    if (m_caption.IsValid()) {
        std::string caption = m_caption.Memo();
        explicitCaption = !caption.empty();
        Caption = TMG_Utilities::CleanMemoText(caption, m_db->Text.MemoMode);
        return;
    }
    const size_t at = Text::FindNoCase(Descript, "caption:");
    if (at == std::string::npos) {
        Caption = XName;
        return;
    }
    explicitCaption = true;
    // 8 is the length of "caption:". The caption runs to the first ';' or carriage return:
    // "Caption:Old barn;1910" gives "Old barn". The description keeps the whole text.
    std::string caption = Descript.substr(at + 8);
    caption = caption.substr(0, caption.find(';'));
    Caption = caption.substr(0, caption.find('\r'));
}

bool CTMGExtExhibitLoader::TakeImageMap(std::string& text) {
    const size_t start = Text::FindNoCase(text, "<map");
    if (start == std::string::npos)
        return false;
    const size_t end = Text::FindNoCase(text, "</map>", start);
    if (end == std::string::npos)
        return false;
    // 6 is the length of the closing tag, so the tag is included in both the copy and the removal.
    // Text without a closing tag was left alone above.
    MapHTML = text.substr(start, end + 6 - start);
    MapName = m_images->NewMapName();
    text.erase(start, end + 6 - start);
    // TMG users hide maps in hidden-text brackets, which are left empty now.
    text = RemoveNoCase(text, "[HID:][:HID]");
    text = RemoveNoCase(text, "[HID:][QV:][:QV][:HID]");
    return true;
}

// The file of path on this machine: TMG's Windows paths through the drive map, relative
// paths against the project folder. A shared project or an imported one may name any file of
// the machine ("..\..\etc\passwd"), which must never reach a public site: only files
// inside the folders the site names are found.
std::optional<std::string> CTMGExtExhibitLoader::Locate(const std::string& path) {
    // Relative paths start at the project folder, but the result may lie in any allowed folder.
    const PathResolver::Confined found =
        m_resolver.ResolveInside(path, m_db->DataFolder(), AllowedFolders());
    std::error_code ec;
    if (!found.Found) {
        // Stays set once a path has led out, so that a caller can tell a refused path from a
        // missing file; ResolveFile clears it when the search folder supplies the file.
        PathLeadsOut = PathLeadsOut || found.LeadsOut;
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(*found.Found, ec))
        return std::nullopt;
    return found.Found->string();
}

std::optional<std::string> CTMGExtExhibitLoader::LocateIn(const std::string& folder,
                                                          const std::string& name) {
    // The name has to be a single path component. Separators and the dot names are refused before
    // resolving, so it cannot step out of the folder given.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos)
        return std::nullopt;
    const PathResolver::Confined found = m_resolver.ResolveInside(name, folder, AllowedFolders());
    std::error_code ec;
    if (!found.Found || !std::filesystem::is_regular_file(*found.Found, ec))
        return std::nullopt;
    return found.Found->string();
}

// Replaces the recorded FilePath by a real file: first the path as recorded, then the bare file
// name in the search folder. Alternates are looked for only after one of these is found, since a
// missing original ends the search. On failure FilePath keeps the recorded path.
bool CTMGExtExhibitLoader::ResolveFile() {
    bool found = false;
    if (auto here = Locate(FilePath)) {
        FilePath = *here;
        found = true;
    } else if (!m_searchFolder.empty()) {
        if (auto there = LocateIn(m_searchFolder, Strings().FileName(FilePath))) {
            FilePath = *there;
            found = true;
            PathLeadsOut = false;
        }
    }
    // Side-car files are read only beside a file that was found: beside a recorded path that
    // was not, they could be any file of the machine.
    if (found && ExhType != TypeText && Where == External) {
        Text = m_images->GetTextFile(FilePath);
        if (!IsHTML)
            IsHTML = Strings().ContainsHTML(Text);
    }
    if (found && !m_alternatesFolder.empty()) {
        if (ExhType == TypeImage) {
            // May change FilePath, IsDocument, Text and IsHTML. With AlternatesOnly the original
            // does not count, so an image without an alternate is reported as not found.
            ChooseAlternateImage();
            if (AlternatesOnly)
                found = IsAlternate;
        } else if (ExhType == TypeAudio) {
            CollectAlternates(AudioExtensions);
        } else if (ExhType == TypeVideo) {
            CollectAlternates(VideoExtensions);
        }
    } else if (found && (ExhType == TypeAudio || ExhType == TypeVideo)) {
        // FilePaths is filled for audio and video even without an alternates folder; it then holds
        // the one file.
        FilePaths = FilePath;
    }
    InputPath = FilePath;
    return found;
}

void CTMGExtExhibitLoader::ChooseAlternateImage() {
    const std::string base = Strings().FileBaseName(FilePath);
    // The original's own extension is tried first, then ImageExtensions in list order, and the
    // first file that exists is used.
    std::vector<std::string> candidates{Strings().FileExtension(FilePath)};
    for (std::string& extension : ListItems(ImageExtensions, '|'))
        candidates.push_back(std::move(extension));
    for (const std::string& extension : candidates) {
        auto alternate = LocateIn(m_alternatesFolder, base + "." + extension);
        if (!alternate)
            continue;
        FilePath = *alternate;
        // Judged again by the alternate's extension: an original that could only be linked to may
        // have an alternate that can be shown.
        IsDocument = !InList(ImageExtensions, extension);
        m_images->LoadImageMap(FilePath, MapHTML, MapName);
        std::string text = m_images->GetTextFile(FilePath);
        // A side-car text of the original, read earlier in ResolveFile, stays unless the alternate
        // brings its own.
        if (!text.empty()) {
            Text = std::move(text);
            IsHTML = Strings().ContainsHTML(Text);
        }
        IsAlternate = true;
        return;
    }
}

void CTMGExtExhibitLoader::CollectAlternates(const char* extensions) {
    const std::string base = Strings().FileBaseName(FilePath);
    const std::string own = Strings().FileExtension(FilePath);
    // The first entry is the alternate with the original's extension, or else the original. For
    // song.wav with song.ogg and song.mp3 as alternates, FilePaths lists the wav, the mp3 and the
    // ogg in that order, joined by '|'. FilePath itself does not change.
    auto same = LocateIn(m_alternatesFolder, base + "." + own);
    FilePaths = same ? *same : FilePath;
    const CaseMap& caseMap = CaseMap::Instance();
    for (const std::string& extension : ListItems(extensions, '|')) {
        if (caseMap.EqualsIgnoreCase(extension, own))
            continue;
        if (auto alternate = LocateIn(m_alternatesFolder, base + "." + extension))
            FilePaths += "|" + *alternate;
    }
}

// Has to follow ReadDetails and ResolveFile: it reads the resolved FilePath and fills gaps that
// the description left. The widening to 64 bits in the pixel test matters, as 50000 x 50000
// exceeds a 32-bit int.
void CTMGExtExhibitLoader::ReadImageFacts(bool explicitCaption) {
    std::optional<ImageFacts> facts = m_images->ReadImageFacts(FilePath);
    // An unreadable file has no size: one left from the exhibit before would be written into
    // this one's markup.
    Width = facts ? facts->width : 0;
    Height = facts ? facts->height : 0;
    SubFormat = facts ? m_images->FormatToExtension(facts->formatCode) : std::string();
    if (!facts)
        return;
    // A picture of more pixels than a page should make a browser decode is offered as a
    // document: linked to, never shown in a page or shrunk.
    if (static_cast<int64_t>(Width) * Height > MaxShownPixels)
        IsDocument = true;
    const IptcTexts& iptc = facts->iptc;
    if (!iptc.caption.empty() && !explicitCaption)
        Caption = iptc.caption;
    // A credit given by QV-IMAGE-CREDIT in the description goes before the byline.
    if (ImageCreator.empty())
        ImageCreator = iptc.byline;
    ImageWriter = iptc.writer;
    ImageDate = iptc.dateCreated;
    ImageCopyright = iptc.copyright;
    ImageSpecialInstructions = iptc.specialInstructions;
    if (UseSpecialInstructionsAsAlt)
        AltText = iptc.specialInstructions;
}

void CTMGExtExhibitLoader::ReadCompletely(bool& found) {
    ReadRow();
    ReadDetails();
    if (Where == External) {
        // When the file is not found, the fields read from the row stay loaded, but found is false
        // and no picture facts or file text are read.
        found = ResolveFile();
        if (!found)
            return;
        if (ExhType == TypeImage) {
            ReadImageFacts(m_explicitCaption);
        } else if (ExhType == TypeText) {
            // A document is only linked to, so its content is not loaded.
            Text = IsDocument
                       ? std::string()
                       : FileFunctions::ReadTextFileBom(FilePath, FileFunctions::TextFormat::Ansi);
            if (!IsHTML)
                IsHTML = Strings().ContainsHTML(Text);
        }
    } else if (ExhType == TypeText && !IsHTML) {
        IsHTML = Strings().ContainsHTML(Text);
    }
    found = true;
}

// Positions the cursor on the owner's first row and leaves key and state in m_ownerKey and
// m_onOwner for the loop in GetExhibits. A zero owner number or an unknown type finds nothing.
bool CTMGExtExhibitLoader::SeekOwner(int32_t ownerType, int32_t ownerNo) {
    static constexpr std::string_view letters = "_GMSRP";
    m_onOwner = false;
    if (ownerNo == 0 || ownerType < 1 || ownerType > static_cast<int32_t>(letters.size()))
        return false;
    SelectTag("BYSUBJ");
    // The key is one letter and the number padded to ten characters. Type 1 gives '_', the same
    // prefix that FindPrimaryImage uses for persons, and type 3 gives 'M'.
    m_ownerKey = std::string(1, letters[static_cast<size_t>(ownerType - 1)]) +
                 FileFunctions::PadLeft(std::to_string(ownerNo), 10);
    m_onOwner = m_table->Seek(m_ownerKey) == DbfCursor::Found;
    return m_onOwner;
}

CSetLongSequence CTMGExtExhibitLoader::GetExhibits(int32_t ownerType, int32_t ownerNo,
                                                   int32_t exhType, bool primaryOnly) {
    CSetLongSequence exhibits;
    SeekOwner(ownerType, ownerNo);
    for (; m_onOwner; m_onOwner = m_table->SeekNext(m_ownerKey) == DbfCursor::Found) {
        if (m_table->Deleted() || !InDataSet())
            continue;
        ReadRow();
        if (exhType != TypeNone && ExhType != exhType)
            continue;
        // Images stored inside the table are left out whatever type was asked for; other internal
        // content is kept.
        if (ExhType == TypeImage && Where != External)
            continue;
        if (ownerType == OwnerPerson && primaryOnly && !Primary)
            continue;
        int32_t sort = m_sortExh.IsValid() ? static_cast<int32_t>(m_sortExh.Long()) : 0;
        // Puts a person's primary exhibits ahead of the rows with sort number 0, which is also
        // what every other row gets when the table has no SortExh.
        if (ownerType == OwnerPerson && Primary)
            sort = -1;
        exhibits.Add(RecNo, sort);
    }
    // ReadRow has filled the public fields with whatever row came last; nothing is to count as
    // loaded until LoadExhibit is called.
    Reset();
    exhibits.SortBySequence();
    return exhibits;
}

int32_t CTMGExtExhibitLoader::FindByName(std::string_view xname) {
    SelectTag("XNAME");
    // The key is padded to the width of the field so that a short name does not match longer names
    // beginning with it.
    const std::string key = Utility::PadRight(xname, static_cast<int32_t>(m_xName.Length()));
    for (auto r = m_table->Seek(key); r == DbfCursor::Found; r = m_table->SeekNext(key)) {
        if (!m_table->Deleted())
            return m_idExhibit.IsValid() ? static_cast<int32_t>(m_idExhibit.Long())
                                         : static_cast<int32_t>(m_table->RecNo());
    }
    return -1;
}

void CTMGExtExhibitLoader::LoadExhibit(int32_t recNo, bool& found) {
    Reset();
    found = false;
    // Deleted rows and numbers outside the table leave the state as Reset made it, with found
    // false.
    if (recNo <= 0 || !m_table->Go(static_cast<uint32_t>(recNo)) || m_table->Deleted())
        return;
    ReadCompletely(found);
}

// Goes through the person's rows until a primary external image has a file that resolves; one
// whose file is missing does not end the search. Only the result tells whether the fields are
// usable, as rejected rows fill them too.
bool CTMGExtExhibitLoader::FindPrimaryImage(int32_t perNo) {
    Reset();
    SelectTag("BYSUBJ");
    const std::string key = "_" + FileFunctions::PadLeft(std::to_string(perNo), 10);
    for (auto r = m_table->Seek(key); r == DbfCursor::Found; r = m_table->SeekNext(key)) {
        if (m_table->Deleted())
            continue;
        ReadRow();
        if (!Primary || ExhType != TypeImage || Where != External)
            continue;
        ReadDetails();
        if (ResolveFile()) {
            ReadImageFacts(m_explicitCaption);
            return true;
        }
    }
    return false;
}

std::string CTMGExtExhibitLoader::GetTypeName() const {
    static const char* const names[] = {"", "Text", "Image", "Audio", "OLE", "Video"};
    // The stored type can be any number, so the range is checked first; the bound has to grow with
    // the array.
    return ExhType >= 0 && ExhType <= 5 ? names[ExhType] : "";
}

// Semicolons in LinkText split it into at most three parts. One part is all link; with two, the
// first is plain text before the link; with three, the last follows it. "See the ;album; page"
// links only "album". An empty result remains when there are no parts.
std::string CTMGExtExhibitLoader::LinkTextHTML(std::string_view href) const {
    std::vector<std::string> parts(3);
    const int count = Strings().SplitUnescaped(LinkText, parts, ";", 3);
    auto link = [&](const std::string& text) {
        return "<a href=\"" + std::string(href) + "\">" + text + "</a>";
    };
    std::string html;
    if (count == 1)
        html = " " + link(parts[0]);
    else if (count == 2)
        html = " " + parts[0] + link(parts[1]);
    else if (count >= 3)
        html = " " + parts[0] + link(parts[1]) + parts[2];
    return Strings().MemoToHTML(html, true, ">");
}

void CTMGExtExhibitLoader::EmbedMode(int32_t defaultMode, int32_t& mode) const {
    mode = m_embedMode == -1 ? defaultMode : m_embedMode;
}

// Any mode code overrides the default, even one without an alignment: "[:QV-EMBED:]" gives an
// empty string, not defaultAlign.
std::string CTMGExtExhibitLoader::EmbedAlign(std::string_view defaultAlign) const {
    return m_embedMode == -1 ? std::string(defaultAlign) : m_embedAlign;
}
