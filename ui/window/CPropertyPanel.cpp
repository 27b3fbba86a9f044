/*
 * Builds the controls for a settings section from its property rows and reports each edit as a key
 * and a text. Properties_Clear removes the old rows; Properties_Fill adds new ones through AddRow,
 * which gets a widget from MakeControl and places it in a two-column grid. Edits pass through
 * Store to the Change callback, unless the model is still showing a section. Tagged controls carry
 * their key in TagProperty, and the calls that later enable, find or set controls look them up by
 * it. Folders, pictures, colours and person IDs come from optional callbacks, tested before use.
 */
#include "ui/window/CPropertyPanel.h"

#include "ui/controls/ColorBox.h"
#include "ui/controls/QtText.h"

#include "foundation/Colours.h"
#include "foundation/HtmlLinks.h"
#include "ui/model/CQVPropertyPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Text boxes hold line feeds; the document's values come with CR LF.
QString BoxText(const std::string& value) {
    // A value with CR LF between two lines shows with a line feed alone. Nothing here turns it
    // back, so an edited text box reports its lines separated by line feeds.
    return Q(value).replace("\r\n", "\n");
}

// The height of a text box with the given number of lines in its font.
int LinesHeight(const QWidget& box, int lines) {
    // The 12 pixels are added once, whatever the number of lines: with a line spacing of 15, two
    // lines give 42.
    return box.fontMetrics().lineSpacing() * lines + 12;
}

} // namespace

