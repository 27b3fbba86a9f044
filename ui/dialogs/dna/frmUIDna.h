/*
 * Declares the DNA grid window, which owns its model and keeps pointers to the controls that its
 * build methods create. The frame calls in through ShowItem and FirstFocus, while the private
 * methods split construction, binding and refresh.
 */
#pragma once

#include "ui/dialogs/dna/CDnaDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

class CSubItemListBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// "Edit DNA Grid": the DNA table item's dialog over CDnaDialogModel, with its groups in a
// sub-item list (each edited in frmUIDnaGroup).
class frmUIDna : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIDna(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    QLayout* BuildItemProperties();
    QLayout* BuildTestProperties();
    void Bind();
    void UpdateControls();

    // Held by reference for the group dialogs opened later, so the context must outlive this
    // window.
    const ItemDialogContext& m_context;
    // Held by value, so the state that the controls are bound to lives as long as the window.
    CDnaDialogModel m_model;
    // This and the pointers below are null until the build methods run; the widgets belong to
    // their Qt parents and are not deleted here.
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QCheckBox* m_showTitle = nullptr;
    QPlainTextEdit* m_caption = nullptr;
    QComboBox* m_alignment = nullptr;
    QComboBox* m_clear = nullptr;
    QComboBox* m_dnaType = nullptr;
    QComboBox* m_testName = nullptr;
    QComboBox* m_modalValues = nullptr;
    QCheckBox* m_showModal = nullptr;
    QComboBox* m_nameOption = nullptr;
    QComboBox* m_markerSet = nullptr;
    QComboBox* m_markerDisplay = nullptr;
    QComboBox* m_haplogroup = nullptr;
    QComboBox* m_comment = nullptr;
    CSubItemListBox* m_groups = nullptr;
    QCheckBox* m_groupNumber = nullptr;
};
