#pragma once

#include "tmg/CTMGNameLoader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct BuildSettings;
class CQVDFile;

class CQVCitations;
class CQVFlagIcons;
class CStringBuilder;
class CTMGDate;
class CTMGParentChildLoader;
class CTMGPersonLoader;
class CTMGPersonNumbers;
class CTMGSentenceFormat;
class CTMGTagTypes;
class IPersonEntryEvents;
class IPersonPageFilter;

// The name elements of a person entry: the subject's own "pref" with his name's citations,
// the "pref" of any other person the entry names (parent, partner, child, other principal,
// witness) with name, link, role, gender, flag icons and children indicator, and the "parent"
// elements of the subject and, generation after generation, of his primary ancestors,
// numbered as in an Ahnentafel (the subject 1, the father of n 2n, the mother 2n + 1).
class CQVNamesAndParents {
public:
    struct Services {
        CStringBuilder* Page = nullptr;
        CTMGPersonLoader* Subject = nullptr;   // the person whose entry is written
        CTMGPersonLoader* Relatives = nullptr; // whoever else is being written
        CTMGNameLoader* Names = nullptr;
        CTMGSentenceFormat* Sentences = nullptr;
        CTMGPersonNumbers* PersonNumbers = nullptr;
        const CTMGTagTypes* TagTypes = nullptr;
        CTMGParentChildLoader* ParentChild = nullptr;
        const IPersonPageFilter* Filter = nullptr;
        IPersonEntryEvents* Events = nullptr;
        CQVCitations* Citations = nullptr;       // none: no citations
        const CQVFlagIcons* FlagIcons = nullptr; // none: no icons
        const CTMGDate* ParentDate = nullptr;
        // The link to a person's entry ("" for none).
        std::function<std::string(int32_t perNo)> PersonHref;
    };
    struct Settings {
        bool SnSectionOn = false;
        bool ShowPrimaryNameMemo = false;
        std::vector<std::string> NamePartTemplates;
        bool OmitNonPrimaryParents = false;
        bool ShowRelationshipMemo = false;
        std::string PrimaryTagMarker;
        std::string Male = "Male", Female = "Female", Unknown = "Unknown";
        std::string ChildrenIndicator;
        // The site's words for TMG's roles "Principal" and "Witness".
        std::string PrincipalWord = "Principal", WitnessWord = "Witness";
        // The name of a person whose name shows nothing, where it is a link to him.
        std::string MissingPerson;
        int16_t MemoMode = 0;

        // The build's settings; the memo mode is the project's, for the caller to set.
        static Settings From(const BuildSettings& build, const CQVDFile& site);
    };

    CQVNamesAndParents(Services services, Settings settings);

    void XML_WriteSubjectName();
    // A "pref" for the person; nothing when his name cannot be loaded. eventRecNo above 0
    // takes the name he bears in that event and his role in it.
    void XML_WritePersonRef(int32_t perNo, int32_t eventRecNo, int32_t tagType, bool primary,
                            int16_t flagIconLocation, bool showChildren);
    void XML_WriteGender(const std::string& sex);
    void XML_WriteFlagIcons(int16_t location);
    // The parent elements of the person and, for generations above 1, of his primary
    // parents' ancestors. More than two primary parents is error -1.
    void XML_WriteParents(int32_t perNo, int32_t generations, int32_t ahnentafel);
    bool Person_HasChildren(int32_t perNo);
    // The memo of the relationship to a parent or family member, when the site shows them;
    // left out for a person without a page of his own (person 0: a tag that names nobody).
    void XML_WriteRelationshipMemo(const std::string& memo, int32_t person);
    // Whether the person has a page of his own.
    bool IsIncluded(int32_t perNo) const;
    // The loaded name formatted with the site's name-part templates, as HTML: the name (its
    // parts and its style's text) escaped, the templates' markup kept. inferred leaves out
    // inferred parts.
    static std::string EscapedName(CTMGNameLoader& names, const CTMGNameLoader::Parts& wraps,
                                   bool inferred);

private:
    std::string RoleText(int32_t tagType) const;
    std::string FormattedName(bool withWraps);

    Services m_s;
    Settings m_settings;
    // The name part templates as the name loader takes them.
    CTMGNameLoader::Parts m_nameWraps;
};
