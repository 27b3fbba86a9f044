#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/settings/CPersonSectionDialogModel.h"

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QToolButton;

// "Page Section": the dialog of a "Person Section" item over CPersonSectionDialogModel; the
// rows of its options frame are those of the section's kind.
class frmUIPersonSection : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIPersonSection(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void AddOption(const CPersonSectionDialogModel::Setting& setting);
    QWidget* SubjectIdsRow(QLineEdit* box);
    void UpdateControls();

    CPersonSectionDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_code = nullptr;
    QGroupBox* m_options = nullptr;
    QFormLayout* m_optionRows = nullptr;
    QLineEdit* m_headingSentence = nullptr;
    QLineEdit* m_subjectIds = nullptr;
};
