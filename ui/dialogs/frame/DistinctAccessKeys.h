#pragma once

#include <vector>

class QWidget;

// Gives the entries of a window that the user can see at the same time access keys of their
// own: a button's, a group box's, a tab's or a buddied label's "&" letter that an entry met
// earlier already has moves to another letter of its caption (the first letter of a word
// first), or goes when none is free. Entries on different pages of a tab or stacked widget
// never show together and may share a key. The keep entries (OK, Cancel) are met first, then
// the entries on no page, then those on one page, and so on, each in the order they were made.
// Call before the window shows, after its widgets have their captions.
void DistinctAccessKeys(QWidget& window, const std::vector<const QWidget*>& keep = {});
