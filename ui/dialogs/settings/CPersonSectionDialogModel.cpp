/*
 * Loads, edits and stores the settings of one section, where the item's kind decides which
 * settings exist. SetupMode fetches the setting list for the kind, LoadItem reads a value for each
 * setting on it into a map keyed by element name, and SaveItem writes that map back in a fixed
 * order. SetupMode therefore has to run before LoadItem, or no setting is loaded. The captions,
 * control names and help page are looked up from the same kind and element names.
 */
#include "ui/dialogs/settings/CPersonSectionDialogModel.h"

#include <algorithm>
#include <filesystem>

namespace {

// Every setting of any kind, in the order the dialog writes them.
constexpr const char* SaveOrder[] = {
    "show-gender",          "show-id",  "fex-format", "clear",         "spouses", "heading-format",
    "use-heading-sentence", "sentence", "note-event", "marriage-tags", "text",    "subject-ids"};

} // namespace

CPersonSectionDialogModel::CPersonSectionDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context) {}

CPersonSectionDialogModel::SettingView
CPersonSectionDialogModel::ViewOf(const std::string& element) {
    static const std::map<std::string, SettingView> views = {
        {"show-gender", {"Show &Gender", "chkShowGender"}},
        {"show-id", {"Show &ID", "chkShowID"}},
        {"spouses", {"&Spouses:", "cmbSpouses"}},
        {"heading-format", {"&Heading Format:", "cmbHeadingFormat"}},
        {"use-heading-sentence", {"&Use Heading Sentence", "chkUseHeadingSentence"}},
        {"sentence", {"H&eading Sentence:", "txtHeadingSentence"}},
        {"note-event", {"&Note Event:", "cmbNoteEvent"}},
        {"marriage-tags", {"&Repeat Marriage Tags:", "cmbRepeatMarriageTags"}},
        {"fex-format", {"&Button Format:", "cmbFexFormat"}},
        {"text", {"T&ext:", "txtText"}},
        {"clear", {"&Clear:", "cmbClear"}},
        {"subject-ids", {"&Subject IDs:", "txtSubjectIds"}},
    };
    // An unknown element gives two empty strings, so callers never get a null label or name.
    const auto found = views.find(element);
    return found == views.end() ? SettingView{"", ""} : found->second;
}

std::string CPersonSectionDialogModel::Caption() const {
    if (Kind() == "lit")
        return "Edit Person Entry Text";
    if (Kind() == "clr")
        return "Edit Clear Section";
    if (Kind() == "rl")
        return "Edit Relationships";
    // The remaining kinds are named after their title, so this caption depends on LoadItem having
    // filled Frame().Title.
    return "Edit " + Frame().Title;
}

std::string CPersonSectionDialogModel::HelpPage() const {
    const std::string page = "userps" + Kind() + ".htm";
    std::error_code error;
    const std::filesystem::path& folder = Context().HelpFolder;
    // The overload with an error code does not throw; a folder that cannot be read counts as
    // having no such page.
    if (!folder.empty() && std::filesystem::exists(folder / page, error))
        return page;
    return "secpersonentry.htm";
}

const std::string& CPersonSectionDialogModel::Value(const std::string& element) const {
    // This overload hands out a shared empty string for an element that is not there. The
    // non-const one inserts an empty entry instead, which SaveItem would then write if SaveOrder
    // lists the element.
    static const std::string none;
    const auto found = m_values.find(element);
    return found == m_values.end() ? none : found->second;
}

bool CPersonSectionDialogModel::HeadingSentenceEditable() const {
    // A kind without this setting has no map entry, so the comparison is with an empty string and
    // gives false.
    return Value("use-heading-sentence") == "1";
}

bool CPersonSectionDialogModel::FindPerson() {
    const int32_t id = Context().SearchByName ? Context().SearchByName() : 0;
    if (id <= 0 || !ShowsFindPerson())
        return false;
    Value("subject-ids") = AppendID(Value("subject-ids"), id);
    return true;
}

std::string CPersonSectionDialogModel::AppendID(const std::string& ids, int32_t id) {
    // Trailing blanks are dropped before the separator is chosen: "12 " and 20 give "12; 20",
    // while "12;" and 20 give "12;20". An empty or all-blank text becomes just the new ID.
    const std::size_t end = ids.find_last_not_of(' ');
    if (end == std::string::npos)
        return std::to_string(id);
    const std::string kept = ids.substr(0, end + 1);
    return kept + (kept.back() == ';' ? "" : "; ") + std::to_string(id);
}

void CPersonSectionDialogModel::SetupMode() {
    m_settings = CQVPersonSectionSettings::SettingsOf(Kind());
}

// Every stored value loads, also for an item without a title; a stored choice the list does
// not offer is kept as it is. The person pages take a section whose "enabled" is "1".
void CPersonSectionDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    Frame().Enabled = StoredCheck(item, "enabled", true);
    m_values.clear();
    for (const Setting& setting : m_settings) {
        std::string value = Text(item, setting.Element, setting.Default);
        // Anything but "0" counts as ticked, so the map holds only "1" or "0" for a check box
        // after loading.
        if (setting.Kind == Control::Check)
            value = value == "0" ? "0" : "1";
        else if (setting.Kind == Control::Combo) {
            const std::vector<std::string> choices = SplitChoices(setting.Choices);
            // A match is replaced by the list's own spelling; a negative index leaves the stored
            // text alone.
            const int32_t index = ChoiceIndex(choices, value);
            if (index >= 0)
                value = choices[static_cast<std::size_t>(index)];
        }
        m_values[setting.Element] = value;
    }
}

void CPersonSectionDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    // Only elements present in the map are written, which leaves out settings of other kinds. A
    // new setting must also be added to SaveOrder, or it loads but is not saved.
    for (const char* element : SaveOrder)
        if (m_values.count(element))
            AddElement(item, element, Value(element));
}
