/*
 * Walks a person's tag groups in order and tells an output object what to open, write and close,
 * so that the layout does not depend on the output format. Walk decides where runs end and hands
 * each group with tags to WalkGroup, which turns the tags into sentences, items, rows or block
 * cells. Both share runCount, the number of tags other than headings handled in the current run:
 * zero makes WalkGroup open a run, and more than zero can select the follow-on indent.
 */
#include "pages/CQVTagGroupWalk.h"

#include "foundation/CSetLong.h"
#include "foundation/CStrings.h"
#include "foundation/HtmlLinks.h"
#include "narrative/CQVTagGroups.h"
#include "narrative/ITagGroupServices.h"
#include "pages/ITagGroupOutput.h"
#include "pages/TagGroupPlaceSettings.h"
#include "tmg/CTMGTag.h"

#include <vector>

CQVTagGroupWalk::CQVTagGroupWalk(Sources sources, Settings settings)
    : m_s(std::move(sources)), m_settings(settings) {}

// Clears the flag on all groups first, so at most one group has it afterwards. Without
// PeSectionOff the flags are left as they were.
bool CQVTagGroupWalk::MarkPersonExhibits(CQVTagGroups& groups) const {
    if (!m_settings.PeSectionOff)
        return false;
    for (int32_t i = 0; i < groups.Count(); ++i)
        groups.Item(i).SetAddExhibits(false);
    for (int32_t i = 0; i < groups.Count(); ++i) {
        CQVTagGroup& group = groups.Item(i);
        if (group.IsBody() && group.Events().Count() > 0) {
            group.SetAddExhibits(true);
            return false;
        }
    }
    return true;
}

void CQVTagGroupWalk::Reset() const {
    if (m_s.ResetSentenceVariables)
        m_s.ResetSentenceVariables();
}

std::string CQVTagGroupWalk::Indent(const std::string& indent) const {
    return m_s.FormatIndent ? m_s.FormatIndent(indent) : indent;
}

void CQVTagGroupWalk::Walk(CQVTagGroups& groups, std::span<CTMGTag> tags, int32_t person,
                           ITagGroupOutput& out) {
    bool pendingExhibits = MarkPersonExhibits(groups);
    int32_t runCount = 0;
    for (int32_t i = 0; i < groups.Count(); ++i) {
        CQVTagGroup& group = groups.Item(i);
        out.Group(group);
        const int32_t kind = group.TagGroupType();
        if (kind == CQVTagGroup::NoOutput) {
            out.GroupNotWritten(group);
            continue;
        }
        // A group that is not enabled joins the run before it, if one is open.
        if (group.Enabled()) {
            out.EndRun();
            runCount = 0;
            Reset();
        }
        // This must come before the check for empty groups: the exhibits are pending just when no
        // body group has tags, so a body group would be skipped there before they were announced.
        if (pendingExhibits && kind == CQVTagGroup::Body) {
            out.ExhibitsRun(group);
            pendingExhibits = false;
        }
        if (group.Events().Count() == 0) {
            out.GroupEmpty(group);
            continue;
        }
        WalkGroup(group, tags, person, out, runCount);
    }
}

std::string CQVTagGroupWalk::Cell(CTMGTag& tag, const std::string& cellTemplate, bool continued,
                                  bool firstTag, int32_t citations, int32_t exhibits) const {
    // The formatter takes its template from the tag, so the tag's own sentence is swapped out and
    // put back on both ways out. Otherwise the template would stand in for the sentence wherever
    // the tag is used later.
    const std::string sentence = tag.Sentence;
    tag.Sentence = cellTemplate;
    std::string text;
    try {
        text = m_s.Sentences->FormatSentence(tag, continued, false, firstTag, citations, exhibits);
    } catch (...) {
        tag.Sentence = sentence;
        throw;
    }
    tag.Sentence = sentence;
    return std::string(CStrings::Trim(text));
}

