// The main window's section tree and property panel: the widgets of CPropertyPanel over the
// rows of CQVPropertyPanel, every edit through CQVPropertyChange, the Database property's
// button and the panel's scroll bars (one cScrollBars over the outer panel's scroll area, which
// sets the range and page after each layout; the window gives the arrows their steps).
#include "ui/window/frmMain.h"

#include "sitebuild/CQVBuild.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSections.h"
#include "templating/CQVStyleSheet.h"
#include "templating/CQVStyles.h"
#include "ui/controls/cScrollBars.h"
#include "ui/model/CQVDatabaseButton.h"
#include "ui/model/CQVPeoplePanel.h"
#include "ui/model/CQVPropertyChange.h"
#include "ui/model/CQVPropertyPanel.h"
#include "ui/window/CColorFields.h"
#include "ui/window/CPeopleFrames.h"
#include "ui/window/CPersonSearch.h"
#include "ui/window/CPropertyPanel.h"
#include "ui/window/CTagListFrame.h"
#include "ui/window/CWindowFileCommands.h"
#include "ui/window/CWindowPropertyHost.h"
#include "ui/window/CWindowUserItems.h"
#include "ui/window/ColorBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The section key sits in the user data of column 0, apart from the shown text. A null node gives
// "", which Sections_NodeChosen takes as no section.
std::string NodeKey(const QTreeWidgetItem* node) {
    return node ? node->data(0, Qt::UserRole).toString().toStdString() : std::string();
}

// The property panel's scroll bars: 30 screen pixels across; down, one line of a property text
// box and its 4-pixel gap.
constexpr int HorizontalStep = 30;
// Height that a text box needs beyond its line of text, in pixels.
constexpr int TextBoxFrame = 12;
constexpr int RowGap = 4;

} // namespace

// The order matters: m_people and m_props are built on *m_panel, and m_change on *m_changeHost.
// The callbacks reach other members, such as m_colors, m_personSearch and m_userItems, only when
// called, so those must exist by the time a section is shown or a field is used.
void frmMain::PropertyPanel_Create() {
    CQVPropertyPanel::Sources sources;
    sources.FontFamilyChoices = [this] {
        return m_program->Styles().StyleSheet().FontFamilyChoices();
    };
    m_panel = std::make_unique<CQVPropertyPanel>(m_program->Document(), std::move(sources));
    // Stands between the property change and this window. m_change is given a reference to it, so
    // it must not be replaced alone.
    m_changeHost = std::make_unique<CWindowPropertyHost>(*this, *m_program, m_messages);
    m_change = std::make_unique<CQVPropertyChange>(m_program->Document(), *m_changeHost);

    CPropertyPanel::Callbacks callbacks;
    // Edits in the panel's fields arrive here, and those of the people frames through the function
    // given to m_people, so both take the one path through Property_Change.
    callbacks.Change = [this](const std::string& key, const std::string& value) {
        Property_Change(key, value);
    };
    callbacks.Refresh = [this] { Commands_Refresh(); };
    callbacks.GetColor = [this](const std::string& value) { return m_colors->Color(value); };
    callbacks.ChooseFolder = [this](const std::string& title, const std::string& start) {
        return FolderBrowser(title, start);
    };
    callbacks.ColorSample = [this](const modQuorvel::ShownColor& shown) {
        ColorBox::Paint(m_txtColor, shown);
        m_txtColor->setText(QString::fromStdString(shown.text));
    };
    // An empty optional from Database_Set tells that there is no new text for the property's box.
    callbacks.Command = [this](const std::string& key) { return Database_Set(key); };
    callbacks.FindPerson = [this] { return m_personSearch->Search(); };
    // The theme is looked for with the program folder and the user data folder; any other key is
    // taken as a layout, for which the site's default layout is passed along.
    callbacks.PreviewFile = [this](const std::string& key) {
        const CQVDFile& site = m_program->Document();
        if (key == "Styles.Theme")
            return CQVPropertyPanel::Preview_ThemeFile(
                site.GetValue(key), m_program->ProgramFolder(), m_program->UserDataFolder());
        return CQVPropertyPanel::Preview_LayoutFile(
            site.GetValue(key), site.GetValue("Default Layout.Layout"), m_program->ProgramFolder());
    };
    m_people = std::make_unique<CQVPeoplePanel>(
        m_program->Document(), *m_panel,
        [this](const std::string& key, const std::string& value) { Property_Change(key, value); });
    callbacks.MakeFrame = [this](RowKind kind, QWidget* parent) {
        return Frames_Make(kind, parent);
    };
    callbacks.MakeItemList = [this](const PropertyRow& row, QWidget* parent) {
        return m_userItems->Tree_Make(row, parent);
    };
    // Moves the callbacks away, so each of them has to be set above this line. The new panel
    // belongs to m_picProps.
    m_props = new CPropertyPanel(*m_panel, std::move(callbacks), m_picProps);
    m_props->hide();
    // Placed second in the column with stretch 1, so that the panel takes the spare height.
    if (auto* layout = qobject_cast<QVBoxLayout*>(m_picProps->layout()))
        layout->insertWidget(1, m_props, 1);

    connect(m_tv, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { Sections_NodeChosen(node); });
    // The keyboard moves the selection without a click.
    connect(m_tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        // A click also changes the current item, but then a mouse button is down and itemClicked
        // does the work; without this test a click would show the section twice. The key
        // comparison skips a section that is already on show.
        if (node && QApplication::mouseButtons() == Qt::NoButton &&
            NodeKey(node) != m_panel->CurrentSection())
            Sections_NodeChosen(node);
    });
    // Qt sends itemEntered without a pressed button only while mouse tracking is on, and the
    // descriptions depend on it.
    m_tv->setMouseTracking(true);
    connect(m_tv, &QTreeWidget::itemEntered, this,
            [this](QTreeWidgetItem* node) { Sections_ShowDescription(node); });
}

