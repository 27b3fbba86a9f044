/*
 * Converts an older Site Definition File in memory by comparing its version with the thresholds of
 * the individual layout changes and running the steps it still needs, oldest first.
 * SDF_File_Convert stores the version in m_version and passes control through the stages; later
 * steps use names, items and values that earlier ones wrote, so their order matters. Edits go
 * through the CQVDFile calls or straight into its XML document, default items and sections come
 * from CQVDefaultContent, and progress and warnings go to the host. Language-dependent texts come
 * from standard files in the defaults folder, which are kept in m_defaults after the first lookup.
 * The flag field step stands apart because it needs the flag lists of a project.
 */
#include "sitedef/CQVSdfUpgrade.h"

#include "platform/base/QVError.h"
#include "platform/files/FileNameCase.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVDefaultContent.h"
#include "sitedef/CQVSdfHost.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/SdfText.h"

namespace fs = std::filesystem;

namespace {

// ReportNames appends the list of names to these texts after a line break, which is why each one
// ends in a colon. The escaped sequence near the end of the text shows the user two backslashes in
// quotes.
constexpr const char* UserItemsBackslashMessage =
    "Some User Items in this SDF file contain backslash characters. As of TMG v7, "
    "backslashes have a special meaning. To use a backslash character as data "
    "in a User Item value, you have to enter two backslashes, i.e., \"\\\\\". "
    "Check the following User Item(s) and verify that all backslash characters "
    "are doubled:";
constexpr const char* UserItemsCodesMessage =
    "Some User Items in this SDF file appear to contain TMG \"printer codes\" "
    "such as \"[:CR:]\". TMG printer codes are no longer valid in User Items. "
    "Check the following User Item(s) and convert the TMG printer code(s) to HTML:";
constexpr const char* StaticBackslashMessage =
    "Some static content properties in this SDF file contain backslash characters. "
    "As of TMG v7, "
    "backslashes have a special meaning. To use a backslash character as data "
    "in a static content property, you have to enter two backslashes, i.e., \"\\\\\". "
    "Check the following properties and verify that all backslash characters "
    "are doubled:";
constexpr const char* StaticCodesMessage =
    "Some static content properties in this SDF file appear to contain TMG \"printer codes\" "
    "such as \"[:CR:]\". TMG printer codes are no longer valid in static content properties. "
    "Check the following properties and convert the TMG printer code(s) to HTML:";

// Either half of the bracket pair is enough, so "[:CR:]" matches, but so does plain text that
// merely contains ":]". That is why the messages say "appear to contain": a hit is a hint to the
// user and nothing is converted.
bool HasPrinterCode(const std::string& text) {
    return text.find(":]") != std::string::npos || text.find("[:") != std::string::npos;
}

// Maps a value to the entry at the same position of a parallel "||" list. With "a||b||c" and
// "x||y", "b" becomes "y", while "c" at index 2 has no partner and comes back unchanged, as does a
// value that is not in the first list. A language name that is already in the new form therefore
// survives.
std::string Translate(const std::string& value, const std::string& fromList,
                      const std::string& toList) {
    int index = SdfText::ListIndex(fromList, value, -1);
    auto to = SdfText::SplitList(toList);
    if (index < 0 || static_cast<size_t>(index) >= to.size()) {
        return value;
    }
    return to[static_cast<size_t>(index)];
}

} // namespace

// The file, the default content and the host are held as plain pointers and not owned, so they
// must outlive this object. The folder and the two language lists are kept as own copies.
CQVSdfUpgrade::CQVSdfUpgrade(CQVDFile& sdf, CQVDefaultContent& content, CQVSdfHost& host,
                             fs::path defaultsFolder, std::string languageKeys,
                             std::string languageNames)
    : m_sdf(&sdf), m_content(&content), m_host(&host), m_defaultsFolder(std::move(defaultsFolder)),
      m_languageKeys(std::move(languageKeys)), m_languageNames(std::move(languageNames)) {}

// ---- language defaults files ----

const XmlDoc* CQVSdfUpgrade::LanguageDefaults(const std::string& language) {
    // Callers pass either the short language keys of older files or full language names, sometimes
    // in lower case. The two English keys do not match the names of their defaults files and are
    // mapped here; other names are used as they come.
    std::string name = language;
    if (SdfText::EqualsNoCase(name, "English")) {
        name = "English (U.S.)";
    } else if (SdfText::EqualsNoCase(name, "EnglishUK")) {
        name = "English (UK)";
    }
    // The folded file name serves both as the cache key and for the comparison with the folder
    // entries, so both sides must go through the same folding.
    std::string wanted = FileNameCase::Fold(name + " - standard.sdf");
    auto cached = m_defaults.find(wanted);
    if (cached != m_defaults.end()) {
        // An empty document in the cache stands for a file that was not found or could not be
        // read. Callers get null for it without another scan of the folder.
        return cached->second.IsEmpty() ? nullptr : &cached->second;
    }
    XmlDoc doc;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_defaultsFolder, ec)) {
        if (FileNameCase::Fold(entry.path().filename().string()) == wanted) {
            try {
                doc = XmlDoc::FromFile(entry.path(), "LanguageDefaults");
            } catch (const QVError&) {
                doc = XmlDoc();
            }
            break;
        }
    }
    // The result is stored even when it is empty, which is what makes a failed lookup cheap the
    // next time. The returned pointer refers to an element of the std::map and stays valid when
    // further languages are added.
    auto& stored = m_defaults[wanted] = std::move(doc);
    return stored.IsEmpty() ? nullptr : &stored;
}

