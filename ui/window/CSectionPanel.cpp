/*
 * Ties the section tree to the property panel: choosing a node rebuilds the rows for that section,
 * and an edit in a row goes into the document and may change which rows are enabled. The
 * constructor makes the tree and the welcome text; Create adds the models and the property
 * widgets, and Properties_Release takes those away again, which is why several functions test the
 * model pointers first. The section model holds which section is shown, while m_currentSection
 * also follows the tree's selection. Choosing, editing and selecting end in a command notice, so
 * that the command states are worked out anew.
 */
#include "ui/window/CSectionPanel.h"

#include "foundation/TextToolkit.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSections.h"
#include "templating/CQVStyleSheet.h"
#include "templating/CQVStyles.h"
#include "ui/controls/cScrollBars.h"
#include "ui/model/CQVDatabaseButton.h"
#include "ui/model/CQVPeoplePanel.h"
#include "ui/model/CQVProgram.h"
#include "ui/model/CQVPropertyChange.h"
#include "ui/model/CQVPropertyPanel.h"
#include "ui/model/CommandState.h"
#include "ui/window/CColorFields.h"
#include "ui/window/CCommandNotice.h"
#include "ui/window/CPeopleFrames.h"
#include "ui/window/CPersonSearch.h"
#include "ui/window/CPropertyPanel.h"
#include "ui/window/CTagListFrame.h"
#include "ui/window/CWindowFileCommands.h"
#include "ui/window/CWindowPropertyHost.h"
#include "ui/window/CWindowUserItems.h"
#include "ui/window/frmMain.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace {

// The section tree as the document's section model fills it.
class SectionTreeWidget : public ISectionTree {
public:
    explicit SectionTreeWidget(QTreeWidget& tree) : m_tree(tree) {}

    // Both go together: the map holds plain pointers to items that the tree deletes here.
    void Clear() override {
        m_tree.clear();
        m_items.clear();
    }

    // A parent must be added before its children, because an empty or unknown parentKey puts the
    // node at the top level and raises no error.
    void AddNode(const std::string& parentKey, const std::string& key, const std::string& text,
                 bool expanded) override {
        // Tested before the item is made, so a refused key leaves the tree as it was.
        if (m_items.count(key))
            throw QVError(35602, "Key is not unique in collection", "SectionTree.AddNode");
        auto parent = m_items.find(parentKey);
        QTreeWidgetItem* item = parent == m_items.end() || parentKey.empty()
                                    ? new QTreeWidgetItem(&m_tree)
                                    : new QTreeWidgetItem(parent->second);
        item->setText(0, QString::fromStdString(text));
        // Sections_NodeKey reads the key back from this role; the map is gone once the fill is
        // over.
        item->setData(0, Qt::UserRole, QString::fromStdString(key));
        // Qt expands an item only when it already belongs to a tree, which the constructors above
        // have seen to.
        item->setExpanded(expanded);
        m_items[key] = item;
    }

private:
    QTreeWidget& m_tree;
    std::map<std::string, QTreeWidgetItem*> m_items;
};

// The width of the section tree: 3600 twips at 15 twips a pixel.
constexpr int TreeWidth = 240;
// The property panel's scroll bars: 30 screen pixels across; down, one line of a property text
// box and its 4-pixel gap.
constexpr int HorizontalStep = 30;
constexpr int TextBoxFrame = 12;
constexpr int RowGap = 4;
// How long a section's description stays in the status line.
constexpr int DescriptionMilliseconds = 3000;

} // namespace

CSectionPanel::CSectionPanel(frmMain& window, CQVProgram& program, IMessageSink& messages,
                             QWidget* parent)
    : QWidget(parent), m_window(window), m_program(program), m_messages(messages) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    Tree_Create();
    layout->addWidget(m_tv);
    Panel_Create();
    // The stretch of 1 gives the panel all the width that the fixed tree leaves over.
    layout->addWidget(m_picOuter, 1);
    m_descriptionTimer = new QTimer(this);
    m_descriptionTimer->setSingleShot(true);
    connect(m_descriptionTimer, &QTimer::timeout, this,
            [this] { m_window.Status_Show("", false); });
}

