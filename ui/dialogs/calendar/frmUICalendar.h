#pragma once

#include "ui/dialogs/calendar/CCalendarDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

#include <memory>

class CSubItemListBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// "Edit Calendar": the dialog of the calendar item over CCalendarDialogModel, with its event
// entries in a sub-item list (each edited in "Edit Calendar Events").
class frmUICalendar : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUICalendar(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    // The sub-item object of an entry kind; null for a kind without one.
    std::unique_ptr<ISubItem> NewEntry(const std::string& elementName, const std::string& subType);

    const ItemDialogContext& m_context;
    CCalendarDialogModel m_model;
    HeadingRows m_heading;
    QPlainTextEdit* m_caption = nullptr;
    QComboBox* m_range = nullptr;
    QComboBox* m_nameOption = nullptr;
    QComboBox* m_dateFormat = nullptr;
    CSubItemListBox* m_entries = nullptr;
};
