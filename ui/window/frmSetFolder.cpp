/*
 * Lets the user type a folder path or fill the box from a folder browser, and keeps a number that
 * tells how the dialog ended. The text box is the one place the path lives: browsing starts from
 * its text and writes the choice back into it. OK, Cancel and Escape go through Finish, which
 * records the result and closes. Cancelling does not restore the old text, so a caller checks
 * Result before using FolderPath.
 */
#include "ui/window/frmSetFolder.h"

#include "foundation/TextToolkit.h"
#include "ui/controls/modBrowseForFolder.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

frmSetFolder::frmSetFolder(QWidget* owner, std::filesystem::path programFolder)
    : QDialog(owner), m_programFolder(std::move(programFolder)),
      m_browser([this](const std::string& title, const std::string& start) {
          // An empty string from the browser becomes nullopt, which BrowseForFolder takes as no
          // choice and leaves the box as it was.
          std::string folder = modBrowseForFolder::BrowseForFolder(this, title, start);
          return folder.empty() ? std::nullopt : std::optional<std::string>(std::move(folder));
      }) {
    setObjectName("frmSetFolder");
    setWindowTitle("Set Folder Path");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumWidth(480);

    auto* browse = new QPushButton("...", this);
    browse->setObjectName("cmdBrowseForFolder");
    QFont big = browse->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    browse->setFont(big);
    browse->setFixedWidth(36);
    // Push buttons in a QDialog are auto-default, so Enter would press this one while it has the
    // focus; switched off, Enter goes to OK.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &frmSetFolder::BrowseForFolder);
    m_txtFolderPath = new QLineEdit(this);
    m_txtFolderPath->setObjectName("txtFolderPath");
    m_txtFolderPath->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmds(0)");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Finish(ResultOK); });
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmds(1)");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { Finish(ResultCancel); });

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(browse);
    pathRow->addWidget(m_txtFolderPath, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addLayout(buttons);
}

std::string frmSetFolder::DialogCaption() const {
    return windowTitle().toStdString();
}

void frmSetFolder::SetDialogCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

std::string frmSetFolder::FolderPath() const {
    return m_txtFolderPath->text().toStdString();
}

void frmSetFolder::SetFolderPath(const std::string& path) {
    m_txtFolderPath->setText(QString::fromStdString(path));
}

void frmSetFolder::BrowseForFolder() {
    // A box holding just blanks or tabs counts as empty. Browsing then starts at the root of the
    // program folder, "/" for "/opt/app".
    std::string start = std::string(Text::TrimBlanksAndTabs(FolderPath()));
    if (start.empty())
        start = m_programFolder.root_path().string();
    if (std::optional<std::string> folder = m_browser("Choose " + DialogCaption(), start))
        SetFolderPath(*folder);
}

void frmSetFolder::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && !m_helpPage.empty()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(m_helpPage.string())));
        return;
    }
    // The base class would answer Escape with a plain reject, which leaves m_result untouched
    // instead of setting ResultCancel.
    if (event->key() == Qt::Key_Escape) {
        Finish(ResultCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSetFolder::Finish(int16_t result) {
    // Stored before closing, because accept and reject emit their signals at once and a connected
    // slot may read Result.
    m_result = result;
    if (result == ResultOK)
        accept();
    else
        reject();
}
