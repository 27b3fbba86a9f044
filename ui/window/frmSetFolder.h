#pragma once

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QLineEdit;

// A small modal window in which the user types a folder path or browses for one. OK is always
// enabled, so an empty path can be confirmed (the caller takes it as "none").
class frmSetFolder : public QDialog {
    Q_OBJECT

public:
    static constexpr int16_t ResultOK = 1;
    static constexpr int16_t ResultCancel = 2;

    // Asks the user for a folder: the browser's title and start folder; nothing when cancelled.
    using FolderBrowser = std::function<std::optional<std::string>(const std::string& title,
                                                                   const std::string& start)>;

    // programFolder: its root is where browsing starts when the box is empty.
    frmSetFolder(QWidget* owner, std::filesystem::path programFolder);

    int16_t Result() const { return m_result; }
    std::string DialogCaption() const;
    void SetDialogCaption(const std::string& caption);
    std::string FolderPath() const;
    void SetFolderPath(const std::string& path);
    // The help page F1 opens.
    void SetHelpPagePath(std::filesystem::path page) { m_helpPage = std::move(page); }
    void SetBrowser(FolderBrowser browser) { m_browser = std::move(browser); }

    void BrowseForFolder();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Finish(int16_t result);

    std::filesystem::path m_programFolder;
    std::filesystem::path m_helpPage;
    FolderBrowser m_browser;
    QLineEdit* m_txtFolderPath = nullptr;
    int16_t m_result = 0;
};
