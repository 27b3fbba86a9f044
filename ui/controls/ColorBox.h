#pragma once

#include "foundation/Colours.h"

#include <string>

class QWidget;

// Paints a text box in the colour a colour text describes, so that item dialogs show the
// colour a value holds.
namespace ColorBox {

// colorText: the colour as resolved (a theme colour already replaced by its value);
// shownText: what the user typed, which stays when it is "inherit". With updateText a line
// or text edit also shows "#rrggbb", "Invalid" or shownText. Answers the colours shown.
// Paints the box in the colours shown (the text colour stays readable on the background).
void Paint(QWidget* box, const modQuorvel::ShownColor& shown);
modQuorvel::ShownColor ShowColor(QWidget* box, const std::string& colorText, bool updateText,
                                 const std::string& shownText);
// Paints a box holding a colour value the user types: in the colour it names, black for a
// text that names none; an empty box looks empty, as every other empty box does.
void ShowValue(QWidget* box, const std::string& value);

} // namespace ColorBox
