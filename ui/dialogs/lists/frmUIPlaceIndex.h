/*
 * Declares the window for editing a place index item, which holds its own dialog model by value
 * and keeps pointers to the Qt controls on show. The control pointers start out null, so the
 * controls have to exist before other members use them.
 */
#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/lists/CPlaceIndexDialogModel.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// "Edit Place Index" over CPlaceIndexDialogModel.
class frmUIPlaceIndex : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIPlaceIndex(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    using PlaceModel = CPlaceIndexDialogModel;

    QLayout* BuildLink();
    QWidget* BuildLevels();
    QWidget* BuildOptions();
    QWidget* BuildMapLinks();
    void Bind();
    void RefreshControls();

    PlaceModel m_model;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_url = nullptr;
    QComboBox* m_menu = nullptr;
    QComboBox* m_image = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QComboBox* m_masterFormat = nullptr;
    // The array size comes from the model's LevelCount, so the boxes and the model's levels are
    // indexed alike.
    std::array<QCheckBox*, PlaceModel::LevelCount> m_levels{};
    std::array<QCheckBox*, PlaceModel::OptionCount> m_options{};
    QListWidget* m_sites = nullptr;
};
