/*
 * Edits a slide show item: widgets in four group boxes write to a CSlideShowDialogModel, and
 * ShowItem fills them back from it. The constructor runs Build before Bind, because Bind uses the
 * pointers that Build sets. The transition effect takes a longer path than the plain fields:
 * choosing one goes through the model, and the parameters box is then shown again. UpdateControls
 * asks the model which boxes apply; it runs after loading and after a change to the folder, the
 * controls or thumbnail position, or the caption check box.
 */
#include "ui/dialogs/exhibits/frmUISlideShow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// Makes a combo box with an object name and a tooltip, which callers such as cmbFolder leave out.
// The parent owns the combo box and deletes it.
QComboBox* NewCombo(QWidget* parent, const char* name, const char* tip = "") {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setToolTip(tip);
    return combo;
}

} // namespace

// The base is initialised first, so it receives m_model before that is constructed and must not
// read it in its constructor.
frmUISlideShow::frmUISlideShow(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUISlideShow");
    setWindowTitle("Edit SlideShow");
    Build();
    Bind();
}

void frmUISlideShow::Build() {
    auto* properties = new QGroupBox("SlideShow Properties", this);
    auto* form = new QFormLayout(properties);
    m_enabled = NamedCheck(properties, "&Enabled", "chkEnabled");
    // An empty label keeps the check box in the field column.
    form->addRow(QString(), m_enabled);
    m_title = NamedBox(properties, "txtTitle", "Slideshow title");
    form->addRow("&Title:", m_title);
    m_showTitle = NamedCheck(properties, "&Show Title", "chkShowTitle");
    form->addRow(QString(), m_showTitle);
    m_pageSection = NewCombo(properties, "cmbPageSection");
    form->addRow("Page Section:", m_pageSection);
    m_folder = NewCombo(properties, "cmbFolder");
    form->addRow("Folder:", m_folder);
    // Width, height, list width and caption height are all given the model's SizeLength, so a
    // change to that constant reaches all four boxes.
    m_width = DigitsOnlyBox(properties, "txtWidth", "Slideshow width (# pixels)",
                            CSlideShowDialogModel::SizeLength);
    form->addRow("&Width:", m_width);
    m_height = DigitsOnlyBox(properties, "txtHeight", "Slideshow height (# pixels)",
                             CSlideShowDialogModel::SizeLength);
    form->addRow("&Height:", m_height);
    m_alignment = NewCombo(properties, "cmbSlideshowClass",
                           "Alignment of slideshow relative to other content");
    form->addRow("Alignment:", m_alignment);
    m_clear = NewCombo(properties, "cmbClear");
    form->addRow("C&lear:", m_clear);

    auto* animation = new QGroupBox("Animation", this);
    auto* animationForm = new QFormLayout(animation);
    m_effect = NewCombo(animation, "cmbTransitionEffect", "Animation effect");
    animationForm->addRow("Effect:", m_effect);
    m_parameters = NamedBox(animation, "txtParameters", "Animation parameters");
    animationForm->addRow("Parameters:", m_parameters);
    m_timeout = NewCombo(animation, "cmbTimeout", "Time, in milliseconds, slide is displayed");
    animationForm->addRow("Time per Slide:", m_timeout);
    m_autoStart = NamedCheck(animation, "Start Show on Load", "chkAutoStart");
    animationForm->addRow(QString(), m_autoStart);
    m_controls = NewCombo(animation, "cmbControlsPosition", "Position of slideshow controls");
    animationForm->addRow("Controls:", m_controls);
    m_pause = NamedCheck(animation, "Pause Show on Hover", "chkPause");
    animationForm->addRow(QString(), m_pause);

    auto* thumbnails = new QGroupBox("Thumbnails", this);
    auto* thumbForm = new QFormLayout(thumbnails);
    m_thumbs = NewCombo(thumbnails, "cmbThumbsPosition", "Position of thumbnails");
    thumbForm->addRow("Position:", m_thumbs);
    // The two rows come back as one SizeRows value, so later calls can bind, show or disable the
    // pair together.
    m_thumbSize = AddSizeRows(thumbForm, thumbnails,
                              {{"txtThumbWidth", "Thumb Width:", "Thumbnail width (# pixels)"},
                               {"txtThumbHeight", "Thumb Height:", "Thumbnail height (# pixels)"}});
    m_listWidth = DigitsOnlyBox(thumbnails, "txtListWidth", "List width (# pixels)",
                                CSlideShowDialogModel::SizeLength);
    thumbForm->addRow("List Width:", m_listWidth);

    auto* caption = new QGroupBox("Caption", this);
    auto* captionForm = new QFormLayout(caption);
    m_showCaption = NamedCheck(caption, "Show Image Caption", "chkShowImageCaption");
    captionForm->addRow(QString(), m_showCaption);
    m_captionHeight = DigitsOnlyBox(caption, "txtCaptionHeight", "Caption height (# pixels)",
                                    CSlideShowDialogModel::SizeLength);
    captionForm->addRow("Caption Height:", m_captionHeight);

    auto* grid = new QGridLayout;
    grid->addWidget(properties, 0, 0);
    grid->addWidget(animation, 0, 1);
    grid->addWidget(caption, 1, 0);
    grid->addWidget(thumbnails, 1, 1);
    SetBody(grid);
}