// An empty result can mean that there is no defaults file, no such property or an empty value.
// Callers that must not wipe a text in the user's file therefore test for empty before they store
// it.
std::string CQVSdfUpgrade::LanguageDefaults_GetValue(const std::string& language,
                                                     const std::string& name) {
    const XmlDoc* doc = LanguageDefaults(language);
    if (!doc) {
        return {};
    }
    XmlNode p = CQVSiteDocuments::FindPropertyByFullName(*doc, name);
    return SdfText::CrLf(XmlDoc::ChildText(p, "v"));
}

// Overwrites the values of one section with those of the language's defaults file. The condition
// is an XPath predicate put directly after the "p" step, such as "[n='Child' or n='Family']"; an
// empty string copies the whole section. The section name is placed between single quotes, so it
// must not contain one itself.
void CQVSdfUpgrade::LanguageDefaults_CopySection(const std::string& language,
                                                 const std::string& section,
                                                 const std::string& condition) {
    const XmlDoc* doc = LanguageDefaults(language);
    if (!doc) {
        return;
    }
    try {
        for (XmlNode p : doc->Select(XmlNode(), "/*/s[n='" + section + "']/p" + condition)) {
            std::string name = XmlDoc::ChildText(p, "n");
            if (!name.empty()) {
                m_sdf->SetValue(section + "." + name, XmlDoc::ChildText(p, "v"));
            }
        }
    } catch (const QVError&) {
        // A defaults file that cannot be read leaves the values as they are.
    }
}

// Seven letters are just enough for "english", so "English (U.S.)" and "EnglishUK" give the same
// prefix and one comparison covers both. A shorter or empty language is returned whole, since
// substr accepts a count beyond the end.
std::string CQVSdfUpgrade::SiteLanguagePrefix() const {
    return SdfText::LowerCase(m_sdf->GetValue("Language.Site Language").substr(0, 7));
}

void CQVSdfUpgrade::CopyOldValue(const std::string& from, const std::string& to) {
    if (m_sdf->PropertyExists(from)) {
        m_sdf->CopyValue(from, to);
    }
}

// Unlike CopyOldValue, this takes the old entry instead of leaving it beside the new one. The
// existence test comes first so that a file without the old entry does not get an empty value
// written over the new setting.
void CQVSdfUpgrade::SetFromTaken(const std::string& to, const std::string& from) {
    if (m_sdf->PropertyExists(from)) {
        m_sdf->SetValue(to, m_sdf->TakeValue(from));
    }
}

void CQVSdfUpgrade::RenameSection(const std::string& oldName, const std::string& newName) {
    XmlDoc& values = m_sdf->Documents().Values();
    XmlNode old = values.SelectFirst(XmlNode(), "/*/s[n='" + oldName + "']");
    if (!old) {
        return;
    }
    // Giving the old section the new name here would leave two sections with the same name. Its
    // properties are merged into the existing one instead, and the old section is removed only
    // after the last of them has been handed over.
    if (XmlNode existing = CQVSiteDocuments::FindSection(values.Root(), newName)) {
        for (XmlNode p : XmlDoc::Children(old, "p")) {
            m_sdf->MergeProperty(existing, p, true);
        }
        XmlDoc::Remove(old);
    } else {
        XmlDoc::SetText(XmlDoc::FirstChild(old, "n"), newName);
    }
}

// ---- the chain ----

void CQVSdfUpgrade::SDF_File_Convert() {
    // The version is read once and stays fixed for the whole chain, so each step is judged by the
    // version the file came with. The stage methods read m_version too; if one were called before
    // this assignment, the empty string would sort below every threshold and all its steps would
    // run.
    m_version = m_sdf->FileVersionString();
    const std::string& v = m_version;
    // Versions are compared as text, which gives numeric order because the fields are zero-padded
    // to a fixed width. A shorter string sorts before a longer one that starts with it, so
    // "0004.003.017" is below "0005.000" but "0005.000.000" is not.
    if (v < "0004.000") {
        SDF_File_ConvertBefore4();
    }
    if (v < "0005.000") {
        SDF_File_ConvertBefore5();
    }
    // windows-1252 has the same characters as iso-8859-1 except in the range 0x80 to 0x9F, where
    // it holds printable characters instead of control codes. Any other character set chosen in
    // the file is kept.
    if (v < "0005.000.004" && m_sdf->GetValue("Language.HTML Character Set") == "iso-8859-1") {
        m_sdf->SetValue("Language.HTML Character Set", "windows-1252");
    }
    SDF_File_ConvertV7();
    if (v < "0008.003.002") {
        // A file without the old setting keeps the current default rather than an empty value.
        CopyOldValue("Media.Add CD AutoRun Files", "Media.Mobile Media");
        // The deletion must follow the copy above, which still reads the old property.
        m_sdf->DeleteNodes("//s[n='Media']/p[n='Add CD AutoRun Files']");
    }
}

