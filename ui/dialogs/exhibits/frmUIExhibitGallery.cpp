/*
 * Builds the window for an exhibit gallery and ties its controls to a CExhibitGalleryDialogModel.
 * The constructor creates the controls group by group, and Bind then connects them to the model's
 * fields. ShowItem goes the other way and fills the controls from the model. UpdateControls reads
 * the model to pick the filter page and enable dependent controls, so a choice must reach the
 * model before it runs.
 */
#include "ui/dialogs/exhibits/frmUIExhibitGallery.h"

#include "ui/controls/QtText.h"
#include "ui/dialogs/frame/CPagePartsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using GalleryModel = CExhibitGalleryDialogModel;

} // namespace

// The base class is constructed before m_model, so it receives a reference to an object that does
// not exist yet. Its constructor may keep the reference but must not use the model.
frmUIExhibitGallery::frmUIExhibitGallery(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIExhibitGallery");
    setWindowTitle("Edit Exhibit Gallery");
    // By default Qt moves the Tab key through widgets in the order they were created, so the order
    // of the Build calls matters beyond the layout.
    auto* left = new QVBoxLayout;
    left->addWidget(BuildLink());
    left->addWidget(BuildDimensions());
    left->addWidget(BuildImageOptions());
    auto* right = new QVBoxLayout;
    right->addWidget(BuildPageContent());
    right->addWidget(BuildTextFilter());
    right->addWidget(BuildRecordFilters());
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    // The stretch of 1 gives extra width to the right column, with its page content and filters;
    // the left one has no stretch of its own.
    columns->addLayout(right, 1);
    SetBody(columns);
    // Comes last because the Build methods set the control pointers that Bind connects.
    Bind();
}

QWidget* frmUIExhibitGallery::BuildLink() {
    auto* link = new QGroupBox("Link", this);
    auto* form = new QFormLayout(link);
    // The helper creates the rows and hands back their controls, which are kept for Bind and
    // ShowItem.
    const LinkRows linkRows = AddLinkRows(form, link, "Page Title");
    m_enabled = linkRows.Enabled;
    m_title = linkRows.Title;
    const PageRows pageRows = AddPageRows(form, link, "txtUrl", "Page FileName");
    m_url = pageRows.FileName;
    m_menu = pageRows.Menu;
    m_image = pageRows.Image;
    m_perPage = DigitsOnlyBox(link, "txtPerPage", "Maximum exhibits per gallery page",
                              GalleryModel::PerPageLength);
    // addRow makes the new label the buddy of the box, so the marked letter, here Alt+X, moves the
    // focus to the box. The other rows with a marked letter work the same way.
    form->addRow("E&xhibits per Page:", m_perPage);
    return link;
}

QWidget* frmUIExhibitGallery::BuildDimensions() {
    auto* sizes = new QGroupBox("Dimensions", this);
    auto* form = new QFormLayout(sizes);
    // The same helper serves both sizes; the texts passed in tell the two sets of rows apart.
    m_boxSize = AddSizeRows(form, sizes, BoxSizeTexts);
    m_thumbSize = AddSizeRows(form, sizes, ThumbnailSizeTexts);
    return sizes;
}

QWidget* frmUIExhibitGallery::BuildPageContent() {
    // The box gets the model's page properties here, which is why Bind has no line for it;
    // ShowItem refreshes it through ShowParts.
    m_pageParts = new CPagePartsBox(
        "Page Content", m_model.PageProperties(),
        {.Orientation = Qt::Horizontal, .ListExtent = 130, .PartToolTip = true}, this);
    m_pageParts->Text()->setToolTip("Index Description");
    return m_pageParts;
}

QWidget* frmUIExhibitGallery::BuildImageOptions() {
    auto* options = new QGroupBox("Image Options", this);
    auto* layout = new QVBoxLayout(options);
    m_showFilename = new QCheckBox("Show &Image Filename", options);
    m_showFilename->setObjectName("chkShowFilename");
    m_lightbox = new QCheckBox("Enable Lightbox", options);
    m_lightbox->setObjectName("chkLightbox");
    layout->addWidget(m_showFilename);
    layout->addWidget(m_lightbox);
    return options;
}

