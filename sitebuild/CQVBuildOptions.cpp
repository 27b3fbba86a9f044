/*
 * Turns the site file's properties and the build environment into the one BuildSettings object
 * that the rest of the build reads. Options_Load drives it: it sets defaults, lets the
 * person-entry format replace some of them, then calls the loaders one group at a time. The order
 * matters, because later loaders test values that earlier ones have settled, above all
 * OutputFormat, DetailFormat and HideMemos. On the way the user may be asked to confirm a choice,
 * and a refusal or a bad input folder ends the load with false. Values that cannot be used raise a
 * QVError instead.
 */
#include "narrative/CQVPersonSectionSettings.h"
#include "sitebuild/CQVBuild.h"

#include "templating/CQVPersonEntryFormat.h"
#include "templating/CQVProgramFiles.h"

#include "foundation/CFileChoice.h"
#include "foundation/CStrings.h"
#include "foundation/IMessageSink.h"
#include "foundation/Preferences.h"
#include "foundation/ProgramSettings.h"
#include "foundation/TextToolkit.h"
#include "platform/base/TextNoCase.h"
#include "sitebuild/CQVBuildWorkers.h"
#include "sitebuild/IBuildHost.h"
#include "sitebuild/SiteSwitches.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVCollationTable.h"
#include "templating/SortTable.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace fs = std::filesystem;

namespace {

// The entry of toList at the position of value in fromList (letter case ignored).
std::string Translate(const std::string& value, const std::string& fromList,
                      const std::string& toList) {
    // A value that has no position in fromList, or whose position lies beyond the end of toList,
    // comes back unchanged. Languages_Load relies on this to notice a failed lookup.
    CStrings strings;
    int index = strings.ListIndex(fromList, value, -1);
    if (index < 0)
        return value;
    std::string rest = toList;
    // Each pass cuts one entry and its two-character separator off the front. With index 1 and the
    // list x||y||z, one pass leaves y||z.
    for (int i = 0; i < index; ++i) {
        size_t at = rest.find("||");
        if (at == std::string::npos)
            return value;
        rest = rest.substr(at + 2);
    }
    // For the last entry no separator is found, and substr then takes everything that remains.
    return rest.substr(0, rest.find("||"));
}

} // namespace

// Gives the subfolder with its trailing slash, so that callers can append it to a path directly.
// The whole trimmed text must parse as a number equal to 1: "1.0" counts, while "1x" and an empty
// value give no subfolder.
std::string CQVBuild::MobileSiteFolder() const {
    std::string text(Text::TrimSpaceTabAndLineEnds(m_sdf->GetValue("Media.Mobile Media")));
    char* end = nullptr;
    // For empty text strtod is not called and end stays null, which is why the return tests for
    // empty text before it looks at *end.
    double value = text.empty() ? 0 : std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && value == 1 ? "site/" : "";
}

// Must run before PersonEntryFormat_Load, which passes IsXHTML on. The comparison is exact, so any
// spelling other than XHTML in capitals selects plain HTML. The site file is told the result too,
// to keep both in step.
void CQVBuild::HTMLFormat_Set() {
    m_settings.IsXHTML = m_sdf->GetValue("Site.HTML Format") == "XHTML";
    m_settings.TagClose = std::string(m_settings.IsXHTML ? "/>" : ">");
    m_settings.LineBreak = "<br" + m_settings.TagClose;
    m_sdf->SetIsXHTML(m_settings.IsXHTML);
}