CPropertyPanel::CPropertyPanel(CQVPropertyPanel& model, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_model(model), m_callbacks(std::move(callbacks)) {
    setObjectName("picPanel");
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(8, 4, 8, 4);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(4);
    // Column 1 takes the spare width, so the label column stays as narrow as its contents allow.
    m_grid->setColumnStretch(1, 1);
}

// The rows are deleted at once, not with deleteLater, so this must not run from a signal or event
// handler of one of them. m_rows holds only top widgets; their children, such as the picture in
// its holder, go with them, and each pointer to a deleted widget has to be reset here.
void CPropertyPanel::Properties_Clear() {
    for (QWidget* row : m_rows)
        delete row;
    m_rows.clear();
    m_preview = nullptr;
    // The find-person button went with the rows.
    m_findPersonHolder = nullptr;
    m_findPerson = nullptr;
    m_findPersonFocus = nullptr;
    // A new state drops any press still held on the picture that has just been deleted.
    m_pictureCommand = CPictureCommand();
    // The stretch below the last row of the previous section would split the next one.
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->setRowStretch(row, 0);
    // The next fill starts at the top again. The grid keeps its row count after the widgets are
    // gone, which is why old stretches had to be reset one by one.
    m_nextRow = 0;
    m_peopleShown = false;
}

void CPropertyPanel::Properties_Fill(const PanelSection& section) {
    m_fillRow = -1;
    for (const PropertyRow& row : section.Rows)
        AddRow(section, row);
    // An item or tag list takes the panel's height; other sections keep their rows at the top.
    m_grid->setRowStretch(m_fillRow >= 0 ? m_fillRow : m_nextRow, 1);
    // Steps past the stretched empty row, so that a further fill without a clear would start below
    // it.
    ++m_nextRow;
}

// Places one row and moves m_nextRow past every grid row it used. An ordinary labelled row takes
// one grid row, or two when the section is left-aligned: starting at 0, the label goes to row 0,
// the box to row 1, and the next row is 2. A preview picture adds one more.
void CPropertyPanel::AddRow(const PanelSection& section, const PropertyRow& row) {
    // The people filter settings share one set of frames, however many rows they have.
    if (row.Kind == RowKind::People) {
        if (m_peopleShown)
            return;
        m_peopleShown = true;
    }
    QWidget* control = MakeControl(row);
    // The kinds left out carry their own caption or frame, so a label would repeat it.
    const bool labelled = row.Kind != RowKind::Checkbox && row.Kind != RowKind::FolderSelect &&
                          row.Kind != RowKind::Button && row.Kind != RowKind::TagList &&
                          row.Kind != RowKind::ItemList && row.Kind != RowKind::People;
    QLabel* label = nullptr;
    if (labelled) {
        label = new QLabel(Q(row.Name), this);
        label->setObjectName("lblShort");
        label->setToolTip(Q(row.FullName));
        label->setAlignment((section.LeftAligned ? Qt::AlignLeft : Qt::AlignRight) |
                            Qt::AlignVCenter);
        m_rows.push_back(label);
    }
    m_rows.push_back(control);
    // The first list in the section wins. Lists have no label, so m_nextRow is still the row the
    // control is about to get.
    if (m_fillRow < 0 && (row.Kind == RowKind::ItemList || row.Kind == RowKind::TagList))
        m_fillRow = m_nextRow;
    auto* idBox = row.IdNumber ? qobject_cast<QPlainTextEdit*>(control) : nullptr;
    if (section.LeftAligned) {
        // Labels above their boxes, everything from the left edge; with no label column, an
        // id-number box leaves room on its left for the find-person button.
        if (label)
            m_grid->addWidget(label, m_nextRow++, 0, 1, 2);
        if (idBox) {
            m_grid->addWidget(control, m_nextRow, 1);
            FindPerson_Place(idBox, m_nextRow++, 0);
        } else {
            m_grid->addWidget(control, m_nextRow++, 0, 1, 2);
        }
    } else if (label) {
        m_grid->addWidget(label, m_nextRow, 0, Qt::AlignTop | Qt::AlignRight);
        m_grid->addWidget(control, m_nextRow, 1);
        if (idBox)
            FindPerson_Place(idBox, m_nextRow, 0);
        ++m_nextRow;
    } else if (row.Kind == RowKind::Checkbox) {
        m_grid->addWidget(control, m_nextRow++, 1);
    } else {
        m_grid->addWidget(control, m_nextRow++, 0, 1, 2);
    }
    if (label)
        label->setBuddy(control);
    if (row.Preview != RowPreview::None) {
        // One picture below the theme or layout choice; its size follows the picture.
        m_preview = new QLabel(this);
        m_preview->setObjectName("picPreview");
        // Hidden explicitly, so that the layout does not show an empty label before Preview_Show
        // has loaded a picture.
        m_preview->hide();
        m_rows.push_back(m_preview);
        m_grid->addWidget(m_preview, m_nextRow++, section.LeftAligned ? 0 : 1, Qt::AlignLeft);
        Preview_Show(row.Key);
    }
}

// A section has one find-person button, made for the first id-number box and moved for each later
// one. With two such boxes it ends up beside the second, and the chosen ID goes to that box.
void CPropertyPanel::FindPerson_Place(QPlainTextEdit* box, int gridRow, int column) {
    if (!m_findPersonHolder) {
        // Picture, focus rectangle and the room a press moves the picture into.
        constexpr int Picture = 16;
        constexpr int Margin = 2;
        m_findPersonHolder = new QWidget(this);
        // 16 pixels of picture, a margin of 2 on both sides and 1 more for the pressed shift make
        // a square of 21.
        m_findPersonHolder->setFixedSize(Picture + 2 * Margin + 1, Picture + 2 * Margin + 1);
        m_rows.push_back(m_findPersonHolder);
        m_findPerson = new QLabel(m_findPersonHolder);
        m_findPerson->setObjectName("picFindPerson");
        m_findPerson->setToolTip("Find a person and add the person's ID");
        m_findPerson->setPixmap(
            style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(Picture, Picture));
        m_findPerson->setGeometry(Margin, Margin, Picture, Picture);
        m_findPerson->setFocusPolicy(Qt::StrongFocus);
        // A plain label has no click or key signals; its events reach FindPerson_Event through
        // eventFilter.
        m_findPerson->installEventFilter(this);
        m_findPersonFocus = CPictureCommand::MakeFocusShape(m_findPersonHolder);
    } else {
        // This only takes the holder out of its old cell; the widget itself lives on and is added
        // to the new one below.
        m_grid->removeWidget(m_findPersonHolder);
    }
    m_findPersonBox = box;
    // Beside the lower half of the box, in the label column.
    m_grid->addWidget(m_findPersonHolder, gridRow, column, Qt::AlignBottom | Qt::AlignRight);
    m_findPersonHolder->show();
    // Tab then goes from the box straight to its button.
    QWidget::setTabOrder(box, m_findPerson);
}

// Gives a picture label the behaviour of a push button. Only the keys that trigger it return true
// and are consumed; every other event goes on to the label, so that Tab, for instance, still moves
// the focus.
bool CPropertyPanel::FindPerson_Event(QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        m_pictureCommand.ShowFocus(*m_findPerson, *m_findPersonFocus);
        break;
    case QEvent::FocusOut:
        m_pictureCommand.HideFocus(*m_findPerson, *m_findPersonFocus);
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_pictureCommand.Press(*m_findPerson, *m_findPersonFocus);
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release counts only after a press that began on the picture, and the picture is moved
        // back before the search can open a window.
        if (mouse->button() == Qt::LeftButton && m_pictureCommand.Pressed()) {
            m_pictureCommand.Release(*m_findPerson, *m_findPersonFocus);
            // Released outside the picture: no click, as with any button.
            if (m_findPerson->rect().contains(mouse->position().toPoint()))
                FindPerson_Click();
        }
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        FindPerson_Click();
        return true;
    }
    default:
        break;
    }
    return false;
}