void CQVSdfUpgrade::SDF_File_ConvertBefore4() {
    const std::string& v = m_version;
    if (v < "0002.002") {
        if (v < "0001.010.014") {
            m_sdf->SetTextOfNodes("//p[n='Layout']/v[.='2 Col Chart']", "2 Col Chart Side Con BE");
            m_sdf->SetTextOfNodes("//p[n='Layout']/v[.='1 Col Chart']",
                                  "1 Col Chart Con Side-Xtra");
        }
        // These copies must come before the 0002.001.004 step, which passes the subject settings
        // on to the spouse. In a file of version 0002.000.005 the old person option thus reaches
        // the subject first and then the spouse.
        if (v < "0002.000.010") {
            CopyOldValue("Dates.Person Lifespan Option", "Dates.Subject Lifespan Option");
            CopyOldValue("Dates.Person Lifespan Format", "Dates.Subject Lifespan Format");
        }
        if (v < "0002.000.013") {
            SDF_File_CheckBackslashes();
        }
        if (v < "0002.001.004") {
            m_sdf->CopyValue("Dates.Subject Lifespan Option", "Dates.Spouse Lifespan Option");
            m_sdf->CopyValue("Dates.Subject Lifespan Format", "Dates.Spouse Lifespan Format");
            m_sdf->CopyValue("Dates.Person Date Format", "Dates.Spouse Date Format");
        }
        // The upper bound is inclusive: a file of exactly 0002.001.006 still gets its legend
        // setting converted, but skips the margin reset below, which tests for strictly less.
        if (v <= "0002.001.006") {
            if (m_sdf->RenameItemChildren("Chart", "show-legend", "legend-position", "User Items") >
                0) {
                // The old switch held 0 or 1 and the renamed element holds a word, so the numbers
                // are translated only if something was renamed.
                m_sdf->ReplaceItemChildText("Chart", "legend-position", "0", "None", "User Items");
                m_sdf->ReplaceItemChildText("Chart", "legend-position", "1", "Bottom",
                                            "User Items");
            }
            if (v < "0002.001.006") {
                m_sdf->SetTextOfNodes("//s[n[.='System-system-cf']]/p[n[.='margin-bottom']]/v", "");
            }
        }
        if (v < "0002.001.022") {
            m_sdf->SetValue("Sentence Strings.Paragraph Two Indent",
                            "[:CR:]" + m_sdf->GetValue("Sentence Strings.Paragraph Indent"));
        }
    }
    if (v < "0002.002.009") {
        m_sdf->DeleteNodes("//item[@t='Chart List']");
        // The page-set child has to be added while the items are still marked "Custom Page". Once
        // the next line has changed the attribute to "SubPage", this query would no longer find
        // them.
        m_sdf->AddChildToNodes("//item[@t='Custom Page']", "page-set", "User Pages");
        m_sdf->SetAttributeOnNodes("//item[@t='Custom Page']", "t", "SubPage");
        if (m_sdf->GetValue("Format.Format") == "Narrative") {
            m_sdf->SetTextOfNodes("//p[n='Family Section']/v[.='For All Spouses']",
                                  "For Spouses with Children");
            m_sdf->SetTextOfNodes("//p[n='Repeat Marriage Tags']/v[. != 'Never']", "Never");
        }
        SDF_File_ConvertMainPageLink();
    }
    if (v < "0002.002.011") {
        SDF_File_ConvertPeople();
    }
    if (v < "0003.000.000") {
        m_sdf->SetTextOfNodes(
            "//s[n='Dates']/p[n='Spouse Lifespan Option']/v[.='Lifespan on second line']",
            "Lifespan on subject line");
    }
    if (v < "0003.000.005") {
        std::string prefix = LanguageDefaults_GetValue(SiteLanguagePrefix(),
                                                       "Image Exhibit Strings.Back-Link Prefix");
        // Without a defaults text for the site language, the prefix that is already in the file
        // stays.
        if (!prefix.empty()) {
            m_sdf->SetValue("Image Exhibit Strings.Back-Link Prefix", prefix);
        }
    }
    if (v < "0003.000.008") {
        m_sdf->SetTextOfNodes("//item[@t='Place Index']/sites/choice[.='Live Search (USA)']",
                              "Bing Maps (USA)");
        m_sdf->SetTextOfNodes(
            "//item[@t='Place Index']/sites/choice[.='Live Search (Outside USA)']",
            "Bing Maps (Outside USA)");
    }
    if (v < "0003.000.010") {
        // The "not(item-class)" test keeps charts that already have a class from getting a second
        // element.
        m_sdf->AddChildToNodes("//item[@t='Chart' and not(item-class)]", "item-class", "Page Item");
    }
    if (v < "0003.001.003") {
        SDF_File_ConvertGallerySizes();
    }
    if (v < "0003.001.005") {
        SDF_File_ConvertUserSelectors();
    }
    if (v < "0003.002.000") {
        if (SiteLanguagePrefix() != "english") {
            m_sdf->SetValue("Image Exhibit Strings.Open Image Tooltip",
                            m_sdf->GetValue("Image Exhibit Strings.Title Message"));
            m_sdf->SetValue("Image Exhibit Strings.Go to Page Tooltip", "");
        }
        // Only the untouched old default is shortened; a wording the user has entered does not
        // match and is kept.
        if (m_sdf->GetValue("Page Strings.Pedigree Close") == "Close This") {
            m_sdf->SetValue("Page Strings.Pedigree Close", "Close");
        }
    }
    if (v < "0003.002.001") {
        m_sdf->SetValue("Exhibits.Resize Embedded Images", "0");
        SetFromTaken("Exhibits.Exhibit Folder", "Exhibits.Output Folder");
    }
    if (v < "0003.002.005") {
        m_sdf->RenameItemChildren("Chart", "flag-label", "accent-flag", "User Items");
    }
    if (v < "0003.003.003") {
        SDF_File_ConvertChartStrings();
    }
    if (v < "0003.003.010") {
        m_sdf->ReplaceItemChildText("Chart", "optimize-space", "0", "No optimization",
                                    "User Items");
        m_sdf->ReplaceItemChildText("Chart", "optimize-space", "1", "More optimization",
                                    "User Items");
    }
    if (v < "0003.009.002") {
        m_sdf->SetTextOfNodes("//s[n[.='System-system-grid']]/p[n[.='margin-top']]/v", "1em");
        // Point sizes become pixel sizes by exact match, for example "10pt" to "13px"; a size not
        // in the table is left alone. No result equals a later source value, so no size can be
        // converted twice.
        const std::pair<const char*, const char*> sizes[] = {
            {"8pt", "11px"}, {"9pt", "12px"}, {"10pt", "13px"}, {"11pt", "15px"}, {"12pt", "16px"}};
        for (const auto& [from, to] : sizes) {
            m_sdf->SetTextOfNodes(
                std::string("//p[n[text()='font-size']]/v[text()='") + from + "']", to);
        }
    }
    if (v < "0003.009.003") {
        m_sdf->AddChildToNodes(
            "//item[@t='Calendar']/subitems/cal-item[@t='events' and not(event-filter)]",
            "event-filter", "Selected");
        m_sdf->AddChildToNodes(
            "//item[@t='Map']/subitems/map-item[@t='events' and not(event-filter)]", "event-filter",
            "Selected");
    }
}

