/*
 * Builds the icon description dialog and keeps its controls in step with the model. Build creates
 * the widgets, Bind ties them to the model's values, and ShowItem fills them from the loaded item.
 * The icon type decides which page two stacks show: the graphic list with the picture preview, or
 * the button list with the button preview. RefreshControls switches both stacks together, and the
 * two preview methods then fill the visible page from the model.
 */
#include "ui/dialogs/pages/frmUIIconDescription.h"

#include "ui/dialogs/pages/CLegendButtonPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

// The base is constructed before m_model, so CItemDialogFrame's constructor gets a reference to a
// model that does not exist yet and must not call it. Build and Bind run in the body, when it
// does.
frmUIIconDescription::frmUIIconDescription(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIIconDescription");
    setWindowTitle("Edit Icon Description");
    Build();
    Bind();
}

void frmUIIconDescription::Build() {
    auto* icon = new QGroupBox(this);
    auto* grid = new QGridLayout(icon);
    m_enabled = new QCheckBox("&Enabled", icon);
    m_enabled->setObjectName("chkEnabled");
    m_enabled->setChecked(true);
    grid->addWidget(m_enabled, 0, 1);
    m_type = new QComboBox(icon);
    m_type->setObjectName("cmbType");
    AddGridRow(grid, 1, "Icon &Type", m_type);
    // The button list takes the graphic list's place.
    m_iconLists = new QStackedWidget(icon);
    m_image = new QComboBox(m_iconLists);
    m_image->setObjectName("cmbImage");
    m_button = new QComboBox(m_iconLists);
    m_button->setObjectName("cmbButtonIcon");
    m_iconLists->addWidget(m_image);
    m_iconLists->addWidget(m_button);
    // A fixed vertical policy keeps the stack at its hint's height instead of letting it take
    // spare room in the grid.
    m_iconLists->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    AddGridRow(grid, 2, "&Icon:", m_iconLists);
    m_pageSection = new QComboBox(icon);
    m_pageSection->setObjectName("cmbPageSection");
    AddGridRow(grid, 3, "Page Section:", m_pageSection);

    auto* preview = new QGroupBox("Image Preview", this);
    auto* previewLayout = new QVBoxLayout(preview);
    m_previews = new QStackedWidget(preview);
    m_imagePreview = new QLabel(m_previews);
    m_imagePreview->setObjectName("imbPreview");
    m_imagePreview->setFixedSize(PreviewSize, PreviewSize);
    m_imagePreview->setAlignment(Qt::AlignCenter);
    m_buttonPreview = new CLegendButtonPreview(m_previews);
    m_buttonPreview->setObjectName("picButtonPreview");
    m_buttonPreview->setFixedHeight(PreviewSize);
    m_previews->addWidget(m_imagePreview);
    m_previews->addWidget(m_buttonPreview);
    m_previewCaption = new QLabel(preview);
    m_previewCaption->setObjectName("lblPreview");
    previewLayout->addWidget(m_previews);
    previewLayout->addWidget(m_previewCaption);

    auto* describe = new QGroupBox(this);
    auto* describeLayout = new QVBoxLayout(describe);
    auto* describeLabel = new QLabel("&Description:", describe);
    m_description = new QPlainTextEdit(describe);
    m_description->setObjectName("txtDescription");
    describeLabel->setBuddy(m_description);
    describeLayout->addWidget(describeLabel);
    describeLayout->addWidget(m_description);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 1);
    top->addWidget(preview);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addWidget(describe);
    SetBody(body);
}

void frmUIIconDescription::Bind() {
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindCombo(m_type, m_model.Icon().Type);
    BindCombo(m_image, m_model.Icon().Graphic);
    BindCombo(m_button, m_model.Icon().Button);
    BindText(m_description, m_model.Icon().Description);
    BindPageSection(m_pageSection, m_model.Icon().PageSection);
    // Keep this after the BindCombo calls: Qt runs a signal's slots in the order they were
    // connected, and the code here reads the new type from the model. The activated signal comes
    // only from the user's choice, not from setting the box in code.
    connect(m_type, &QComboBox::activated, this, [this] {
        RefreshControls();
        m_model.IsImage() ? ShowImagePreview() : ShowButtonPreview();
    });
    connect(m_image, &QComboBox::activated, this, &frmUIIconDescription::ShowImagePreview);
    connect(m_button, &QComboBox::activated, this, &frmUIIconDescription::ShowButtonPreview);
}

void frmUIIconDescription::ShowItem() {
    const auto& icon = m_model.Icon();
    ShowCheck(m_enabled, m_model.Frame().Enabled);
    ShowCombo(m_type, m_model.TypeList(), icon.Type);
    ShowCombo(m_image, m_model.GraphicList(), icon.Graphic);
    ShowCombo(m_button, m_model.ButtonList(), icon.Button);
    ShowPageSection(m_pageSection, m_model.Icon().PageSection);
    ShowText(m_description, icon.Description);
    // Filling the boxes emits no activated signal, so the stacks and the preview are set here.
    RefreshControls();
    m_model.IsImage() ? ShowImagePreview() : ShowButtonPreview();
}

QWidget* frmUIIconDescription::FirstFocus() const {
    return m_type;
}

void frmUIIconDescription::RefreshControls() {
    const bool image = m_model.IsImage();
    m_iconLists->setCurrentWidget(image ? static_cast<QWidget*>(m_image) : m_button);
    // The cast gives ?: one type, as QLabel* and CLegendButtonPreview* do not convert to each
    // other.
    m_previews->setCurrentWidget(image ? static_cast<QWidget*>(m_imagePreview) : m_buttonPreview);
    m_previewCaption->setVisible(image);
    UpdateOK();
}

void frmUIIconDescription::ShowButtonPreview() {
    m_previewCaption->clear();
    m_buttonPreview->SetGlyph(QString::fromStdString(m_model.ButtonGlyph()));
}

// Clears first, so that with no path or an unreadable file no earlier picture or caption remains.
void frmUIIconDescription::ShowImagePreview() {
    m_imagePreview->clear();
    m_previewCaption->clear();
    const std::string path = m_model.GraphicPath();
    QPixmap picture;
    if (path.empty() || !picture.load(QString::fromStdString(path)))
        return;
    // The caption needs the picture's own size, so it is made before the scaling.
    m_previewCaption->setText(QString::fromStdString(CIconDescriptionDialogModel::SizeCaption(
        picture.width(), picture.height(), PreviewSize, PreviewSize)));
    // Only shrinks: 192 by 48 becomes 96 by 24, while 40 by 30 stays as it is.
    if (picture.width() > PreviewSize || picture.height() > PreviewSize)
        picture =
            picture.scaled(PreviewSize, PreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_imagePreview->setPixmap(picture);
}