CSectionPanel::~CSectionPanel() {
    // The tree goes with the widget's children, after the models its handlers read.
    disconnect(m_tv, nullptr, this, nullptr);
}

// Goes from user to used: the widgets refer to the models, m_change to m_changeHost, and m_people
// to m_panel, so m_panel has to go last. The null pointers left behind turn later calls of
// Properties_ShowSection and Property_Change into no-ops.
void CSectionPanel::Properties_Release() {
    m_props.reset();
    m_change.reset();
    m_changeHost.reset();
    m_people.reset();
    m_panel.reset();
}

void CSectionPanel::Tree_Create() {
    m_tv = new QTreeWidget(this);
    m_tv->setObjectName("tv");
    m_tv->setHeaderHidden(true);
    m_tv->setFixedWidth(TreeWidth);
    // Connected before the handler in Create for the same signal, and Qt calls handlers in the
    // order of connection, so m_currentSection already names the new node when that one runs. No
    // item gives an empty section.
    connect(m_tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_currentSection = Sections_NodeKey(item);
        m_window.CommandNotice().Send();
    });
}

void CSectionPanel::Panel_Create() {
    m_picOuter = new QScrollArea(this);
    m_picOuter->setObjectName("picOuter");
    m_picOuter->setWidgetResizable(true);
    // Made without a parent, since setWidget below hands it to the scroll area, which then owns
    // it.
    m_picProps = new QWidget;
    m_picProps->setObjectName("picProps");
    auto* props = new QVBoxLayout(m_picProps);
    // The welcome frame fills the property area until a file is opened.
    m_lblMessage = new QLabel(m_picProps);
    m_lblMessage->setObjectName("lblMessage");
    m_lblMessage->setWordWrap(true);
    m_lblMessage->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    props->addWidget(m_lblMessage);
    // The layout now holds the label at 0 and the stretch at 1; Create inserts the property
    // widgets between them.
    props->addStretch();
    m_picOuter->setWidget(m_picProps);
}

void CSectionPanel::Create(const std::string& welcomeText, const QFont& font) {
    m_lblMessage->setText(QString::fromStdString(welcomeText));
    // Has to come first: the property widgets below take a reference to m_panel, and the callbacks
    // reach the other models.
    Models_Create();
    CPropertyPanel::Callbacks callbacks;
    callbacks.Change = [this](const std::string& key, const std::string& value) {
        Property_Change(key, value);
    };
    callbacks.Refresh = [this] { m_window.CommandNotice().Send(); };
    callbacks.GetColor = [this](const std::string& value) {
        return m_window.ColorFields().Color(value);
    };
    callbacks.ChooseFolder = [this](const std::string& title, const std::string& start) {
        return m_window.FolderBrowser(title, start);
    };
    callbacks.ColorSample = [this](const modQuorvel::ShownColor& shown) {
        m_window.ColorFields().Sample_Show(shown);
    };
    callbacks.Command = [this](const std::string& key) { return Database_Set(key); };
    callbacks.FindPerson = [this] { return m_window.PersonSearch().Search(); };
    callbacks.PreviewFile = [this](const std::string& key) {
        const CQVDFile& site = m_program.Document();
        // Any key other than the theme's is taken for a layout choice, and the default layout's
        // value is passed along with the key's own.
        if (key == "Styles.Theme")
            return CQVPropertyPanel::Preview_ThemeFile(
                site.GetValue(key), m_program.ProgramFolder(), m_program.UserDataFolder());
        return CQVPropertyPanel::Preview_LayoutFile(
            site.GetValue(key), site.GetValue("Default Layout.Layout"), m_program.ProgramFolder());
    };
    callbacks.MakeFrame = [this](RowKind kind, QWidget* parent) {
        return Frames_Make(kind, parent);
    };
    callbacks.MakeItemList = [this](const PropertyRow& row, QWidget* parent) {
        return m_window.UserItems().Tree_Make(row, parent);
    };
    // The widget has both a Qt parent and this pointer as owner. That works because the pointer
    // deletes it before the base class deletes the children, and a deleted widget takes itself off
    // its parent's list.
    m_props = std::make_unique<CPropertyPanel>(*m_panel, std::move(callbacks), m_picProps);
    // Stays hidden until Properties_ShowSection has filled it.
    m_props->hide();
    if (auto* layout = qobject_cast<QVBoxLayout*>(m_picProps->layout()))
        layout->insertWidget(1, m_props.get(), 1);

    // A click on the node that is already current changes no current item, so this signal is
    // needed to show its section again.
    connect(m_tv, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { Sections_NodeChosen(node); });
    // The keyboard moves the selection without a click.
    connect(m_tv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        // With a mouse button down the click handler does the work, and the section is not built
        // twice. The comparison uses the model's section because m_currentSection has already
        // moved to the new node.
        if (node && m_panel && QApplication::mouseButtons() == Qt::NoButton &&
            Sections_NodeKey(node) != m_panel->CurrentSection())
            Sections_NodeChosen(node);
    });
    // Without mouse tracking Qt sends itemEntered only while a button is held down.
    m_tv->setMouseTracking(true);
    connect(m_tv, &QTreeWidget::itemEntered, this,
            [this](QTreeWidgetItem* node) { Sections_ShowDescription(node); });
    // The font comes before the scroll bars, whose downward step is measured from it.
    SetFont(font);
    Scroll_Create();
}

