/*
 * Declares a dialog that owns its model and keeps pointers to the controls its methods share.
 * Build and Bind run once, from the constructor; ShowItem and UpdateEnabling then work on the same
 * controls.
 */
#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/lists/CLoPEventsDialogModel.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// "Edit List of People Events": the dialog of an events column over CLoPEventsDialogModel.
class frmUILoPEvents : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUILoPEvents(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    void UpdateEnabling();
    // Redraws the rows, ticks and tooltip from the model.
    void ShowTagTypes();

    CLoPEventsDialogModel m_model;
    // These pointers are null until Build runs; Qt's parent widgets own the controls.
    QLineEdit* m_title = nullptr;
    QComboBox* m_operator = nullptr;
    QLineEdit* m_memoValue = nullptr;
    QComboBox* m_primary = nullptr;
    QComboBox* m_witnessed = nullptr;
    QLineEdit* m_minTags = nullptr;
    QLineEdit* m_maxTags = nullptr;
    QPlainTextEdit* m_heading = nullptr;
    QPlainTextEdit* m_output = nullptr;
    QComboBox* m_eventFilter = nullptr;
    QListWidget* m_tagTypes = nullptr;
    QPushButton* m_uncheckAll = nullptr;
};
