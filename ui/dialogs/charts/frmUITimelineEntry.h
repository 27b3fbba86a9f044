#pragma once

#include "ui/dialogs/charts/CTimelineEntryDialogModel.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Edit Timeline Entry": one entry of a timeline chart over CTimelineEntryDialogModel. OK
// (enabled while the model's CanOK holds) and Cancel only close it; the timeline dialog reads
// the entry after OK.
class frmUITimelineEntry : public QDialog {
    Q_OBJECT

public:
    // Asks for a timeline file in the folder; "" when the user cancels.
    using FileChooser = std::function<std::string(const std::string& folder)>;

    frmUITimelineEntry(const ItemDialogContext& context, QWidget* owner);

    void SetEntry(const TimelineEntry& entry);
    TimelineEntry GetEntry() const { return m_model.GetEntry(); }
    // 1 after OK, 2 after Cancel.
    int16_t ReturnCode() const { return m_returnCode; }
    // Tests replace the file dialog.
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    const CTimelineEntryDialogModel& Model() const { return m_model; }
    QPushButton* OKButton() const { return m_ok; }

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Build();
    void ChooseTimelineFile();
    void ShowTimelineFile();
    void ShowColor();
    void OpenEditor(bool alternate);
    // Shows the chosen type's box and re-checks OK.
    void Refresh();

    CTimelineEntryDialogModel m_model;
    const ItemDialogContext& m_context;
    FileChooser m_chooseFile;
    int16_t m_returnCode = 2;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_color = nullptr;
    QToolButton* m_chooseColor = nullptr;
    QComboBox* m_type = nullptr;
    QPushButton* m_chooseTimeline = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLineEdit* m_subjectIds = nullptr;
    QToolButton* m_findSubject = nullptr;
    QLineEdit* m_timelineFile = nullptr;
    QLineEdit* m_personId = nullptr;
    QToolButton* m_findPerson = nullptr;
    QWidget* m_years = nullptr;
    QLineEdit* m_startYear = nullptr;
    QLineEdit* m_endYear = nullptr;
    QLabel* m_missing = nullptr;
    QPushButton* m_ok = nullptr;
};
