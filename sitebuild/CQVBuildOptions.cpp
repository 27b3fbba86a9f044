#include "narrative/CQVPersonSectionSettings.h"
#include "sitebuild/CQVBuild.h"

#include "templating/CQVPersonEntryFormat.h"
#include "templating/CQVProgramFiles.h"

#include "foundation/CFileChoice.h"
#include "foundation/CStrings.h"
#include "foundation/IMessageSink.h"
#include "foundation/Preferences.h"
#include "foundation/ProgramSettings.h"
#include "sitebuild/IBuildHost.h"
#include "sitedef/CQVDFile.h"
#include "templating/CQVCollationTable.h"
#include "templating/SortTable.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

// A property text read as a number; text that is not one is a type mismatch.
double ToNumber(const std::string& text, const std::string& name) {
    std::string trimmed = Trim(text);
    char* end = nullptr;
    double value = trimmed.empty() ? 0 : std::strtod(trimmed.c_str(), &end);
    if (trimmed.empty() || *end != '\0')
        throw QVError(13, "Type mismatch (" + name + "=\"" + text + "\")", "Options_Load");
    return value;
}

bool ContainsNoCase(const std::string& text, const std::string& part) {
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(part) != std::string::npos;
}

// The entry of toList at the position of value in fromList (letter case ignored).
std::string Translate(const std::string& value, const std::string& fromList,
                      const std::string& toList) {
    CStrings strings;
    int index = strings.ListIndex(fromList, value, -1);
    if (index < 0)
        return value;
    std::string rest = toList;
    for (int i = 0; i < index; ++i) {
        size_t at = rest.find("||");
        if (at == std::string::npos)
            return value;
        rest = rest.substr(at + 2);
    }
    return rest.substr(0, rest.find("||"));
}

} // namespace

bool CQVBuild::Number(const std::string& name) const {
    return ToNumber(m_sdf->GetValue(name), name) == 1;
}

bool CQVBuild::TextIsOne(const std::string& name) const {
    return m_sdf->GetValue(name) == "1";
}

int32_t CQVBuild::Long(const std::string& name) const {
    double value = std::nearbyint(ToNumber(m_sdf->GetValue(name), name));
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw QVError(6, "Overflow (" + name + ")", "Options_Load");
    return static_cast<int32_t>(value);
}

std::string CQVBuild::MobileSiteFolder() const {
    std::string text = Trim(m_sdf->GetValue("Media.Mobile Media"));
    char* end = nullptr;
    double value = text.empty() ? 0 : std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && value == 1 ? "site/" : "";
}

void CQVBuild::HTMLFormat_Set() {
    m_settings.IsXHTML = m_sdf->GetValue("Site.HTML Format") == "XHTML";
    m_settings.TagClose = std::string(m_settings.IsXHTML ? "/>" : ">");
    m_settings.LineBreak = "<br" + m_settings.TagClose;
    m_sdf->SetIsXHTML(m_settings.IsXHTML);
}