void CPropertyPanel::FindPerson_Click() {
    if (!m_findPersonBox || !m_callbacks.FindPerson)
        return;
    // An ID below 1 stands for no choice and leaves the box as it was.
    const int32_t id = m_callbacks.FindPerson();
    // The box may have gone while the search window was open.
    if (id < 1 || !m_findPersonBox)
        return;
    // The box's own change handler stores the new text.
    m_findPersonBox->setPlainText(
        Q(modQuorvel::AppendID(id, m_findPersonBox->toPlainText().toStdString())));
}

// Hides the old picture first, so a missing callback, an empty path or a file that does not load
// leaves no picture of the previous choice on show.
void CPropertyPanel::Preview_Show(const std::string& key) {
    if (!m_preview)
        return;
    m_preview->hide();
    const std::filesystem::path file =
        m_callbacks.PreviewFile ? m_callbacks.PreviewFile(key) : std::filesystem::path();
    QPixmap picture;
    if (!file.empty() && picture.load(Q(file.string()))) {
        m_preview->setPixmap(picture);
        m_preview->show();
    }
}

// Starts the folder dialog at the box's present folder, or at the root when the box is blank. An
// empty answer leaves the box unchanged.
void CPropertyPanel::ChooseFolder(const PropertyRow& row, QLineEdit* box) {
    if (m_model.CurrentSection().empty() || !m_callbacks.ChooseFolder)
        return;
    std::string start = box->text().trimmed().toStdString();
    if (start.empty())
        start = "/";
    const std::string chosen = m_callbacks.ChooseFolder("Select " + row.Name + ":", start);
    // The box's change stores the folder.
    if (!chosen.empty())
        box->setText(Q(chosen));
}

