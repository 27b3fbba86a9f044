#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QListWidget;

// "Set Default Values": the starting file of a new site, chosen from the Defaults folders'
// files. It has no Cancel: OK, or a double-click in the list, takes the selected entry;
// Escape and the window's close do nothing.
class frmChooseDefault : public QDialog {
    Q_OBJECT

public:
    explicit frmChooseDefault(QWidget* owner);

    // A "||" list of the files' names; the US English standard file is selected when listed,
    // else the first.
    void SetChoices(const std::string& choices);
    // The entry chosen with OK; "" before.
    const std::string& FileName() const { return m_fileName; }
    // Where F1 sends the help page "sdf.htm".
    std::function<void(const std::string& page)> HelpOpen;

    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Choose();

    QListWidget* m_lstFiles = nullptr;
    std::string m_fileName;
};
