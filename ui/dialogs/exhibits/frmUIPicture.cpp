/*
 * Edits a picture item: three group boxes write into a CPictureDialogModel, and a fourth previews
 * the chosen graphic. The constructor builds the boxes before Bind connects them, because Bind
 * uses the pointers the Build functions set. ShowItem fills the widgets from the model.
 * RefreshPreview does more than draw: with UseCaption set it also has the model take the embedded
 * caption, so image changes and ticking that box both go through it. Images brought in with the
 * "..." button are handed back to the model to discard if the dialog is cancelled.
 */
#include "ui/dialogs/exhibits/frmUIPicture.h"

#include "ui/controls/GCommonDialog.h"
#include "ui/controls/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

frmUIPicture::frmUIPicture(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIPicture");
    setWindowTitle("Edit Picture");
    // The default chooser. ImportImageFile looks the hook up at each click, so a replacement set
    // after construction takes effect.
    ChooseImageFile = [this] { return AskForImageFile(); };
    auto* grid = new QGridLayout;
    grid->addWidget(BuildProperties(), 0, 0);
    grid->addWidget(BuildPreview(), 0, 1);
    grid->addWidget(BuildThumbnail(), 1, 0);
    grid->addWidget(BuildLink(), 1, 1);
    SetBody(grid);
    Bind();
}

QWidget* frmUIPicture::BuildProperties() {
    auto* frame = new QGroupBox("Image Properties", this);
    auto* form = new QFormLayout(frame);
    m_enabled = new QCheckBox("&Enabled", frame);
    m_enabled->setObjectName("chkEnabled");
    form->addRow(QString(), m_enabled);
    auto* imageRow = new QHBoxLayout;
    m_image = NamedCombo(frame, "cmbImage");
    m_openImage = new QToolButton(frame);
    m_openImage->setObjectName("cmdOpenImage");
    m_openImage->setText("...");
    imageRow->addWidget(m_image, 1);
    imageRow->addWidget(m_openImage);
    auto* imageLabel = new QLabel("&Image:", frame);
    imageLabel->setBuddy(m_image);
    form->addRow(imageLabel, imageRow);
    m_pageSection = NamedCombo(frame, "cmbPageSection");
    form->addRow("Page Section:", m_pageSection);
    m_useCaption = new QCheckBox("&Use Image's Embedded Caption", frame);
    m_useCaption->setObjectName("chkUseImageCaption");
    form->addRow(QString(), m_useCaption);
    m_caption = new QPlainTextEdit(frame);
    m_caption->setObjectName("txtCaption");
    m_caption->setMaximumHeight(60);
    form->addRow("&Caption:", m_caption);
    m_htmlTitle = NamedBox(frame, "txtHtmlTitle", "Text that shows on mouseover");
    form->addRow("HTML &Title:", m_htmlTitle);
    m_altText = NamedBox(frame, "txtAltText", "Text that shows on mouseover");
    form->addRow("Alt Text:", m_altText);
    m_alignment = NamedCombo(frame, "cmcImageClass");
    // Editable, so the alignment may be a text that is not in the model's list.
    m_alignment->setEditable(true);
    form->addRow("Image &Alignment:", m_alignment);
    m_clear = NamedCombo(frame, "cmbClear");
    // Alt+L, since Alt+C already belongs to Caption and a shared letter would make the shortcut
    // ambiguous.
    form->addRow("C&lear:", m_clear);
    m_topMargin = NamedCombo(frame, "cmbTopMargin");
    form->addRow("Top &Margin:", m_topMargin);
    return frame;
}

QWidget* frmUIPicture::BuildThumbnail() {
    auto* frame = new QGroupBox("Image Thumbnail", this);
    auto* form = new QFormLayout(frame);
    m_thumbOption = NamedCombo(frame, "cmbThumbOption");
    form->addRow("Thumbnail &Option:", m_thumbOption);
    m_siteSize = new QCheckBox("Use Site Thumbnail Size", frame);
    m_siteSize->setObjectName("chkUseSiteThumbnailSize");
    form->addRow(QString(), m_siteSize);
    m_thumbSize = AddSizeRows(form, frame,
                              {{"txtThumbWidth", "&Width:", "Box Width (# pixels)"},
                               {"txtThumbHeight", "&Height:", "Box Height (# pixels)"}});
    m_lightbox = new QCheckBox("Enable Lightbox", frame);
    m_lightbox->setObjectName("chkLightbox");
    form->addRow(QString(), m_lightbox);
    return frame;
}