// Makes the special frames for people and tag lists. Other row kinds get a null pointer.
QWidget* frmMain::Frames_Make(RowKind kind, QWidget* parent) {
    CQVSdfCommands& commands = m_program->Commands();
    if (kind == RowKind::People) {
        // The flags of the project open now; none without one.
        std::vector<ProjectFlag> flags;
        const std::vector<std::string>& labels = commands.FlagLabels();
        const std::vector<std::string>& values = commands.FlagValues();
        // The flag table is sized for every custom field; fields without a flag stay blank.
        for (std::size_t index = 0; index < labels.size(); ++index)
            if (!labels[index].empty())
                flags.push_back({labels[index], index < values.size() ? values[index] : ""});
        // The flags go into the model before the frames are built over it, so that the frames
        // start with those of the current project.
        m_people->SetFlags(std::move(flags));
        return new CPeopleFrames(
            *m_people, [this] { Commands_Refresh(); }, parent);
    }
    if (kind == RowKind::TagList) {
        CTagListFrame::Callbacks callbacks;
        // Lets the frame tell its own filling, while a section is being shown, from a choice of
        // the user.
        callbacks.Building = [this] { return m_panel->ShowingSection(); };
        callbacks.MarkChanged = [this] { m_program->Document().SetChanged(true); };
        callbacks.Refresh = [this] { Commands_Refresh(); };
        return new CTagListFrame(commands.Tags(), commands.TagGroups(), std::move(callbacks),
                                 parent);
    }
    return nullptr;
}

void frmMain::Sections_NodeChosen(QTreeWidgetItem* node) {
    const std::string key = NodeKey(node);
    // A node without a key has no section to show, so the panel stays as it is.
    if (key.empty())
        return;
    // An event handler cannot pass a failure on: the status line shows it.
    try {
        Properties_ShowSection(key);
    } catch (const std::exception& error) {
        Status_Show(error.what(), false);
    }
}

// The one way to change the shown section: old rows out, new rows in, then tree, title and enabled
// states brought into line. The result decides how far it goes, so callers must check what is
// shown instead of assuming success.
void frmMain::Properties_ShowSection(const std::string& name) {
    if (!m_panel)
        return;
    // The data set the open file names: a new file names none, whatever the file before it
    // used.
    m_panel->DataSetName = m_program->Document().GetValue("Database.Dataset");
    // The panel model calls these two functions itself. The first hides the widget before it
    // empties it, so the rows are not seen vanishing one by one.
    const CQVPropertyPanel::ShowResult result = m_panel->ShowSection(
        name,
        [this] {
            m_props->hide();
            m_props->Properties_Clear();
        },
        [this](const PanelSection& section) { m_props->Properties_Fill(section); });
    // A busy panel leaves m_currentSection, the title and the tree selection untouched.
    if (result == CQVPropertyPanel::ShowResult::Busy)
        return;
    // Copied before the next test, so the window follows the model even when the panel was only
    // cleared and stays hidden.
    m_currentSection = m_panel->CurrentSection();
    if (result == CQVPropertyPanel::ShowResult::Cleared)
        return;
    // Selected first because the title path on the next line is read from the tree's current item.
    Sections_SelectNode(name);
    m_titleSection = Sections_NodePath(m_tv->currentItem());
    Title_Update();
    // Done while the panel is still hidden, so its fields appear with their right enabled state.
    Properties_ApplyDependencies();
    m_lblMessage->hide();
    m_props->show();
    // Brings the new section to its top left corner, whatever the scroll position of the last one.
    m_picOuter->ensureVisible(0, 0);
    Commands_Refresh();
}