void CSectionPanel::Models_Create() {
    CQVPropertyPanel::Sources sources;
    // Asked for at each call, so the choices come from the style sheet in use at that moment.
    sources.FontFamilyChoices = [this] {
        return m_program.Styles().StyleSheet().FontFamilyChoices();
    };
    m_panel = std::make_unique<CQVPropertyPanel>(m_program.Document(), std::move(sources));
    // Made before m_change, which is given a reference to it.
    m_changeHost = std::make_unique<CWindowPropertyHost>(m_window, m_program, m_messages);
    m_change = std::make_unique<CQVPropertyChange>(m_program.Document(), *m_changeHost);
    // Edits in the people frames take the same path as those in ordinary rows, with the same side
    // effects.
    m_people = std::make_unique<CQVPeoplePanel>(
        m_program.Document(), *m_panel,
        [this](const std::string& key, const std::string& value) { Property_Change(key, value); });
}

// The panel's scroll bars are one cScrollBars over the outer scroll area, which sets the range
// and page after each layout; the panel gives the arrows their steps.
void CSectionPanel::Scroll_Create() {
    m_panelScroll = new cScrollBars(this);
    m_panelScroll->Create(m_picOuter);
    m_panelScroll->SetSmallChange(0, HorizontalStep);
    // With a line spacing of 16 pixels, for example, one arrow press moves 16 + 12 + 4 = 32
    // pixels.
    m_panelScroll->SetSmallChange(1,
                                  m_picProps->fontMetrics().lineSpacing() + TextBoxFrame + RowGap);
}

void CSectionPanel::SetFont(const QFont& font) {
    m_tv->setFont(font);
    m_picProps->setFont(font);
}

void CSectionPanel::Controls_Enable(bool enabled) {
    m_picProps->setEnabled(enabled);
    m_tv->setEnabled(enabled);
}

void CSectionPanel::Clear() {
    m_tv->clear();
    m_currentSection.clear();
    m_titleSection.clear();
    m_lblMessage->show();
}

void CSectionPanel::State_Fill(WindowState& state) const {
    state.CurrentSection = m_currentSection;
    state.ShowingSection = m_panel && m_panel->ShowingSection();
    state.SectionTreeHasNodes = m_tv->topLevelItemCount() > 0;
    // The pointer may be null, and then the section does not count as a strings section.
    const CQVSections* sections = m_program.Commands().Sections();
    // The match ignores case and needs the space: "Menu Strings" becomes "menu strings" and
    // matches, while a section called just "Strings" does not.
    state.StringsSection = sections && !m_currentSection.empty() &&
                           sections->SectionExists(m_currentSection) &&
                           Ascii::Lower(m_currentSection).find(" strings") != std::string::npos;
}

