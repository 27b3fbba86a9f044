#pragma once

#include "ui/dialogs/charts/CTimelineDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

#include <functional>
#include <optional>

class CPagePartsBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Edit Timeline Chart": the dialog of the timeline chart item over CTimelineDialogModel. Its
// entries are edited one at a time in frmUITimelineEntry.
class frmUITimeline : public CItemDialogFrame {
    Q_OBJECT

public:
    // Edits one entry; nothing when the user cancelled.
    using EntryEditor = std::function<std::optional<TimelineEntry>(const TimelineEntry& entry)>;
    // Asks whether the entry with that title may be deleted.
    using DeleteQuestion = std::function<bool(const std::string& title)>;

    frmUITimeline(const ItemDialogContext& context, QWidget* owner);

    const CTimelineDialogModel& Model() const { return m_model; }
    // Tests replace the entry dialog and the question.
    void SetEntryEditor(EntryEditor editor) { m_editEntry = std::move(editor); }
    void SetDeleteQuestion(DeleteQuestion question) { m_askDelete = std::move(question); }

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    QWidget* BuildLinkColumn();
    QWidget* BuildChartColumn();
    void Bind();
    void AddEntry();
    void EditEntry();
    void DeleteEntry();
    // Refills the entry list, keeping the chosen row where it still exists.
    void RefreshEntries();
    void Refresh();

    CTimelineDialogModel m_model;
    EntryEditor m_editEntry;
    DeleteQuestion m_askDelete;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_url = nullptr;
    QComboBox* m_menu = nullptr;
    QComboBox* m_image = nullptr;
    CPagePartsBox* m_pageParts = nullptr;
    QListWidget* m_entries = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QLineEdit* m_startYear = nullptr;
    QLineEdit* m_endYear = nullptr;
    QComboBox* m_nameOption = nullptr;
    QComboBox* m_lifespanOption = nullptr;
    QComboBox* m_lifespanFormat = nullptr;
    QComboBox* m_dateFormat = nullptr;
    QLineEdit* m_boxHeight = nullptr;
    QLineEdit* m_padPixels = nullptr;
    QLineEdit* m_truncateAt = nullptr;
    QLineEdit* m_padYears = nullptr;
    QComboBox* m_legend = nullptr;
};
