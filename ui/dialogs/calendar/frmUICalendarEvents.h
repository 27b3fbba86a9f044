/*
 * Holds the widgets and the model of one event entry dialog together: Build sets the widget
 * pointers, which are null until then, and Bind and ShowItem use them afterwards.
 */
#pragma once

#include "ui/dialogs/calendar/CCalendarEventsDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// "Edit Calendar Events": the dialog of a calendar's event entry over
// CCalendarEventsDialogModel.
class frmUICalendarEvents : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUICalendarEvents(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    void ShowTagTypes();
    // Runs from ShowItem as well as after the user picks an event filter.
    void UpdateEventFilter();
    void UpdateFlag();

    CCalendarEventsDialogModel m_model;
    QLineEdit* m_title = nullptr;
    EventTypeRows m_eventTypes;
    QCheckBox* m_primaryOnly = nullptr;
    QCheckBox* m_showLabel = nullptr;
    FlagFilterRows m_flagFilter;
};
