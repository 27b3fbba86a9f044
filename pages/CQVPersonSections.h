#pragma once

#include "foundation/CStringBuilder.h"
#include "foundation/HtmlLinks.h"
#include "narrative/CQVFieldListGroups.h"
#include "pages/PageWriterContext.h"
#include "pages/PersonEntryParts.h"
#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BuildSettings;

class CQVDFile;
class CQVRelationshipSubjects;
class CQVScriptHost;
class CScriptPerson;
class CSetString;
class CTMGDate;
class IPersonSectionMembership;

// Writes the sections of a person entry, right after its "ppe" element opens: one "s" element
// per enabled item of "Person Entry.Sections", in the user's order, so that the person-entry
// format lays the entry out in that order. Text and clearing sections carry their HTML; field
// and list sections (last edited, reference, flags, relationships, index and chart membership)
// are written in full and gathered into "flg" groups; every other section and each tag group
// is a marker telling the format where the part written elsewhere in the entry goes.
class CQVPersonSections {
public:
    // The objects the sections are made from; all borrowed, optional ones may be null. From
    // the page context they read the entry's person, the sentence formatter and the page
    // context text sections are expanded in as page scripts; from the entry's parts the entry
    // XML and the people given pages.
    struct Sources {
        PageWriterContext Context;
        PersonEntryParts Entry;
        CQVDFile* Site = nullptr;
        CQVScriptHost* ScriptHost = nullptr;
        CQVRelationshipSubjects* Relationships = nullptr; // optional
        const CSetString* IndexGroups = nullptr;          // optional
        IPersonSectionMembership* Membership = nullptr;   // optional: in no index, no chart
        const CTMGDate* SiteActivityDate = nullptr;       // optional: no last-edited date
    };
    struct Options {
        std::string LastEditedLabel;
        std::string ReferenceLabel;
        bool SiteIsFramed = false;
        // The format's "qv-fields-lists": a field group also ends where the kind changes.
        bool GroupByKind = true;
        LinkSettings Links;

        // The build's settings; the labels are the site's.
        static Options From(const BuildSettings& build, const CQVDFile& site);
    };

    // Reads the enabled section items of the site once.
    CQVPersonSections(Sources sources, Options options);
    ~CQVPersonSections();
    CQVPersonSections(const CQVPersonSections&) = delete;
    CQVPersonSections& operator=(const CQVPersonSections&) = delete;

    // Writes the sections of the current person into the page.
    void PersonEntry_WriteSections();

    // The HTML of a text section: its text, expanded as a page script while it holds "<%"
    // (at most CQVScriptHost::MaxExpansionPasses times), with the person as "Person".
    std::string PersonSection_RunText(XmlNode item);
    static std::string PersonSection_Clear(XmlNode item);
    void PersonSection_WriteCustomIndexes(CStringBuilder& builder);
    // A "field" element of the kind with the label, date and memo values that are not empty;
    // nothing when date and memo together are empty or "?".
    static void PersonSection_WriteField(CStringBuilder& builder, const std::string& kind,
                                         const std::string& label, const std::string& date,
                                         const std::string& memo);
    // TMG's last-edited value (eight digits: year, month, day) in the given date format; ""
    // for an empty or malformed value.
    static std::string Date_FormatLastEdited(const CTMGDate& dateFormat, std::string_view value);

private:
    struct Section {
        std::string Type; // t: "Person Section" or a tag group's type
        std::string Kind; // st
        std::string Id;
        XmlNode Item;
    };
    struct CustomIndex {
        std::string Group; // as the build's index groups spell it
        std::string Label; // as the user spelt it
        std::string Text;
        std::string Target;
        std::string Link;
        // Sentence codes make the href the person's own; without them it is made once.
        bool LinkHasCodes = false;
        std::string HRef;
        XmlNode Item;
    };

    void WriteDirect(const Section& section);
    void WriteFieldOrList(const Section& section, CStringBuilder& scratch);
    void WriteFlags(CStringBuilder& scratch);
    int FirstUserFlag(int count);
    CustomIndex ReadCustomIndex(XmlNode item) const;
    std::string CustomIndexHRef(const std::string& link) const;

    Sources m_s;
    Options m_options;
    std::vector<Section> m_sections;
    std::vector<CustomIndex> m_customIndexes;
    CQVFieldListGroups m_groups;
    std::shared_ptr<CScriptPerson> m_scriptPerson;
    std::optional<int> m_firstUserFlag;
};
