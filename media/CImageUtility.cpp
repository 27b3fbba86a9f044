/*
 * Holds what is known about one image at a time and writes its HTML tag from that. Load clears the
 * previous image, reads the new file's facts and, on request, its image map and text; ImageTagEx
 * then builds the markup from the public fields, which callers and page scripts may change in
 * between. The script interface reaches the same fields through one member table shared by all
 * objects. Title, alternative text and description belong to the current image, so they have to be
 * set after Load.
 */
#include "media/CImageUtility.h"

#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "foundation/Utility.h"
#include "platform/image/ImageInfoReader.h"
#include "platform/script/ScriptMemberTable.h"

#include <optional>

namespace {

// JPEG, PNG and GIF are shown by browsers; every other format is offered as a document.
bool IsDocumentFormat(int32_t formatCode) {
    // A code that is not listed counts as a document, also the 0 that Clear leaves, which agrees
    // with the IsDocument value set there.
    switch (formatCode) {
    case 4:
    case 5:
    case 11:
    case 12:
    case 66:
    case 67:
        return false;
    default:
        return true;
    }
}

std::string Attribute(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + value + "\"";
}

// The field's type picks the conversion at compile time; whatever is neither bool nor int32_t is
// read as text.
template <typename Value>
Value FromVariant(const ScriptVariant& value) {
    if constexpr (std::is_same_v<Value, bool>)
        return value.ToBool();
    else if constexpr (std::is_same_v<Value, int32_t>)
        return value.ToLong();
    else
        return value.ToString();
}

using Table = ScriptMemberTable<CImageUtility>;

// A public variable that page scripts read and write.
template <typename Value>
void Variable(Table& table, std::string_view name, Value CImageUtility::*member) {
    // The accessors keep a pointer to the member, not to an object, so one table serves every
    // CImageUtility. Assigning writes the field directly and shows in the next tag made.
    table.Get(name, [member](CImageUtility& u, ScriptArgs) { return ScriptVariant(u.*member); });
    table.Let(name, [member](CImageUtility& u, ScriptArgs, const ScriptVariant& value) {
        u.*member = FromVariant<Value>(value);
    });
}

Table MakeMembers() {
    using U = CImageUtility;
    using V = ScriptVariant;
    Table table;
    // Fields are registered in one group for each type, because a member pointer of one type
    // cannot stand in a list of another.
    for (auto [name, member] : std::initializer_list<std::pair<const char*, std::string U::*>>{
             {"AltText", &U::AltText},
             {"Caption", &U::Caption},
             {"Copyright", &U::Copyright},
             {"Creator", &U::Creator},
             {"Description", &U::Description},
             {"FilePath", &U::FilePath},
             {"ImageComments", &U::ImageComments},
             {"ImageDate", &U::ImageDate},
             {"ImageDescription", &U::ImageDescription},
             {"MapHTML", &U::MapHTML},
             {"MapName", &U::MapName},
             {"Name", &U::Name},
             {"SpecialInstructions", &U::SpecialInstructions},
             {"Text", &U::Text},
             {"Writer", &U::Writer},
             {"CreatorPrefix", &U::CreatorPrefix}})
        Variable(table, name, member);
    for (auto [name, member] : std::initializer_list<std::pair<const char*, int32_t U::*>>{
             {"ID", &U::ID},
             {"BitsPerPixel", &U::BitsPerPixel},
             {"Height", &U::Height},
             {"Width", &U::Width},
             {"MinWidth", &U::MinWidth},
             {"ImageFormatType", &U::ImageFormatType}})
        Variable(table, name, member);
    for (auto [name, member] : std::initializer_list<std::pair<const char*, bool U::*>>{
             {"IsDocument", &U::IsDocument},
             {"IsExhibit", &U::IsExhibit},
             {"IsHTML", &U::IsHTML},
             {"UseSpecialInstructionsAsAlt", &U::UseSpecialInstructionsAsAlt},
             {"IncludeCreator", &U::IncludeCreator}})
        Variable(table, name, member);
    // These are computed or private and get a reader only. The title is changed through
    // SetTitleText, which also replaces its quotes.
    table.Get("ImageTag", [](U& u, ScriptArgs) { return V(u.ImageTag()); })
        .Get("ScaledImageTag", [](U& u, ScriptArgs) { return V(u.ScaledImageTag()); })
        .Get("TitleText", [](U& u, ScriptArgs) { return V(u.TitleText()); })
        .Get("GetBackLinks", [](U& u, ScriptArgs) { return V(u.GetBackLinks()); });
    return table;
}

const Table& Members() {
    // Built at the first call and kept for the rest of the program.
    static const Table table = MakeMembers();
    return table;
}

} // namespace

