#include "ui/dialogs/frmUIChartRelationship.h"

#include "ui/controls/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Model = CChartRelationshipDialogModel;

constexpr int MaxSizeDigits = 4;

QLineEdit* NumberBox(QWidget* parent, const char* name, const char* tip, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

void AddRow(QFormLayout* form, const char* caption, QWidget* field) {
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    form->addRow(label, field);
}

} // namespace

frmUIChartRelationship::frmUIChartRelationship(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIChartRelationship");
    setWindowTitle("Edit Relationship Chart");
    auto* left = new QVBoxLayout;
    left->addWidget(BuildLink());
    left->addWidget(BuildPageContent(), 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(BuildOptions(), 1);
    SetBody(body);
    Bind();
}

QWidget* frmUIChartRelationship::BuildLink() {
    auto* link = new QGroupBox("Link", this);
    auto* form = new QFormLayout(link);
    m_enabled = new QCheckBox("&Enabled", link);
    m_enabled->setObjectName("chkEnabled");
    form->addRow(QString(), m_enabled);
    m_title = new QLineEdit(link);
    m_title->setObjectName("txtTitle");
    m_title->setToolTip("Chart Title");
    AddRow(form, "&Title:", m_title);
    m_itemClass = NamedCombo(link, "cmbItemClass");
    AddRow(form, "&Item Class:", m_itemClass);
    // The page-item and content-item groups share one place; one shows at a time.
    m_pageGroup = new QGroupBox(link);
    auto* page = new QFormLayout(m_pageGroup);
    m_fileName = new QLineEdit(m_pageGroup);
    m_fileName->setObjectName("txtFilename");
    m_fileName->setToolTip("Page Filename");
    AddRow(page, "&Filename:", m_fileName);
    m_menu = NamedCombo(m_pageGroup, "cmbMenu");
    AddRow(page, "&Menu:", m_menu);
    m_image = NamedCombo(m_pageGroup, "cmbImage");
    AddRow(page, "&Button Image:", m_image);
    m_contentGroup = new QGroupBox(link);
    auto* content = new QFormLayout(m_contentGroup);
    m_showTitle = new QCheckBox("Show Title", m_contentGroup);
    m_showTitle->setObjectName("chkShowTitle");
    content->addRow(QString(), m_showTitle);
    m_align = NamedCombo(m_contentGroup, "cmcAlignment");
    m_align->setEditable(true);
    AddRow(content, "Alignment:", m_align);
    m_clear = NamedCombo(m_contentGroup, "cmbClear");
    AddRow(content, "C&lear:", m_clear);
    form->addRow(m_pageGroup);
    form->addRow(m_contentGroup);
    m_chartList = new QCheckBox("Show in Person Entry Chart List", link);
    m_chartList->setObjectName("chkPersonPageChartList");
    form->addRow(QString(), m_chartList);
    return link;
}

QWidget* frmUIChartRelationship::BuildPageContent() {
    auto* content = new QGroupBox("Page Content", this);
    auto* layout = new QVBoxLayout(content);
    m_pageParts = new QListWidget(content);
    m_pageParts->setObjectName("lstPageItems");
    m_pageParts->setMaximumHeight(110);
    m_pageText = new QPlainTextEdit(content);
    m_pageText->setObjectName("txtPageProps");
    m_pageText->setToolTip("Index Description");
    m_pageText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_pageParts);
    layout->addWidget(m_pageText);
    return content;
}

QWidget* frmUIChartRelationship::BuildOptions() {
    auto* options = new QGroupBox("Chart Options", this);
    auto* form = new QFormLayout(options);
    auto personRow = [this, options, form](const char* caption, const char* name, const char* tip,
                                           const char* button, bool first) {
        auto* row = new QWidget(options);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        QLineEdit* box = NumberBox(row, name, tip, 0);
        auto* find = new QToolButton(row);
        find->setObjectName(button);
        find->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        connect(find, &QToolButton::clicked, this, [this, first] { FindPerson(first); });
        layout->addWidget(box);
        layout->addWidget(find);
        layout->addStretch();
        auto* label = new QLabel(caption, options);
        label->setBuddy(box);
        form->addRow(label, row);
        return box;
    };
    m_person1 = personRow("Person &1:", "txtPerson1", "TMG ID of Person 1", "picFindPerson1", true);
    m_person2 =
        personRow("Person &2:", "txtPerson2", "TMG ID of Person 2", "picFindPerson2", false);
    m_nameOption = NamedCombo(options, "cmbNameOptions");
    AddRow(form, "&Name Options:", m_nameOption);
    m_lifespanOption = NamedCombo(options, "cmbBoxLifespanOption");
    AddRow(form, "&Lifespan Option:", m_lifespanOption);
    m_lifespanFormat = NamedCombo(options, "cmbBoxLifespanFormat");
    AddRow(form, "Lifespan &Format:", m_lifespanFormat);
    m_dateFormat = NamedCombo(options, "cmbBoxDateFormat");
    AddRow(form, "&Date Format:", m_dateFormat);
    m_boxWidth = NumberBox(options, "txtBoxWidth", "Box Width (# pixels)", MaxSizeDigits);
    AddRow(form, "Box &Width:", m_boxWidth);
    m_boxHeight = NumberBox(options, "txtBoxHeight", "Box Height (# pixels)", MaxSizeDigits);
    AddRow(form, "Box &Height:", m_boxHeight);
    m_legend = NamedCombo(options, "cmbLegend");
    AddRow(form, "&Legend Position:", m_legend);
    m_includeSpouses = new QCheckBox("Include &Spouses", options);
    m_includeSpouses->setObjectName("chkIncludeSpouses");
    form->addRow(QString(), m_includeSpouses);
    return options;
}