QWidget* frmUIPicture::BuildLink() {
    auto* frame = new QGroupBox("Image Link", this);
    auto* form = new QFormLayout(frame);
    m_href = NamedBox(frame, "txtHref", "If image is link, enter HRef here");
    form->addRow("H&Ref:", m_href);
    m_target = new QCheckBox("Add Target=Top", frame);
    m_target->setObjectName("chkTargetTop");
    form->addRow(QString(), m_target);
    return frame;
}

QWidget* frmUIPicture::BuildPreview() {
    auto* frame = new QGroupBox("Image Preview", this);
    auto* layout = new QVBoxLayout(frame);
    m_preview = new QLabel(frame);
    m_preview->setObjectName("imbPreview");
    m_preview->setFixedSize(PreviewSize, PreviewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    m_previewCaption = new QLabel(frame);
    m_previewCaption->setObjectName("lblPreview");
    m_previewCaption->setToolTip("Image characteristics");
    layout->addWidget(m_preview, 0, Qt::AlignCenter);
    layout->addWidget(m_previewCaption);
    layout->addStretch();
    return frame;
}

void frmUIPicture::Bind() {
    auto& picture = m_model.Picture();
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindText(m_caption, picture.Caption);
    BindText(m_htmlTitle, picture.HtmlTitle);
    BindText(m_altText, picture.AltText);
    BindCombo(m_clear, picture.Clear);
    BindCombo(m_topMargin, picture.TopMargin);
    BindCombo(m_thumbOption, picture.ThumbOption);
    BindCheck(m_siteSize, picture.UseSiteThumbnailSize);
    BindSizeRows(m_thumbSize, picture.Thumb);
    BindCheck(m_lightbox, picture.Lightbox);
    BindText(m_href, picture.Href);
    BindCheck(m_target, picture.TargetTop);
    // currentTextChanged covers typed text as well as picks from the list; activated would miss
    // letters as they are typed.
    connect(m_alignment, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_model.Picture().Alignment = text.toStdString(); });
    BindPageSection(m_pageSection, m_model.Picture().PageSection);
    // SelectImage must come first, because RefreshPreview takes both the path and the caption
    // setting from the model.
    connect(m_image, &QComboBox::activated, this, [this](int index) {
        m_model.SelectImage(m_image->itemText(index).toStdString());
        RefreshPreview();
        UpdateOK();
    });
    connect(m_useCaption, &QCheckBox::clicked, this, [this](bool checked) {
        // Stored before the refresh, which tests UseCaption. Only ticking needs a refresh; after
        // unticking, the caption last taken stays as the text to edit.
        m_model.Picture().UseCaption = checked;
        if (checked)
            RefreshPreview();
        UpdateControls();
    });
    for (QCheckBox* box : {m_siteSize})
        connect(box, &QCheckBox::clicked, this, &frmUIPicture::UpdateControls);
    connect(m_thumbOption, &QComboBox::activated, this, &frmUIPicture::UpdateControls);
    // textEdited fires for typing but not for setText, so filling the boxes from code does not set
    // off a run of UpdateControls per box.
    for (QLineEdit* box : {m_htmlTitle, m_altText, m_thumbSize.Width, m_thumbSize.Height, m_href})
        connect(box, &QLineEdit::textEdited, this, &frmUIPicture::UpdateControls);
    connect(m_openImage, &QToolButton::clicked, this, &frmUIPicture::ImportImageFile);
}

