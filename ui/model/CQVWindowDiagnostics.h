#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The main window's Ctrl+Shift diagnostics that need no widgets: removing the HTML editor's
// work folder, and the person-page limit of test builds. (The property search of Ctrl+Shift+N and V
// is CQVUtilityCommands::Properties_Search.)
namespace CQVWindowDiagnostics {

inline constexpr const char* HtmlEditorFolderName = "qvHtmlEditor";

// Removes the HTML editor's work folder below tempFolder with everything in it; the status
// line text says whether it was there. A link of that name is removed, never followed.
std::string HtmlEditorFolder_Delete(const std::filesystem::path& tempFolder);

// The page limit an answer of the "Pages?" box sets: a number within the 32-bit range,
// rounded to the nearest whole number (a half to the even one); nothing for any other answer.
std::optional<int32_t> PersonPageLimit_Parse(const std::string& answer);
std::string PersonPageLimit_Text(int32_t limit);

} // namespace CQVWindowDiagnostics
