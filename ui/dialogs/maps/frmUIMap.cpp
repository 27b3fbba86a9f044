/*
 * Edits a map item with m_model holding the state: the controls show its values and write the
 * user's changes back. The constructor runs Build, which creates the widgets, and then Bind, which
 * needs them. ShowItem copies the model into the controls and ends in ShowView, which also serves
 * the clipboard import and finishes with UpdateOK. The page buttons write a page from the model
 * and pass it to the context's opener, if there is one. Events entries are kept by the model,
 * shown in the list box and created through NewEntry.
 */
#include "ui/dialogs/maps/frmUIMap.h"

#include "platform/base/QVError.h"
#include "ui/controls/QtText.h"
#include "ui/dialogs/frame/CSubItemListBox.h"
#include "ui/dialogs/maps/CQVUMapEventsSubItem.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr const char* ImportTitle = "Import Map Details";
// Width and height share this limit, taken from the model so that the boxes accept no more digits
// than the model's own length.
constexpr int SizeDigits = static_cast<int>(CMapDialogModel::SizeLength);

} // namespace

// The context is held by reference, so it must outlive the dialog. The base class gets m_model
// before that member is constructed and must not use it until this constructor's initializers are
// done. m_context is declared ahead of m_model, so it is already set whenever the model calls back
// into NewEntry.
frmUIMap::frmUIMap(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_context(context),
      m_model(context, [this](const std::string& elementName, const std::string& subType) {
          return NewEntry(elementName, subType);
      }) {
    setObjectName("frmUIMap");
    setWindowTitle("Edit Map");
    // The default messenger, replaceable through SetMessenger. A warning returns true whatever the
    // user does; only a question's result carries an answer, and closing the box without Yes
    // counts as No.
    m_message = [this](const std::string& title, const std::string& text, bool question) {
        if (!question) {
            QMessageBox::warning(this, Q(title), Q(text));
            return true;
        }
        return QMessageBox::question(this, Q(title), Q(text)) == QMessageBox::Yes;
    };
    Build();
    Bind();
}

void frmUIMap::Build() {
    auto* right = new QVBoxLayout;
    right->addWidget(BuildEntries());
    auto* body = new QGridLayout;
    body->addWidget(BuildProperties(), 0, 0);
    body->addLayout(right, 0, 1);
    body->addLayout(BuildPageButtons(), 1, 0, 1, 2);
    SetBody(body);
}

QWidget* frmUIMap::BuildProperties() {
    auto* properties = new QGroupBox("Map Properties", this);
    auto* form = new QFormLayout(properties);
    m_enabled = NamedCheck(properties, "&Enabled", "chkEnabled");
    form->addRow(m_enabled);
    m_title = NamedBox(properties, "txtTitle", "Heading text");
    form->addRow("&Title:", m_title);
    m_showTitle = NamedCheck(properties, "&Show Title", "chkShowTitle");
    form->addRow(m_showTitle);
    m_caption = new QPlainTextEdit(properties);
    m_caption->setObjectName("txtCaption");
    m_caption->setFixedHeight(60);
    form->addRow("&Caption:", m_caption);
    m_width = DigitsOnlyBox(properties, "txtWidth", "Box Width (# pixels)", SizeDigits);
    form->addRow("&Width:", m_width);
    m_height = DigitsOnlyBox(properties, "txtHeight", "Box Height (# pixels)", SizeDigits);
    form->addRow("&Height:", m_height);
    m_alignment = NamedCombo(properties, "cmbAlignment");
    m_alignment->setEditable(true);
    form->addRow("Alignment:", m_alignment);
    m_clear = NamedCombo(properties, "cmbClear");
    form->addRow("C&lear:", m_clear);
    m_service = NamedCombo(properties, "cmbMapService");
    form->addRow("&Mapping Service:", m_service);
    m_style = NamedCombo(properties, "cmbMapStyle");
    form->addRow("Map &Style:", m_style);
    m_center = new QLineEdit(properties);
    m_center->setObjectName("txtCenter");
    form->addRow("C&enter Point:", m_center);
    m_zoom = new QSlider(Qt::Horizontal, properties);
    m_zoom->setObjectName("sldZoom");
    m_zoom->setRange(CMapDialogModel::MinZoom, CMapDialogModel::MaxZoom);
    m_zoom->setTickPosition(QSlider::TicksBelow);
    m_zoomValue = new QLabel(properties);
    m_zoomValue->setObjectName("lblZoom");
    // Reserves the width of a two-digit number, so that the slider beside the label keeps its
    // length when the value passes from 9 to 10.
    m_zoomValue->setMinimumWidth(m_zoomValue->fontMetrics().horizontalAdvance("20") + 4);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(m_zoom, 1);
    zoomRow->addWidget(m_zoomValue);
    auto* zoomLabel = new QLabel("&Zoom Level:", properties);
    // The row's field is a layout, for which the form sets no buddy; without this line Alt+Z would
    // not reach the slider.
    zoomLabel->setBuddy(m_zoom);
    form->addRow(zoomLabel, zoomRow);
    return properties;
}

QWidget* frmUIMap::BuildEntries() {
    auto* frame = new QWidget(this);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* itemList = new QGroupBox("Item List", frame);
    auto* itemForm = new QFormLayout(itemList);
    m_listPosition = NamedCombo(itemList, "cmbListPosition");
    itemForm->addRow("&Position:", m_listPosition);
    layout->addWidget(itemList);

    auto* events = new QGroupBox("Map Events", frame);
    auto* eventsLayout = new QVBoxLayout(events);
    m_entries = new CSubItemListBox(m_model.Entries(), CMapDialogModel::EntryElement, events);
    // Every entry of a map is an events entry.
    m_entries->SetSubTypeChooser(
        [] { return std::optional<std::string>(CMapDialogModel::EventsSubType); });
    eventsLayout->addWidget(m_entries);
    auto* formatForm = new QFormLayout;
    m_placeFormat = NamedCombo(events, "cmbPlaceFormat");
    formatForm->addRow("Place &Format:", m_placeFormat);
    eventsLayout->addLayout(formatForm);
    layout->addWidget(events);
    return frame;
}

// The table's actions are copied into the connections, so the local array may end with this
// method. What they capture is the dialog itself, which is also the connections' context object.
QLayout* frmUIMap::BuildPageButtons() {
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* Text;
        const char* Name;
        std::function<void()> Action;
    } pageButtons[] = {
        {"&Preview", "cmdPreview", [this] { OpenPage(false); }},
        {"E&dit", "cmdEditMap", [this] { OpenPage(true); }},
        {"&Import from Editor", "cmdImport", [this] { ImportFromEditor(); }},
    };
    for (const auto& entry : pageButtons) {
        auto* button = new QPushButton(entry.Text, this);
        button->setObjectName(entry.Name);
        // Push buttons in a dialog are auto-default unless told otherwise; left so, Enter could
        // open a page or start an import.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, entry.Action);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    return buttons;
}

void frmUIMap::Bind() {
    CMapDialogModel::MapState& map = m_model.Map();
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindText(m_title, m_model.Frame().Title);
    BindCheck(m_showTitle, map.ShowTitle);
    BindText(m_caption, map.Caption);
    BindText(m_width, map.Width);
    BindText(m_height, map.Height);
    BindCombo(m_alignment, map.Alignment);
    // The alignment may also be typed.
    BindEditableCombo(m_alignment, map.Alignment);
    BindCombo(m_clear, map.Clear);
    BindCombo(m_service, map.Service);
    BindCombo(m_style, map.Style);
    BindText(m_center, map.Center);
    // valueChanged also fires for changes made by code, not just by the user, which is why
    // ShowView silences the slider while it sets the value. Here the label is updated together
    // with the model.
    connect(m_zoom, &QSlider::valueChanged, this, [this](int value) {
        m_model.Map().Zoom = value;
        m_zoomValue->setNum(value);
    });
    BindCombo(m_listPosition, map.ListPosition);
    BindCombo(m_placeFormat, map.PlaceFormat);
    // Adding, changing or removing entries alters no bound field, so the OK button has to be
    // brought up to date from here.
    connect(m_entries, &CSubItemListBox::Changed, this, &frmUIMap::UpdateOK);
}

// Reads the model through a const reference, so that showing an item cannot change it. Values an
// import can change are left to ShowView, called last because it ends with UpdateOK, when all the
// other controls are filled.
void frmUIMap::ShowItem() {
    const CMapDialogModel& model = m_model;
    const CMapDialogModel::MapState& map = model.Map();
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowText(m_title, model.Frame().Title);
    ShowCheck(m_showTitle, map.ShowTitle);
    ShowText(m_caption, map.Caption);
    ShowText(m_width, map.Width);
    ShowText(m_height, map.Height);
    {
        // Filling the list and setting the text would otherwise signal as if the alignment had
        // been edited, and an intermediate text could reach the model.
        const QSignalBlocker quiet(m_alignment);
        ShowCombo(m_alignment, model.AlignmentList(), map.Alignment);
        // The text is set separately because a typed alignment need not be one of AlignmentList().
        m_alignment->setEditText(Q(map.Alignment));
    }
    ShowCombo(m_clear, model.ClearList(), map.Clear);
    ShowCombo(m_service, model.ServiceList(), map.Service);
    ShowCombo(m_listPosition, model.ListPositionList(), map.ListPosition);
    ShowCombo(m_placeFormat, model.PlaceFormatList(), map.PlaceFormat);
    m_entries->Refresh();
    ShowView();
}

// The values an import from the editor changes.
void frmUIMap::ShowView() {
    const CMapDialogModel::MapState& map = m_model.Map();
    ShowCombo(m_style, m_model.StyleList(), map.Style);
    ShowText(m_center, map.Center);
    // The slider clamps a value outside MinZoom to MaxZoom. With its signal on, merely showing
    // such an item would write the clamped zoom into the model. As the signal is off, the label
    // must be set by hand below.
    const QSignalBlocker quiet(m_zoom);
    m_zoom->setValue(map.Zoom);
    m_zoomValue->setNum(map.Zoom);
    UpdateOK();
}

// The context's folder function takes precedence; otherwise one private folder is made on first
// use and reused by later calls. Creating the folder, writing the page and opening it all lie
// inside the try, so a failure in any of them ends in a message under the window's title and the
// dialog stays open.
void frmUIMap::OpenPage(bool editor) {
    try {
        if (!m_context.PageFolder && !m_pageFolder)
            m_pageFolder = std::make_unique<CPrivateTempFolder>();
        const std::filesystem::path folder =
            m_context.PageFolder ? m_context.PageFolder() : m_pageFolder->Path();
        const std::filesystem::path page = m_model.WritePage(folder, editor);
        // A browser that does not start is not reported.
        if (m_context.OpenPage)
            m_context.OpenPage(page);
    } catch (const std::exception& error) {
        m_message(windowTitle().toStdString(), error.what(), false);
    }
}

// The editor page's result is shown and confirmed before it is taken; the clipboard is
// emptied only by an import that was taken.
void frmUIMap::ImportFromEditor() {
    QClipboard* clipboard = QApplication::clipboard();
    const std::optional<CMapDialogModel::MapDetails> details =
        CMapDialogModel::ParseMapDetails(clipboard->text().toStdString());
    // There are two kinds of refusal: no value at all when the text is not taken as map details,
    // and a value with Problems when it is but cannot be imported. Both return before the model or
    // the clipboard is touched, so the user can still copy the text elsewhere.
    if (!details) {
        m_message(ImportTitle, "No map details on clipboard", false);
        return;
    }
    if (!details->Problems.empty()) {
        std::string text = "The map details on the clipboard cannot be imported:";
        for (const std::string& problem : details->Problems)
            text += "\n" + problem;
        m_message(ImportTitle, text, false);
        return;
    }
    // Answering No leaves the clipboard as it is, so the same details can be imported by a later
    // click.
    if (!m_message(ImportTitle,
                   "Import these map details?\n\n" + CMapDialogModel::DescribeMapDetails(*details),
                   true))
        return;
    // The model is changed first, then the clipboard emptied: were applying to throw, the details
    // would still be there to try again.
    m_model.ApplyMapDetails(*details);
    clipboard->clear();
    ShowView();
}

QWidget* frmUIMap::FirstFocus() const {
    return m_title;
}

// Called by the model when it needs an object for an entry; the caller owns the result. The dialog
// passes itself as the owner of the entry's own window. Any other element name or subtype gives
// nullptr, so the caller must be ready for that.
std::unique_ptr<ISubItem> frmUIMap::NewEntry(const std::string& elementName,
                                             const std::string& subType) {
    if (elementName == CMapDialogModel::EntryElement && subType == CMapDialogModel::EventsSubType)
        return std::make_unique<CQVUMapEventsSubItem>(m_context, this);
    return nullptr;
}
