/*
 * Declares the dialog that edits an image gallery, with the model and the widget pointers it works
 * on. The pointers start as nullptr and are set by Build, which must run before Bind, ShowItem or
 * RefreshControls.
 */
#pragma once

#include "ui/dialogs/exhibits/CImageGalleryDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Edit Image Gallery" over CImageGalleryDialogModel.
class frmUIImageGallery : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIImageGallery(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    void RefreshControls();

    // Lives inside the dialog; the base class is handed it before it is constructed.
    CImageGalleryDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QCheckBox* m_showTitle = nullptr;
    QComboBox* m_pageSection = nullptr;
    QComboBox* m_folder = nullptr;
    QComboBox* m_clear = nullptr;
    QComboBox* m_thumbOption = nullptr;
    QCheckBox* m_showCaption = nullptr;
    QCheckBox* m_showFilename = nullptr;
    QCheckBox* m_lightbox = nullptr;
    SizeRows m_boxSize;
    SizeRows m_thumbSize;
};
