/*
 * Builds the VCF chart form, binds its controls to the model and shows either the page or the
 * content fields, depending on the item class. ShowItem fills the controls from the model and ends
 * in Refresh, which sets the visible part and the OK button. A change of class goes through
 * Refresh again, and so does a reload, whether it succeeds or not.
 */
#include "ui/dialogs/charts/frmUIChartVCF.h"

#include "ui/controls/QtText.h"
#include "ui/dialogs/frame/CPagePartsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmUIChartVCF::frmUIChartVCF(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIChartVCF");
    setWindowTitle("Edit VCF Chart");
    Build();
    Bind();
}

// Only creates and places the controls; their values arrive in ShowItem. The order of the addRow
// calls is the order of the rows on screen.
void frmUIChartVCF::Build() {
    auto* link = new QGroupBox("Link", this);
    auto* form = new QFormLayout(link);
    const LinkRows linkRows = AddLinkRows(form, link, QString());
    m_enabled = linkRows.Enabled;
    m_title = linkRows.Title;
    m_showTitle = new QCheckBox("&Show Title", link);
    m_showTitle->setObjectName("chkShowTitle");
    form->addRow(QString(), m_showTitle);
    m_itemClass = NamedCombo(link, "cmbItemClass");
    form->addRow("&Item Class:", m_itemClass);

    // The page-item and content-item frames share one place.
    m_pageFrame = new QWidget(link);
    auto* pageForm = new QFormLayout(m_pageFrame);
    // Without margins of its own the inner form lines up with the rows of the outer one.
    pageForm->setContentsMargins(0, 0, 0, 0);
    const PageRows pageRows = AddPageRows(pageForm, m_pageFrame, "txtFilename", QString());
    m_url = pageRows.FileName;
    m_menu = pageRows.Menu;
    m_image = pageRows.Image;
    form->addRow(m_pageFrame);
    m_contentFrame = new QWidget(link);
    auto* contentForm = new QFormLayout(m_contentFrame);
    contentForm->setContentsMargins(0, 0, 0, 0);
    m_align = NamedCombo(m_contentFrame, "cmcAlignment");
    m_align->setEditable(true);
    contentForm->addRow("Alignment:", m_align);
    m_clear = NamedCombo(m_contentFrame, "cmbClear");
    contentForm->addRow("C&lear:", m_clear);
    form->addRow(m_contentFrame);
    m_personEntryList = new QCheckBox("Show in Person Entry Chart List", link);
    m_personEntryList->setObjectName("chkPersonPageChartList");
    form->addRow(QString(), m_personEntryList);

    m_pageParts = new CPagePartsBox(
        "Page Content", m_model.PageProperties(),
        {.Orientation = Qt::Horizontal, .ListExtent = 120, .DisableWithoutPart = true}, this);

    auto* file = new QGroupBox("Filename", this);
    auto* fileLayout = new QHBoxLayout(file);
    m_chartImage = new QLineEdit(file);
    m_chartImage->setObjectName("txtChartImage");
    m_chartImage->setReadOnly(true);
    m_chartImage->setToolTip("Filename of image exported by VCF");
    m_reload = new QPushButton("Reload VCF Chart", file);
    m_reload->setObjectName("cmdRefresh");
    // In a dialog, Enter can press an auto-default button; this one must not start an import that
    // way.
    m_reload->setAutoDefault(false);
    fileLayout->addWidget(m_chartImage, 1);
    fileLayout->addWidget(m_reload);

    auto* body = new QVBoxLayout;
    body->addWidget(link);
    body->addWidget(m_pageParts, 1);
    body->addWidget(file);
    SetBody(body);
}

void frmUIChartVCF::Bind() {
    CVcfChartDialogModel::FrameState& frame = m_model.Frame();
    CVcfChartDialogModel::ChartState& chart = m_model.Chart();
    BindCheck(m_enabled, frame.Enabled);
    BindText(m_title, frame.Title);
    BindCheck(m_showTitle, chart.ShowTitle);
    BindCombo(m_itemClass, frame.ItemClass);
    BindPageRows({m_url, m_menu, m_image});
    BindCombo(m_clear, chart.Clear);
    BindCheck(m_personEntryList, chart.ShowInChartList);
    // The alignment takes typed text as well as the list's entries.
    connect(m_align, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_model.Chart().Align = text.toStdString(); });
    // Connected after BindCombo for the same box: Qt calls slots in the order of connection, so
    // Refresh finds the new class already in the model.
    connect(m_itemClass, &QComboBox::activated, this, &frmUIChartVCF::Refresh);
    connect(m_reload, &QPushButton::clicked, this, &frmUIChartVCF::Reload);
}

void frmUIChartVCF::ShowItem() {
    // Reading through a const reference picks the const accessors, so the code below cannot write
    // to the state by mistake.
    const CVcfChartDialogModel& model = m_model;
    const auto& frame = model.Frame();
    const auto& chart = model.Chart();
    ShowCheck(m_enabled, frame.Enabled);
    ShowText(m_title, frame.Title);
    ShowCheck(m_showTitle, chart.ShowTitle);
    ShowCombo(m_itemClass, model.ItemClassList(), frame.ItemClass);
    ShowPageRows({m_url, m_menu, m_image});
    // The alignment can be a text the list does not offer, so it is shown as editable text and not
    // just as a list choice.
    ShowEditableCombo(m_align, model.AlignList(), chart.Align);
    ShowCombo(m_clear, model.ClearList(), chart.Clear);
    ShowCheck(m_personEntryList, chart.ShowInChartList);
    m_pageParts->ShowParts();
    ShowText(m_chartImage, chart.ChartImage);
    Refresh();
}

void frmUIChartVCF::Reload() {
    // Only the title and the picture's name are shown again, as those are what the model takes
    // from the item after an import.
    if (m_model.Reload()) {
        ShowText(m_title, m_model.Frame().Title);
        ShowText(m_chartImage, m_model.Chart().ChartImage);
    }
    Refresh();
}

void frmUIChartVCF::Refresh() {
    // The two calls use opposite answers of IsPageItem, so one frame is shown at a time. Hiding a
    // frame does not touch the model, so its values are still there when the class is switched
    // back.
    m_pageFrame->setVisible(m_model.IsPageItem());
    m_contentFrame->setVisible(!m_model.IsPageItem());
    UpdateOK();
}

QWidget* frmUIChartVCF::FirstFocus() const {
    return m_title;
}
