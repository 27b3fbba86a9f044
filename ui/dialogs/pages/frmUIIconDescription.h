#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/pages/CIconDescriptionDialogModel.h"
#include "ui/model/CPrivateTempFolder.h"

#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTextBrowser;

// "Edit Icon Description" over CIconDescriptionDialogModel, with a preview of the chosen
// graphic or button.
class frmUIIconDescription : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIIconDescription(const ItemDialogContext& context, QWidget* owner);

    const CIconDescriptionDialogModel& Model() const { return m_model; }

    // The image preview's box in pixels.
    static constexpr int PreviewSize = 96;

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    void RefreshControls();
    void ShowButtonPreview();
    void ShowImagePreview();

    CIconDescriptionDialogModel m_model;
    // The button preview's page lives here, never under a fixed name in the shared folder.
    std::unique_ptr<CPrivateTempFolder> m_previewFolder;
    QCheckBox* m_enabled = nullptr;
    QComboBox* m_type = nullptr;
    QStackedWidget* m_iconLists = nullptr;
    QComboBox* m_image = nullptr;
    QComboBox* m_button = nullptr;
    QComboBox* m_pageSection = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QStackedWidget* m_previews = nullptr;
    QTextBrowser* m_browser = nullptr;
    QLabel* m_imagePreview = nullptr;
    QLabel* m_previewCaption = nullptr;
};
