#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/pages/CFreeHtmlDialogModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The widgets that "Edit Heading" and "Edit Text" share: in a frame, the enabled box, the
// title, the page section, the level (heading only), the clearing and the HTML text.
class CFreeHtmlForm : public CItemDialogFrame {
    Q_OBJECT

public:
    // The captions that differ between the two dialogs.
    struct Labels {
        const char* Frame;
        const char* Title;
        const char* TitleToolTip;
        const char* Clear;
        const char* Text;
        // The key the window's placement is kept under.
        const char* WindowKey;
    };

protected:
    CFreeHtmlForm(CFreeHtmlDialogModel& model, const ItemDialogContext& context, QWidget* owner);

    // Builds and binds the widgets; the derived form calls it once its model exists.
    void Build(const Labels& labels);
    void ShowItem() override;
    QWidget* FirstFocus() const override;
    // The HTML text takes the text macros.
    std::string MacroTypes(const QWidget* box) const override;

private:
    CFreeHtmlDialogModel& m_model;
    const ItemDialogContext& m_dialogContext;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_pageSection = nullptr;
    QComboBox* m_level = nullptr;
    QComboBox* m_clear = nullptr;
    QPlainTextEdit* m_content = nullptr;
};
