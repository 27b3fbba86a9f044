/*
 * Declares a dialog that owns its CRssFeedDialogModel and keeps pointers to the widgets that Bind
 * and ShowItem share.
 */
#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/pages/CRssFeedDialogModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Edit RSS Feed" over CRssFeedDialogModel.
class frmUIRssFeed : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIRssFeed(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();

    // Its constructor runs after the base's, so the base may take its address early but must not
    // read it then.
    CRssFeedDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QCheckBox* m_showTitle = nullptr;
    QComboBox* m_pageSection = nullptr;
    QLineEdit* m_url = nullptr;
    QLineEdit* m_maxEntries = nullptr;
    QComboBox* m_format = nullptr;
    QLineEdit* m_userClass = nullptr;
};