void CQVSdfUpgrade::SDF_File_ConvertBefore5() {
    const std::string& v = m_version;
    std::string language = m_sdf->GetValue("Language.Site Language");
    if (v < "0004.001.002") {
        SetFromTaken("Site.Yahoo! Maps Key", "User Items.Yahoo! Maps Key");
        SetFromTaken("Site.MapQuest Key", "User Items.MapQuest Key");
        m_sdf->SetValue(
            "Language.Site Language",
            Translate(m_sdf->GetValue("Language.Site Language"), m_languageKeys, m_languageNames));
        m_sdf->SetValue("Language.Sentence Language",
                        Translate(m_sdf->GetValue("Language.Sentence Language"), m_languageKeys,
                                  m_languageNames));
        // This rename belongs to the same step as the translation of the two language settings
        // above, which turns the language keys into full names.
        SetFromTaken("Language.Default to English (U.S.)", "Language.Default to English");
        // The translation above may have changed the site language. The steps below use it to find
        // the defaults file, so the local copy has to be read again.
        language = m_sdf->GetValue("Language.Site Language");
    }
    if (v < "0004.002.000") {
        LanguageDefaults_CopySection(language, "Search Strings", "");
        if (!LanguageDefaults_GetValue(language, "Relationship Strings.Relationship Label")
                 .empty()) {
            m_sdf->SetValue(
                "Relationship Strings.Relationships Label",
                LanguageDefaults_GetValue(language, "Relationship Strings.Relationships Label"));
        }
    }
    if (v < "0004.003.003") {
        LanguageDefaults_CopySection(language, "Calendar Strings", "");
    }
    if (v <= "0004.003.004") {
        LanguageDefaults_CopySection(language, "People Strings",
                                     "[n='Child' or n='Children' or n='Family' or n='Parents']");
        // The old entry is taken in any case, but an empty value does not replace the new setting.
        // SetFromTaken differs here: it tests whether the property exists and so would carry an
        // empty value over.
        auto moveIfSet = [&](const std::string& to, const std::string& from) {
            std::string value = m_sdf->TakeValue(from);
            if (!value.empty()) {
                m_sdf->SetValue(to, value);
            }
        };
        moveIfSet("Names.Show Surname Counts", "Format.Show Surname Counts");
        moveIfSet("Site.HTML Format", "Format.HTML Format");
        // This must run before "Format.Format" is moved at the end of this block, because the
        // person sections are built from that setting.
        SDF_File_ConvertTagGroups();
        for (const char* name : {"Detail Format", "Add Parent Sentence", "Show Principal Role Name",
                                 "Show Witness Role Name"}) {
            moveIfSet(std::string("Body Tags.") + name, std::string("Format.") + name);
        }
        moveIfSet("Person Entry.Format", "Format.Format");
    }
    if (v <= "0004.003.006") {
        std::string content = m_sdf->TakeValue("Main Page.Extra Content");
        // The item searched for is the one that SDF_File_ConvertMainPageLink sets up in older
        // files. The text goes to the first match in document order, and empty text adds no
        // element.
        XmlNode mainPage = m_sdf->Documents().Values().SelectFirst(
            XmlNode(), "/*/s[n='User Items']//item[@t='SubPage' and @st='Main Page']");
        if (!content.empty() && mainPage) {
            XmlDoc::AppendElement(mainPage, "contents", content);
        }
    }
    if (v < "0004.003.009") {
        XmlNode pup = m_sdf->Documents().Values().SelectFirst(
            XmlNode(), "/*/s[n='Person Entry']//item[@t='Person Section' and @st='pup']");
        if (pup) {
            // The section is turned into a Family Explorer in place, so it keeps its position and
            // its other child elements. SDF_File_ConvertV7 later looks for this "fex" mark to
            // place the Pedigree Link.
            XmlDoc::SetAttr(pup, "st", "fex");
            XmlNode title = XmlDoc::FirstChild(pup, "title");
            if (!title) {
                title = XmlDoc::AppendElement(pup, "title");
            }
            XmlDoc::SetText(title, "Family Explorer");
        }
        for (const char* section :
             {"System-system-pupbc", "System-system-pupbutton", "System-system-pupsubject",
              "System-system-pupfemale", "System-system-pupmale"}) {
            m_sdf->DeleteSection(section);
        }
        // The result is dropped on purpose, as the key is no longer used. In a file older than
        // 0004.001.002 the entry was moved here from the user items only a few steps earlier.
        m_sdf->TakeValue("Site.Yahoo! Maps Key");
        m_sdf->SetTextOfNodes("//item[@t='Map' and map-service='Yahoo!']/map-service", "Google");
        m_sdf->TakeValue("Site.MapQuest Key");
        m_sdf->SetTextOfNodes("//item[@t='Map' and map-service='MapQuest']/map-service", "Google");
        m_sdf->SetTextOfNodes("//item[@t='Map' and map-service='Virtual Earth']/map-service",
                              "Bing");
        m_sdf->TakeValue("Dates.PUP Date Format");
    }
    if (v < "0004.003.011") {
        RenameSection("User Item Strings", "DNA Strings");
        // Groups without a type become "Body" first, because the two deletions below select by
        // that type. In the other order, such groups would keep their place-format and
        // place-style.
        m_sdf->AddChildToItems("Tag Group", "group-type", "Body", "Person Entry",
                               "not(group-type)");
        m_sdf->DeleteItemChildren("Tag Group", "place-format", "Person Entry", "group-type='Body'");
        m_sdf->DeleteItemChildren("Tag Group", "place-style", "Person Entry", "group-type='Body'");
    }
    if (v < "0004.003.012") {
        for (int i = 1; i <= 15; ++i) {
            // The numbers shift by five: "User-user-u6" becomes "User-user-f1" and "User-user-u20"
            // becomes "User-user-f15". Sections u1 to u5 keep their names.
            RenameSection("User-user-u" + std::to_string(i + 5), "User-user-f" + std::to_string(i));
        }
    }
    if (v < "0004.003.016") {
        // The path reaches links exactly one item level below a top item; top-level links and more
        // deeply nested ones keep their menu setting.
        m_sdf->SetTextOfNodes("/values/s/p/item/item[@t='Link' or @t='Person Link']/menu", "None");
    }
    if (v < "0004.003.017") {
        SDF_File_ConvertMenuSide();
    }
}

