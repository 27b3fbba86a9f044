#pragma once

#include "foundation/IMessageSink.h"
#include "platform/base/QVError.h"

#include <cstdint>
#include <string>
#include <vector>

// Error reports and the message windows.
namespace Preferences {

inline constexpr const char* ErrorTitle = "Quorvel Error";
inline constexpr const char* MessageTitle = "Message";
inline constexpr const char* OkCaption = "&OK";

// The report of an error: with withVersion the version header and two line ends, then
// "Error <number>", " from <source>", " <text>", " [LOC=<stage>]" (each only when not empty
// or zero), a line end and the description. Line ends are CR LF.
std::string ErrorReportText(const QVError& error, bool withVersion, const std::string& text,
                            int16_t startupStage = 0);
// Shows the report of error (with the version header) as an error and returns its text.
std::string ReportError(IMessageSink& sink, const QVError& error, const std::string& text,
                        int16_t startupStage = 0);
// Shows text in the report window, titled "Quorvel Error" or, when isError is false, "Message".
void ShowErrorText(IMessageSink& sink, const std::string& text, bool isError);
// Shows text with a single OK button, titled with the program title.
void ShowMessage(IMessageSink& sink, const std::string& text);
// Shows text with one button per caption (one to four) and returns the index of the button
// chosen; more than four captions is error 340, raised before anything is shown.
int16_t AskMessage(IMessageSink& sink, const std::string& text,
                   const std::vector<std::string>& captions, int16_t defaultIndex);

// The family section's children phrase: "[CHILDREN:]none;one;many[:CHILDREN]" becomes the
// part for childCount (0, 1, more); a phrase without exactly three parts stays whole. Markers
// are found ignoring case; a text without both markers is returned unchanged.
std::string ResolveChildrenText(const std::string& text, int32_t childCount);

} // namespace Preferences
