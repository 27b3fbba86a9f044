#pragma once

#include <string>
#include <vector>

// The kind of control row a property definition gets in the property panel. Types the panel
// does not show ("Hidden", "Style" and any unknown type) get no row at all.
enum class RowKind {
    Text,         // a multi-line text box
    Password,     // a text box that shows "*" for every character
    Number,       // digits only, at most MaxLength of them
    Checkbox,     // the name is the box's caption, no label
    Choice,       // a drop-down list, no typing
    Combo,        // a drop-down list whose text may be typed
    FolderSelect, // a "Set" button and the folder's text box
    Button,       // a "Set ..." button and a read-only text under it
    ReadOnly,     // the value as word-wrapped text ("Read Only" and "Comment")
    TagList,      // the project's tag types
    ItemList,     // the user-item tree
    People,       // the people filter frames
};

// The preview a choice row makes room for below itself.
enum class RowPreview { None, Layout, Theme };

// One row of the property panel: what its controls show and which property they edit.
struct PropertyRow {
    RowKind Kind = RowKind::Text;
    // The property's own name (the label's caption) and its full name "Section.Property"
    // (the label's tool tip).
    std::string Name;
    std::string FullName;
    // The full name of the property the value control edits: FullName, except for a synonym
    // box, which edits the property its definition names.
    std::string Key;
    std::string SubType;
    // The value shown, line breaks as CR LF.
    std::string Value;
    // Choice and Combo: the list, at most 256 entries, in list order.
    std::vector<std::string> Choices;
    // Choice: the entry equal to the value ignoring case; -1 when none is.
    int Selected = -1;
    // Checkbox: the value read as a whole number is not 0.
    bool Checked = false;
    // Number: 5 digits, 7 for a "HighNumber".
    int MaxLength = 0;
    // Text: an "id-number" box, twice as high, with the find-person button beside it.
    bool IdNumber = false;
    // Text: a colour property; the box is painted in the colour its value stands for.
    bool ColorSwatch = false;
    // Choice or Combo of subtype "Date Format": the tool tip shows a sample date.
    bool DateFormat = false;
    RowPreview Preview = RowPreview::None;
};

// A section of the property definitions as the panel shows it.
struct PanelSection {
    std::string Name;
    // Labels above the text boxes, no label column.
    bool LeftAligned = false;
    // A style section: its "graphics:current" lists hold the site graphics.
    bool IsStyle = false;
    std::vector<PropertyRow> Rows;
};
