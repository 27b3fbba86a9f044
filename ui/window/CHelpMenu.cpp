/*
 * Builds the Help menu's entries once in Create and refreshes the settings-dependent ones in
 * Resources_Fill, which needs the pointers Create stored. The commands that lead to a page work
 * out a target string and hand it to the window's opener. Search and the version check show a
 * message when there is nothing to open, and they report a QVError instead of letting it leave the
 * handler.
 */
#include "ui/window/CHelpMenu.h"

#include "foundation/Preferences.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "ui/model/AccessKeys.h"
#include "ui/model/CQVProgram.h"
#include "ui/model/CQVVersionCheck.h"
#include "ui/window/MenuAccessKeys.h"
#include "ui/window/frmAbout.h"
#include "ui/window/frmFind.h"
#include "ui/window/frmTip.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTreeWidgetItem>

#include <set>

namespace {

constexpr int WebResourceCount = 10;

std::string ResourceName(int number) {
    return "mnuHelpResourcePage(" + std::to_string(number) + ")";
}

} // namespace

// m_open is a reference, so the opener must outlive this menu, and a function assigned to it later
// is the one called.
CHelpMenu::CHelpMenu(QWidget& window, CQVProgram& program, const Opener& open, ShownSection shown,
                     StatusLine status)
    : m_window(window), m_program(program), m_open(open), m_shown(std::move(shown)),
      m_status(std::move(status)), m_pages(program.ProgramFolder()) {}

// Defined here because the header only declares frmTip, and deleting the unique_ptr's window needs
// the complete type.
CHelpMenu::~CHelpMenu() = default;

void CHelpMenu::Create(QMenu& menu, const CommandAdder& add) {
    m_menu = &menu;
    connect(add(&menu, "mnuHelpTipOfTheDay", "&Tip of the Day", {}), &QAction::triggered, this,
            &CHelpMenu::Tip_Show);
    m_versionCheck = add(&menu, "mnuCheckVersion", "Check for a &New Version", {});
    connect(m_versionCheck, &QAction::triggered, this, &CHelpMenu::Version_Check);
    connect(add(&menu, "mnuHelpAbout", "&About Quorvel...", {}), &QAction::triggered, this,
            &CHelpMenu::About_Show);
    menu.addSeparator();
    connect(add(&menu, "mnuHelpContents", "&Contents", {}), &QAction::triggered, this,
            [this] { m_open(m_pages.ContentsPage().string()); });
    connect(add(&menu, "mnuHelpCurrent", "Current &Section", QKeySequence("F1")),
            &QAction::triggered, this, &CHelpMenu::CurrentSection);
    connect(add(&menu, "mnuHelpSearch", "Sea&rch...", {}), &QAction::triggered, this,
            &CHelpMenu::Search);
    // Disabled because it serves as a heading for the resource entries below it.
    add(&menu, "mnuHelpOtherResources", "Other Resources:", {})->setEnabled(false);
    // A fixed set of entries is made up front, hidden and disabled, so that a later change of
    // names only relabels them. Each keeps its own number for Resource.
    for (int number = 0; number < WebResourceCount; ++number) {
        QAction* page =
            add(&menu, ResourceName(number).c_str(), number == 0 ? "Site Name" : "", {});
        page->setVisible(false);
        page->setEnabled(false);
        connect(page, &QAction::triggered, this, [this, number] { Resource(number); });
        m_resources.push_back(page);
    }
}

void CHelpMenu::Resources_Fill() {
    m_versionCheck->setEnabled(CQVVersionCheck(m_program.IniChoice()).Enabled());
    const std::vector<std::string>& names = m_program.Ini().WebResourceNames;
    // Old texts go first, so that access keys from an earlier fill do not count as taken when
    // MenuAccessKeys reads the menu.
    for (QAction* page : m_resources)
        page->setText("");
    std::set<char> taken = MenuAccessKeys(*m_menu);
    for (std::size_t number = 0; number < m_resources.size(); ++number) {
        QAction* page = m_resources[number];
        // With 3 names, entries 0 to 2 show and 3 to 9 are hidden; with 12 names, the last two get
        // no entry.
        const bool shown = number < names.size();
        if (shown)
            page->setText(QString::fromStdString(AccessKeys::Assign(names[number], taken)));
        page->setVisible(shown);
        page->setEnabled(shown);
    }
}