QWidget* CSectionPanel::Frames_Make(RowKind kind, QWidget* parent) {
    CQVSdfCommands& commands = m_program.Commands();
    if (kind == RowKind::People) {
        // The flags of the project open now; none without one.
        std::vector<ProjectFlag> flags;
        // The two lists go by the same index, and values may be the shorter one. Labels "", "A",
        // "B" with values "x", "y" give the flags A = "y" and B = "".
        const std::vector<std::string>& labels = commands.FlagLabels();
        const std::vector<std::string>& values = commands.FlagValues();
        // The flag table is sized for every custom field; fields without a flag stay blank.
        for (std::size_t index = 0; index < labels.size(); ++index)
            if (!labels[index].empty())
                flags.push_back({labels[index], index < values.size() ? values[index] : ""});
        // Set before the frames are made, since these are built over m_people.
        m_people->SetFlags(std::move(flags));
        return new CPeopleFrames(
            *m_people, [this] { m_window.CommandNotice().Send(); }, parent);
    }
    if (kind == RowKind::TagList) {
        CTagListFrame::Callbacks callbacks;
        // Lets the frame tell its own filling from an edit by the user.
        callbacks.Building = [this] { return m_panel->ShowingSection(); };
        callbacks.MarkChanged = [this] { m_program.Document().SetChanged(true); };
        callbacks.Refresh = [this] { m_window.CommandNotice().Send(); };
        return new CTagListFrame(commands.Tags(), commands.TagGroups(), std::move(callbacks),
                                 parent);
    }
    return nullptr;
}

void CSectionPanel::Sections_NodeChosen(QTreeWidgetItem* node) {
    const std::string key = Sections_NodeKey(node);
    if (key.empty())
        return;
    // An event handler cannot pass a failure on: the status line shows it.
    try {
        Properties_ShowSection(key);
    } catch (const std::exception& error) {
        m_window.Status_Show(error.what(), false);
    }
}

// The model decides whether the section can be shown and calls back to empty and fill the widgets;
// what follows depends on its result. A failure is passed on to the caller, and
// Sections_NodeChosen turns it into a status text.
void CSectionPanel::Properties_ShowSection(const std::string& name) {
    if (!m_panel)
        return;
    // The data set the open file names: a new file names none, whatever the file before it
    // used.
    m_panel->DataSetName = m_program.Document().GetValue("Database.Dataset");
    const CQVPropertyPanel::ShowResult result = m_panel->ShowSection(
        name,
        [this] {
            // Hidden before the rows go and shown again after they are filled and enabled, so the
            // user does not see a half-built panel.
            m_props->hide();
            m_props->Properties_Clear();
        },
        [this](const PanelSection& section) { m_props->Properties_Fill(section); });
    // Busy leaves the section, the title and the selection as they were.
    if (result == CQVPropertyPanel::ShowResult::Busy)
        return;
    // Taken from the model and not from name, which may be unknown. It is also needed because
    // Sections_SelectNode sends no signal that would set it.
    m_currentSection = m_panel->CurrentSection();
    if (result == CQVPropertyPanel::ShowResult::Cleared)
        return;
    Sections_SelectNode(name);
    // The path is read from the current node, so the selection has to be made first.
    m_titleSection = Sections_NodePath(m_tv->currentItem());
    m_window.Title_Update();
    Properties_ApplyDependencies();
    m_lblMessage->hide();
    m_props->show();
    m_picOuter->ensureVisible(0, 0);
    m_window.CommandNotice().Send();
}

void CSectionPanel::Property_Change(const std::string& name, const std::string& value) {
    if (!m_change)
        return;
    // Read before the value is stored, so the tool tip goes to the control that had the focus at
    // the time of the edit, even if storing moves the focus.
    QWidget* active = QApplication::focusWidget();
    const CQVPropertyChange::Result result = m_change->Property_Change(name, value);
    if (result.ToolTip && active)
        active->setToolTip(QString::fromStdString(*result.ToolTip));
    // The theme may bring its own credit line.
    auto* credit = qobject_cast<QPlainTextEdit*>(m_props->Control("Styles.Theme Credit"));
    // The credit box is null when the section shown has no such row. The document already holds
    // the text; this brings the box into line with it.
    if (result.StylesReloaded && name == "Styles.Theme" && credit)
        credit->setPlainText(
            QString::fromStdString(m_program.Document().GetValue("Styles.Theme Credit")));
    // Setting a control can run its change handler, which enters this function again with that
    // control's key while the outer call is still under way.
    if (result.LanguageLoaded) {
        CQVDFile& site = m_program.Document();
        for (const char* key : {"Language.Sentence Language", "Language.Sort Sequence"})
            m_props->Properties_SetComboText(key, site.GetValue(key));
        m_props->Properties_SetCheckValue("Language.Default to English (U.S.)",
                                          site.GetValue("Language.Default to English (U.S.)"));
    }
    m_window.CommandNotice().Send();
    // Comes last, so the rows are enabled by the values as they stand after all the side effects
    // above.
    Properties_ApplyDependencies();
}

