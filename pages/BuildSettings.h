#pragma once

#include "foundation/HtmlLinks.h"
#include "platform/base/QVError.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The settings one build reads from the Site Definition document (Options_Load). They are
// rewritten at every build and keep the last build's values in between.
struct BuildSettings {
    // Values an XSLT person-entry format may replace while it loads.
    int32_t ParentDepth = 1;
    int16_t DetailFormat = 2;
    int16_t OutputFormat = 0; // 0 a web site; 1 a single text file "p1.txt"
    bool RemovePrefix = true;
    bool Narrative = false;
    int32_t ExhibitFormat = 0;
    // Field and list sections are grouped by kind (the format's "qv-fields-lists").
    bool FieldsListsByKind = true;

    // Person entry, names and events.
    bool PeSectionOff = false;
    int32_t ShowTagLabel = 0;
    int32_t ShowRoleOfPrincipal = 0;
    int32_t ShowRoleOfWitness = 0;
    std::vector<std::string> NamePartTemplates = std::vector<std::string>(10);
    bool IgnoreSortNames = false;
    bool ShowSourceErrors = false;
    int16_t PlaceFormat = 0;
    bool OmitNonPrimaryParents = false;
    bool HideMemos = false;
    bool ShowRelationshipMemo = false;
    bool PrimaryTagsOnly = false;
    bool IncludeWitnessedEvents = false;
    bool OmitSortDateOnlyBirths = false;
    bool ShowPrimaryNameMemo = false;
    int16_t PronounSubstitution = 0;
    bool ShowSurnameCounts = false;
    bool SnSectionOn = false;
    bool FsSectionOn = false;
    bool PsSectionOn = false;
    bool AddParentSentence = false;
    bool ImSectionOn = false;
    bool AllSpouses = false;
    int32_t MarriageTagThreshold = 0;
    std::string ParagraphIndent;
    std::string ParagraphTwoIndent;
    std::string PrimaryTagMarker;
    // The text of a link to a person whose name shows nothing ("People Strings.Missing Person
    // String").
    std::string MissingPerson;

    // Family explorer and interactive pedigree buttons.
    std::string FamExpButtonText;
    bool FamExpShowIcon = false;
    bool FamExpShowText = false;
    bool FamExpEnabled = false;
    std::string FamExpOptions;
    std::string PedigreeButtonText;
    bool PedigreeShowIcon = false;
    bool PedigreeShowText = false;
    bool PedigreeEnabled = false;
    bool PedigreePageNeeded = false;

    // Site features, sources and page sizes.
    bool PlaceIndexEnabled = false;
    bool ExhibitGalleryEnabled = false;
    bool ShowCitations = false;
    bool ScriptEMail = false;
    bool ShowCitationSourceNumbers = false;
    bool ShowSources = false;
    int16_t SourceSentence = 0;
    bool TruncateLongURLs = false;
    int32_t PeoplePerPage = 0;
    int32_t PersonPagesPerGroup = 0;
    bool TitleIsPersonName = false;
    bool OnePersonScript = false;
    int32_t NamesPerIndexPage = 0;
    int32_t NameIndexSurnameRepeat = 0;
    int32_t SourcesPerPage = 0;
    bool UsePersonPageGroups = false;

    // Exhibits: entry referrer type * 6 + exhibit type.
    std::vector<int32_t> ExhibitOptions = std::vector<int32_t>(42);
    std::string ExhibitFolderPath;
    std::string ExhibitFolderURL;
    bool ResizeEmbeddedImages = false;
    int32_t EmbeddedWidth = 0;
    int32_t EmbeddedHeight = 0;
    bool IndexIconForPrimaryImage = false;
    bool TextIsPreformatted = false;
    bool ExhibitsLinkedForWitnesses = false;
    bool IncludeBackLinks = false;
    std::string PersonIdParameter = "pid";

    // Language, frames and links.
    bool HasCharts = false;
    std::string SentenceLanguage;
    std::string SiteLanguage;
    std::string SiteCultureCode;
    bool SiteIsFramed = false;
    std::string CanonicalBaseURL;
    // The program's page file suffix (".htm", or "" when quorvel.ini asks for none), the
    // text put before page links and the extensions of links that keep their own ("|doc|...|").
    std::string PageSuffix = ".htm";
    std::string URLPrefix;
    std::string LinkExtensions = "|doc|gif|htm|html|jpg|jpeg|pdf|php|png|xls|";

    // Markup of the site (HTMLFormat_Set).
    bool IsXHTML = false;
    std::string TagClose = ">";
    std::string LineBreak = "<br>";
    int16_t ShowExcludedData = 0;

    // The link and tag settings of the site's pages.
    LinkSettings Links() const { return {TagClose, URLPrefix, PageSuffix, LinkExtensions}; }

    // The ids of page items whose page an earlier item of the site writes under the same name
    // (found when the build starts): they make no page, so no link leads to a page that the
    // other item replaced.
    std::set<std::string> ItemsWithTakenPage;
    bool PageTaken(const std::string& itemId) const {
        return !itemId.empty() && ItemsWithTakenPage.contains(itemId);
    }

    // The display choice of an exhibit type (0 to 5) for a referrer type (0 to 6); error 9 for
    // a type outside those ranges.
    int32_t GetExhibitOption(int exhibitType, int referrerType) const {
        if (exhibitType < 0 || exhibitType > 5 || referrerType < 0 || referrerType > 6)
            throw QVError(9, "Subscript out of range", "GetExhibitOption");
        return ExhibitOptions.at(static_cast<std::size_t>(referrerType * 6 + exhibitType));
    }
};
