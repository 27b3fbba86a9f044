#pragma once

#include "narrative/CQVTagGroup.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The tag groups of one build, in the order of "Person Entry.Sections", with the steps of the
// person-page writer that involve all of them at once: the page's style rules, the two-pass
// selection of a person's tags and the choice of the group that carries the person's exhibits.
class CQVTagGroups {
public:
    // What the build's set-up gives every group.
    struct Settings {
        int16_t OutputFormat = 0;    // the person-entry format's output code: 0 HTML
        bool NarrativeFormat = true; // the format's qv-narrative setting is "1"
        int16_t SitePlaceFormat = 0;
        bool SitePlaceStyle = false;
        std::string ParagraphIndent;    // "Sentence Strings.Paragraph Indent"
        std::string ParagraphTwoIndent; // "Sentence Strings.Paragraph Two Indent"
    };
    // Makes the flag test of each group (none: items with a flag label select nothing).
    using FlagFilterFactory = std::function<std::unique_ptr<ITagGroupFlagFilter>()>;

    // One group per enabled "Tag Group" item among the item children of sections (the
    // "Person Entry.Sections" property), in document order.
    void Load(XmlNode sections, CTMGPersonLoader* persons, const Settings& settings,
              const TagGroupContext& context, const FlagFilterFactory& makeFlagFilter = {});

    int32_t Count() const { return static_cast<int32_t>(m_groups.size()); }
    CQVTagGroup& Item(int32_t index) { return *m_groups.at(static_cast<std::size_t>(index)); }

    // The style rules of all groups joined ("" when none has any).
    std::string GetStyles() const;

    // Selects the person's tags for every group: first every group that is not a Body group
    // (in document order), then the Body groups, so a panel's exclusion reaches every Body
    // group. Each group that chose tags is sorted and gets its decade range. Returns the
    // number of tags chosen by all groups together.
    int32_t SelectEvents(std::span<CTMGTag> tags, std::span<const int32_t> order, int32_t count,
                         const CTMGPersonLoader& persons);

    // Index of the first Body group, -1 when there is none.
    int32_t FirstBodyGroup() const;

private:
    std::vector<std::unique_ptr<CQVTagGroup>> m_groups;
};