// The widget returned is the one AddRow places and later deletes, so compound controls are wrapped
// in one parent. Starting values are set before the change signals are connected, which keeps them
// from being reported as edits.
QWidget* CPropertyPanel::MakeControl(const PropertyRow& row) {
    switch (row.Kind) {
    case RowKind::Text:
        return TextBox(row, "txtProps");
    case RowKind::Password: {
        auto* box = new QLineEdit(BoxText(row.Value), this);
        box->setEchoMode(QLineEdit::Password);
        TaggedLine(box, row.Key, "txtPropsPass");
        return box;
    }
    case RowKind::Number: {
        auto* box = new QLineEdit(Q(row.Value), this);
        box->setAlignment(Qt::AlignRight);
        // This also cuts text already in the box: with a limit of 3, the value 12345 shows as 123.
        // The change signal is not connected yet, so the cut is not stored.
        box->setMaxLength(row.MaxLength);
        // Typing accepts digits only, without sign or decimal point; the pattern also matches an
        // empty box.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance('0') * 9 + 16);
        TaggedLine(box, row.Key, "numProps");
        return box;
    }
    case RowKind::Checkbox: {
        auto* box = new QCheckBox(Q(row.Name), this);
        box->setChecked(row.Checked);
        Tagged(box, row.Key, "chkProps");
        // Stored as 1 or 0, the form Properties_SetCheckValue reads back.
        connect(box, &QCheckBox::toggled, this,
                [this, key = row.Key](bool checked) { Store(key, checked ? "1" : "0"); });
        return box;
    }
    case RowKind::Choice:
        return ChoiceBox(row, false);
    case RowKind::Combo:
        return ChoiceBox(row, true);
    case RowKind::FolderSelect: {
        auto* line = new QWidget(this);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* button = new QPushButton("Set " + Q(row.Name), line);
        // Button and box share one key, so both are enabled and disabled together. Control returns
        // the button for that key, as it is the first child made.
        Tagged(button, row.Key, "cmdFolders");
        layout->addWidget(button);
        auto* box = new QLineEdit(BoxText(row.Value), line);
        TaggedLine(box, row.Key, "txtFolders");
        layout->addWidget(box, 1);
        // The click comes long after the fill has returned, so the handler keeps its own copy of
        // the row instead of the reference.
        connect(button, &QPushButton::clicked, this, [this, row, box] { ChooseFolder(row, box); });
        return line;
    }
    case RowKind::Button: {
        auto* pair = new QWidget(this);
        auto* layout = new QVBoxLayout(pair);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* button = new QPushButton("Set " + Q(row.Name) + "...", pair);
        Tagged(button, row.Key, "cmdProps");
        layout->addWidget(button, 0, Qt::AlignLeft);
        // A read-only box that looks like a label: the value the command set.
        auto* box = new QPlainTextEdit(BoxText(row.Value), pair);
        box->setObjectName("txtCmds");
        box->setReadOnly(true);
        box->setFrameShape(QFrame::NoFrame);
        box->setBackgroundRole(QPalette::Window);
        box->viewport()->setAutoFillBackground(false);
        box->setFixedHeight(LinesHeight(*box, row.Name == "Database" ? 2 : 1));
        layout->addWidget(box);
        // The command stores its own result; the box just shows the text it returns. No text
        // returned leaves the old value on show.
        connect(button, &QPushButton::clicked, this, [this, key = row.Key, box] {
            if (!m_callbacks.Command)
                return;
            if (std::optional<std::string> text = m_callbacks.Command(key))
                box->setPlainText(BoxText(*text));
        });
        return pair;
    }
    // Shown without a key: Control cannot find it and Properties_ApplyEnabled passes over it.
    case RowKind::ReadOnly: {
        auto* label = new QLabel(BoxText(row.Value), this);
        label->setObjectName("lblProps");
        label->setWordWrap(true);
        return label;
    }
    case RowKind::TagList:
    case RowKind::ItemList:
    case RowKind::People:
        return Frame(row);
    }
    // A kind outside the cases still gets an empty widget, because AddRow uses the result without
    // a null test.
    return new QWidget(this);
}

