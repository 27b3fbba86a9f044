#pragma once

#include <QWidget>

#include <array>
#include <functional>

class CQVPeoplePanel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The people filter frames of the property panel: include/exclude by flag, limit details by
// flag, and the detail grid by group. The widgets only mirror CQVPeoplePanel, which fills them
// from the document and stores each change.
class CPeopleFrames : public QWidget {
    Q_OBJECT

public:
    // refresh: the command state follows a click.
    CPeopleFrames(CQVPeoplePanel& model, std::function<void()> refresh, QWidget* parent);

    QComboBox* FlagLabels(int filter) const { return m_flagLabels.at(filter); }
    QLabel* Heading(int column) const { return m_headings.at(column); }

private:
    QGroupBox* FlagFrame(int filter, const char* boxCaption, const char* flagCaption);
    QGroupBox* GridFrame();
    QCheckBox* MakeBox(int index, const QString& caption, QWidget* parent);
    // Shows the model's state without raising the controls' own change signals.
    void Sync();

    CQVPeoplePanel& m_model;
    std::function<void()> m_refresh;
    QGroupBox* m_limitFrame = nullptr;
    std::array<QCheckBox*, 36> m_boxes{};
    std::array<QComboBox*, 2> m_flagLabels{};
    std::array<QComboBox*, 2> m_operators{};
    std::array<QLineEdit*, 2> m_values{};
    std::array<QLabel*, 2> m_valueLists{};
    std::array<QLabel*, 4> m_headings{};
};
