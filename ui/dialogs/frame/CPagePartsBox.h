#pragma once

#include <QGroupBox>

#include <string>

class CQVPageProperties;
class QListWidget;
class QPlainTextEdit;

// The page parts of a page item's dialog: the list of parts ("lstPageItems") and the text box
// ("txtPageProps") of the chosen part, kept in the dialog model's CQVPageProperties. Choosing
// a part shows its text; typing stores it. The dialogs differ only in how the box looks, so
// each says so in a Look.
class CPagePartsBox : public QGroupBox {
    Q_OBJECT

public:
    struct Look {
        // The list beside the text box (its width capped) or above it (its height capped).
        Qt::Orientation Orientation = Qt::Horizontal;
        int ListExtent = 120;
        // The text box's tool tip names the part it shows.
        bool PartToolTip = false;
        // Without a chosen part the text box is disabled.
        bool DisableWithoutPart = false;
        // Showing a part puts the cursor at its start.
        bool CursorToStart = false;
        bool AlwaysScrollBar = false;
    };

    CPagePartsBox(const QString& title, CQVPageProperties& parts, const Look& look,
                  QWidget* parent);

    QPlainTextEdit* Text() const { return m_text; }
    // The macro types of the text box for the shown part ("TS" but for the head tags).
    std::string EditContext() const;

    // The list of parts with the model's chosen one, and its text (after SetItem).
    void ShowParts();
    // Fills the list with the parts' names and selects the chosen one, quietly.
    static void FillList(QListWidget* list, const CQVPageProperties& parts);

private:
    void ShowPart();

    CQVPageProperties& m_parts;
    Look m_look;
    QListWidget* m_list = nullptr;
    QPlainTextEdit* m_text = nullptr;
};