void CQVSdfUpgrade::SDF_File_ConvertV7() {
    // Negating "less than" lets files of 0007.005.002 and later leave at once. Older ones get here
    // after the earlier stages, which may have just created the sections examined below.
    if (!(m_version < "0007.005.002")) {
        return;
    }
    XmlDoc& values = m_sdf->Documents().Values();
    XmlNode sections = values.SelectFirst(XmlNode(), "/values/s[n='Person Entry']/p[n='Sections']");
    // Sections built from the old format settings already hold a Pedigree Link; a second one
    // would show the button twice.
    if (sections && !values.SelectFirst(sections, "item[@st='dp']")) {
        XmlNode fex = values.SelectFirst(sections, "item[@st='fex']");
        // The new section is meant to stand right after the Family Explorer. With the sections A,
        // fex, B it is inserted before B, giving A, fex, dp, B.
        XmlNode following = fex ? XmlDoc::NextSibling(fex) : XmlNode();
        // Without a Family Explorer section, or with nothing after it, the new section goes last.
        XmlNode item = following ? XmlDoc::InsertElementBefore(following, "item")
                                 : XmlDoc::AppendElement(sections, "item");
        XmlDoc::SetAttr(item, "t", "Person Section");
        XmlDoc::SetAttr(item, "st", "dp");
        m_sdf->RenumberItemIds(item, false);
        XmlDoc::AppendElement(item, "title", "Pedigree Link");
        // The section is added switched off, so the pages of an existing site do not gain a button
        // until the user enables it.
        XmlDoc::AppendElement(item, "enabled", "0");
        XmlDoc::AppendElement(item, "fex-format", "Icon and Text");
    }
    m_sdf->SetValue("Interactive Pedigree Strings.Button Text", "Pedigree");
    std::string generations = LanguageDefaults_GetValue(
        SdfText::LowerCase(m_sdf->GetValue("Language.Site Language")), "Chart Strings.Generations");
    if (!generations.empty()) {
        m_sdf->SetValue("Chart Strings.Generations", generations);
    }
}