bool CQVBuild::Options_Load() {
    try {
        BuildSettings& s = m_settings;
        s.ParentDepth = 1;
        s.DetailFormat = 2;
        s.OutputFormat = 0;
        s.RemovePrefix = true;
        s.Narrative = false;
        s.ExhibitFormat = 0;
        s.PageSuffix = m_env.PageSuffix;
        s.URLPrefix = m_env.URLPrefix;
        s.LinkExtensions = m_env.LinkExtensions;

        const bool mobile = Number("Media.Mobile Media");
        if (mobile && Number("Media.Use Shared Libraries")) {
            m_sdf->SetValue("Media.Use Shared Libraries", "0");
        } else if (!mobile && Number("Media.Use Shared Libraries") && m_env.ShowLibraryWarning) {
            std::string text =
                std::string("Media.Use Shared Libraries is checked. To use all the features of") +
                " the site will require an active connection to the Internet. Please see the" +
                " Media section Help page for more information." + "\r\n\r\n" +
                "Click [OK] to build the site.\r\n" +
                "Click [Cancel] to stop building the site.\r\n" +
                "Click [Help] to stop building the site and open the Media section help page.";
            int16_t answer =
                Preferences::AskMessage(*m_messages, text, {"OK", "Cancel", "Help"}, 0);
            if (answer == 2)
                m_host->HelpPage_Open("secmedia.htm");
            if (answer != 0)
                return false;
            m_env.ShowLibraryWarning = false;
            if (m_env.Settings)
                m_env.Settings->ShowLibraryWarning_Off();
        }

        s.PeSectionOff = m_sdf->GetPEValue("pe.enabled", "") != "1";
        HTMLFormat_Set();
        {
            PersonEntryFormatSettings format;
            format.ParentDepth = s.ParentDepth;
            format.DetailFormat = s.DetailFormat;
            format.OutputFormat = s.OutputFormat;
            format.ExhibitFormat = s.ExhibitFormat;
            format.RemovePrefix = s.RemovePrefix;
            format.Narrative = s.Narrative;
            CQVProgramFiles files(m_env.ProgramFolder.string(), m_env.UserDataFolder);
            m_format->XML_SetFormat(files.Formats, m_sdf->GetValue("Person Entry.Format"),
                                    s.IsXHTML, format);
            s.ParentDepth = format.ParentDepth;
            s.DetailFormat = format.DetailFormat;
            s.OutputFormat = format.OutputFormat;
            s.ExhibitFormat = format.ExhibitFormat;
            s.RemovePrefix = format.RemovePrefix;
            s.Narrative = format.Narrative;
            s.FieldsListsByKind = format.GroupByKind;
        }
        if (s.DetailFormat == 2)
            s.DetailFormat =
                static_cast<int16_t>(m_sdf->GetChoiceIndex("Body Tags.Detail Format", 0));
        auto labelChoice = [&](const std::string& name) {
            std::string text = m_sdf->GetValue(name);
            return text == "BMDB Only" ? 1 : text == "Never" ? 2 : 0;
        };
        s.ShowTagLabel = labelChoice("Body Tags.Show Tag Label");
        s.ShowRoleOfPrincipal = labelChoice("Body Tags.Show Principal Role Name");
        s.ShowRoleOfWitness = labelChoice("Body Tags.Show Witness Role Name");

        const bool textOutput = s.OutputFormat != 0;
        const std::string end(1, '\x01');
        s.NamePartTemplates.assign(10, "");
        if (textOutput) {
            for (int i = 0; i <= 6; ++i)
                s.NamePartTemplates[i] = "|" + end;
        } else {
            const bool surnameOnly = Number("Names.Surname Style Only");
            auto span = [&](const char* cls) {
                return std::string("<span class=\"") + cls + "\">|</span>" + end;
            };
            s.NamePartTemplates[3] = span("nps");
            s.NamePartTemplates[4] = span("ns");
            s.NamePartTemplates[6] = span("no");
            s.NamePartTemplates[0] = surnameOnly ? "|" + end : span("nt");
            s.NamePartTemplates[1] = surnameOnly ? "|" + end : span("np");
            s.NamePartTemplates[2] = surnameOnly ? "|" + end : span("ng");
            s.NamePartTemplates[5] = surnameOnly ? "|" + end : span("nu");
        }
        s.IgnoreSortNames = Number("Names.Ignore SortSurname and SortGiven");
        s.ShowSourceErrors =
            CFileChoice::ProgramIni(m_env.ProgramFolder.string(), m_env.UserDataFolder)
                .GetBoolean("Debug", "ShowSourceErrors", false);
        s.PlaceFormat = static_cast<int16_t>(m_sdf->GetChoiceIndex("Places.Place Format", 0));
        s.OmitNonPrimaryParents = Number("Database.Omit Non-Primary Parents");

        std::error_code error;
        if (!fs::is_directory(m_inputFolder, error)) {
            Preferences::ShowMessage(*m_messages, "Folder " + m_inputFolder.string() +
                                                      " does not exist. " +
                                                      "Please use a valid directory.");
            return false;
        }

        s.HideMemos = Number("Memo.Suppress Memo");
        s.ShowRelationshipMemo = ToNumber(m_sdf->GetValue("Memo.Suppress Relationship Memo"),
                                          "Memo.Suppress Relationship Memo") == 0 &&
                                 !s.HideMemos;
        s.ShowExcludedData = Number("Database.Show Excluded Data") ? 1 : 0;
        s.PrimaryTagsOnly = Number("Database.Primary Tags Only");
        s.IncludeWitnessedEvents = Number("Database.Include Witnessed Events");
        s.OmitSortDateOnlyBirths = Number("Database.Omit SortDate-Only Birth Events");
        s.ShowPrimaryNameMemo = Number("Names.Show Primary Name Memo") && !s.HideMemos;
        s.PronounSubstitution =
            static_cast<int16_t>(m_sdf->GetChoiceIndex("Names.Pronoun Substitution", 0));
        s.ShowSurnameCounts = Number("Names.Show Surname Counts");
        s.SnSectionOn = m_sdf->GetPEValue("sn.enabled", "") == "1";
        s.FsSectionOn = m_sdf->GetPEValue("fs.enabled", "") == "1";
        s.PsSectionOn = m_sdf->GetPEValue("ps.enabled", "") == "1";
        s.AddParentSentence = Number("Body Tags.Add Parent Sentence") && s.DetailFormat == 1;

        s.MissingPerson = m_sdf->GetValue("People Strings.Missing Person String");
        CStrings strings;
        s.FamExpButtonText = m_sdf->GetValue("Family Explorer Strings.Button Text");
        std::string fexFormat = m_sdf->GetPEValue("fex.fex-format", "Icon");
        s.FamExpShowIcon = CQVPersonSectionSettings::ButtonShowsIcon(fexFormat);
        s.FamExpShowText = CQVPersonSectionSettings::ButtonShowsText(fexFormat, s.FamExpButtonText);
        s.FamExpEnabled = ToNumber(m_sdf->GetPEValue("fex.enabled", ""), "fex.enabled") == 1 &&
                          !textOutput && (s.FamExpShowIcon || s.FamExpShowText);
        std::string suffix = s.PageSuffix.size() > 1 ? s.PageSuffix.substr(1) : "";
        s.FamExpOptions =
            "famexp_data.oOptions={siblingHeading:\"" +
            strings.JSEscape(m_sdf->GetValue("Family Explorer Strings.Siblings Heading")) +
            "\",childrenHeading:\"" +
            strings.JSEscape(
                m_sdf->GetValue("Family Explorer Strings.Partners & Children Heading")) +
            "\",surnameFirst:" +
            (m_sdf->GetPEValue("fex.fex-name-format", "Surname First") == "Surname First"
                 ? "true,"
                 : "false,") +
            "groupPrefix:\"../\",filetype:'" + suffix + "'};";
        s.PedigreeButtonText = m_sdf->GetValue("Interactive Pedigree Strings.Button Text");
        std::string dpFormat = m_sdf->GetPEValue("dp.fex-format", "Icon");
        s.PedigreeShowIcon = CQVPersonSectionSettings::ButtonShowsIcon(dpFormat);
        s.PedigreeShowText =
            CQVPersonSectionSettings::ButtonShowsText(dpFormat, s.PedigreeButtonText);
        s.PedigreeEnabled = ToNumber(m_sdf->GetPEValue("dp.enabled", ""), "dp.enabled") == 1 &&
                            !textOutput && (s.PedigreeShowIcon || s.PedigreeShowText);
        s.PedigreePageNeeded =
            s.PedigreeEnabled || !m_sdf->SelectUserItems("Pedigree Link", true, false, "").empty();

        s.ImSectionOn = m_sdf->GetPEValue("im.enabled", "") == "1";
        s.AllSpouses = CQVPersonSectionSettings::AllSpouses(*m_sdf);
        s.MarriageTagThreshold = CQVPersonSectionSettings::MarriageTagThreshold(*m_sdf);

        s.PlaceIndexEnabled = false;
        s.ExhibitGalleryEnabled = false;
        if (!textOutput) {
            for (const XmlNode& item : m_sdf->SelectUserItems("Place Index", false, false, "")) {
                s.PlaceIndexEnabled = XmlDoc::ChildText(item, "enabled") == "1";
                break;
            }
            s.ExhibitGalleryEnabled =
                m_sdf->CountUserItemsOfType("Exhibit Gallery", true, false) > 0;
        }
        s.ParagraphIndent = m_sdf->GetValue("Sentence Strings.Paragraph Indent");
        s.ParagraphTwoIndent = m_sdf->GetValue("Sentence Strings.Paragraph Two Indent");

        s.ShowCitations = Number("Sources.Show Citations");
        s.ScriptEMail = Number("Sources.Script EMail Addresses");
        s.ShowCitationSourceNumbers = Number("Sources.Show Citation Source Numbers");
        s.ShowSources = Number("Sources.Show Sources") && !textOutput && s.ShowCitations &&
                        s.ShowCitationSourceNumbers;
        s.SourceSentence =
            static_cast<int16_t>(m_sdf->GetChoiceIndex("Sources.Source Sentence", 0));
        s.TruncateLongURLs = Number("Sources.Truncate Long URLs");
        if (s.ShowSources && !s.ScriptEMail) {
            std::string text =
                std::string("You have chosen to include email addresses if they exist in") +
                " your source definitions. This allows bulk e-mail senders" +
                " to \"harvest\" email address from your web site. Your fellow" +
                " researchers may not appreciate that." + "\r\n\r\n" +
                "Please confirm your choice by clicking [OK]. Click [Cancel]" +
                " to go back and change choice.";
            if (Preferences::AskMessage(*m_messages, text, {"OK", "Cancel"}, 0) != 0)
                return false;
        }

        s.PeoplePerPage = Long("Page Sizes.People per Page");
        s.PersonPagesPerGroup = Long("Page Sizes.Person Pages per Group");
        s.TitleIsPersonName = TextIsOne("Page Sizes.Set Page Title to Person's Name");
        s.OnePersonScript = TextIsOne("Page Sizes.One Person Script") && s.PeoplePerPage > 1;
        s.NamesPerIndexPage = Long("Page Sizes.Names per Index Page");
        s.NameIndexSurnameRepeat = Long("Page Sizes.Name Index Surname Repeat");
        s.SourcesPerPage = Long("Page Sizes.Sources per Page");
        s.UsePersonPageGroups = TextIsOne("Page Sizes.Use Person Page Groups");
        // Pages are divided among the group folders by this number.
        if (s.UsePersonPageGroups && s.PersonPagesPerGroup < 1)
            throw QVError(-1,
                          "Page Sizes.Person Pages per Group is " +
                              std::to_string(s.PersonPagesPerGroup) +
                              ": it must be 1 or more while person pages are kept in group "
                              "folders.",
                          "Options_Load");

        s.ExhibitOptions.assign(42, 0);
        if (!textOutput) {
            static const int rows[] = {0, 1, 2, 3, 4, 6};
            static const char* columns[][7] = {
                {"2", "Primary Person Image", "Other Person Images", "Event Images",
                 "Source Images", "Citation Images", "Place Images"},
                {"1", "Primary Person Text", "Person Text", "Event Text", "Source Text",
                 "Citation Text", "Place Text"},
                {"5", "Primary Person Video", "Person Video", "Event Video", "Source Video",
                 "Citation Video", "Place Video"},
                {"3", "Primary Person Audio", "Person Audio", "Event Audio", "Source Audio",
                 "Citation Audio", "Place Audio"}};
            for (const auto& column : columns) {
                int type = column[0][0] - '0';
                for (int r = 0; r < 6; ++r)
                    s.ExhibitOptions[rows[r] * 6 + type] =
                        m_sdf->GetChoiceIndex(std::string("Exhibits.") + column[r + 1], 0);
            }
        }

        const std::string m = textOutput ? "" : MobileSiteFolder();
        const std::string o = (m_outputFolder / "").string();
        switch (m_sdf->GetChoiceIndex("Exhibits.Exhibit Folder", 0)) {
        case 0:
            s.ExhibitFolderPath = o + m;
            s.ExhibitFolderURL.clear();
            break;
        case 1:
            s.ExhibitFolderPath = o + m + "exhibits/";
            s.ExhibitFolderURL = "exhibits/";
            break;
        case 2:
            s.ExhibitFolderPath = o + "../" + m_sdf->FileTitle() + "-x/";
            s.ExhibitFolderURL =
                (m.empty() ? "" : "../") + std::string("../") + m_sdf->FileTitle() + "-x/";
            break;
        default:
            break;
        }
        s.ResizeEmbeddedImages = Number("Exhibits.Resize Embedded Images");
        s.EmbeddedWidth = Long("Exhibits.Embedded Width");
        s.EmbeddedHeight = Long("Exhibits.Embedded Height");
        s.IndexIconForPrimaryImage =
            Number("Exhibits.Index Icon for Primary Image") && s.ExhibitOptions[2] != 0;
        s.TextIsPreformatted = Number("Exhibits.Text Is Preformatted");
        s.ExhibitsLinkedForWitnesses = Number("Exhibits.Exhibits Linked for Witnesses");
        s.IncludeBackLinks = Number("Exhibits.Include Back-Links");
        s.PersonIdParameter = "pid";
        s.PrimaryTagMarker = m_sdf->GetValue("Tag Strings.Primary Tag Marker");
        s.HasCharts = m_sdf->CountUserItemsOfType("Chart", true, false) > 0;

        s.SentenceLanguage = Translate(m_sdf->GetValue("Language.Sentence Language"),
                                       m_env.LanguageNames, m_env.LanguageKeys);
        s.SiteLanguage = Translate(m_sdf->GetValue("Language.Site Language"), m_env.LanguageNames,
                                   m_env.LanguageKeys);
        s.SiteCultureCode = Translate(s.SiteLanguage, m_env.LanguageKeys, m_env.LanguageCodes);
        if (s.SiteCultureCode == s.SiteLanguage)
            s.SiteCultureCode.clear();
        CQVCollationTable collation(m_env.Collation);
        SortTable::SortTable_Load(
            m_sdf->GetValue("Language.Sort Sequence"), (m_env.ProgramFolder / "Sorts").string(),
            collation, PageScriptHost(),
            [this](const std::string& text) { Preferences::ShowMessage(*m_messages, text); });
        std::string frames = m_sdf->GetValue("Default Layout.Frames");
        s.SiteIsFramed = !(frames.size() == 4 && ContainsNoCase(frames, "none"));

        std::string base = Trim(m_sdf->GetValue("Site.Canonical Base URL"));
        if (!base.empty()) {
            for (char& c : base)
                if (c == '\\')
                    c = '/';
            if (base.back() != '/')
                base += '/';
        }
        s.CanonicalBaseURL = mobile ? "" : base;
        return true;
    } catch (const QVError& error) {
        throw QVError(error.Number(), error.Description(), "Options_Load");
    }
}
