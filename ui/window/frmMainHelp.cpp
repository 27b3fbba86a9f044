// The main window's Help menu: the help pages, the help search, the web resources of the
// settings file, the Tip of the Day and the About window.
#include "ui/window/frmMain.h"

#include "foundation/Preferences.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "ui/model/AccessKeys.h"
#include "ui/model/CHelpPages.h"
#include "ui/window/frmAbout.h"
#include "ui/window/frmFind.h"
#include "ui/window/frmTip.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Bounds both the entries made in Help_Create and those filled in Help_Resources_Fill. The fill
// finds its entries by name, so the two loops must keep the same limit; an eleventh name in the
// settings file gets no entry.
constexpr int WebResourceCount = 10;

// The name is what ties an entry made at start to its later lookup through Command. Numbers count
// from 0, so the third entry is "mnuHelpResourcePage(2)".
std::string ResourceName(int number) {
    return "mnuHelpResourcePage(" + std::to_string(number) + ")";
}

// A web or mail address opens as it stands; anything else is a local file.
void DesktopOpen(const std::string& target) {
    const QString text = QString::fromStdString(target);
    // The test for a leading slash keeps an absolute path such as "/home/a:b/page.html" a local
    // file although it holds a colon.
    const QUrl url = target.find(':') != std::string::npos && !text.startsWith('/')
                         ? QUrl(text)
                         : QUrl::fromLocalFile(text);
    QDesktopServices::openUrl(url);
}

} // namespace

// Must run before Help_Resources_Fill, which looks up the entries made here. m_help comes first
// because the handlers read it when they are triggered.
void frmMain::Help_Create() {
    m_help = std::make_unique<CHelpPages>(m_program->ProgramFolder());
    // The handlers read Help_Open at the moment they run, so an opener assigned after this line
    // takes the place of the desktop's for all of them.
    Help_Open = DesktopOpen;
    m_mnuHelp->addSeparator();
    connect(AddCommand(m_mnuHelp, "mnuHelpContents", "&Contents"), &QAction::triggered, this,
            [this] { Help_Open(m_help->ContentsPage().string()); });
    connect(AddCommand(m_mnuHelp, "mnuHelpCurrent", "Current &Section", QKeySequence("F1")),
            &QAction::triggered, this, &frmMain::Help_CurrentSection);
    connect(AddCommand(m_mnuHelp, "mnuHelpSearch", "Sea&rch..."), &QAction::triggered, this,
            &frmMain::Help_Search);
    // Disabled because it is only a heading for the entries that follow it.
    AddCommand(m_mnuHelp, "mnuHelpOtherResources", "Other Resources:")->setEnabled(false);
    // Entries are made once, hidden and disabled, and later only refilled. Each handler captures
    // its number by value, as the loop variable is gone by the time the entry is chosen.
    for (int number = 0; number < WebResourceCount; ++number) {
        QAction* page =
            AddCommand(m_mnuHelp, ResourceName(number).c_str(), number == 0 ? "Site Name" : "");
        page->setVisible(false);
        page->setEnabled(false);
        connect(page, &QAction::triggered, this, [this, number] { Help_Resource(number); });
    }
    connect(Command("mnuHelpTipOfTheDay"), &QAction::triggered, this, &frmMain::Tip_Show);
    connect(Command("mnuHelpAbout"), &QAction::triggered, this, &frmMain::About_Show);
}

// May run again whenever the settings change, as each pass rewrites the text, visibility and
// enabled state of every entry.
void frmMain::Help_Resources_Fill() {
    const std::vector<std::string>& names = m_program->Ini().WebResourceNames;
    // Old texts go before the access keys are collected; otherwise the letters of the last fill
    // would count as taken and the same names would get other keys.
    for (int number = 0; number < WebResourceCount; ++number)
        Command(ResourceName(number))->setText("");
    std::set<char> taken = MenuAccessKeys(*m_mnuHelp);
    for (int number = 0; number < WebResourceCount; ++number) {
        QAction* page = Command(ResourceName(number));
        // With three names, entries 0 to 2 are shown and 3 to 9 stay empty, hidden and disabled.
        const bool shown = static_cast<std::size_t>(number) < names.size();
        if (shown)
            page->setText(QString::fromStdString(
                AccessKeys::Assign(names[static_cast<std::size_t>(number)], taken)));
        page->setVisible(shown);
        page->setEnabled(shown);
    }
}

void frmMain::Help_Resource(int number) {
    // The settings give the reference and CHelpPages turns it into something that can be opened;
    // an empty target opens nothing.
    const std::string target = m_help->ResourceTarget(m_program->Help_ResourceHref(number));
    if (!target.empty())
        Help_Open(target);
}

void frmMain::Help_CurrentSection() {
    QTreeWidgetItem* item = m_tv->currentItem();
    // Without a loaded site file or a selected section there is no chain to look up, so the index
    // page opens instead.
    if (!m_program->Document().IsLoaded() || !item) {
        Help_Open(m_help->IndexPage().string());
        return;
    }
    std::vector<CHelpPages::Node> chain;
    // Runs from the selected node up to its top ancestor, so the most specific section comes
    // first. Each link carries the section's key and then its shown text.
    for (; item; item = item->parent())
        chain.push_back(
            {item->data(0, Qt::UserRole).toString().toStdString(), item->text(0).toStdString()});
    const CQVProgram& program = *m_program;
    Help_Open(m_help
                  ->SectionPage(chain,
                                [&program](const std::string& tag) {
                                    return program.Help_IsStyleSection(tag);
                                })
                  .string());
}

void frmMain::Help_Search() {
    // The dialog is kept hidden between searches, so it offers the last text and options.
    auto* find = findChild<frmFind*>("frmFind");
    // The window is the dialog's parent and deletes it, so the dialog made at the first search is
    // found here at the next one.
    if (!find) {
        find = new frmFind(this);
        find->SetHelpOpener(
            [this] { Help_Open((m_help->HelpFolder() / frmFind::HelpPage).string()); });
    }
    find->exec();
    // Leaving the dialog by any other way than its search ends here, before any page is read.
    if (find->Result() != frmFind::ResultFind)
        return;
    IMessageSink& messages = m_program->Messages();
    try {
        const std::filesystem::path page = m_help->Search(find->oFindAndReplace());
        // An empty path means that the search ran and matched nothing, which gets a plain message;
        // a failed search arrives as a QVError below.
        if (page.empty()) {
            messages.ShowMessage(CHelpPages::SearchTitle, CHelpPages::NotFoundText,
                                 {Preferences::OkCaption}, 0);
            return;
        }
        Help_Open(page.string());
    } catch (const QVError& error) {
        Preferences::ReportError(messages, error, "");
    }
}

void frmMain::Tip_Show() {
    // One tip window at a time: a visible one is brought to the front, while one that was closed
    // is replaced by the assignment below, which deletes it.
    if (m_tip && m_tip->isVisible()) {
        m_tip->raise();
        m_tip->activateWindow();
        return;
    }
    m_tip = std::make_unique<frmTip>(m_program->Settings(), m_program->ProgramFolder());
    m_tip->setWindowIcon(windowIcon());
    m_tip->setWindowTitle("Quorvel - Tip of the Day");
    m_tip->show();
}

void frmMain::About_Show() {
    // Lives on the stack, which works because exec returns only after the dialog has closed.
    frmAbout about(this);
    about.exec();
}
