#pragma once

#include "pages/PageWriterContext.h"
#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CTMGPersonLoader;
class CTMGSiteIndex;
class CTMGTag;
class IBuildContext;
class IUserItem;

// The author's own indexes of people ("Custom Index" items): the pages of the items that are
// pages of their own, the index markup the items build their lists into, and the entry of one
// person's events. The item class chooses the people; this class writes them.
class CQVCustomIndexes {
public:
    // What the indexes take besides the build's page context (its page object, encoding,
    // footnotes, project, loaders, people filter, name index, sentence formatter, names with
    // lifespans, event list, exhibits, person dates and person links).
    struct Services {
        // The template of the name loader's current name for the person (a name whose
        // sentence begins with "--" is not indexed); none: every name is taken.
        std::function<std::string(CTMGPersonLoader&)> NameSentence;
        // The sentence of one event of a person's entry; the formatter's when not given.
        std::function<std::string(const CTMGTag& event, CTMGPersonLoader& person)> EventSentence;
        // Names in sentences link to the people's pages while this is on.
        std::function<void(bool)> SentenceLinks;
        // Person links open in the main frame of a framed site while this is on.
        std::function<void(bool)> IndexPageMode;
        // 1: every name in sentences is a link; -1: the site's rule.
        std::function<void(int32_t)> SetNameLinkRule;
        // Forgets the sentence state of the page or entry before.
        std::function<void()> ResetSentenceVariables;
    };
    using NewItemFunction = std::function<std::unique_ptr<IUserItem>(XmlNode item)>;

    CQVCustomIndexes(IBuildContext& build, PageWriterContext page, Services services);

    IBuildContext& Build() { return m_build; }
    const PageWriterContext& Context() const { return m_page; }

    // The caption linked to the person's page; the caption alone without a page.
    std::string PersonLink(int32_t person, const std::string& caption) const;

    // "Custom indexes": one page per enabled "Custom Index" item whose "item-class" is
    // "Page Item", in the person indexes' page set; newItem gives the object of an item.
    void CustomIndexes_Make(const NewItemFunction& newItem);

    // Adds the indexed names of the person on whom persons stands to index.
    void Indexes_AddNames(CTMGSiteIndex& index, CTMGPersonLoader& persons);
    // The date text with every digit d turned into 9 - d, so that later dates sort first;
    // "99999999" (after every date) for "".
    static std::string Indexes_GetKeyForDate(const std::string& lastEditedDate);
    // The index markup of the rows of index (created and sorted), at most limit entries (-1:
    // all). breakType 0 writes no headings, 1 one per surname, 2 one per date of the key's
    // inverted date prefix.
    std::string Indexes_ShowEntries(CTMGSiteIndex& index, int32_t breakType, bool primaryImageIcon,
                                    int32_t limit);
    // The events of the person whose ID is the item's "subjectid", one sentence a line; ""
    // when there is no such person. A person the people filter leaves out is shown for this
    // entry only: he is left out again afterwards, also when writing the entry fails.
    std::string Indexes_MakeCustomPerson(XmlNode item);

    // A readable name of an item for the build log.
    static std::string ItemName(XmlNode item);

private:
    void WriteIndexPage(XmlNode item, const NewItemFunction& newItem);
    std::string EntryMarkup(const std::string& text, int32_t person, bool icon);
    std::string EventLines(XmlNode item, CTMGPersonLoader& subject);

    IBuildContext& m_build;
    PageWriterContext m_page;
    Services m_s;
    std::string m_iconTag;
};