QWidget* CPropertyPanel::TextBox(const PropertyRow& row, const char* name) {
    auto* box = new QPlainTextEdit(BoxText(row.Value), this);
    // Tab moves on to the next control instead of being typed into the value.
    box->setTabChangesFocus(true);
    // An id-number box is two rows high: the find-person button stands beside its lower half.
    box->setFixedHeight(LinesHeight(*box, row.IdNumber ? 2 : 1));
    Tagged(box, row.Key, name);
    if (row.ColorSwatch)
        PaintColor(box, row.Value);
    connect(box, &QPlainTextEdit::textChanged, this,
            [this, box, key = row.Key, swatch = row.ColorSwatch] {
                const std::string text = box->toPlainText().toStdString();
                // The swatch follows the text also while the panel is being built.
                if (swatch)
                    PaintColor(box, text);
                Store(key, text);
            });
    return box;
}

// An editable box reports every change of its text, typed or picked; a fixed one reports the entry
// selected. The object names differ too, and Properties_SetComboText searches only the fixed
// boxes.
QWidget* CPropertyPanel::ChoiceBox(const PropertyRow& row, bool editable) {
    auto* box = new QComboBox(this);
    box->setEditable(editable);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance("WWWtheme:body-text.font-familyWWW"));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const std::string& choice : row.Choices)
        box->addItem(Q(choice));
    Tagged(box, row.Key, editable ? "cmcProps" : "cmbProps");
    if (editable) {
        box->setEditText(BoxText(row.Value));
        connect(box, &QComboBox::currentTextChanged, this,
                [this, key = row.Key](const QString& text) { Store(key, text.toStdString()); });
    } else {
        // Adding entries has already selected the first one, so the row's own selection must be
        // set afterwards; -1 shows none.
        box->setCurrentIndex(row.Selected);
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, key = row.Key](int index) {
            if (index >= 0)
                Store(key, box->itemText(index).toStdString());
            // Also while the panel is built: the preview shows the value chosen.
            if (key.ends_with(".Layout") || key == "Styles.Theme")
                Preview_Show(key);
        });
    }
    return box;
}

// The owner's callbacks come first. A missing callback or a null answer falls through to a plain
// group box made here, so the result is never null.
QWidget* CPropertyPanel::Frame(const PropertyRow& row) {
    if (row.Kind == RowKind::ItemList && m_callbacks.MakeItemList)
        if (QWidget* tree = m_callbacks.MakeItemList(row, this))
            return tree;
    if (row.Kind != RowKind::ItemList && m_callbacks.MakeFrame)
        if (QWidget* frames = m_callbacks.MakeFrame(row.Kind, this))
            return frames;
    auto* frame = new QGroupBox(this);
    auto* layout = new QVBoxLayout(frame);
    if (row.Kind == RowKind::TagList) {
        frame->setObjectName("frmPropFrames0");
        frame->setTitle("&Tags");
        auto* tags = new QListWidget(frame);
        tags->setObjectName("lstTags");
        layout->addWidget(tags);
        auto* buttons = new QHBoxLayout;
        for (const char* caption : {"Check All", "Uncheck All", "Check BMDB Only"}) {
            auto* button = new QPushButton(caption, frame);
            button->setObjectName("cmdCheckTags");
            buttons->addWidget(button);
        }
        layout->addLayout(buttons);
    } else if (row.Kind == RowKind::ItemList) {
        frame->setObjectName("frmPropFrames1");
        auto* tree = new QTreeWidget(frame);
        tree->setHeaderHidden(true);
        Tagged(tree, row.Key, "vbalTvUserItems");
        layout->addWidget(tree);
    } else {
        frame->setObjectName("frmPropFrames2");
        frame->setTitle("Include / Exclude");
    }
    return frame;
}

// The tooltip is more than a hint: eventFilter recognises colour boxes by the key it holds.
// Installing the filter is what makes focus and mouse events of the control arrive there.
void CPropertyPanel::Tagged(QWidget* control, const std::string& key, const char* name) {
    control->setObjectName(name);
    control->setProperty(TagProperty, Q(key));
    control->setToolTip(Q(key));
    control->installEventFilter(this);
}

