/*
 * Composes the About window's title and description, with the minor version and revision padded to
 * two digits.
 */
#include "ui/model/AboutText.h"

#include "ui/model/WindowTitle.h"

namespace AboutText {

namespace {

// Pads a single digit only: 4 gives "04", while 12 and 123 stay whole.
std::string TwoDigits(int value) {
    std::string digits = std::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

} // namespace

std::string Title(int major, int minor, int revision) {
    std::string title = std::string(WindowTitle::ProgramName) + " " + std::to_string(major) + "." +
                        TwoDigits(minor);
    return revision != 0 ? title + " Build " + TwoDigits(revision) : title;
}

std::string Description() {
    return "This application creates web sites from TMG databases.\r\n\r\n"
           "Special thanks to the Quorvel beta testers.";
}

} // namespace AboutText