void frmUIChartRelationship::Bind() {
    CItemDialogModel::FrameState& frame = m_model.Frame();
    Model::ChartState& c = m_model.Chart();
    BindCheck(m_enabled, frame.Enabled);
    BindText(m_title, frame.Title);
    BindCombo(m_itemClass, frame.ItemClass);
    connect(m_itemClass, &QComboBox::activated, this, &frmUIChartRelationship::ShowItemClass);
    BindFileName(m_fileName, frame.Url);
    BindCombo(m_menu, frame.Menu);
    BindCombo(m_image, frame.Image);
    BindCheck(m_showTitle, c.ShowTitle);
    connect(m_align, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_model.Chart().Align = text.toStdString(); });
    BindCombo(m_clear, c.Clear);
    BindCheck(m_chartList, c.ShowInChartList);
    BindText(m_person1, c.Person1);
    BindText(m_person2, c.Person2);
    BindCombo(m_nameOption, c.NameOption);
    BindCombo(m_lifespanOption, c.LifespanOption);
    BindCombo(m_lifespanFormat, c.LifespanFormat);
    BindCombo(m_dateFormat, c.DateFormat);
    BindText(m_boxWidth, c.BoxWidth);
    BindText(m_boxHeight, c.BoxHeight);
    BindCombo(m_legend, c.LegendPosition);
    BindCheck(m_includeSpouses, c.IncludeSpouses);
    connect(m_pageParts, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model.PageProperties().SelectRow(row);
        ShowPagePart();
    });
    connect(m_pageText, &QPlainTextEdit::textChanged, this, [this] {
        m_model.PageProperties().StorePart(
            CItemDialogModel::CrLf(m_pageText->toPlainText().toStdString()));
    });
}

void frmUIChartRelationship::ShowItem() {
    const CItemDialogModel::FrameState& frame = m_model.Frame();
    const Model::ChartState& c = m_model.Chart();
    ShowCheck(m_enabled, frame.Enabled);
    ShowText(m_title, frame.Title);
    ShowCombo(m_itemClass, Model::SplitChoices(Model::ItemClassChoices), frame.ItemClass);
    ShowText(m_fileName, frame.Url);
    ShowCombo(m_menu, m_model.MenuChoices(), frame.Menu);
    ShowCombo(m_image, m_model.ImageChoices(), frame.Image);
    ShowCheck(m_showTitle, c.ShowTitle);
    {
        const QSignalBlocker quiet(m_align);
        m_align->clear();
        for (const std::string& choice : Model::SplitChoices(Model::AlignChoices))
            m_align->addItem(Q(choice));
        m_align->setEditText(Q(c.Align));
    }
    ShowCombo(m_clear, Model::SplitChoices(Model::ClearChoices), c.Clear);
    ShowCheck(m_chartList, c.ShowInChartList);
    ShowPageParts(m_pageParts, m_model.PageProperties());
    ShowPagePart();
    ShowText(m_person1, c.Person1);
    ShowText(m_person2, c.Person2);
    ShowCombo(m_nameOption, Model::SplitChoices(Model::NameChoices), c.NameOption);
    ShowCombo(m_lifespanOption, Model::SplitChoices(Model::LifespanOptionChoices),
              c.LifespanOption);
    ShowCombo(m_lifespanFormat, Model::SplitChoices(Model::LifespanFormatChoices),
              c.LifespanFormat);
    ShowCombo(m_dateFormat, m_model.DateFormats(), c.DateFormat);
    ShowText(m_boxWidth, c.BoxWidth);
    ShowText(m_boxHeight, c.BoxHeight);
    ShowCombo(m_legend, Model::SplitChoices(Model::LegendChoices), c.LegendPosition);
    ShowCheck(m_includeSpouses, c.IncludeSpouses);
    ShowItemClass();
    adjustSize();
}

void frmUIChartRelationship::ShowItemClass() {
    m_pageGroup->setVisible(m_model.IsPageItem());
    m_contentGroup->setVisible(!m_model.IsPageItem());
}

void frmUIChartRelationship::ShowPagePart() {
    ShowText(m_pageText, m_model.PageProperties().SelectedText());
}

QWidget* frmUIChartRelationship::FirstFocus() const {
    return m_title;
}

void frmUIChartRelationship::FindPerson(bool first) {
    if (m_model.FindPerson(first))
        ShowText(first ? m_person1 : m_person2,
                 first ? m_model.Chart().Person1 : m_model.Chart().Person2);
    UpdateOK();
}
