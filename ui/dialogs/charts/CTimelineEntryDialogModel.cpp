/*
 * Keeps one timeline entry in editable form and turns it back into a TimelineEntry. SetEntry puts
 * the entry's single text into the box of its type, ChooseType switches which box counts, and
 * GetEntry collects the text of the box then chosen. Missing checks that same box, and the find
 * methods fill the two ID boxes from the context's person search.
 */
#include "ui/dialogs/charts/CTimelineEntryDialogModel.h"

#include "foundation/HtmlLinks.h"
#include "ui/dialogs/frame/CItemDialogModel.h"

#include <filesystem>
#include <system_error>

// The context is held by reference and has to outlive this model. The split choices must stay in
// the order of the Type values, which serve as indexes into them.
CTimelineEntryDialogModel::CTimelineEntryDialogModel(const ItemDialogContext& context)
    : m_context(context), m_types(CItemDialogModel::SplitChoices(TypeChoices)) {}

void CTimelineEntryDialogModel::SetEntry(const TimelineEntry& entry) {
    Title = entry.Title;
    Color = entry.Color;
    m_storedText = entry.Text;
    // An entry without a type keeps the present one, subject IDs in a new model, and its text goes
    // to that box.
    if (!entry.EntryType.empty())
        m_type = CItemDialogModel::ChoiceIndex(m_types, entry.EntryType);
    switch (m_type) {
    case SubjectIds:
        SubjectIdsText = entry.Text;
        break;
    case TimelineFile:
        SetTimelineFile(entry.Text);
        break;
    case TimelinePerson:
        PersonId = entry.Text;
        break;
    default:
        break;
    }
    StartYear = entry.StartYear;
    EndYear = entry.EndYear;
}

TimelineEntry CTimelineEntryDialogModel::GetEntry() const {
    TimelineEntry entry;
    entry.Title = Title;
    entry.Color = Color;
    entry.EntryType = m_type >= 0 ? m_types[static_cast<std::size_t>(m_type)] : std::string();
    switch (m_type) {
    case SubjectIds:
        entry.Text = SubjectIdsText;
        break;
    case TimelineFile:
        entry.Text = m_timelineFile;
        break;
    case TimelinePerson:
        entry.Text = PersonId;
        break;
    default:
        entry.Text = m_storedText;
        break;
    }
    entry.StartYear = StartYear;
    entry.EndYear = EndYear;
    return entry;
}

// A row outside the list, such as a combo box's -1, leaves the earlier choice in place.
void CTimelineEntryDialogModel::ChooseType(int32_t type) {
    if (type >= 0 && type < static_cast<int32_t>(m_types.size()))
        m_type = type;
}

std::string CTimelineEntryDialogModel::TypeLabel() const {
    switch (m_type) {
    case SubjectIds:
        return "Subject &IDs:";
    case TimelineFile:
        return "Timeline &File:";
    case TimelinePerson:
        return "Subject &ID:";
    default:
        return {};
    }
}

// The text after the last colon, slash or backslash: stored paths are Windows paths.
std::string CTimelineEntryDialogModel::TimelineFileName() const {
    const std::size_t cut = m_timelineFile.find_last_of(":/\\");
    return cut == std::string::npos ? m_timelineFile : m_timelineFile.substr(cut + 1);
}

void CTimelineEntryDialogModel::SetTimelineFile(const std::string& path) {
    m_timelineFile = path;
}

std::string CTimelineEntryDialogModel::ChooserFolder() const {
    // The colon does not count here, unlike in TimelineFileName: "C:wars.txt" has a file name but
    // gives no folder.
    const std::size_t cut = m_timelineFile.find_last_of("/\\");
    if (cut == std::string::npos)
        return {};
    const std::string folder = m_timelineFile.substr(0, cut);
    std::error_code error;
    // The overload with an error code returns false instead of throwing when the folder cannot be
    // examined.
    return std::filesystem::is_directory(folder, error) ? folder : std::string();
}

std::string CTimelineEntryDialogModel::Missing() const {
    using Model = CItemDialogModel;
    if (Model::IsBlank(Title))
        return "Enter a title.";
    if (Model::IsBlank(Color))
        return "Choose a color.";
    switch (m_type) {
    case SubjectIds:
        return Model::IsBlank(SubjectIdsText) ? "Enter the TMG IDs of the people." : "";
    case TimelineFile:
        return Model::IsBlank(TimelineFileName()) ? "Choose a timeline file." : "";
    case TimelinePerson:
        return Model::IsBlank(PersonId) ? "Enter the TMG ID of the person." : "";
    default:
        return {};
    }
}

bool CTimelineEntryDialogModel::FindSubject() {
    // An unset search counts like a cancelled one: neither gives a positive ID, and the box stays
    // as it was.
    const int32_t id = m_context.SearchByName ? m_context.SearchByName() : 0;
    if (id <= 0)
        return false;
    SubjectIdsText = modQuorvel::AppendID(id, SubjectIdsText);
    return true;
}

bool CTimelineEntryDialogModel::FindPerson() {
    const int32_t id = m_context.SearchByName ? m_context.SearchByName() : 0;
    if (id <= 0)
        return false;
    PersonId = std::to_string(id);
    return true;
}
