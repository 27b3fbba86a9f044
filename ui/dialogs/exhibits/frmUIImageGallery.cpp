/*
 * Builds the image gallery dialog and keeps its widgets in step with a CImageGalleryDialogModel.
 * The constructor creates the widgets in Build and then ties them to the model's fields in Bind,
 * an order that matters because Bind uses the pointers Build sets. ShowItem carries values the
 * other way, from model to widgets. Both ShowItem and a new thumbnail option end in
 * RefreshControls, which asks the model whether the lightbox applies and updates OK.
 */
#include "ui/dialogs/exhibits/frmUIImageGallery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

// Base classes are initialised before members, so m_model is not yet constructed when it is passed
// on; the base constructor must not read from it.
frmUIImageGallery::frmUIImageGallery(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIImageGallery");
    setWindowTitle("Edit Image Gallery");
    Build();
    Bind();
}

void frmUIImageGallery::Build() {
    auto* properties = new QGroupBox("Gallery Properties", this);
    auto* form = new QFormLayout(properties);
    m_enabled = NamedCheck(properties, "&Enabled", "chkEnabled");
    // The empty label puts the check box in the field column, in line with the boxes of the other
    // rows.
    form->addRow(QString(), m_enabled);
    m_title = new QLineEdit(properties);
    m_title->setObjectName("txtTitle");
    m_title->setToolTip("Gallery title");
    m_title->setMinimumWidth(240);
    form->addRow("&Title:", m_title);
    m_showTitle = NamedCheck(properties, "&Show Title", "chkShowTitle");
    form->addRow(QString(), m_showTitle);
    m_pageSection = NamedCombo(properties, "cmbPageSection");
    form->addRow("Page Section:", m_pageSection);
    m_folder = NamedCombo(properties, "cmbFolder");
    form->addRow("&Folder:", m_folder);
    m_clear = NamedCombo(properties, "cmbClear");
    form->addRow("&Clear:", m_clear);
    m_thumbOption = NamedCombo(properties, "cmbThumbOption");
    form->addRow("Thumbnail &Option:", m_thumbOption);
    m_showCaption = NamedCheck(properties, "Show Image Caption", "chkShowCaption");
    form->addRow(QString(), m_showCaption);
    m_showFilename = NamedCheck(properties, "Show &Image Filename", "chkShowFilename");
    form->addRow(QString(), m_showFilename);
    m_lightbox = NamedCheck(properties, "Enable Lightbox", "chkLightbox");
    form->addRow(QString(), m_lightbox);

    auto* sizes = new QGroupBox("Dimensions", this);
    auto* sizeForm = new QFormLayout(sizes);
    m_boxSize = AddSizeRows(sizeForm, sizes, BoxSizeTexts);
    m_thumbSize = AddSizeRows(sizeForm, sizes, ThumbnailSizeTexts);

    auto* body = new QHBoxLayout;
    body->addWidget(properties, 1);
    // Stretch 0 against 1 gives spare width to the properties, and AlignTop keeps this group from
    // being stretched downwards.
    body->addWidget(sizes, 0, Qt::AlignTop);
    SetBody(body);
}

void frmUIImageGallery::Bind() {
    auto& gallery = m_model.Gallery();
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindText(m_title, m_model.Frame().Title);
    BindCheck(m_showTitle, gallery.ShowTitle);
    BindCombo(m_folder, gallery.Folder);
    BindCombo(m_clear, gallery.Clear);
    BindCombo(m_thumbOption, gallery.ThumbOption);
    BindCheck(m_showCaption, gallery.ShowCaption);
    BindCheck(m_showFilename, gallery.ShowFilename);
    BindCheck(m_lightbox, gallery.Lightbox);
    BindSizeRows(m_boxSize, gallery.Box);
    BindSizeRows(m_thumbSize, gallery.Thumb);
    BindPageSection(m_pageSection, m_model.Gallery().PageSection);
    // Qt runs slots in connection order, so this stays after BindCombo: anything that call hooks
    // to the signal has run before RefreshControls asks the model.
    connect(m_thumbOption, &QComboBox::activated, this, &frmUIImageGallery::RefreshControls);
}

void frmUIImageGallery::ShowItem() {
    const CImageGalleryDialogModel& model = m_model;
    const auto& gallery = model.Gallery();
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowText(m_title, model.Frame().Title);
    ShowCheck(m_showTitle, gallery.ShowTitle);
    ShowPageSection(m_pageSection, m_model.Gallery().PageSection);
    ShowCombo(m_folder, model.FolderList(), gallery.Folder);
    ShowCombo(m_clear, model.ClearList(), gallery.Clear);
    ShowCombo(m_thumbOption, model.ThumbOptionList(), gallery.ThumbOption);
    ShowCheck(m_showCaption, gallery.ShowCaption);
    ShowCheck(m_showFilename, gallery.ShowFilename);
    ShowCheck(m_lightbox, gallery.Lightbox);
    ShowSizeRows(m_boxSize, gallery.Box);
    ShowSizeRows(m_thumbSize, gallery.Thumb);
    // Setting a combo box from code does not emit activated, so the lightbox state has to be
    // worked out here for the loaded item.
    RefreshControls();
}

QWidget* frmUIImageGallery::FirstFocus() const {
    return m_title;
}

void frmUIImageGallery::RefreshControls() {
    m_lightbox->setEnabled(m_model.LightboxEnabled());
    UpdateOK();
}
