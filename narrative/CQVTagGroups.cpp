/*
 * Turns the enabled section items into tag groups and runs the steps that span the whole list.
 * Load replaces the list, so it must precede the other calls, which walk the groups in stored
 * order. Selection then works on the caller's tags and leaves each group holding its own events.
 */
#include "narrative/CQVTagGroups.h"

#include "foundation/XML_Utilities.h"

void CQVTagGroups::Load(XmlNode sections, CTMGPersonLoader* persons, const Settings& settings,
                        const TagGroupContext& context, const FlagFilterFactory& makeFlagFilter) {
    m_groups.clear();
    bool previousIsGroup = false;
    bool previousIsBody = false;
    for (XmlNode item : sections.SelectNodes("item[enabled='1']")) {
        // An enabled item of another type breaks a run of adjacent groups. Disabled items never
        // reach this loop, so two groups with only a disabled item between them still count as
        // adjacent.
        if (item.Attribute("t").value_or("") != "Tag Group") {
            previousIsGroup = false;
            continue;
        }
        auto group = std::make_unique<CQVTagGroup>(makeFlagFilter ? makeFlagFilter() : nullptr);
        group->SetSitePlaceFormat(settings.SitePlaceFormat);
        group->SetSitePlaceStyle(settings.SitePlaceStyle);
        group->Load(item, persons, settings.OutputFormat, context);
        group->SetParagraphIndent(settings.ParagraphIndent);
        group->SetParagraphTwoIndent(settings.ParagraphTwoIndent);
        if (!settings.NarrativeFormat && group->IsBody())
            group->SetNewParagraph(false);
        // Adjacent groups of one kind (body or panel) share one tag-groups element.
        group->SetEnabled(!previousIsGroup || group->IsBody() != previousIsBody);
        // Kept for the next item's comparison: body, body, panel gives SetEnabled true, false,
        // true.
        previousIsGroup = true;
        previousIsBody = group->IsBody();
        m_groups.push_back(std::move(group));
    }
}

std::string CQVTagGroups::GetStyles() const {
    std::string styles;
    for (const auto& group : m_groups)
        styles += group->GetStyles();
    return styles;
}

int32_t CQVTagGroups::SelectEvents(std::span<CTMGTag> tags, std::span<const int32_t> order,
                                   int32_t count, const CTMGPersonLoader& persons) {
    int32_t chosen = 0;
    for (bool bodyPass : {false, true}) {
        for (auto& group : m_groups) {
            if (group->IsBody() != bodyPass)
                continue;
            // A group that chose nothing is neither sorted nor given a decade range, and adds
            // nothing to the total.
            if (group->SelectEvents(tags, order, count) > 0) {
                group->SortByTagGroup(tags);
                group->FindDecadeRange(tags, persons);
                chosen += group->Events().Count();
            }
        }
    }
    return chosen;
}

int32_t CQVTagGroups::FirstBodyGroup() const {
    for (int32_t i = 0; i < Count(); ++i)
        if (m_groups[static_cast<std::size_t>(i)]->IsBody())
            return i;
    return -1;
}