QWidget* frmUIExhibitGallery::BuildTextFilter() {
    auto* filter = new QGroupBox("Text Filter", this);
    auto* form = new QFormLayout(filter);
    // The combos start empty; ShowItem fills them from the model's lists. Operator and value
    // depend on this field and are enabled by UpdateControls.
    m_field = NamedCombo(filter, "cmbField");
    form->addRow("Fiel&d:", m_field);
    m_operator = NamedCombo(filter, "cmbOperator");
    form->addRow("&Operator:", m_operator);
    m_textValue = NamedBox(filter, "txtValue", "Text to find in exhibit field");
    form->addRow("V&alue:", m_textValue);
    return filter;
}

QWidget* frmUIExhibitGallery::BuildRecordFilters() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    // Without its own margins the plain container lines up with the group boxes above it.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* typeRow = new QFormLayout;
    m_recordType = NamedCombo(box, "cmbRecordType");
    typeRow->addRow("&Record Type:", m_recordType);
    layout->addLayout(typeRow);

    // Shows one of three filter groups at a time. The stack asks for room for its largest page, so
    // changing the record type does not resize the window.
    m_filters = new QStackedWidget(box);
    auto* other = new QGroupBox("Other Exhibits Filter", m_filters);
    auto* otherForm = new QFormLayout(other);
    m_sortOther = NamedCombo(other, "cmbSortOrderOther");
    otherForm->addRow("&Sort:", m_sortOther);

    auto* person = new QGroupBox("Person Exhibit Filter", m_filters);
    auto* personForm = new QFormLayout(person);
    m_sortPerson = NamedCombo(person, "cmbSortOrderPerson");
    personForm->addRow("&Sort:", m_sortPerson);
    m_primary = NamedCombo(person, "cmbPrimary");
    personForm->addRow("&Primary:", m_primary);
    m_flag = NamedCombo(person, "cmbFlagLabels");
    personForm->addRow("&Flag:", m_flag);
    m_include = NamedCombo(person, "cmbInclude");
    // The empty label keeps this combo in the field column below the flag it belongs to.
    personForm->addRow(QString(), m_include);
    m_flagValues = NamedBox(person, "txtFlagValues", "Flag Values");
    personForm->addRow("&Values:", m_flagValues);
    // Gets its text from UpdateControls, as the values listed depend on the chosen flag.
    m_valueList = new QLabel(person);
    m_valueList->setObjectName("lblValues");
    personForm->addRow(QString(), m_valueList);

    auto* event = new QGroupBox("Event Filter", m_filters);
    auto* eventForm = new QFormLayout(event);
    m_sortEvent = NamedCombo(event, "cmbSortOrderEvent");
    eventForm->addRow("&Sort:", m_sortEvent);
    m_eventType = NamedCombo(event, "cmbEventType");
    eventForm->addRow("Eve&nt Type:", m_eventType);

    // Pages are selected by these pointers and not by index, so the order in which they are added
    // is free. The first one added is current until UpdateControls chooses.
    m_otherFilter = other;
    m_personFilter = person;
    m_eventFilter = event;
    m_filters->addWidget(other);
    m_filters->addWidget(person);
    m_filters->addWidget(event);
    layout->addWidget(m_filters);
    return box;
}

// Simple fields go through the Bind helpers. Include, event type and flag values are connected by
// hand, because they go through a setter of the model or change the text on the way.
void frmUIExhibitGallery::Bind() {
    auto& gallery = m_model.Gallery();
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindText(m_title, m_model.Frame().Title);
    BindPageRows({m_url, m_menu, m_image});
    BindText(m_perPage, gallery.PerPage);
    BindSizeRows(m_boxSize, gallery.Box);
    BindSizeRows(m_thumbSize, gallery.Thumb);
    BindCheck(m_showFilename, gallery.ShowFilename);
    BindCheck(m_lightbox, gallery.Lightbox);
    BindCombo(m_field, gallery.TextField);
    BindCombo(m_operator, gallery.TextOperator);
    BindText(m_textValue, gallery.TextContains);
    BindCombo(m_recordType, gallery.RecordType);
    BindCombo(m_sortOther, gallery.SortOther);
    BindCombo(m_sortPerson, gallery.SortPerson);
    BindCombo(m_primary, gallery.Primary);
    BindCombo(m_flag, gallery.FlagLabel);
    BindCombo(m_sortEvent, gallery.SortEvent);
    // activated reports choices made by the user, not changes made in code, so filling the combo
    // in ShowItem does not write back. The model takes this choice as an index, not as text.
    connect(m_include, &QComboBox::activated, this,
            [this](int index) { m_model.SetIncludeIndex(index); });
    // The model is set first, since UpdateControls reads its state from there.
    connect(m_eventType, &QComboBox::activated, this, [this](int index) {
        m_model.SetEventType(m_eventType->itemText(index).toStdString());
        UpdateControls();
    });
    // Flag values are capitals, whatever is typed.
    connect(m_flagValues, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText puts the caret at the end, so its place is restored. Typing "b" between "A"
            // and "C" gives "AbC" with the caret at 2; after the change to "ABC" it is at 2 again,
            // not 3. setText does not emit textEdited, so this handler is not entered again.
            const int caret = m_flagValues->cursorPosition();
            m_flagValues->setText(upper);
            m_flagValues->setCursorPosition(caret);
        }
        m_model.Gallery().FlagValues = upper.toStdString();
        UpdateOK();
    });
    // These choices decide which other controls are shown or enabled. Qt runs slots in the order
    // they were connected, so this must stay below the BindCombo calls, which have to store the
    // new text first.
    for (QComboBox* combo : {m_field, m_recordType, m_flag})
        connect(combo, &QComboBox::activated, this, &frmUIExhibitGallery::UpdateControls);
}

