#pragma once

#include "ui/dialogs/charts/TimelineEntry.h"
#include "ui/dialogs/frame/ItemDialogContext.h"

#include <cstdint>
#include <string>
#include <vector>

// "Edit Timeline Entry": one entry of a timeline chart, without widgets. Each of the three
// entry types has its own box (subject IDs, a timeline file, one person ID); the boxes keep
// their texts while another type is chosen, and OK takes the chosen type's.
class CTimelineEntryDialogModel {
public:
    static constexpr const char* TypeChoices = "Subject IDs||Timeline File||Timeline Person";
    enum Type : int32_t { NoType = -1, SubjectIds = 0, TimelineFile = 1, TimelinePerson = 2 };

    explicit CTimelineEntryDialogModel(const ItemDialogContext& context);

    // Fills the dialog from the entry; a type the list does not offer (in any letter case)
    // leaves no type chosen and the entry's text where it was.
    void SetEntry(const TimelineEntry& entry);
    // The entry as the dialog shows it; with no type chosen the text stays the entry's.
    TimelineEntry GetEntry() const;

    std::string Title;
    std::string Color;
    std::string SubjectIdsText;
    std::string PersonId;
    std::string StartYear;
    std::string EndYear;

    const std::vector<std::string>& TypeList() const { return m_types; }
    int32_t ChosenType() const { return m_type; }
    void ChooseType(int32_t type);
    // "Subject &IDs:", "Timeline &File:" or "Subject &ID:"; "" with no type chosen.
    std::string TypeLabel() const;
    bool ShowsYears() const { return m_type == TimelineFile; }

    // The timeline file's full path and the name its box shows.
    const std::string& TimelineFilePath() const { return m_timelineFile; }
    std::string TimelineFileName() const;
    void SetTimelineFile(const std::string& path);
    // The folder the file chooser starts in: the present file's folder when it exists.
    std::string ChooserFolder() const;

    // Title, colour and the chosen type's box must hold more than blanks: what is missing,
    // "" when nothing is.
    std::string Missing() const;
    bool CanOK() const { return Missing().empty(); }

    // The find-person buttons: the chosen person's ID is appended to the subject IDs or
    // replaces the person ID; false when no person was chosen.
    bool FindSubject();
    bool FindPerson();

private:
    const ItemDialogContext& m_context;
    std::vector<std::string> m_types;
    int32_t m_type = SubjectIds;
    std::string m_timelineFile;
    std::string m_storedText;
};
