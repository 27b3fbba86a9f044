#pragma once

#include "narrative/CQVPersonSectionSettings.h"
#include "ui/dialogs/frame/CItemDialogModel.h"

#include <map>

// "Page Section": the dialog of a "Person Section" item of the person entries. Its kind (the
// item's `st`) chooses the settings it shows (CQVPersonSectionSettings); only literal texts and
// clearing sections let the user change the title.
class CPersonSectionDialogModel : public CItemDialogModel {
public:
    using Setting = CQVPersonSectionSettings::Setting;
    using Control = CQVPersonSectionSettings::Control;

    // How the dialog shows a setting: its label (a check box's caption) and its control name.
    struct SettingView {
        const char* Label;
        const char* Name;
    };

    explicit CPersonSectionDialogModel(const ItemDialogContext& context);

    const std::string& Kind() const { return ItemSubType(); }
    std::string CodeText() const { return "Code: " + Kind(); }
    std::string Caption() const override;
    // "userps" + kind + ".htm" when the help folder has it, else the page on person entries.
    std::string HelpPage() const override;

    // The settings of the item's kind, in the order the dialog shows them.
    const std::vector<Setting>& Settings() const { return m_settings; }
    static SettingView ViewOf(const std::string& element);
    // A setting's value; check boxes hold "1" or "0".
    std::string& Value(const std::string& element) { return m_values[element]; }
    const std::string& Value(const std::string& element) const;
    bool TitleEditable() const { return CQVPersonSectionSettings::TitleEditable(Kind()); }
    bool HeadingSentenceEditable() const;
    bool ShowsFindPerson() const { return Kind() == "rl"; }
    // The find-person button: adds the chosen person's ID to the subject IDs; false when no
    // person was chosen.
    bool FindPerson();
    // The IDs with one more: "; " between IDs, none after a trailing ";".
    static std::string AppendID(const std::string& ids, int32_t id);

protected:
    void SetupMode() override;
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    std::vector<Setting> m_settings;
    std::map<std::string, std::string> m_values;
};
