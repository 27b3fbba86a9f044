/*
 * Declares the edit dialog of a slide show item: a CItemDialogFrame that holds its model by value
 * beside the widgets showing that model. The frame's virtual hooks ShowItem and FirstFocus are
 * overridden here, while building, binding and refreshing stay private steps.
 */
#pragma once

#include "ui/dialogs/exhibits/CSlideShowDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Edit SlideShow" over CSlideShowDialogModel.
class frmUISlideShow : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUISlideShow(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    void UpdateControls();

    // Constructed after the CItemDialogFrame base, as members follow bases, so a base constructor
    // given a reference to it may store that reference but not read through it.
    CSlideShowDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QCheckBox* m_showTitle = nullptr;
    QComboBox* m_pageSection = nullptr;
    QComboBox* m_folder = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QComboBox* m_alignment = nullptr;
    QComboBox* m_clear = nullptr;
    QComboBox* m_effect = nullptr;
    QLineEdit* m_parameters = nullptr;
    QComboBox* m_timeout = nullptr;
    QCheckBox* m_autoStart = nullptr;
    QComboBox* m_controls = nullptr;
    QCheckBox* m_pause = nullptr;
    QComboBox* m_thumbs = nullptr;
    SizeRows m_thumbSize;
    QLineEdit* m_listWidth = nullptr;
    QCheckBox* m_showCaption = nullptr;
    QLineEdit* m_captionHeight = nullptr;
};
