/*
 * Declares the icon description dialog, which owns its model and swaps a graphic list and preview
 * for a button list and preview. Build must run before Bind and ShowItem, since it sets the widget
 * pointers both use.
 */
#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/pages/CIconDescriptionDialogModel.h"

// Only pointers to these are held here, so their headers are needed just in the .cpp.
class CLegendButtonPreview;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;

// "Edit Icon Description" over CIconDescriptionDialogModel, with a preview of the chosen
// graphic or button.
class frmUIIconDescription : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIIconDescription(const ItemDialogContext& context, QWidget* owner);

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
    // Each widget is owned by its Qt parent, so nothing here deletes these pointers.
    QCheckBox* m_enabled = nullptr;
    QComboBox* m_type = nullptr;
    QStackedWidget* m_iconLists = nullptr;
    QComboBox* m_image = nullptr;
    QComboBox* m_button = nullptr;
    QComboBox* m_pageSection = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QStackedWidget* m_previews = nullptr;
    CLegendButtonPreview* m_buttonPreview = nullptr;
    QLabel* m_imagePreview = nullptr;
    QLabel* m_previewCaption = nullptr;
};
