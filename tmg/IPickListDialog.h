#pragma once

#include <cstdint>
#include <string>

class CTMGPickList;

// The search window of a person pick list: made once per pick list, shown modally for every
// search, hidden (not destroyed) between searches so its text and rows stay.
class IPickListDialog {
public:
    virtual ~IPickListDialog() = default;
    // Most rows one search lists.
    virtual void SetMaxNames(int32_t maxNames) = 0;
    // 1 after Select, 2 after Cancel.
    virtual int16_t ShowModal() = 0;
    // The chosen person's ID and name after Select; 0 and "" otherwise.
    virtual int32_t PickedID() const = 0;
    virtual std::string PickedName() const = 0;
};
