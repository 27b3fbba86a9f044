/*
 * Declares the picture dialog: the model it edits, the widgets over it and a replaceable hook for
 * choosing a file. Widget pointers are nullptr until the Build functions set them; Bind, ShowItem,
 * UpdateControls and RefreshPreview rely on that having happened.
 */
#pragma once

#include "ui/dialogs/exhibits/CPictureDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

#include <filesystem>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// "Edit Picture" over CPictureDialogModel, with a preview of the chosen graphic.
class frmUIPicture : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIPicture(const ItemDialogContext& context, QWidget* owner);

    // The open-file dialog of "..."; tests replace it.
    std::function<std::filesystem::path()> ChooseImageFile;

    void reject() override;

    // In pixels. It sizes the preview label and is also the limit above which a picture is scaled
    // down, so the two stay equal.
    static constexpr int PreviewSize = 160;

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    QWidget* BuildProperties();
    QWidget* BuildThumbnail();
    QWidget* BuildLink();
    QWidget* BuildPreview();
    void Bind();
    void UpdateControls();
    void RefreshPreview();
    void ImportImageFile();
    std::filesystem::path AskForImageFile();

    CPictureDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QComboBox* m_image = nullptr;
    QToolButton* m_openImage = nullptr;
    QComboBox* m_pageSection = nullptr;
    QCheckBox* m_useCaption = nullptr;
    QPlainTextEdit* m_caption = nullptr;
    QLineEdit* m_htmlTitle = nullptr;
    QLineEdit* m_altText = nullptr;
    QComboBox* m_alignment = nullptr;
    QComboBox* m_clear = nullptr;
    QComboBox* m_topMargin = nullptr;
    QComboBox* m_thumbOption = nullptr;
    QCheckBox* m_siteSize = nullptr;
    // Holds the width and height boxes that AddSizeRows creates, as one value.
    SizeRows m_thumbSize;
    QCheckBox* m_lightbox = nullptr;
    QLineEdit* m_href = nullptr;
    QCheckBox* m_target = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_previewCaption = nullptr;
};
