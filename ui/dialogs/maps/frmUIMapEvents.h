#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/maps/CMapEventsDialogModel.h"

#include <array>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

// "Edit Map Events": the dialog of one events entry of a map over CMapEventsDialogModel.
class frmUIMapEvents : public CItemDialogFrame {
    Q_OBJECT

public:
    // Asks the user for a marker icon: its name, "" when nothing was chosen.
    using IconChooser = std::function<std::string(QWidget* owner)>;

    frmUIMapEvents(const ItemDialogContext& context, QWidget* owner);

    // Replaces the marker icon chooser (the window's is "Choose Marker Icon").
    void SetIconChooser(IconChooser chooser) { m_chooseIcon = std::move(chooser); }

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    struct PlaceFilterWidgets {
        QComboBox* Subfield = nullptr;
        QComboBox* Operator = nullptr;
        QLineEdit* Value = nullptr;
    };

    void Build();
    QLayout* BuildMarkerBox();
    QWidget* BuildEventFilter();
    QWidget* BuildPersonFilter();
    QWidget* BuildPlaceFilter();
    void Bind();
    void BindPlaceFilters();
    void UpdateEnabling();
    void ShowTagTypes();
    void ShowIcon();
    void ShowLineColor();
    void ChooseIcon();

    CMapEventsDialogModel m_model;
    IconChooser m_chooseIcon;
    QLineEdit* m_title = nullptr;
    QToolButton* m_icon = nullptr;
    QPushButton* m_setIcon = nullptr;
    QCheckBox* m_showCoordinates = nullptr;
    QCheckBox* m_showComment = nullptr;
    QCheckBox* m_addLine = nullptr;
    QLineEdit* m_lineColor = nullptr;
    QLineEdit* m_lineWidth = nullptr;
    EventTypeRows m_eventTypes;
    QCheckBox* m_primaryOnly = nullptr;
    QCheckBox* m_showLabel = nullptr;
    FlagFilterRows m_flagFilter;
    std::array<PlaceFilterWidgets, CMapEventsDialogModel::PlaceFilterRows> m_placeFilters;
};
