#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CQVDFile;
class CTMGTagTypes;

// The settings of the person-entry sections ("Person Section" items of "Person Entry.Sections"):
// which settings each kind of section has, with their choices and starting values (what the
// section dialog edits and how it stores them), and how a build reads them.
class CQVPersonSectionSettings {
public:
    enum class Control { Check, Combo, Text };
    struct Setting {
        const char* Element;
        Control Kind;
        const char* Choices; // "||" list of a combo box
        const char* Default;
    };

    // The settings of a kind in the order the dialog shows them; none for kinds without any.
    static std::vector<Setting> SettingsOf(const std::string& kind);
    // Only literal texts and clearing sections have a title of the user's choosing.
    static bool TitleEditable(const std::string& kind);
    // The item's value of each setting of its kind (its `st`), or the starting value when the
    // item has none; a combo-box value that is not one of the choices is not taken.
    static std::map<std::string, std::string> LoadValues(XmlNode item);
    // Rewrites the item as the dialog saves it: every child goes, then title, enabled and the
    // settings of the item's kind in the dialog's save order (check boxes as "1" or "0").
    static void SaveItem(XmlNode item, const std::string& title, bool enabled,
                         const std::map<std::string, std::string>& values);

    // ---- a build's reading (the first "Person Section" item of each kind counts)
    // "fs.spouses" is "All Spouses"; otherwise only spouses with children.
    static bool AllSpouses(const CQVDFile& sdf);
    // The repeat-marriage-tags threshold: 0, 6 or 12, or the largest number for "Never".
    static int32_t MarriageTagThreshold(const CQVDFile& sdf);
    // The tag type of "fs.note-event" (by label or TMG name, 0 when none has it), or -1 for
    // "Ignore".
    static int32_t NoteEventType(const CQVDFile& sdf, const CTMGTagTypes& tagTypes);
    // The family sections' heading sentence, "" when it is not used.
    static std::string HeadingSentence(const CQVDFile& sdf);
    // Whether a family-explorer or pedigree-link button (format "fex.fex-format" or
    // "dp.fex-format") shows its icon and its text.
    static bool ButtonShowsIcon(const std::string& format);
    static bool ButtonShowsText(const std::string& format, const std::string& buttonText);
    // The person IDs of "rl.subject-ids" when the relationships section is enabled; a part
    // that is not a number is reported and skipped.
    static std::vector<int32_t> SubjectIDs(const CQVDFile& sdf,
                                           const std::function<void(const std::string&)>& report);
    // The clearing element of a "clr" section.
    static std::string ClearElement(const std::string& value);
};