void CImageUtility::Clear() {
    // Counted before the file is read, so a failed load uses up a number too: after one failed and
    // one good load ID is 2. The options set by the build are not touched here.
    ++ID;
    for (std::string* text :
         {&AltText, &Caption, &Copyright, &Creator, &Description, &FilePath, &ImageComments,
          &ImageDate, &ImageDescription, &MapHTML, &MapName, &Name, &Text, &Writer, &m_titleText})
        text->clear();
    // A width of 0 stands for an unknown size and makes ImageTagEx leave out the size attributes.
    BitsPerPixel = Height = Width = ImageFormatType = 0;
    IsDocument = true;
    IsHTML = false;
}

bool CImageUtility::Load(const std::string& path, bool loadMap, bool loadText) {
    Clear();
    // This calls the override below, so an unreadable file is reported before Load returns false
    // with the numeric facts still cleared.
    std::optional<ImageFacts> facts = ReadImageFacts(path);
    if (!facts)
        return false;
    ImageFormatType = facts->formatCode;
    Width = facts->width;
    Height = facts->height;
    BitsPerPixel = facts->bitsPerPixel;
    ImageDescription = facts->description;
    ImageComments = facts->comment;
    IsDocument = IsDocumentFormat(ImageFormatType);
    FilePath = path;
    Name = CStrings().FileBaseName(path);
    // The IPTC caption wins; the Exif description is used only when that caption is empty.
    Caption = facts->iptc.caption;
    if (Caption.empty())
        Caption = Utility::ExifValue(facts->exifText, "Description");
    Writer = facts->iptc.writer;
    Creator = facts->iptc.byline;
    Copyright = facts->iptc.copyright;
    ImageDate = facts->iptc.dateCreated;
    SpecialInstructions = facts->iptc.specialInstructions;
    // Clear has emptied AltText, so without this option it stays empty until the caller sets it.
    if (UseSpecialInstructionsAsAlt)
        AltText = SpecialInstructions;
    // A map found here also changes the tag, since ImageTagEx does not scale an image with a map.
    if (loadMap)
        LoadImageMap(path, MapHTML, MapName);
    if (loadText) {
        Text = GetTextFile(path);
        IsHTML = CStrings().ContainsHTML(Text);
    }
    return true;
}

std::optional<ImageFacts> CImageUtility::ReadImageFacts(const std::string& path) {
    std::optional<ImageFacts> facts = CExhibitImageSupport::ReadImageFacts(path);
    // The insertion succeeds only for a path not seen before, so a bad file read three times is
    // reported once. A path is remembered only while a ReportUnreadable callback is set.
    if (!facts && ReportUnreadable && m_reportedUnreadable.insert(path).second)
        ReportUnreadable(path);
    return facts;
}

bool CImageUtility::GetImageSize(const std::string& path, int32_t& width, int32_t& height) {
    return ImageInfoReader().ReadSize(path, width, height);
}

// For a mapless image of 640 by 480 the plain tag carries width 640 and height 480, while the
// scaled one carries only the width and stands inside a link to the image file.
std::string CImageUtility::ImageTagEx(bool scaled) const {
    const CStrings strings;
    std::string out;
    std::string mapAttribute;
    if (!MapHTML.empty()) {
        // The areas of a map fit the image only at its own size.
        scaled = false;
        out += MapHTML;
        mapAttribute = Attribute("usemap", "#" + MapName);
    }
    const std::string source =
        strings.EscapeBlanksAndPercents(Utility::RelativeURL(FilePath, InputFolder));
    if (scaled)
        out += "<a href=\"" + source + "\">";
    out += "<img" + modQuorvel::HTMLAttribute("alt", AltText, true) + Attribute("src", source);
    if (Width > 0) {
        out += Attribute("width", std::to_string(Width));
        // A fixed height would distort a scaled image whose width a style sheet reduces.
        if (!scaled)
            out += Attribute("height", std::to_string(Height));
    }
    out += mapAttribute;
    // The title, the creator and the prefix may come from the IPTC texts of any file, so
    // they are written as text, never as markup.
    if (!m_titleText.empty())
        out += Attribute("title", strings.HTMLText(m_titleText));
    out += TagClose;
    // The credit follows the image but comes before the link is closed, so in a scaled tag it is
    // part of the link.
    if (IncludeCreator && !Creator.empty())
        out += modQuorvel::ImageCredit(CreatorPrefix, Creator);
    if (scaled)
        out += "</a>";
    return out;
}

void CImageUtility::SetTitleText(const std::string& text) {
    m_titleText = text;
    // Double quotes become apostrophes, so the stored title cannot end a double-quoted attribute;
    // TitleText returns the changed text.
    for (char& c : m_titleText)
        if (c == '"')
            c = '\'';
}

// Starts a new numbering: the next image loaded gets ID 1, and files reported earlier can be
// reported again. The facts of the current image stay.
void CImageUtility::ResetCounters() {
    CExhibitImageSupport::ResetCounters();
    ID = 0;
    m_reportedUnreadable.clear();
}

ScriptVariant CImageUtility::GetMember(std::string_view name, ScriptArgs args) {
    return Members().Call(*this, name, args);
}

void CImageUtility::SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) {
    Members().Assign(*this, name, args, value);
}

bool CImageUtility::HasMember(std::string_view name) const {
    return Members().Has(name);
}
