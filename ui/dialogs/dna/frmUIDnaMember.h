#pragma once

#include "ui/dialogs/dna/CDnaMemberDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

// "Edit Member": one member of a DNA table group or DNA chart over CDnaMemberDialogModel.
class frmUIDnaMember : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIDnaMember(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void FindPerson();

    CDnaMemberDialogModel m_model;
    QLineEdit* m_subjectId = nullptr;
    QToolButton* m_findPerson = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_isDescendant = nullptr;
};