namespace {

// The site file's properties as the build settings read them.
class SiteValues {
public:
    explicit SiteValues(const CQVDFile& sdf) : m_sdf(sdf) {}
    const CQVDFile& File() const { return m_sdf; }
    std::string Text(const std::string& name) const { return m_sdf.GetValue(name); }
    std::string PE(const std::string& name, const std::string& fallback = "") const {
        return m_sdf.GetPEValue(name, fallback);
    }
    // A property that must hold a number, read as a switch (1 on).
    bool Number(const std::string& name) const {
        // Only the value 1 is on; 0, 2 or -1 all read as off.
        return SiteSwitches::Number(Text(name), name) == 1;
    }
    // Compares the text itself and parses nothing, so "1.0" is off here although Number would take
    // it as 1.
    bool IsOne(const std::string& name) const { return Text(name) == "1"; }
    int32_t Long(const std::string& name) const {
        // Fractions are rounded, not cut off. In the default rounding mode halves go to the even
        // neighbour: 2.5 gives 2 and 3.5 gives 4.
        double value = std::nearbyint(SiteSwitches::Number(Text(name), name));
        // Tested while the value is still a double, because converting one that does not fit into
        // an int32_t is undefined. 2147483648 is the first whole number refused at the upper end.
        if (value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max())
            throw QVError(6, "Overflow (" + name + ")", "Options_Load");
        return static_cast<int32_t>(value);
    }
    int16_t Choice(const std::string& name) const {
        return static_cast<int16_t>(m_sdf.GetChoiceIndex(name, 0));
    }

private:
    // Held by reference and not owned: the site file has to outlive this reader.
    const CQVDFile& m_sdf;
};

// "BMDB Only" 1, "Never" 2, anything else (always) 0.
int LabelChoice(const SiteValues& site, const std::string& name) {
    const std::string text = site.Text(name);
    return text == "BMDB Only" ? 1 : text == "Never" ? 2 : 0;
}

// Runs after PersonEntryFormat_Load and before People_Load. A DetailFormat of 2 is the starting
// value from Defaults_Set; if the entry format leaves it at 2, the site's own choice takes its
// place, otherwise the format's value stands.
void Labels_Load(BuildSettings& s, const SiteValues& site) {
    if (s.DetailFormat == 2)
        s.DetailFormat = site.Choice("Body Tags.Detail Format");
    s.ShowTagLabel = LabelChoice(site, "Body Tags.Show Tag Label");
    s.ShowRoleOfPrincipal = LabelChoice(site, "Body Tags.Show Principal Role Name");
    s.ShowRoleOfWitness = LabelChoice(site, "Body Tags.Show Witness Role Name");
}

// The markup around each part of a name: none in a text file, else a span per part (the
// surname's style alone when the site asks for it).
void NameParts_Load(BuildSettings& s, const SiteValues& site) {
    // Closes each filled template, both the bare ones and those with a span.
    const std::string end(1, '\x01');
    // Ten slots are made but only 0 to 6 are filled below; 7 to 9 stay empty strings for either
    // kind of output.
    s.NamePartTemplates.assign(10, "");
    if (s.OutputFormat != 0) {
        for (int i = 0; i <= 6; ++i)
            s.NamePartTemplates[i] = "|" + end;
        return;
    }
    const bool surnameOnly = site.Number("Names.Surname Style Only");
    auto span = [&](const char* cls) {
        return std::string("<span class=\"") + cls + "\">|</span>" + end;
    };
    // Slots 3, 4 and 6 keep their span whatever the surname switch says. Slots 0, 1, 2 and 5 fall
    // back to the bare bar, the same template a text file gets, when the switch is on.
    s.NamePartTemplates[3] = span("nps");
    s.NamePartTemplates[4] = span("ns");
    s.NamePartTemplates[6] = span("no");
    s.NamePartTemplates[0] = surnameOnly ? "|" + end : span("nt");
    s.NamePartTemplates[1] = surnameOnly ? "|" + end : span("np");
    s.NamePartTemplates[2] = surnameOnly ? "|" + end : span("ng");
    s.NamePartTemplates[5] = surnameOnly ? "|" + end : span("nu");
}

void People_Load(BuildSettings& s, const SiteValues& site) {
    // Read first, because hiding memos overrides both the relationship memo and the primary name
    // memo below.
    s.HideMemos = site.Number("Memo.Suppress Memo");
    // The property is worded as a suppression, so the test is turned round: exactly 0 shows the
    // memo, and any other number hides it.
    s.ShowRelationshipMemo = SiteSwitches::Number(site.Text("Memo.Suppress Relationship Memo"),
                                                  "Memo.Suppress Relationship Memo") == 0 &&
                             !s.HideMemos;
    s.ShowExcludedData = site.Number("Database.Show Excluded Data") ? 1 : 0;
    s.PrimaryTagsOnly = site.Number("Database.Primary Tags Only");
    s.IncludeWitnessedEvents = site.Number("Database.Include Witnessed Events");
    s.OmitSortDateOnlyBirths = site.Number("Database.Omit SortDate-Only Birth Events");
    s.ShowPrimaryNameMemo = site.Number("Names.Show Primary Name Memo") && !s.HideMemos;
    s.PronounSubstitution = site.Choice("Names.Pronoun Substitution");
    s.ShowSurnameCounts = site.Number("Names.Show Surname Counts");
    s.SnSectionOn = site.PE("sn.enabled") == "1";
    s.FsSectionOn = site.PE("fs.enabled") == "1";
    s.PsSectionOn = site.PE("ps.enabled") == "1";
    // Depends on the final DetailFormat, so Labels_Load must already have replaced a value of 2.
    s.AddParentSentence = site.Number("Body Tags.Add Parent Sentence") && s.DetailFormat == 1;
    s.MissingPerson = site.Text("People Strings.Missing Person String");
}

// The family explorer's button and the options its script starts with.
void FamilyExplorer_Load(BuildSettings& s, const SiteValues& site) {
    CStrings strings;
    s.FamExpButtonText = site.Text("Family Explorer Strings.Button Text");
    // Icon is the fallback for a site without this option. The pedigree button uses the same one.
    const std::string format = site.PE("fex.fex-format", "Icon");
    s.FamExpShowIcon = CQVPersonSectionSettings::ButtonShowsIcon(format);
    s.FamExpShowText = CQVPersonSectionSettings::ButtonShowsText(format, s.FamExpButtonText);
    // Three conditions must hold together: the section is switched on, the output is not a text
    // file, and the button has an icon or a text to show.
    s.FamExpEnabled = SiteSwitches::Number(site.PE("fex.enabled"), "fex.enabled") == 1 &&
                      s.OutputFormat == 0 && (s.FamExpShowIcon || s.FamExpShowText);
    // Drops the first character of the suffix, so ".htm" becomes "htm". A suffix of one character
    // or none gives an empty file type.
    const std::string suffix = s.PageSuffix.size() > 1 ? s.PageSuffix.substr(1) : "";
    // Builds one script statement as text. The two headings are free text from the site file, so
    // they are escaped before they go between double quotes. With the default name format and the
    // suffix ".htm" the statement ends in surnameFirst:true,groupPrefix:"../",filetype:'htm'}; and
    // the missing quotes around true are intended, as it is a boolean.
    s.FamExpOptions =
        "famexp_data.oOptions={siblingHeading:\"" +
        strings.JSEscape(site.Text("Family Explorer Strings.Siblings Heading")) +
        "\",childrenHeading:\"" +
        strings.JSEscape(site.Text("Family Explorer Strings.Partners & Children Heading")) +
        "\",surnameFirst:" +
        (site.PE("fex.fex-name-format", "Surname First") == "Surname First" ? "true," : "false,") +
        "groupPrefix:\"../\",filetype:'" + suffix + "'};";
}

// The interactive pedigree's button, and whether its page is needed at all.
void Pedigree_Load(BuildSettings& s, const SiteValues& site) {
    s.PedigreeButtonText = site.Text("Interactive Pedigree Strings.Button Text");
    // The option is spelt fex-format under the dp prefix as well, just as for the family explorer.
    const std::string format = site.PE("dp.fex-format", "Icon");
    s.PedigreeShowIcon = CQVPersonSectionSettings::ButtonShowsIcon(format);
    s.PedigreeShowText = CQVPersonSectionSettings::ButtonShowsText(format, s.PedigreeButtonText);
    s.PedigreeEnabled = SiteSwitches::Number(site.PE("dp.enabled"), "dp.enabled") == 1 &&
                        s.OutputFormat == 0 && (s.PedigreeShowIcon || s.PedigreeShowText);
    // The page can be needed while the button is off: a Pedigree Link item selected from the site
    // file is enough. PedigreeEnabled has to be set before this.
    s.PedigreePageNeeded =
        s.PedigreeEnabled || !site.File().SelectUserItems("Pedigree Link", true, false, "").empty();
}

void Sections_Load(BuildSettings& s, const SiteValues& site) {
    const CQVDFile& sdf = site.File();
    s.ImSectionOn = site.PE("im.enabled") == "1";
    s.AllSpouses = CQVPersonSectionSettings::AllSpouses(sdf);
    s.MarriageTagThreshold = CQVPersonSectionSettings::MarriageTagThreshold(sdf);
    // Both switches are cleared first, so a text file leaves them off even if the same settings
    // were loaded earlier with other values.
    s.PlaceIndexEnabled = false;
    s.ExhibitGalleryEnabled = false;
    if (s.OutputFormat == 0) {
        // The loop body runs at most once: the first Place Index item alone decides, and with no
        // such item the index stays off.
        for (const XmlNode& item : sdf.SelectUserItems("Place Index", false, false, "")) {
            s.PlaceIndexEnabled = XmlDoc::ChildText(item, "enabled") == "1";
            break;
        }
        s.ExhibitGalleryEnabled = sdf.CountUserItemsOfType("Exhibit Gallery", true, false) > 0;
    }
    s.ParagraphIndent = site.Text("Sentence Strings.Paragraph Indent");
    s.ParagraphTwoIndent = site.Text("Sentence Strings.Paragraph Two Indent");
}

void Sources_Load(BuildSettings& s, const SiteValues& site) {
    s.ShowCitations = site.Number("Sources.Show Citations");
    s.ScriptEMail = site.Number("Sources.Script EMail Addresses");
    s.ShowCitationSourceNumbers = site.Number("Sources.Show Citation Source Numbers");
    // Source pages need more than their own switch: the output must not be a text file, and
    // citations and their source numbers must both be shown. The two citation switches are
    // therefore read above.
    s.ShowSources = site.Number("Sources.Show Sources") && s.OutputFormat == 0 && s.ShowCitations &&
                    s.ShowCitationSourceNumbers;
    s.SourceSentence = site.Choice("Sources.Source Sentence");
    s.TruncateLongURLs = site.Number("Sources.Truncate Long URLs");
}

void PageSizes_Load(BuildSettings& s, const SiteValues& site) {
    s.PeoplePerPage = site.Long("Page Sizes.People per Page");
    s.PersonPagesPerGroup = site.Long("Page Sizes.Person Pages per Group");
    s.TitleIsPersonName = site.IsOne("Page Sizes.Set Page Title to Person's Name");
    // One script per person only has an effect when a page holds several people, so with one
    // person per page it is forced off. PeoplePerPage must be read first.
    s.OnePersonScript = site.IsOne("Page Sizes.One Person Script") && s.PeoplePerPage > 1;
    s.NamesPerIndexPage = site.Long("Page Sizes.Names per Index Page");
    s.NameIndexSurnameRepeat = site.Long("Page Sizes.Name Index Surname Repeat");
    s.SourcesPerPage = site.Long("Page Sizes.Sources per Page");
    // A group size of 0 or less is accepted while groups are off. With groups on it stops the load
    // with an error that names the value.
    s.UsePersonPageGroups = site.IsOne("Page Sizes.Use Person Page Groups");
    // Pages are divided among the group folders by this number.
    if (s.UsePersonPageGroups && s.PersonPagesPerGroup < 1)
        throw QVError(-1,
                      "Page Sizes.Person Pages per Group is " +
                          std::to_string(s.PersonPagesPerGroup) +
                          ": it must be 1 or more while person pages are kept in group "
                          "folders.",
                      "Options_Load");
}

// Which exhibits of which owner a page shows, by owner (row) and kind of exhibit (column).
void ExhibitOptions_Load(BuildSettings& s, const SiteValues& site) {
    // The table is flat: 7 rows of 6 columns, 42 slots. Row 5 and columns 0 and 4 are never filled
    // and stay 0, as does the whole table for a text file.
    s.ExhibitOptions.assign(42, 0);
    if (s.OutputFormat != 0)
        return;
    // Maps the six names of each group below to their rows. The last name goes to row 6, which
    // leaves row 5 out.
    static const int rows[] = {0, 1, 2, 3, 4, 6};
    static const char* columns[][7] = {{"2", "Primary Person Image", "Other Person Images",
                                        "Event Images", "Source Images", "Citation Images",
                                        "Place Images"},
                                       {"1", "Primary Person Text", "Person Text", "Event Text",
                                        "Source Text", "Citation Text", "Place Text"},
                                       {"5", "Primary Person Video", "Person Video", "Event Video",
                                        "Source Video", "Citation Video", "Place Video"},
                                       {"3", "Primary Person Audio", "Person Audio", "Event Audio",
                                        "Source Audio", "Citation Audio", "Place Audio"}};
    for (const auto& column : columns) {
        // The first string of each group is its column number as a digit. Event Text is the third
        // name (r = 2) of the group with column 1, so it lands in slot 2 * 6 + 1 = 13; Place
        // Images lands in 6 * 6 + 2 = 38. The highest slot reached is 6 * 6 + 5 = 41, the last
        // one, so a new row or column needs a larger table.
        int type = column[0][0] - '0';
        for (int r = 0; r < 6; ++r)
            s.ExhibitOptions[rows[r] * 6 + type] =
                site.File().GetChoiceIndex(std::string("Exhibits.") + column[r + 1], 0);
    }
}

// Where the exhibit files go and how pages link to them: the site's folder, its "exhibits/"
// folder, or a folder beside the site named after the site file.
void ExhibitFolder_Load(BuildSettings& s, const SiteValues& site, const std::string& output,
                        const std::string& mobileFolder) {
    // The mobile folder is either empty or ends in a slash, and output arrives with a trailing
    // separator, so the parts are simply joined.
    const std::string& m = mobileFolder;
    const std::string& title = site.File().FileTitle();
    switch (site.Choice("Exhibits.Exhibit Folder")) {
    case 0:
        // Exhibits sit beside the pages, so links need no folder in front of the file name.
        s.ExhibitFolderPath = output + m;
        s.ExhibitFolderURL.clear();
        break;
    case 1:
        s.ExhibitFolderPath = output + m + "exhibits/";
        s.ExhibitFolderURL = "exhibits/";
        break;
    case 2:
        // The folder lies next to the output folder and is the same with or without a mobile
        // folder; only the link differs. For the title smith the link is ../smith-x/, but pages
        // inside the mobile folder are one level deeper and need ../../smith-x/.
        s.ExhibitFolderPath = output + "../" + title + "-x/";
        s.ExhibitFolderURL = (m.empty() ? "" : "../") + std::string("../") + title + "-x/";
        break;
    default:
        break;
    }
}

void Exhibits_Load(BuildSettings& s, const SiteValues& site) {
    s.ResizeEmbeddedImages = site.Number("Exhibits.Resize Embedded Images");
    s.EmbeddedWidth = site.Long("Exhibits.Embedded Width");
    s.EmbeddedHeight = site.Long("Exhibits.Embedded Height");
    // Slot 2 is row 0, column 2 of the exhibit table, the choice for Primary Person Image.
    // ExhibitOptions_Load must have filled it; with images of that kind off, the index has no icon
    // either.
    s.IndexIconForPrimaryImage =
        site.Number("Exhibits.Index Icon for Primary Image") && s.ExhibitOptions[2] != 0;
    s.TextIsPreformatted = site.Number("Exhibits.Text Is Preformatted");
    s.ExhibitsLinkedForWitnesses = site.Number("Exhibits.Exhibits Linked for Witnesses");
    s.IncludeBackLinks = site.Number("Exhibits.Include Back-Links");
    s.PersonIdParameter = "pid";
    s.PrimaryTagMarker = site.Text("Tag Strings.Primary Tag Marker");
    s.HasCharts = site.File().CountUserItemsOfType("Chart", true, false) > 0;
}

// The site's canonical address with forward slashes and a trailing one; none on mobile media.
std::string CanonicalBase(const SiteValues& site, bool mobile) {
    // Trimmed before the tests below, so a value of spaces alone counts as no address.
    std::string base(Text::TrimSpaceTabAndLineEnds(site.Text("Site.Canonical Base URL")));
    if (mobile || base.empty())
        return {};
    for (char& c : base)
        if (c == '\\')
            c = '/';
    if (base.back() != '/')
        base += '/';
    return base;
}

void Defaults_Set(BuildSettings& s, const CQVBuild::Environment& env) {
    s.ParentDepth = 1;
    // 2 means not yet decided: Labels_Load replaces it with the site's choice if the person-entry
    // format has not set another value.
    s.DetailFormat = 2;
    s.OutputFormat = 0;
    s.RemovePrefix = true;
    s.Narrative = false;
    s.ExhibitFormat = 0;
    // Set this early because FamilyExplorer_Load derives the script's file type from the suffix.
    s.PageSuffix = env.PageSuffix;
    s.URLPrefix = env.URLPrefix;
    s.LinkExtensions = env.LinkExtensions;
}

// Shared libraries need the Internet: the user confirms them once (a mobile-media site never
// uses them). False when the build is not to go on.
bool SharedLibraries_Confirm(CQVDFile& site, CQVBuild::Environment& env, IMessageSink& messages,
                             IBuildHost& host) {
    const bool mobile = SiteSwitches::NumberIsOne(site, "Media.Mobile Media");
    if (mobile && SiteSwitches::NumberIsOne(site, "Media.Use Shared Libraries")) {
        // On mobile media the switch is turned off in the site file itself, not just for this
        // load, and the user is not asked.
        site.SetValue("Media.Use Shared Libraries", "0");
        return true;
    }
    if (mobile || !SiteSwitches::NumberIsOne(site, "Media.Use Shared Libraries") ||
        !env.ShowLibraryWarning)
        return true;
    std::string text =
        std::string("Media.Use Shared Libraries is checked. To use all the features of") +
        " the site will require an active connection to the Internet. Please see the" +
        " Media section Help page for more information." + "\r\n\r\n" +
        "Click [OK] to build the site.\r\n" + "Click [Cancel] to stop building the site.\r\n" +
        "Click [Help] to stop building the site and open the Media section help page.";
    // The answer is the position of the button: 0 OK, 1 Cancel, 2 Help. Help opens the page and
    // then stops the build just as Cancel does.
    int16_t answer = Preferences::AskMessage(messages, text, {"OK", "Cancel", "Help"}, 0);
    if (answer == 2)
        host.HelpPage_Open("secmedia.htm");
    if (answer != 0)
        return false;
    // This is why env is passed as changeable: later loads with the same environment do not ask
    // again. The program settings are optional, and where they are present the warning is turned
    // off there too.
    env.ShowLibraryWarning = false;
    if (env.Settings)
        env.Settings->ShowLibraryWarning_Off();
    return true;
}

// The person-entry format may replace the values it is given.
void PersonEntryFormat_Load(BuildSettings& s, CQVPersonEntryFormat& entryFormat,
                            const CQVBuild::Environment& env, const CQVDFile& site) {
    // The values go in as a copy and are all copied back after the call, so the format's changes
    // reach the settings in one place. A new field that the format may replace needs both copies.
    PersonEntryFormatSettings format;
    format.ParentDepth = s.ParentDepth;
    format.DetailFormat = s.DetailFormat;
    format.OutputFormat = s.OutputFormat;
    format.ExhibitFormat = s.ExhibitFormat;
    format.RemovePrefix = s.RemovePrefix;
    format.Narrative = s.Narrative;
    CQVProgramFiles files(env.ProgramFolder.string(), env.UserDataFolder);
    entryFormat.XML_SetFormat(files.Formats, site.GetValue("Person Entry.Format"), s.IsXHTML,
                              format);
    // From here on OutputFormat may differ from the default 0. Anything that tests it has to run
    // after this function.
    s.ParentDepth = format.ParentDepth;
    s.DetailFormat = format.DetailFormat;
    s.OutputFormat = format.OutputFormat;
    s.ExhibitFormat = format.ExhibitFormat;
    s.RemovePrefix = format.RemovePrefix;
    s.Narrative = format.Narrative;
    // Goes one way only: the format reports the grouping and is given no starting value from the
    // settings.
    s.FieldsListsByKind = format.GroupByKind;
}

bool InputFolder_Check(const fs::path& folder, IMessageSink& messages) {
    // With an error code is_directory does not throw on a file system error; an unreadable path is
    // then reported to the user like a missing one.
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    Preferences::ShowMessage(messages, "Folder " + folder.string() + " does not exist. " +
                                           "Please use a valid directory.");
    return false;
}

// Source pages that show e-mail addresses in the clear: the user confirms them.
bool SourceEMail_Confirm(const BuildSettings& s, IMessageSink& messages) {
    // Asks only when source pages will be made and their addresses are not scripted. Both values
    // come from Sources_Load, which must have run.
    if (!s.ShowSources || s.ScriptEMail)
        return true;
    std::string text = std::string("You have chosen to include email addresses if they exist in") +
                       " your source definitions. This allows bulk e-mail senders" +
                       " to \"harvest\" email address from your web site. Your fellow" +
                       " researchers may not appreciate that." + "\r\n\r\n" +
                       "Please confirm your choice by clicking [OK]. Click [Cancel]" +
                       " to go back and change choice.";
    return Preferences::AskMessage(messages, text, {"OK", "Cancel"}, 0) == 0;
}

// The languages of sentences and of the site, the site's culture code, and the collation of
// the site's sort sequence.
void Languages_Load(BuildSettings& s, const CQVBuild::Environment& env, const CQVDFile& site,
                    CQVScriptHost& scriptHost, IMessageSink& messages) {
    s.SentenceLanguage =
        Translate(site.GetValue("Language.Sentence Language"), env.LanguageNames, env.LanguageKeys);
    s.SiteLanguage =
        Translate(site.GetValue("Language.Site Language"), env.LanguageNames, env.LanguageKeys);
    // Looks up the key found just above, not the name the site file holds, so SiteLanguage has to
    // be translated first.
    s.SiteCultureCode = Translate(s.SiteLanguage, env.LanguageKeys, env.LanguageCodes);
    // Translate returns its input when it finds no entry, so an unchanged value means that no
    // culture code is known. It is cleared so that a language key is not taken for a code.
    if (s.SiteCultureCode == s.SiteLanguage)
        s.SiteCultureCode.clear();
    CQVCollationTable collation(env.Collation);
    // Problems with the sort sequence are passed to the user through the callback, which borrows
    // messages for the length of this call.
    SortTable::SortTable_Load(
        site.GetValue("Language.Sort Sequence"), (env.ProgramFolder / "Sorts").string(), collation,
        scriptHost,
        [&messages](const std::string& text) { Preferences::ShowMessage(messages, text); });
}

} // namespace

