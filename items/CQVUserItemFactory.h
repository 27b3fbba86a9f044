#pragma once

#include "items/UserItemServices.h"
#include "sitedef/IUserItem.h"

#include <memory>
#include <string>

// The object of a user item's type ("t") and subtype ("st"), compared exactly. A "Chart" of a
// subtype the program does not know gives none (nullptr), which callers treat as an error of
// their own; any other unknown type raises QVError -1 "Unrecognized type: t.st" with the
// source "UserItems_New". Each call makes a fresh object.
std::unique_ptr<IUserItem> UserItems_New(const std::string& t, const std::string& st,
                                         const UserItemServices& services);

// UserItems_New with the item element's "t" and "st" (a missing attribute counts as "").
std::unique_ptr<IUserItem> UserItems_NewByNode(XmlNode item, const UserItemServices& services);
