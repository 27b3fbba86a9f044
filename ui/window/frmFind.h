#pragma once

#include "foundation/FindAndReplace.h"
#include "ui/model/FindOptions.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The "Find" dialog: a search text with the whole-word, match-case and pattern options,
// collected into its finder on Find. It hides rather than closes, so the next search shows
// the previous text (selected) and options; the owner keeps it.
class frmFind : public QDialog {
    Q_OBJECT

public:
    static constexpr int16_t ResultFind = 1;
    static constexpr int16_t ResultCancel = 2;
    static constexpr const char* HelpPage = "finddialog.htm";

    explicit frmFind(QWidget* owner);

    // 1 after Find, 2 after Cancel, 0 before either.
    int16_t Result() const { return m_result; }
    // The finder that Find fills; made on first use and kept with the window.
    FindAndReplace& oFindAndReplace();
    FindOptions Options() const;
    // F1 opens the dialog's help page through this.
    void SetHelpOpener(std::function<void()> openHelp) { m_openHelp = std::move(openHelp); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Refresh();
    void Finish(int index);

    QLineEdit* m_txtFindWhat = nullptr;
    QCheckBox* m_chkWholeWord = nullptr;
    QCheckBox* m_chkMatchCase = nullptr;
    QCheckBox* m_chkUsePattern = nullptr;
    std::array<QPushButton*, 2> m_cmds{};
    std::unique_ptr<FindAndReplace> m_finder;
    std::function<void()> m_openHelp;
    int16_t m_result = 0;
};
