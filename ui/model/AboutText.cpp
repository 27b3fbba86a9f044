#include "ui/model/AboutText.h"

#include "ui/model/CQVProgram.h"

namespace AboutText {

namespace {

std::string TwoDigits(int value) {
    std::string digits = std::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

} // namespace

std::string Title(int major, int minor, int revision) {
    if (revision != 0)
        return "Quorvel " + std::to_string(major) + "." + TwoDigits(minor) + " Build " +
               TwoDigits(revision);
    return std::string(CQVProgram::Caption) + "." + TwoDigits(minor);
}

std::string Description() {
    return "This application creates web sites from TMG databases.\r\n\r\n"
           "Special thanks to the Quorvel beta testers.";
}

} // namespace AboutText
