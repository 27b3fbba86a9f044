/*
 * Joins the title's parts with " - "; without a file title the section path is ignored too.
 */
#include "ui/model/WindowTitle.h"

namespace WindowTitle {

std::string Text(const std::string& fileTitle, const std::string& sectionPath) {
    if (fileTitle.empty())
        return ProgramName;
    std::string title = fileTitle + "[*]";
    if (!sectionPath.empty())
        title += " - " + sectionPath;
    return title + " - " + ProgramName;
}

} // namespace WindowTitle