// The tags of one group with tags: a title, heading tags, then per tag a sentence, a detail
// form, an item, a row of cells or a block cell, by the group's kind.
void CQVTagGroupWalk::WalkGroup(CQVTagGroup& group, std::span<CTMGTag> tags, int32_t person,
                                ITagGroupOutput& out, int32_t& runCount) {
    ITagSentenceFormatter& sentences = *m_s.Sentences;
    const int32_t kind = group.TagGroupType();
    // Not read again, but it has to live until the method ends, as the group's place settings hold
    // for that long.
    const TagGroupPlaceSettings placeSettings(group, m_s.PlaceHandler, m_s.PlaceLoader,
                                              m_s.PlaceFormat);
    // Heading tags do not add to runCount, so after a group of headings alone the next group calls
    // OpenRun again; an output has to allow for that.
    if (runCount == 0) {
        Reset();
        out.OpenRun(group);
    } else if (kind != CQVTagGroup::Body || group.ShowTitle()) {
        // An untitled body group skips this, so its first sentence may still use a pronoun for the
        // person.
        Reset();
    }
    out.OpenGroup(group);
    bool titled = group.ShowTitle();
    if (kind == CQVTagGroup::ListPanel && group.ListOutputType() == 1)
        out.OpenList(group);
    const bool entryList = kind == CQVTagGroup::ListPanel && group.ListOutputType() == 1;
    const CSetLong& positions = group.Events();
    const int32_t count = positions.Count();
    auto tagAt = [&](int32_t l) -> CTMGTag& {
        // Events holds positions in tags, not record numbers.
        return tags[static_cast<std::size_t>(positions.Item(l))];
    };
    int32_t items = 0;
    group.BeginPanel(person);
    for (int32_t l = 0; l < count; ++l) {
        CTMGTag& tag = tagAt(l);
        if (tag.IsHeading) {
            // Only a heading that comes first in an untitled group can use the group as just
            // opened: l 0 without a title gives false, while l 3, or l 0 after a title, gives
            // true.
            out.Heading(group, sentences.FormatSentence(tag, false, true, true, 0, 0),
                        titled || l > 0);
            titled = true;
            // The next tag counts as a first one again and brings back the column headings and the
            // paragraph start.
            items = 0;
            Reset();
            continue;
        }
        const bool continued = l + 1 < count && Continues(tagAt(l + 1).Sentence);
        bool firstTag = false;
        if (items == 0) {
            firstTag = kind == CQVTagGroup::Body ? group.NewParagraph() : true;
            if (!group.ListTemplate().empty())
                out.Headings(group);
        }
        switch (kind) {
        case CQVTagGroup::Body:
            if (!m_settings.Narrative) {
                out.Tag(tag, continued, firstTag);
            } else {
                std::string text = sentences.FormatSentence(tag, continued, true, firstTag, 1, 1);
                const bool starts = items == 0 && group.NewParagraph();
                if (starts) {
                    // The second indent is for a paragraph that follows others in the run with no
                    // title between: after 3 tags an untitled group takes ParagraphTwoIndent, a
                    // titled one ParagraphIndent.
                    const std::string& indent = runCount > 0 && !titled ? group.ParagraphTwoIndent()
                                                                        : group.ParagraphIndent();
                    text = Indent(indent) + Preferences::TrimLeadingSpace(text);
                }
                out.Sentence(tag, text, starts);
            }
            break;
        case CQVTagGroup::NarrativePanel: {
            std::string text =
                sentences.FormatSentence(tag, continued, m_settings.Narrative, firstTag, 1, 1);
            if (items == 0 && group.NewParagraph() && !m_settings.RemovePrefix)
                text = Indent(group.ParagraphIndent()) + Preferences::TrimLeadingSpace(text);
            out.Sentence(tag, text, items == 0);
            break;
        }
        case CQVTagGroup::BlockPanel:
            // Block cells are only handed to the group here; EndBlock follows after the loop,
            // while the group is still open.
            group.AddBlockCell(tag, l);
            break;
        default:
            if (entryList) {
                std::string text =
                    Cell(tag, group.CellText(0, tag.Sentence), continued, firstTag, 1, 1);
                if (group.RemoveWhiteSpace())
                    text = Preferences::TrimLeadingSpace(text);
                out.Item(text);
            } else {
                // Table panels and simple lists: one cell per column, the last with the marks.
                const std::string sentence = tag.Sentence;
                std::vector<std::string> cells;
                std::string row;
                for (int32_t i = 0; i < group.Columns(); ++i) {
                    const bool last = i == group.Columns() - 1;
                    cells.push_back(Preferences::TrimLeadingSpace(
                        Cell(tag, group.CellText(i, sentence), continued, firstTag, last ? 1 : 0,
                             last ? 1 : 0)));
                    row += group.WrapCell(i, cells.back());
                }
                out.Row(tag, cells, group.WrapRow(row));
            }
            break;
        }
        ++items;
        ++runCount;
    }
    if (kind == CQVTagGroup::BlockPanel)
        out.EndBlock(group);
    out.CloseGroup(group);
}
