#pragma once

#include "items/CQVUWebFontList.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/settings/CWebFontDialogModel.h"
#include "ui/model/CPrivateTempFolder.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTextBrowser;

// "Edit Web Font" over CWebFontDialogModel, with a preview of the chosen family.
class frmUWebFont : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUWebFont(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    void ShowVariants();
    void ShowPreview();
    // Writes the preview page where the window keeps such pages and opens it in the user's
    // browser, which loads the web font.
    void OpenBrowserPreview();

    CWebFontDialogModel m_model;
    // The window's page folder and opener for the browser preview.
    const ItemDialogContext& m_context;
    // The preview page lives here, never under a fixed name in the shared folder.
    std::unique_ptr<CPrivateTempFolder> m_previewFolder;
    QCheckBox* m_enabled = nullptr;
    QComboBox* m_fonts = nullptr;
    QComboBox* m_alternate = nullptr;
    QComboBox* m_pageSets = nullptr;
    std::array<QCheckBox*, CQVUWebFontList::MaxVariants> m_variants{};
    QTextBrowser* m_preview = nullptr;
    QLabel* m_previewNote = nullptr;
    QPushButton* m_browserPreview = nullptr;
    // The browser preview's folder when the window offers none; kept for the dialog's life.
    std::unique_ptr<CPrivateTempFolder> m_browserFolder;
};