// Writes straight into m_settings, so after a false return or an error the values loaded up to
// that point remain there. Only a return of true means that the settings are complete.
bool CQVBuild::Options_Load() {
    try {
        const SiteValues site(*m_sdf);
        BuildSettings& s = m_settings;
        Defaults_Set(s, m_env);
        // Comes before the other loaders, so that a user who cancels is not first faced with
        // errors from other properties.
        if (!SharedLibraries_Confirm(*m_sdf, m_env, *m_messages, m_workers->Host()))
            return false;
        s.PeSectionOff = site.PE("pe.enabled") != "1";
        HTMLFormat_Set();
        // Settles OutputFormat and DetailFormat for the loaders that follow; moving one of those
        // above this call would make it work with the defaults.
        PersonEntryFormat_Load(s, *m_format, m_env, *m_sdf);
        Labels_Load(s, site);
        NameParts_Load(s, site);
        s.IgnoreSortNames = site.Number("Names.Ignore SortSurname and SortGiven");
        s.ShowSourceErrors =
            CFileChoice::ProgramIni(m_env.ProgramFolder.string(), m_env.UserDataFolder)
                .GetBoolean("Debug", "ShowSourceErrors", false);
        s.PlaceFormat = site.Choice("Places.Place Format");
        s.OmitNonPrimaryParents = site.Number("Database.Omit Non-Primary Parents");
        if (!InputFolder_Check(m_inputFolder, *m_messages))
            return false;
        People_Load(s, site);
        FamilyExplorer_Load(s, site);
        Pedigree_Load(s, site);
        Sections_Load(s, site);
        Sources_Load(s, site);
        if (!SourceEMail_Confirm(s, *m_messages))
            return false;
        PageSizes_Load(s, site);
        ExhibitOptions_Load(s, site);
        // Joining an empty name adds the trailing separator that ExhibitFolder_Load needs. A text
        // file never gets the mobile subfolder.
        ExhibitFolder_Load(s, site, (m_outputFolder / "").string(),
                           s.OutputFormat != 0 ? "" : MobileSiteFolder());
        Exhibits_Load(s, site);
        Languages_Load(s, m_env, *m_sdf, PageScriptHost(), *m_messages);
        // The site is unframed only when the value is the word none in any letter case. The length
        // test keeps out longer texts that merely contain it, and an empty value counts as framed.
        s.SiteIsFramed =
            !(site.Text("Default Layout.Frames").size() == 4 &&
              Text::FindNoCase(site.Text("Default Layout.Frames"), "none") != std::string::npos);
        s.CanonicalBaseURL = CanonicalBase(site, site.Number("Media.Mobile Media"));
        return true;
    } catch (const QVError& error) {
        // Keeps the number and description but names this function as the origin, whichever loader
        // failed. Exceptions of other types pass through unchanged.
        throw QVError(error.Number(), error.Description(), "Options_Load");
    }
}