// Each hit pairs the name to print with a value to compare, and a hit whose value equals that of
// the hit before it is left out. Titles A, A, B, A are listed as A, B, A: only neighbours are
// merged. Hits without a name are skipped, and no message appears if nothing remains.
void CQVSdfUpgrade::ReportNames(const std::vector<std::pair<std::string, std::string>>& hits,
                                const std::string& message) {
    std::string list;
    std::string previous;
    bool first = true;
    for (const auto& [name, compared] : hits) {
        // The first flag is needed because previous starts out empty; without it, a first hit with
        // an empty compare value would be taken for a repetition.
        if (name.empty() || (!first && compared == previous)) {
            previous = compared;
            first = false;
            continue;
        }
        list += "\r\n   " + name;
        previous = compared;
        first = false;
    }
    if (!list.empty()) {
        m_host->ShowMessage(message + "\r\n" + list);
    }
}

// This step only reports and changes nothing, since it cannot tell whether a backslash was meant
// as data. User items are checked first, then the sections that have a Layout property, and each
// part can produce two messages.
void CQVSdfUpgrade::SDF_File_CheckBackslashes() {
    m_host->Status("Detecting backslashes and printer codes");
    XmlDoc& values = m_sdf->Documents().Values();
    std::vector<std::pair<std::string, std::string>> slashes;
    std::vector<std::pair<std::string, std::string>> codes;
    // The query takes the fields of an item rather than nested items, and passes over elements
    // with two or more child elements. Hits are listed under the title of the item, so several
    // affected fields in a row give one line.
    for (XmlNode node :
         values.Select(XmlNode(), "/*/s[n='User Items']//item/*[name()!='item' and count(*)<2]")) {
        std::string text = XmlDoc::Text(node);
        std::string title = XmlDoc::ChildText(XmlDoc::Parent(node), "title");
        if (text.find('\\') != std::string::npos) {
            slashes.emplace_back(title, title);
        }
        if (HasPrinterCode(text)) {
            codes.emplace_back(title, title);
        }
    }
    ReportNames(slashes, UserItemsBackslashMessage);
    ReportNames(codes, UserItemsCodesMessage);

    // Both lists are used again for the second part and would otherwise repeat the user items
    // under the static content messages.
    slashes.clear();
    codes.clear();
    for (XmlNode section : values.Select(XmlNode(), "/*/s[p/n='Layout']")) {
        std::string sectionName = XmlDoc::ChildText(section, "n");
        for (XmlNode p : XmlDoc::Children(section, "p")) {
            XmlNode v = XmlDoc::FirstChild(p, "v");
            if (!v) {
                continue;
            }
            std::string property = XmlDoc::ChildText(p, "n");
            std::string text = XmlDoc::Text(v);
            if (text.find('\\') != std::string::npos) {
                slashes.emplace_back(sectionName + "." + property, property);
            }
            if (HasPrinterCode(text)) {
                codes.emplace_back(sectionName + "." + property, property);
            }
        }
    }
    ReportNames(slashes, StaticBackslashMessage);
    ReportNames(codes, StaticCodesMessage);
}