// Stores one edit through CQVPropertyChange, then updates what else on the panel hangs on it: the
// tooltip, the theme credit, the language fields and the enabled states.
void frmMain::Property_Change(const std::string& name, const std::string& value) {
    if (!m_change)
        return;
    // Taken before the change, which may move the focus; the tooltip belongs to the field that was
    // edited.
    QWidget* active = QApplication::focusWidget();
    const CQVPropertyChange::Result result = m_change->Property_Change(name, value);
    if (result.ToolTip && active)
        active->setToolTip(QString::fromStdString(*result.ToolTip));
    // The theme may bring its own credit line.
    auto* credit = qobject_cast<QPlainTextEdit*>(m_props->Control("Styles.Theme Credit"));
    // The credit box is rewritten only for a change of the theme itself, and only if the shown
    // section has that box.
    if (result.StylesReloaded && name == "Styles.Theme" && credit)
        credit->setPlainText(
            QString::fromStdString(m_program->Document().GetValue("Styles.Theme Credit")));
    // Loading a language can alter other language properties, so their fields are set again from
    // the document.
    if (result.LanguageLoaded) {
        CQVDFile& site = m_program->Document();
        for (const char* key : {"Language.Sentence Language", "Language.Sort Sequence"})
            m_props->Properties_SetComboText(key, site.GetValue(key));
        m_props->Properties_SetCheckValue("Language.Default to English (U.S.)",
                                          site.GetValue("Language.Default to English (U.S.)"));
    }
    Commands_Refresh();
    Properties_ApplyDependencies();
}

void frmMain::Properties_ApplyDependencies() {
    // The widgets are touched only when the model reports something to apply.
    if (m_panel && m_panel->ApplyDependencies())
        m_props->Properties_ApplyEnabled();
}

void frmMain::Sections_Refill(const std::string& selectKey) {
    // Without sections the tree keeps its nodes, and only the selection is set again.
    if (const CQVSections* sections = m_program->Commands().Sections())
        SectionTree_Fill(*sections);
    Sections_SelectNode(selectKey);
    if (m_tv->currentItem())
        m_tv->scrollToItem(m_tv->currentItem());
    // Taken from the panel and not from selectKey, since selecting a node here does not show its
    // section.
    m_currentSection = m_panel ? m_panel->CurrentSection() : std::string();
}

bool frmMain::Sections_SelectNode(const std::string& name) {
    // Selecting is no choice of the user: the panel is not rebuilt for it.
    const QSignalBlocker blocker(m_tv);
    // Walks the whole tree at any depth and stops at the first match. Without a match the
    // selection stays and the result is false.
    for (QTreeWidgetItemIterator node(m_tv); *node; ++node)
        if (NodeKey(*node) == name) {
            m_tv->setCurrentItem(*node);
            return true;
        }
    return false;
}

std::string frmMain::Sections_NodePath(const QTreeWidgetItem* node) {
    std::string path;
    // Climbs from the node to the root and puts each parent's text in front: "Fonts" under
    // "Styles" becomes "Fonts", then "Styles.Fonts". A null node gives "".
    for (; node; node = node->parent())
        path = node->text(0).toStdString() + (path.empty() ? "" : "." + path);
    return path;
}

void frmMain::Sections_ShowDescription(const QTreeWidgetItem* node) {
    if (!node || !m_panel)
        return;
    const std::optional<std::string> description = m_panel->SectionDescription(NodeKey(node));
    if (!description)
        return;
    // A countdown from the node before must not run on into this text; the restart below gives
    // each description its full 3000 milliseconds.
    m_timer->stop();
    Status_Show(Sections_NodePath(node) + " - " + *description, false);
    m_statusTimed = true;
    m_timer->start(3000);
}

// Lets the user choose a project for the Database property. The result is the text for its box, or
// nothing when the key is not the button's, the choice was cancelled or the project was not
// applied.
std::optional<std::string> frmMain::Database_Set(const std::string& key) {
    CQVDatabaseButton button(*m_program);
    if (!button.ActsFor(key))
        return std::nullopt;
    const std::string chosen = m_files->Database_Choose();
    if (chosen.empty())
        return std::nullopt;
    std::optional<std::string> shown;
    // Renewed for any chosen project, before Apply and whatever its outcome.
    m_personSearch->Renew();
    if (button.Apply(chosen)) {
        m_panel->DataSetName = m_program->Document().GetValue("Database.Dataset");
        shown = button.BoxText();
    }
    // A project that did not open still counts as an edit of the file.
    if (!m_panel->ShowingSection()) {
        // Skipped while a section is being shown, so that filling the panel does not mark the file
        // as changed.
        m_program->Document().SetChanged(true);
        Commands_Refresh();
    }
    return shown;
}

void frmMain::PanelScroll_Create() {
    m_panelScroll = new cScrollBars(this);
    m_panelScroll->Create(m_picOuter);
    m_panelScroll->SetSmallChange(0, HorizontalStep);
    // Down, the step follows the font: a line spacing of 16 gives 16 + 12 + 4 = 32 pixels, about
    // one row for each click on an arrow.
    m_panelScroll->SetSmallChange(1,
                                  m_picProps->fontMetrics().lineSpacing() + TextBoxFrame + RowGap);
}