void frmUIPicture::ShowItem() {
    const CPictureDialogModel& model = m_model;
    const auto& picture = model.Picture();
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowCombo(m_image, model.ImageList(), picture.Image);
    ShowPageSection(m_pageSection, m_model.Picture().PageSection);
    ShowCheck(m_useCaption, picture.UseCaption);
    ShowText(m_caption, picture.Caption);
    ShowText(m_htmlTitle, picture.HtmlTitle);
    ShowText(m_altText, picture.AltText);
    {
        // Without the blocker, clear and addItem would emit currentTextChanged, and the handler in
        // Bind would overwrite the stored alignment before setCurrentText reads it.
        const QSignalBlocker quiet(m_alignment);
        m_alignment->clear();
        for (const std::string& entry : model.AlignmentList())
            m_alignment->addItem(Q(entry));
        m_alignment->setCurrentText(Q(picture.Alignment));
    }
    ShowCombo(m_clear, model.ClearList(), picture.Clear);
    ShowCombo(m_topMargin, model.TopMarginList(), picture.TopMargin);
    ShowCombo(m_thumbOption, model.ThumbOptionList(), picture.ThumbOption);
    ShowCheck(m_siteSize, picture.UseSiteThumbnailSize);
    ShowSizeRows(m_thumbSize, picture.Thumb);
    ShowCheck(m_lightbox, picture.Lightbox);
    ShowText(m_href, picture.Href);
    ShowCheck(m_target, picture.TargetTop);
    UpdateControls();
    // With UseCaption set, this also renews the caption shown above by way of TakeEmbeddedCaption.
    RefreshPreview();
}

QWidget* frmUIPicture::FirstFocus() const {
    return m_image;
}

// Asks the model to drop the images imported through this dialog before the base class carries on
// with the cancel.
void frmUIPicture::reject() {
    m_model.DiscardImports();
    CItemDialogFrame::reject();
}

// Every enabled state here is asked of the model, which keeps the rules out of the dialog. It ends
// in UpdateOK, so callers need not call that themselves.
void frmUIPicture::UpdateControls() {
    ShowBoxEnabled(m_caption, m_model.CaptionEnabled());
    m_siteSize->setEnabled(m_model.SiteSizeEnabled());
    ShowSizeRowsEnabled(m_thumbSize, m_model.SizeEnabled());
    m_lightbox->setEnabled(m_model.LightboxEnabled());
    ShowBoxEnabled(m_href, m_model.HrefEnabled());
    m_target->setEnabled(m_model.TargetEnabled());
    UpdateOK();
}

void frmUIPicture::RefreshPreview() {
    // Clearing first means a missing or unreadable file leaves an empty preview, not the previous
    // picture.
    m_preview->clear();
    m_previewCaption->clear();
    const std::string path = m_model.ImagePath();
    QPixmap picture;
    const bool loaded = !path.empty() && picture.load(Q(path));
    if (loaded) {
        // Both sides must fit. A 160x120 picture is shown as it is, with the text "Actual Size:
        // 160x120 (as shown)". A 640x480 one is scaled to 160x120 but described as "Actual Size:
        // 640x480", since the text is made before scaling.
        const bool fits = picture.width() <= PreviewSize && picture.height() <= PreviewSize;
        m_previewCaption->setText(QString("Actual Size: %1x%2%3")
                                      .arg(picture.width())
                                      .arg(picture.height())
                                      .arg(fits ? " (as shown)" : ""));
        if (!fits)
            picture = picture.scaled(PreviewSize, PreviewSize, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
        m_preview->setPixmap(picture);
    }
    if (m_model.Picture().UseCaption) {
        // An image that did not load is passed as an empty path. The caption box is then filled
        // again from the model, which holds the result.
        m_model.TakeEmbeddedCaption(loaded ? path : std::string());
        ShowText(m_caption, m_model.Picture().Caption);
    }
}

std::filesystem::path frmUIPicture::AskForImageFile() {
    cCommonDialog dialog = GCommonDialog::For(this);
    dialog.DialogTitle = "Choose image file:";
    dialog.InitDir = m_model.InputFolder();
    dialog.Flags = 266244; // the file must exist, no read-only box
    dialog.Filter = "Image files|*.jpg;*.jpeg;*.gif;*.png";
    dialog.ShowOpen();
    return dialog.FileName;
}

void frmUIPicture::ImportImageFile() {
    // An unset hook counts as nothing chosen and ends here like an empty path.
    const std::filesystem::path file = ChooseImageFile ? ChooseImageFile() : "";
    if (file.empty())
        return;
    const auto result = m_model.ImportImageFile(file);
    if (!result.Message.empty()) {
        QMessageBox::information(this, windowTitle(), Q(result.Message));
        return;
    }
    // The list is shown again because the import may have changed it. Setting a combo box from
    // code does not emit activated, so the preview and OK are refreshed by hand.
    ShowCombo(m_image, m_model.ImageList(), m_model.Picture().Image);
    RefreshPreview();
    UpdateOK();
}
