#pragma once

#include "pages/PageWriterContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CTMGDate;
class CTMGPersonLoader;
class CTMGTag;

// What a list of people takes from the build: the build's page context, whose project,
// loaders (moved from person to person, their settings changed for the length of one list)
// and people filter it reads; the person date formatter; and the writers of links, sentences
// and sort keys. A member that is not given leaves its part out (a link is then its caption
// alone).
struct PeopleListServices {
    PageWriterContext Context;
    // The program-wide person date formatter, which sentences and person fields write with.
    std::shared_ptr<CTMGDate> PersonDate;
    // The site's words for TMG's principal and witness roles.
    std::string PrincipalWord = "Principal";
    std::string WitnessWord = "Witness";

    // Gives PersonDate the site's date words and compiles dateTemplate.
    std::function<void(const std::string& dateTemplate)> PreparePersonDate;
    // How sentences link names: 1 at every mention, -1 the site's rule.
    std::function<void(int32_t rule)> SetNameLinkRule;
    // TMG's last-edited value in the site's activity date format; "" when unreadable.
    std::function<std::string(std::string_view lastEdit)> FormatLastEdited;
    // A link to the person's page with the caption, or the caption when there is none.
    std::function<std::string(int32_t person, const std::string& caption)> PersonPageLink;
    // The name index's sort key of a surname-first name followed by suffix.
    std::function<std::u16string(std::string_view name, std::string_view suffix)> NameSortKey;
    // Whether the event loader's current event may be shown for the person.
    std::function<bool(int32_t person)> IncludeEvent;
    // The sentence template of the event loader's current row for the loader's person; ""
    // when there is none.
    std::function<std::string(CTMGPersonLoader& person)> SentenceForEvent;
    // The finished sentence of a tag for the person, without citations.
    std::function<std::string(CTMGTag& tag, CTMGPersonLoader& person)> FormatSentence;
    // A warning in the build log.
    std::function<void(const std::string& text)> LogWarning;
};