void frmUISlideShow::Bind() {
    auto& show = m_model.Show();
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindText(m_title, m_model.Frame().Title);
    BindCheck(m_showTitle, show.ShowTitle);
    BindCombo(m_folder, show.Folder);
    BindText(m_width, show.Width);
    BindText(m_height, show.Height);
    BindCombo(m_alignment, show.Alignment);
    BindCombo(m_clear, show.Clear);
    BindText(m_parameters, show.Parameters);
    BindCombo(m_timeout, show.Timeout);
    BindCheck(m_autoStart, show.AutoStart);
    BindCombo(m_controls, show.ControlsPosition);
    BindCheck(m_pause, show.Pause);
    BindCombo(m_thumbs, show.ThumbsPosition);
    BindSizeRows(m_thumbSize, show.Thumb);
    BindText(m_listWidth, show.ListWidth);
    BindCheck(m_showCaption, show.ShowCaption);
    BindText(m_captionHeight, show.CaptionHeight);
    BindPageSection(m_pageSection, m_model.Show().PageSection);
    // Not a plain BindCombo, because the model may replace Parameters when the effect changes; the
    // box is shown again from the model so it does not keep the old text. activated also fires
    // when the current entry is picked again, so ChooseEffect runs then too.
    connect(m_effect, &QComboBox::activated, this, [this](int index) {
        m_model.ChooseEffect(m_effect->itemText(index).toStdString());
        ShowText(m_parameters, m_model.Show().Parameters);
    });
    // Connected after the BindCombo calls above, since Qt runs slots in connection order and
    // UpdateControls must find the new choice in the model.
    for (QComboBox* combo : {m_folder, m_controls, m_thumbs})
        connect(combo, &QComboBox::activated, this, &frmUISlideShow::UpdateControls);
    connect(m_showCaption, &QCheckBox::clicked, this, &frmUISlideShow::UpdateControls);
}

void frmUISlideShow::ShowItem() {
    const CSlideShowDialogModel& model = m_model;
    const auto& show = model.Show();
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowText(m_title, model.Frame().Title);
    ShowCheck(m_showTitle, show.ShowTitle);
    ShowPageSection(m_pageSection, m_model.Show().PageSection);
    ShowCombo(m_folder, model.FolderList(), show.Folder);
    ShowText(m_width, show.Width);
    ShowText(m_height, show.Height);
    ShowCombo(m_alignment, model.AlignmentList(), show.Alignment);
    ShowCombo(m_clear, model.ClearList(), show.Clear);
    // Filling the combo box from code does not emit activated, so ChooseEffect is not run and the
    // stored parameters shown next are left alone.
    ShowCombo(m_effect, model.EffectList(), show.Effect);
    ShowText(m_parameters, show.Parameters);
    ShowCombo(m_timeout, model.TimeoutList(), show.Timeout);
    ShowCheck(m_autoStart, show.AutoStart);
    ShowCombo(m_controls, model.ControlsList(), show.ControlsPosition);
    ShowCheck(m_pause, show.Pause);
    ShowCombo(m_thumbs, model.ThumbsList(), show.ThumbsPosition);
    ShowSizeRows(m_thumbSize, show.Thumb);
    ShowText(m_listWidth, show.ListWidth);
    ShowCheck(m_showCaption, show.ShowCaption);
    ShowText(m_captionHeight, show.CaptionHeight);
    // Setting widgets from code emits neither activated nor clicked, so without this call the
    // boxes would keep the enabled states they had before the item was shown.
    UpdateControls();
}

QWidget* frmUISlideShow::FirstFocus() const {
    return m_title;
}

void frmUISlideShow::UpdateControls() {
    // One answer governs both thumbnail sizes and the list width, so these boxes are enabled or
    // disabled together.
    const bool thumbs = m_model.ThumbSizesEnabled();
    ShowSizeRowsEnabled(m_thumbSize, thumbs);
    ShowBoxEnabled(m_listWidth, thumbs);
    // Disabling the box does not untick it, so the Pause value is kept while it does not apply.
    m_pause->setEnabled(m_model.PauseEnabled());
    ShowBoxEnabled(m_captionHeight, m_model.CaptionHeightEnabled());
    UpdateOK();
}
