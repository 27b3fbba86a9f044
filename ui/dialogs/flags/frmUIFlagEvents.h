/*
 * Declares the flag event dialog, which owns its model by value and keeps pointers to the widgets
 * it refreshes. Build puts the two group boxes together, ShowItem fills the widgets from the
 * model, and ShowDate and UpdateControls adjust them after edits.
 */
#pragma once

#include "ui/dialogs/flags/CFlagEventDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

// "Edit Flag Event": the dialog of a "Flag Event" item over CFlagEventDialogModel.
class frmUIFlagEvents : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIFlagEvents(const ItemDialogContext& context, QWidget* owner);

    const CFlagEventDialogModel& Model() const { return m_model; }

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    QWidget* BuildPersonFilter();
    QWidget* BuildEventDetails();
    void ShowDate(CFlagEventDialogModel::DateBox box);
    void UpdateControls();

    // Constructed after the base class, which already receives a reference to it.
    CFlagEventDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_flags = nullptr;
    QComboBox* m_include = nullptr;
    QLineEdit* m_flagValues = nullptr;
    QLabel* m_allowedValues = nullptr;
    QLineEdit* m_label = nullptr;
    QLineEdit* m_role = nullptr;
    // Indexed by DateBox: 0 is the event date, 1 the sort date.
    std::array<QLineEdit*, 2> m_dates{};
    QPlainTextEdit* m_memo = nullptr;
    QPlainTextEdit* m_sentence = nullptr;
};
