#pragma once

#include "ui/model/PropertyRow.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class CPropertyPanel;
class CQVPeoplePanel;
class CQVProgram;
class CQVPropertyChange;
class CQVPropertyPanel;
class CQVSections;
class CWindowPropertyHost;
class IMessageSink;
class QLabel;
class QFont;
class QScrollArea;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class cScrollBars;
class frmMain;
struct WindowState;

// The main window's central area: the tree of sections at the left and, beside it, the panel
// of properties of the chosen section (the widgets of CPropertyPanel over the rows of
// CQVPropertyPanel, every edit through CQVPropertyChange, the rows enabled by their
// dependencies), the welcome text until a file is open, and the section descriptions the
// status line shows while the mouse is over the tree.
class CSectionPanel : public QWidget {
    Q_OBJECT

public:
    CSectionPanel(frmMain& window, CQVProgram& program, IMessageSink& messages, QWidget* parent);
    ~CSectionPanel() override;

    // Once the program is loaded: the welcome text, the property models and widgets, the font
    // and the panel's scroll bars, whose arrow steps follow that font.
    void Create(const std::string& welcomeText, const QFont& font);
    // Before the program objects go: the property widgets and the models they show. The tree
    // and the rest of the area stay until the window deletes its children.
    void Properties_Release();
    // The font of the tree and the panel (the File menu's preferences set it).
    void SetFont(const QFont& font);
    // Enables or disables the tree and the panel (while a build runs).
    void Controls_Enable(bool enabled);
    // No file open: an empty tree, no section, the welcome text.
    void Clear();
    // The section part of the window's state for the command states.
    void State_Fill(WindowState& state) const;

    // Shows a section ("" or an unknown name empties the panel).
    void Properties_ShowSection(const std::string& name);
    // Stores an edited value with its side effects, then enables the rows by their
    // dependencies.
    void Property_Change(const std::string& name, const std::string& value);
    CPropertyPanel* PropertyPanel() const { return m_props.get(); }
    CQVPropertyChange* PropertyChanges() const { return m_change.get(); }

    // The tree from the definitions' sections; refilled with one section selected.
    void SectionTree_Fill(const CQVSections& sections);
    void Sections_Refill(const std::string& selectKey);
    // The section a node stands for ("" for none), and its path of texts ("Styles.Menu").
    static std::string Sections_NodeKey(const QTreeWidgetItem* node);
    static std::string Sections_NodePath(const QTreeWidgetItem* node);
    QTreeWidget* SectionTree() const { return m_tv; }
    // The section of the selected node, and the path of the section the panel shows as the
    // title names it ("" when none).
    const std::string& CurrentSection() const { return m_currentSection; }
    const std::string& TitleSection() const { return m_titleSection; }

private:
    void Tree_Create();
    void Panel_Create();
    void Models_Create();
    void Scroll_Create();
    // The people filter frames or the tag list of a panel row; nullptr for other kinds.
    QWidget* Frames_Make(RowKind kind, QWidget* parent);
    void Sections_NodeChosen(QTreeWidgetItem* node);
    bool Sections_SelectNode(const std::string& name);
    void Sections_ShowDescription(const QTreeWidgetItem* node);
    void Properties_ApplyDependencies();
    // The Database property's "Set" button: the new box text, or nothing when nothing
    // changed.
    std::optional<std::string> Database_Set(const std::string& key);

    frmMain& m_window;
    CQVProgram& m_program;
    IMessageSink& m_messages;
    QTreeWidget* m_tv = nullptr;
    QScrollArea* m_picOuter = nullptr;
    QWidget* m_picProps = nullptr;
    QLabel* m_lblMessage = nullptr;
    // Clears the status line a while after a section's description.
    QTimer* m_descriptionTimer = nullptr;
    // The arrows' steps and the position announcements of the panel's scroll bars.
    cScrollBars* m_panelScroll = nullptr;
    std::unique_ptr<CQVPropertyPanel> m_panel;
    std::unique_ptr<CQVPeoplePanel> m_people;
    std::unique_ptr<CWindowPropertyHost> m_changeHost;
    std::unique_ptr<CQVPropertyChange> m_change;
    // Declared after the models its rows use, so that it goes first.
    std::unique_ptr<CPropertyPanel> m_props;
    std::string m_currentSection;
    std::string m_titleSection;
};