void CSectionPanel::Properties_ApplyDependencies() {
    if (m_panel && m_panel->ApplyDependencies())
        m_props->Properties_ApplyEnabled();
}

void CSectionPanel::SectionTree_Fill(const CQVSections& sections) {
    SectionTreeWidget tree(*m_tv);
    sections.FillTreeView(tree);
    m_lblMessage->hide();
}

void CSectionPanel::Sections_Refill(const std::string& selectKey) {
    if (const CQVSections* sections = m_program.Commands().Sections())
        SectionTree_Fill(*sections);
    // If the refilled tree has no such key, nothing is selected here and the scrolling depends on
    // whether there is a current node at all.
    Sections_SelectNode(selectKey);
    if (m_tv->currentItem())
        m_tv->scrollToItem(m_tv->currentItem());
    // The panel was not rebuilt, so the section is the one the model still shows, whatever the
    // refilling did to the selection.
    m_currentSection = m_panel ? m_panel->CurrentSection() : std::string();
}

bool CSectionPanel::Sections_SelectNode(const std::string& name) {
    // Selecting is no choice of the user: the panel is not rebuilt for it.
    const QSignalBlocker blocker(m_tv);
    // Walks the whole tree, children included, and stops at the first match. Without one the
    // selection stays as it is. The blocker silences the tree's own signals but not its selection
    // model, so the highlight still moves.
    for (QTreeWidgetItemIterator node(m_tv); *node; ++node)
        if (Sections_NodeKey(*node) == name) {
            m_tv->setCurrentItem(*node);
            return true;
        }
    return false;
}

std::string CSectionPanel::Sections_NodeKey(const QTreeWidgetItem* node) {
    return node ? node->data(0, Qt::UserRole).toString().toStdString() : std::string();
}

std::string CSectionPanel::Sections_NodePath(const QTreeWidgetItem* node) {
    std::string path;
    // Climbs from the node to its top-level ancestor, putting each text in front: "Menu" first,
    // then "Styles" + "." + "Menu". A null node gives an empty path.
    for (; node; node = node->parent())
        path = node->text(0).toStdString() + (path.empty() ? "" : "." + path);
    return path;
}

void CSectionPanel::Sections_ShowDescription(const QTreeWidgetItem* node) {
    if (!node || !m_panel)
        return;
    const std::optional<std::string> description =
        m_panel->SectionDescription(Sections_NodeKey(node));
    if (!description)
        return;
    // The countdown starts afresh for each description; otherwise the one begun for the previous
    // node could clear this text too early.
    m_descriptionTimer->stop();
    m_window.Status_Show(Sections_NodePath(node) + " - " + *description, false);
    m_descriptionTimer->start(DescriptionMilliseconds);
}

std::optional<std::string> CSectionPanel::Database_Set(const std::string& key) {
    CQVDatabaseButton button(m_program);
    if (!button.ActsFor(key))
        return std::nullopt;
    const std::string chosen = m_window.Files().Database_Choose();
    // An empty choice leaves the document, the person search and the box untouched.
    if (chosen.empty())
        return std::nullopt;
    std::optional<std::string> shown;
    // Renewed before the choice is applied, and so also when applying it fails.
    m_window.PersonSearch().Renew();
    // Only a successful change gives the box a new text. After a failure the result stays empty
    // and the box keeps what it shows.
    if (button.Apply(chosen)) {
        m_panel->DataSetName = m_program.Document().GetValue("Database.Dataset");
        shown = button.BoxText();
    }
    // A project that did not open still counts as an edit of the file.
    if (!m_panel->ShowingSection()) {
        m_program.Document().SetChanged(true);
        m_window.CommandNotice().Send();
    }
    return shown;
}
