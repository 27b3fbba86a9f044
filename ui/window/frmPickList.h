#pragma once

#include "tmg/CTMGDate.h"
#include "tmg/IPickListDialog.h"
#include "ui/model/CSizeAndPosition.h"

#include <QDialog>

class CTMGPickList;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class UserSettings;

// "Search for Person by Name": the user types the beginning of a name as "Surname, Given" (or
// a person's ID), the dialog lists the matching names of its pick list with ID, birth and
// death dates and the parents' IDs, and the user takes one row. Hidden, not closed, between
// searches, so the last text and rows stay; its placement and column widths are kept in the
// user settings.
class frmPickList : public QDialog, public IPickListDialog {
    Q_OBJECT

public:
    static constexpr const char* DefaultRegistryKey = "Software\\Harvelin\\Turlane\\Picklist";
    enum Column { ColPrimary, ColName, ColID, ColBirth, ColDeath, ColFather, ColMother, Columns };

    frmPickList(const CTMGPickList& pickList, UserSettings& settings, QWidget* owner);
    ~frmPickList() override;

    void SetMaxNames(int32_t maxNames) override { m_maxNames = maxNames; }
    int16_t ShowModal() override;
    int16_t ReturnCode() const { return m_returnCode; }
    int32_t PickedID() const override { return m_returnCode == 1 ? m_pickedID : 0; }
    std::string PickedName() const override { return m_returnCode == 1 ? m_pickedName : ""; }

    // Driven by the buttons and keys; open for tests.
    void Search();
    void SelectCurrent();
    void Cancel();
    QLineEdit* Target() const { return m_target; }
    QTreeWidget* Grid() const { return m_grid; }
    QPushButton* SearchButton() const { return m_search; }
    QString StatusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void CleanTarget();
    void UpdateButtons();
    void FocusTarget();
    bool HasCurrentRow() const;
    void SetDesignWidths();

    const CTMGPickList& m_pickList;
    CSizeAndPosition m_stored;
    CTMGDate m_dates;
    int32_t m_maxNames = 250;
    int16_t m_returnCode = 0;
    int32_t m_pickedID = 0;
    std::string m_pickedName;
    bool m_selectAll = false;
    bool m_placed = false;
    QLineEdit* m_target = nullptr;
    QPushButton* m_search = nullptr;
    QTreeWidget* m_grid = nullptr;
    QPushButton* m_select = nullptr;
    QPushButton* m_cancel = nullptr;
    QStatusBar* m_status = nullptr;
};
