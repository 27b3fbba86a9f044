#pragma once

#include "items/CQVUWebFontList.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/settings/CWebFontDialogModel.h"
#include "ui/model/CPrivateTempFolder.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QTextBrowser;

// "Edit Web Font" over CWebFontDialogModel, with a preview of the chosen family.
class frmUWebFont : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUWebFont(const ItemDialogContext& context, QWidget* owner);

    const CWebFontDialogModel& Model() const { return m_model; }

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    void ShowVariants();
    void ShowPreview();

    CWebFontDialogModel m_model;
    // The preview page lives here, never under a fixed name in the shared folder.
    std::unique_ptr<CPrivateTempFolder> m_previewFolder;
    QCheckBox* m_enabled = nullptr;
    QComboBox* m_fonts = nullptr;
    QComboBox* m_alternate = nullptr;
    QComboBox* m_pageSets = nullptr;
    std::array<QCheckBox*, CQVUWebFontList::MaxVariants> m_variants{};
    QTextBrowser* m_preview = nullptr;
};