// Makes sure that the file has a main page item and that at least one is enabled. Links to "index"
// are turned into such items; if there are none, a new item is inserted with the main page name
// from the page strings.
void CQVSdfUpgrade::SDF_File_ConvertMainPageLink() {
    m_host->Status("Converting Main Page Link to Custom Page");
    XmlDoc& values = m_sdf->Documents().Values();
    auto links = values.Select(XmlNode(), "/*/s[n='User Items']//item[@t='Link' and url='index']");
    for (XmlNode item : links) {
        XmlDoc::SetAttr(item, "t", "SubPage");
        XmlDoc::SetAttr(item, "st", "Main Page");
        XmlDoc::AppendElement(item, "page-set", "Main Page");
    }
    if (links.empty()) {
        m_content->UserItems_Insert(XmlNode(), "SubPage", "Main Page",
                                    m_sdf->GetValue("Page Strings.Main Page Name"), "None", "index",
                                    "home");
    }
    // The converted links may all be disabled. In that case the first one in document order is
    // switched on, with an enabled element added if it lacks one.
    if (!values.SelectFirst(XmlNode(), "/*/s[n='User Items']//item[@t='SubPage' and @st='Main "
                                       "Page' and enabled='1']")) {
        XmlNode first = values.SelectFirst(
            XmlNode(), "/*/s[n='User Items']//item[@t='SubPage' and @st='Main Page']");
        if (first) {
            XmlNode enabled = XmlDoc::FirstChild(first, "enabled");
            if (!enabled) {
                enabled = XmlDoc::AppendElement(first, "enabled");
            }
            XmlDoc::SetText(enabled, "1");
        }
    }
    m_sdf->SetTextOfNodes("/*/s[n='Main Page']/p[n='Extra Content Override']/v", "0");
}

// Spreads a few old switches over the finer settings that replace them. Old values needed more
// than once are taken into locals first, as one value feeds several new names.
void CQVSdfUpgrade::SDF_File_ConvertPeople() {
    m_host->Status("Converting People section properties");
    const std::string limited = m_sdf->TakeValue("People.Suppress Details for Living People");
    const std::string parents = m_sdf->TakeValue("People.Show Excluded Parents");
    // Anything other than "1", including a missing setting, becomes "Exclude".
    m_sdf->SetValue("People.Flag Operator",
                    m_sdf->TakeValue("People.Flag Include") == "1" ? "Include" : "Exclude");
    std::string principals = m_sdf->TakeValue("People.Show Excluded Principals");
    for (const char* name :
         {"People.PrincipalBdbES", "People.PrincipalBdbEL", "People.PrincipalMarrES",
          "People.PrincipalMarrEL", "People.PrincipalOtherES", "People.PrincipalOtherEL"}) {
        m_sdf->SetValue(name, principals);
    }
    m_sdf->SetValue("People.ParentNameES", parents);
    m_sdf->SetValue("People.ParentNameEL", parents);
    std::string children = m_sdf->TakeValue("People.Show Excluded Children");
    m_sdf->SetValue("People.ChildNameES", children);
    m_sdf->SetValue("People.ChildNameEL", children);
    std::string witnesses = m_sdf->TakeValue("People.Show Excluded Witnesses");
    m_sdf->SetValue("People.WitnessES", witnesses);
    m_sdf->SetValue("People.WitnessEL", witnesses);
    m_sdf->SetValue("People.Limit Details for Living People", limited);
    // The sense is reversed here: limiting details was "1", while the new settings say what is
    // shown. A missing old setting is not "1" and therefore gives "1", meaning shown.
    const char* shown = limited == "1" ? "0" : "1";
    m_sdf->SetValue("People.PrincipalBdbIL", shown);
    m_sdf->SetValue("People.PrincipalOtherIL", shown);
    m_sdf->SetValue("People.WitnessIL", shown);
    m_sdf->SetValue("People.ParentNameIL", "1");
    m_sdf->SetValue("People.ChildNameIL", "1");
    bool noMarriages = m_sdf->TakeValue("People.Suppress Marriages for Living People") == "1";
    // The condition groups as (limited and noMarriages), then the choice. Marriages are hidden
    // only when both old switches were "1"; with limited "1" alone the result is still "1".
    m_sdf->SetValue("People.PrincipalMarrIL", limited == "1" && noMarriages ? "0" : "1");
    if (limited == "1" && parents == "1") {
        m_sdf->SetValue("People.ParentLifeES", "1");
    }
}

// The four sizes move from the style sections into every Exhibit Gallery item, so all galleries
// start out with the same values. The values must be taken before the egic section is deleted,
// because two of them live in it.
void CQVSdfUpgrade::SDF_File_ConvertGallerySizes() {
    std::string width = m_sdf->TakeValue("System-system-egib.width");
    std::string height = m_sdf->TakeValue("System-system-egib.height");
    std::string thumbWidth = m_sdf->TakeValue("System-system-egic.thumb-width");
    std::string thumbHeight = m_sdf->TakeValue("System-system-egic.thumb-height");
    m_sdf->DeleteNodes("//s[n='System-system-egic']");
    long long w = 0;
    long long tw = 0;
    // Sizes that are not whole numbers are carried over as they are.
    if (SdfText::ParseWhole(width, w) && SdfText::ParseWhole(thumbWidth, tw) && tw + 10 >= w) {
        width = thumbWidth;
    }
    for (XmlNode item :
         m_sdf->Documents().Values().Select(XmlNode(), "//item[@t='Exhibit Gallery']")) {
        XmlDoc::AppendElement(item, "box-width", width);
        XmlDoc::AppendElement(item, "box-height", height);
        XmlDoc::AppendElement(item, "thumb-width", thumbWidth);
        XmlDoc::AppendElement(item, "thumb-height", thumbHeight);
    }
}

