#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/maps/CMapDialogModel.h"
#include "ui/model/CPrivateTempFolder.h"

#include <functional>
#include <memory>

class CSubItemListBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;

// "Edit Map": the dialog of the map item over CMapDialogModel, with its events entries
// (frmUIMapEvents), the preview and editor pages opened in the user's browser and the import
// of the editor's result from the clipboard.
class frmUIMap : public CItemDialogFrame {
    Q_OBJECT

public:
    // Shows a message: an exclamation (question false) or a Yes/No question whose answer is
    // returned.
    using Messenger =
        std::function<bool(const std::string& title, const std::string& text, bool question)>;

    frmUIMap(const ItemDialogContext& context, QWidget* owner);

    void SetMessenger(Messenger messenger) { m_message = std::move(messenger); }

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    QWidget* BuildProperties();
    QWidget* BuildEntries();
    QLayout* BuildPageButtons();
    void Bind();
    void ShowView();
    void OpenPage(bool editor);
    void ImportFromEditor();
    std::unique_ptr<ISubItem> NewEntry(const std::string& elementName, const std::string& subType);

    const ItemDialogContext& m_context;
    CMapDialogModel m_model;
    Messenger m_message;
    // The preview and editor pages with their files when the window gives no folder; made on
    // the first preview.
    std::unique_ptr<CPrivateTempFolder> m_pageFolder;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QCheckBox* m_showTitle = nullptr;
    QPlainTextEdit* m_caption = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QComboBox* m_alignment = nullptr;
    QComboBox* m_clear = nullptr;
    QComboBox* m_service = nullptr;
    QComboBox* m_style = nullptr;
    QLineEdit* m_center = nullptr;
    QSlider* m_zoom = nullptr;
    QLabel* m_zoomValue = nullptr;
    QComboBox* m_listPosition = nullptr;
    CSubItemListBox* m_entries = nullptr;
    QComboBox* m_placeFormat = nullptr;
};
