/*
 * Describes the settings of each kind of person section and turns stored text into values for the
 * dialog and the build. SettingsOf is the shared table: LoadValues reads an item against it, and
 * SaveItem rewrites the item from it. The build side does not use that table but reads its values
 * from the site definition and converts them to thresholds, tag types, person IDs or markup. The
 * functions keep no state between calls, apart from one shared string helper.
 */
#include "narrative/CQVPersonSectionSettings.h"

#include "foundation/CStrings.h"
#include "foundation/XML_Utilities.h"
#include "narrative/NarrativeText.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGTagTypes.h"

#include <algorithm>
#include <limits>

namespace {

using Control = CQVPersonSectionSettings::Control;
using Setting = CQVPersonSectionSettings::Setting;

// The order carries meaning: MarriageTagThreshold multiplies the position by 6, so "More than 12
// tags" at position 2 gives 12. A new choice in between would shift the thresholds.
constexpr const char* MarriageTagChoices = "Always||More than 6 tags||More than 12 tags||Never";
constexpr const char* ButtonFormats = "Icon||Text||Icon and Text";

// The order in which the dialog writes the settings, whatever the kind.
constexpr const char* SaveOrder[] = {
    "show-gender",          "show-id",  "fex-format", "clear",         "spouses", "heading-format",
    "use-heading-sentence", "sentence", "note-event", "marriage-tags", "text",    "subject-ids"};

const CStrings& Strings() {
    static const CStrings strings;
    return strings;
}

// The list's own spelling of text (letter case ignored), or "" when it is not in the list.
std::string ChoiceOf(const char* choices, const std::string& text) {
    std::vector<std::string> items(16);
    const int count = Strings().SplitInto(choices, items, "||", 16, true);
    for (int i = 0; i < count; ++i)
        if (NarrativeText::EqualsNoCase(items[static_cast<std::size_t>(i)], text))
            return items[static_cast<std::size_t>(i)];
    return {};
}

// Takes 1 to 9 digits with blanks around them, so " 42 " gives 42 while "-5" and "12a" fail. The
// limit of nine digits keeps the largest value, 999999999, within 32 bits. After a failure, value
// may hold a partial number and must not be used.
bool ParseId(std::string_view text, int32_t& value) {
    text = CStrings::Trim(text);
    if (text.empty() || text.size() > 9)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

std::vector<Setting> CQVPersonSectionSettings::SettingsOf(const std::string& kind) {
    if (kind == "ls")
        return {{"show-gender", Control::Check, "", "1"}, {"show-id", Control::Check, "", "0"}};
    if (kind == "fs")
        return {
            {"spouses", Control::Combo, "All Spouses||Spouses with Children", "All Spouses"},
            {"heading-format", Control::Combo, "Family N: ...||Children of ...", "Family N: ..."},
            {"use-heading-sentence", Control::Check, "", "0"},
            {"sentence", Control::Text, "", ""},
            {"note-event", Control::Combo, "Ignore||FamilySectionNote||NarrativeChildren",
             "Ignore"},
            {"marriage-tags", Control::Combo, MarriageTagChoices, "Never"}};
    if (kind == "fex" || kind == "dp")
        return {{"fex-format", Control::Combo, ButtonFormats, "Icon"}};
    if (kind == "lit")
        return {{"text", Control::Text, "", ""}};
    if (kind == "clr")
        return {{"clear", Control::Combo, "Both||Left||Right", "Both"}};
    if (kind == "rl")
        return {{"subject-ids", Control::Text, "", ""}};
    return {};
}

bool CQVPersonSectionSettings::TitleEditable(const std::string& kind) {
    return kind == "lit" || kind == "clr";
}

std::map<std::string, std::string> CQVPersonSectionSettings::LoadValues(XmlNode item) {
    std::map<std::string, std::string> values;
    for (const Setting& setting : SettingsOf(item.Attribute("st").value_or(""))) {
        std::string value = setting.Default;
        if (XmlNode node = item.SelectSingleNode(setting.Element)) {
            const std::string text = node.Text();
            switch (setting.Kind) {
            case Control::Check:
                // An element that is present counts as checked unless its text is exactly "0",
                // even when it is empty. Only a missing element leaves the starting value.
                value = text == "0" ? "0" : "1";
                break;
            case Control::Combo:
                if (std::string choice = ChoiceOf(setting.Choices, text); !choice.empty())
                    value = choice;
                break;
            case Control::Text:
                value = text;
                break;
            }
        }
        values[setting.Element] = value;
    }
    return values;
}

void CQVPersonSectionSettings::SaveItem(XmlNode item, const std::string& title, bool enabled,
                                        const std::map<std::string, std::string>& values) {
    for (XmlNode child : item.Children())
        item.RemoveChild(child);
    item.AddElement("title", title);
    item.AddElement("enabled", enabled ? "1" : "0");
    const std::vector<Setting> settings = SettingsOf(item.Attribute("st").value_or(""));
    // All children are already gone, so a setting that SettingsOf lists but SaveOrder lacks would
    // be lost on saving. A new setting has to be added to both.
    for (const char* element : SaveOrder) {
        auto setting = std::find_if(settings.begin(), settings.end(), [&](const Setting& s) {
            return std::string_view(s.Element) == element;
        });
        if (setting == settings.end())
            continue;
        auto given = values.find(element);
        // A value the caller leaves out is saved as its starting value. Combo and text values are
        // written as given; the check against the choices happens in LoadValues.
        std::string value = given == values.end() ? setting->Default : given->second;
        if (setting->Kind == Control::Check)
            value = value == "1" ? "1" : "0";
        item.AddElement(element, value);
    }
}

bool CQVPersonSectionSettings::AllSpouses(const CQVDFile& sdf) {
    return sdf.GetPEValue("fs.spouses", "") == "All Spouses";
}

int32_t CQVPersonSectionSettings::MarriageTagThreshold(const CQVDFile& sdf) {
    const std::string value = sdf.GetPEValue("fs.marriage-tags", "");
    // "Never" is handled first because its position 3 would otherwise give 18. Below, a negative
    // index for an unlisted value is raised to 0, which acts like "Always".
    if (value == "Never")
        return std::numeric_limits<int32_t>::max();
    return std::max(0, Strings().ListIndex(MarriageTagChoices, value, 0)) * 6;
}

int32_t CQVPersonSectionSettings::NoteEventType(const CQVDFile& sdf, const CTMGTagTypes& tagTypes) {
    const std::string value = sdf.GetPEValue("fs.note-event", "");
    if (Ascii::Upper(value) == "IGNORE")
        return -1;
    return tagTypes.FindTypeByLabel(value);
}

std::string CQVPersonSectionSettings::HeadingSentence(const CQVDFile& sdf) {
    if (sdf.GetPEValue("fs.use-heading-sentence", "") != "1")
        return {};
    const std::string sentence = sdf.GetPEValue("fs.sentence", "");
    // The ending is added only to a sentence with text, so an empty result still tells the caller
    // that no heading sentence is used.
    return sentence.empty() ? std::string() : sentence + "<[M0]>[:NP:]";
}

bool CQVPersonSectionSettings::ButtonShowsIcon(const std::string& format) {
    // Searching for the word lets "Icon and Text" satisfy both this test and ButtonShowsText,
    // while "Text" alone fails here.
    return NarrativeText::FindNoCase(format, "icon") != std::string::npos;
}

bool CQVPersonSectionSettings::ButtonShowsText(const std::string& format,
                                               const std::string& buttonText) {
    return NarrativeText::FindNoCase(format, "text") != std::string::npos && !buttonText.empty();
}

// Keeps the IDs in the order written, duplicates included, and does not check that such people
// exist. For "12; x5; ;7" the result is 12 and 7 with one report for "x5"; the blank part is
// passed over silently. An empty report function is allowed and just drops the messages.
std::vector<int32_t>
CQVPersonSectionSettings::SubjectIDs(const CQVDFile& sdf,
                                     const std::function<void(const std::string&)>& report) {
    std::vector<int32_t> ids;
    if (sdf.GetPEValue("rl.enabled", "") != "1")
        return ids;
    const std::string text = sdf.GetPEValue("rl.subject-ids", "");
    std::vector<std::string> parts(1024);
    const int count = Strings().SplitInto(text, parts, ";", 1024, true);
    for (int i = 0; i < count; ++i) {
        const std::string& part = parts[static_cast<std::size_t>(i)];
        int32_t id = 0;
        if (ParseId(part, id)) {
            ids.push_back(id);
        } else if (!CStrings::Trim(part).empty() && report) {
            report("Relationships: the subject ID '" + std::string(CStrings::Trim(part)) +
                   "' is not a person ID and is left out.");
        }
    }
    return ids;
}

std::string CQVPersonSectionSettings::ClearElement(const std::string& value) {
    // Only the three sides the section offers reach the markup.
    std::string side = Strings().LowerCase(ChoiceOf("Both||Left||Right", value));
    // A value outside the list clears both sides, while "LEFT" has already become "left" through
    // the list's spelling and LowerCase.
    if (side.empty())
        side = "both";
    return "<div class=\"pe-clear-" + side + "\"></div>";
}
