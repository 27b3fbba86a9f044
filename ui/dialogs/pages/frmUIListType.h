/*
 * Declares a dialog that owns its CListTypeDialogModel and holds pointers to the widgets made in
 * Build and connected to the model in Bind.
 */
#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/pages/CListTypeDialogModel.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

// "Edit List Type": the dialog of the List Type item over CListTypeDialogModel.
class frmUIListType : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIListType(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();

    // The base is initialized before this member, so the base constructor must not read from it.
    CListTypeDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QComboBox* m_listType = nullptr;
    QComboBox* m_pageSection = nullptr;
    QComboBox* m_spacing = nullptr;
    QPlainTextEdit* m_style = nullptr;
};
