#pragma once

#include "ui/model/CTipOfTheDay.h"

#include <QDialog>

#include <filesystem>

class QPlainTextEdit;
class UserSettings;

// The Tip of the Day window: modeless, one tip at a time; Next Tip moves on, Close (Enter or
// Escape) ends it. Loading it shows the tip after the one shown last time.
class frmTip : public QDialog {
    Q_OBJECT

public:
    frmTip(UserSettings& settings, const std::filesystem::path& programFolder);

    QString TipText() const;
    const CTipOfTheDay& Tips() const { return m_tips; }
    void NextTip();

private:
    void DisplayCurrentTip();

    CTipOfTheDay m_tips;
    QPlainTextEdit* m_txtTip = nullptr;
};