void CHelpMenu::Resource(int number) {
    const std::string target = m_pages.ResourceTarget(m_program.Help_ResourceHref(number));
    if (!target.empty())
        m_open(target);
}

void CHelpMenu::CurrentSection() {
    const QTreeWidgetItem* node = m_shown();
    if (!m_program.Document().IsLoaded() || !node) {
        m_open(m_pages.IndexPage().string());
        return;
    }
    // The chain runs from the shown node up to its top-level ancestor, so the most specific
    // section comes first. Each link carries the node's key and its visible text.
    std::vector<CHelpPages::Node> chain;
    for (; node; node = node->parent())
        chain.push_back(
            {node->data(0, Qt::UserRole).toString().toStdString(), node->text(0).toStdString()});
    const CQVProgram& program = m_program;
    m_open(m_pages
               .SectionPage(
                   chain,
                   [&program](const std::string& tag) { return program.Help_IsStyleSection(tag); })
               .string());
}

void CHelpMenu::Search() {
    // The dialog is kept hidden between searches, so it offers the last text and options.
    auto* find = m_window.findChild<frmFind*>("frmFind");
    if (!find) {
        // Owned by the window, which is where the next search looks for it. The help opener is set
        // only on creation.
        find = new frmFind(&m_window);
        find->SetHelpOpener([this] { m_open((HelpFolder() / frmFind::HelpPage).string()); });
    }
    find->exec();
    if (find->Result() != frmFind::ResultFind)
        return;
    IMessageSink& messages = m_program.Messages();
    try {
        const std::filesystem::path page = m_pages.Search(find->oFindAndReplace());
        // An empty path means that no page matched, which is a message and not an error.
        if (page.empty()) {
            messages.ShowMessage(CHelpPages::SearchTitle, CHelpPages::NotFoundText,
                                 {Preferences::OkCaption}, 0);
            return;
        }
        m_open(page.string());
    } catch (const QVError& error) {
        Preferences::ReportError(messages, error, "");
    }
}

void CHelpMenu::Tip_Show() {
    // A visible tip window is only brought to the front. One that was closed is replaced by a new
    // window, which frees the old one.
    if (m_tip && m_tip->isVisible()) {
        m_tip->raise();
        m_tip->activateWindow();
        return;
    }
    m_tip = std::make_unique<frmTip>(m_program.Settings(), m_program.ProgramFolder());
    m_tip->setWindowIcon(m_window.windowIcon());
    m_tip->setWindowTitle("Quorvel - Tip of the Day");
    m_tip->show();
}

void CHelpMenu::About_Show() {
    frmAbout about(&m_window);
    about.exec();
}

void CHelpMenu::Version_Check() {
    const CQVVersionCheck check(m_program.IniChoice());
    // Checked here too, since this method is public and can be called without the menu entry.
    if (!check.Enabled())
        return;
    IMessageSink& messages = m_program.Messages();
    m_status(CQVVersionCheck::CheckingText);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const CQVVersionCheck::Answer answer = check.Check();
        // The wait cursor ends before any message box opens, so the user does not answer under it.
        // When Check throws, the handler below restores it instead.
        QApplication::restoreOverrideCursor();
        // Only a new version asks a question, and only answer 0, the first caption, opens the
        // newsletter. Other outcomes just show their text.
        if (answer.What != CQVVersionCheck::Answer::NewVersion)
            Preferences::ShowMessage(messages, answer.Text);
        else if (Preferences::AskMessage(
                     messages, answer.Text,
                     {CQVVersionCheck::OpenNewsletterCaption, CQVVersionCheck::CloseCaption},
                     0) == 0)
            m_open(check.NewsletterPage(answer.Issue));
    } catch (const QVError& error) {
        QApplication::restoreOverrideCursor();
        Preferences::ReportError(messages, error, "");
    }
    // Reached after success and after a reported error, so the checking text does not stay behind.
    m_status("");
}

void CHelpMenu::Page(const std::string& name) {
    m_open((HelpFolder() / name).string());
}