void frmUIExhibitGallery::ShowItem() {
    // The const reference selects the const Gallery, so filling the controls cannot change the
    // state through it.
    const GalleryModel& model = m_model;
    const auto& gallery = model.Gallery();
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowText(m_title, model.Frame().Title);
    ShowPageRows({m_url, m_menu, m_image});
    ShowText(m_perPage, gallery.PerPage);
    ShowSizeRows(m_boxSize, gallery.Box);
    ShowSizeRows(m_thumbSize, gallery.Thumb);
    ShowCheck(m_showFilename, gallery.ShowFilename);
    ShowCheck(m_lightbox, gallery.Lightbox);
    ShowCombo(m_field, model.FieldList(), gallery.TextField);
    ShowCombo(m_operator, model.OperatorList(), gallery.TextOperator);
    ShowText(m_textValue, gallery.TextContains);
    ShowCombo(m_recordType, model.RecordTypeList(), gallery.RecordType);
    ShowCombo(m_sortOther, model.SortList(), gallery.SortOther);
    ShowCombo(m_sortPerson, model.SortList(), gallery.SortPerson);
    ShowCombo(m_primary, model.PrimaryList(), gallery.Primary);
    ShowCombo(m_flag, model.FlagList(), gallery.FlagLabel);
    // Shown by index, to match SetIncludeIndex in Bind.
    ShowCombo(m_include, model.IncludeList(), model.IncludeIndex());
    ShowText(m_flagValues, gallery.FlagValues);
    ShowCombo(m_sortEvent, model.SortList(), gallery.SortEvent);
    ShowCombo(m_eventType, model.EventTypeList(), gallery.EventType);
    m_pageParts->ShowParts();
    // Filling combos from code does not emit activated, so the filter page and the enabled states
    // have to be set here.
    UpdateControls();
}

QWidget* frmUIExhibitGallery::FirstFocus() const {
    return m_title;
}

// Takes its decisions from the model and not from the controls, so calling it again without a
// change gives the same result.
void frmUIExhibitGallery::UpdateControls() {
    // There is no default case: a new FilterFrame value without a case here would leave the
    // previous page showing.
    switch (m_model.Filter()) {
    case GalleryModel::FilterFrame::Person:
        m_filters->setCurrentWidget(m_personFilter);
        break;
    case GalleryModel::FilterFrame::Event:
        m_filters->setCurrentWidget(m_eventFilter);
        break;
    case GalleryModel::FilterFrame::Other:
        m_filters->setCurrentWidget(m_otherFilter);
        break;
    }
    // Disabling the include combo does not clear the choice held in the model, so it is there
    // again when a flag is chosen.
    const bool flag = m_model.FlagChosen();
    m_include->setEnabled(flag);
    ShowBoxEnabled(m_flagValues, flag);
    m_valueList->setText(Q(m_model.FlagValueList()));
    const bool field = m_model.FieldChosen();
    m_operator->setEnabled(field);
    ShowBoxEnabled(m_textValue, field);
    // Last, so each choice that leads here also refreshes the OK button.
    UpdateOK();
}