// textChanged is raised by setText as well as by typing, so a folder set by ChooseFolder is stored
// the same way as a typed one.
void CPropertyPanel::TaggedLine(QLineEdit* box, const std::string& key, const char* name) {
    Tagged(box, key, name);
    connect(box, &QLineEdit::textChanged, this,
            [this, key](const QString& text) { Store(key, text.toStdString()); });
}

bool CPropertyPanel::eventFilter(QObject* watched, QEvent* event) {
    if (m_findPerson && watched == m_findPerson)
        return FindPerson_Event(event) || QWidget::eventFilter(watched, event);
    // A colour box taking the focus shows its colour in the window's sample too.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QPlainTextEdit*>(watched))
            if (box->toolTip().endsWith("color"))
                PaintColor(box, box->toPlainText().toStdString());
    // A filter sees the event before the control does, so on a mouse release Refresh runs before a
    // check box toggles or a button reports its click.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) &&
        m_callbacks.Refresh)
        m_callbacks.Refresh();
    return QWidget::eventFilter(watched, event);
}

// The one way from these controls to the Change callback; a new control has to store through here
// to stay silent while a section is being shown.
void CPropertyPanel::Store(const std::string& key, const std::string& value) {
    // Setting the controls' values while a section is built raises their change signals.
    if (m_model.ShowingSection() || !m_callbacks.Change)
        return;
    m_callbacks.Change(key, value);
}

// GetColor turns the text into the colour to paint; without it the text itself is used. The
// window's sample follows only the box with the focus, so repainting the other boxes leaves it
// alone.
void CPropertyPanel::PaintColor(QWidget* box, const std::string& text) {
    const std::string color = m_callbacks.GetColor ? m_callbacks.GetColor(text) : text;
    const modQuorvel::ShownColor shown = ColorBox::ShowColor(box, color, false, text);
    if (box->hasFocus() && m_callbacks.ColorSample)
        m_callbacks.ColorSample(shown);
}

// Goes through children at every depth, so tagged controls inside compound rows and owner-made
// frames are covered. Untagged ones read as an empty key and are skipped. Colour boxes are
// repainted after their enabled state is set.
void CPropertyPanel::Properties_ApplyEnabled() {
    for (QWidget* control : findChildren<QWidget*>()) {
        const std::string key = control->property(TagProperty).toString().toStdString();
        if (key.empty())
            continue;
        control->setEnabled(m_model.Enabled(key));
        if (auto* box = qobject_cast<QPlainTextEdit*>(control);
            box && CQVPropertyPanel::IsColorKey(key))
            PaintColor(box, box->toPlainText().toStdString());
    }
}

// Returns the first match, or null when no control has the key. The key must not be empty, since
// an untagged child reads as an empty one and would match.
QWidget* CPropertyPanel::Control(const std::string& key) const {
    for (QWidget* control : findChildren<QWidget*>())
        if (control->property(TagProperty).toString().toStdString() == key)
            return control;
    return nullptr;
}

void CPropertyPanel::Properties_SetComboText(const std::string& key, const std::string& text) {
    for (auto* box : findChildren<QComboBox*>(QString("cmbProps")))
        if (box->property(TagProperty).toString().toStdString() == key) {
            // The match ignores case but needs the whole text. A text not in the list gives -1,
            // which clears the selection and stores nothing; a found one that changes the
            // selection is stored by the box's handler.
            box->setCurrentIndex(box->findText(Q(text), Qt::MatchFixedString));
            return;
        }
}

void CPropertyPanel::Properties_SetCheckValue(const std::string& key, const std::string& value) {
    for (auto* box : findChildren<QCheckBox*>(QString("chkProps")))
        if (box->property(TagProperty).toString().toStdString() == key) {
            // Any number other than 0 checks the box; 0, an empty value or a word such as True
            // reads as 0 and clears it. The toggled signal, and so Store, follows only when the
            // state really changes.
            box->setChecked(std::atoi(value.c_str()) != 0);
            return;
        }
}
