#pragma once

#include "ui/dialogs/dna/CDnaGroupDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

class CSubItemListBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// "Edit DNA Group": one group of a DNA table over CDnaGroupDialogModel, with its members in a
// sub-item list (each edited in frmUIDnaMember).
class frmUIDnaGroup : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIDnaGroup(const ItemDialogContext& context, QWidget* owner);

    // The item's list of groups (see CDnaGroupDialogModel::SetParent); before SetItem.
    void SetParent(XmlNode groupList) { m_model.SetParent(groupList); }

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    void UpdateControls();

    const ItemDialogContext& m_context;
    CDnaGroupDialogModel m_model;
    QLineEdit* m_title = nullptr;
    QCheckBox* m_showTitle = nullptr;
    QCheckBox* m_repeatHeader = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QComboBox* m_groupClass = nullptr;
    QComboBox* m_modalValues = nullptr;
    QCheckBox* m_showModal = nullptr;
    CSubItemListBox* m_members = nullptr;
};
