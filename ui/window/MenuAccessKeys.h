#pragma once

#include <set>

class QMenu;

// The access keys the entries of a menu use.
std::set<char> MenuAccessKeys(const QMenu& menu);