void CQVSdfUpgrade::SDF_File_ConvertUserSelectors() {
    const std::string prefix = "User-user-u";
    for (XmlNode section : m_sdf->Documents().Values().Select(XmlNode(), "//s")) {
        std::string name = XmlDoc::ChildText(section, "n");
        long long number = 0;
        // The order of the tests matters: substr is reached only after the prefix has matched, so
        // its start can never lie beyond the end of the name. "User-user-u6" passes;
        // "User-user-u5" and a name with a non-numeric ending do not.
        if (name.rfind(prefix, 0) != 0 ||
            !SdfText::ParseWhole(name.substr(prefix.size()), number) || number <= 5) {
            continue;
        }
        for (XmlNode p : XmlDoc::Children(section, "p")) {
            XmlNode n = XmlDoc::FirstChild(p, "n");
            if (XmlDoc::Text(n) == "selector") {
                // Only the property names change, so the values stay attached to them. The
                // sections still carry their "u" names at this point; the "f" names come in a
                // later stage.
                XmlDoc::SetText(n, "selector-1");
            } else if (XmlDoc::Text(n) == "other") {
                XmlDoc::SetText(n, "parameters-1");
            }
        }
    }
}

// Replaces the listed chart texts with those of the site language, even where the file already has
// a text. A string missing from the defaults file leaves the current one in place. The language
// can still be an old key here, as it is translated only in the next stage.
void CQVSdfUpgrade::SDF_File_ConvertChartStrings() {
    std::string language = SdfText::LowerCase(m_sdf->GetValue("Language.Site Language"));
    for (const char* name :
         {"Collapse All", "Expand All", "Parent", "Mother", "Father", "Child", "Daughter", "Son"}) {
        std::string full = std::string("Chart Strings.") + name;
        std::string value = LanguageDefaults_GetValue(language, full);
        if (!value.empty()) {
            m_sdf->SetValue(full, value);
        }
    }
}

void CQVSdfUpgrade::SDF_File_ConvertTagGroups() {
    std::string xml;
    for (XmlNode item : m_sdf->Documents().Values().Select(
             XmlNode(), "/values/s[n='Tag Groups']/p[n='Groups']/item")) {
        xml += XmlDoc::OuterXml(item);
    }
    // Groups defined in the file take precedence. Only without any are the two old sequence
    // switches read and turned into a default set of groups.
    if (xml.empty()) {
        bool bmdbFirst = m_sdf->TakeValue("Format.BMDB First") == "1";
        bool byGroup = m_sdf->TakeValue("Format.Force BMDB Sequence") == "1";
        xml = CQVDefaultContent::TagGroups_DefaultXML(bmdbFirst, byGroup);
    }
    // The format is read without being taken, because the caller moves it to "Person Entry.Format"
    // afterwards.
    m_content->PersonEntry_AddDefaultSections(m_sdf->GetValue("Format.Format"), xml);
}

// Both quotes are part of the search text, so only a class value of exactly "menuside" matches.
// The replacement does not contain that quoted form, and a second run would change nothing.
void CQVSdfUpgrade::SDF_File_ConvertMenuSide() {
    // Only the texts change; an element that holds other elements is not rewritten as text.
    for (XmlNode node : m_sdf->Documents().Values().Select(
             XmlNode(), "//*[not(*) and contains(., '\"menuside\"')]")) {
        XmlDoc::SetText(node, SdfText::ReplaceAll(XmlDoc::Text(node), "\"menuside\"",
                                                  "\"menublock menuside\""));
    }
}

// The two lists are parallel: the label at an index belongs to the field at the same index. A file
// without the old property, or with an empty one, is left as it is.
void CQVSdfUpgrade::SDF_File_ConvertFlagField(const std::vector<std::string>& flagLabels,
                                              const std::vector<std::string>& flagFields) {
    if (!m_sdf->PropertyExists("People.Flag Field")) {
        return;
    }
    std::string field = m_sdf->GetValue("People.Flag Field");
    if (field.empty()) {
        return;
    }
    // The old property goes whether or not the project knows the field. If no field matches, the
    // current flag label is kept.
    m_sdf->DeleteNodes("//s[n='People']/p[n='Flag Field']");
    // The bound on both lists guards against lists of different length, and the first match wins.
    for (size_t i = 0; i < flagFields.size() && i < flagLabels.size(); ++i) {
        if (SdfText::EqualsNoCase(flagFields[i], field)) {
            m_sdf->SetValue("People.Flag Label", flagLabels[i]);
            break;
        }
    }
}
