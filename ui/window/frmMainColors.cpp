// The main window's colour fields: the colour picker that F7 opens on them, the colours a
// field's value stands for, and the current theme's colours the picker offers.
#include "ui/window/frmMain.h"

#include "ui/window/CHelpMenu.h"

#include "foundation/Colours.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "templating/CQVStyleSheet.h"
#include "templating/CQVStyles.h"
#include "templating/CQVTheme.h"
#include "ui/controls/frmColorPicker.h"
#include "ui/model/CHelpPages.h"
#include "ui/model/ColorFieldEditing.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>

void frmMain::Colors_Create() {
    m_colorPicker = new frmColorPicker(this);
    m_colorPicker->setWindowIcon(windowIcon());
    m_colorPicker->HelpRequested = [this] {
        Help_Open((m_helpMenu->HelpFolder() / "colorpicker.htm").string());
    };
}

std::string frmMain::GetColor(const std::string& value) {
    // Without a loaded style sheet the value is the colour.
    try {
        CQVStyleSheet& sheet = m_program->Styles().StyleSheet();
        return CQVStyleSheet::NormalizeColor(sheet.ResolveValue(value));
    } catch (const std::exception&) {
        return value;
    }
}

void frmMain::AddThemeColorsToPicker(const std::string& propertyCode) {
    const std::vector<ColorFieldEditing::ThemeColor> colors = ColorFieldEditing::ThemeColors(
        m_program->Document().Documents().Values(), m_program->Theme().PropertyPrefix(),
        propertyCode, [this](const std::string& value) { return GetColor(value); });
    for (const ColorFieldEditing::ThemeColor& color : colors)
        m_colorPicker->AddColor(CColorPicker::Theme, color.Color, color.Name);
}

bool frmMain::Colors_OpenEditor(QWidget* box) {
    auto* line = qobject_cast<QLineEdit*>(box);
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    if (!m_colorPicker || (!line && !plain))
        return false;
    const std::string tip = box->toolTip().toStdString();
    if (!ColorFieldEditing::IsColorField(tip))
        return false;
    // A locked box, or one too short for an editor, opens nothing.
    if ((line && (line->isReadOnly() || (line->maxLength() >= 1 && line->maxLength() <= 10))) ||
        (plain && plain->isReadOnly()))
        return true;
    const std::string text = (line ? line->text() : plain->toPlainText()).toStdString();
    m_colorPicker->setWindowTitle(QString::fromStdString(ColorFieldEditing::EditorCaption(tip)));
    m_colorPicker->SetInitialColor(Utility::ColorFromHex(GetColor(text)), text);
    AddThemeColorsToPicker(tip);
    if (m_colorPicker->ShowModal() != 1)
        return true;
    // The box's own change stores the colour.
    const QString chosen = QString::fromStdString(m_colorPicker->Color());
    if (line)
        line->setText(chosen);
    else
        plain->setPlainText(chosen);
    return true;
}
