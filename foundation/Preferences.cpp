/*
 * Composes error reports, passes texts to the message windows and picks the wording of the
 * children phrase. ReportError chains ErrorReportText and ShowErrorText and returns the very text
 * it showed, so a caller can use it again. The windows are reached only through the IMessageSink
 * passed in. ResolveChildrenText is separate: it works on text alone and needs no sink.
 */
#include "foundation/Preferences.h"

#include "foundation/CStrings.h"
#include "foundation/ProgramInfo.h"

namespace Preferences {

std::string ErrorReportText(const QVError& error, bool withVersion, const std::string& text,
                            int16_t startupStage) {
    std::string report;
    if (withVersion)
        report = ProgramInfo::VersionHeader() + "\r\n\r\n";
    // Number 53, source "Load", text "at start" and stage 4 give "Error 53 from Load at start
    // [LOC=4]", with the description on the next line.
    report += "Error " + std::to_string(error.Number());
    if (!error.Source().empty())
        report += " from " + error.Source();
    if (!text.empty())
        report += " " + text;
    if (startupStage != 0)
        report += " [LOC=" + std::to_string(startupStage) + "]";
    report += "\r\n" + error.Description();
    return report;
}

std::string ReportError(IMessageSink& sink, const QVError& error, const std::string& text,
                        int16_t startupStage) {
    std::string report = ErrorReportText(error, true, text, startupStage);
    ShowErrorText(sink, report, true);
    return report;
}

void ShowErrorText(IMessageSink& sink, const std::string& text, bool isError) {
    sink.ShowReport(isError ? ErrorTitle : MessageTitle, text);
}

void ShowMessage(IMessageSink& sink, const std::string& text) {
    sink.ShowMessage(ProgramInfo::Name, text, {OkCaption}, 0);
}

// Without captions defaultIndex is dropped and 0 is passed, as the single OK button has no other
// index.
int16_t AskMessage(IMessageSink& sink, const std::string& text,
                   const std::vector<std::string>& captions, int16_t defaultIndex) {
    constexpr std::size_t ButtonCount = 4;
    if (captions.size() > ButtonCount)
        throw QVError(340, "Control array element '4' doesn't exist", "Preferences.AskMessage");
    // With no caption the window keeps its own OK button.
    if (captions.empty())
        return sink.ShowMessage(ProgramInfo::Name, text, {OkCaption}, 0);
    return sink.ShowMessage(ProgramInfo::Name, text, captions, defaultIndex);
}

std::string ResolveChildrenText(const std::string& text, int32_t childCount) {
    const CStrings strings;
    const std::string lower = strings.LowerCase(text);
    // Lower-casing keeps the byte length of the ASCII markers, and positions found in the
    // lower-cased copy are used on the text only when both texts have the same length.
    if (lower.size() != text.size())
        return text;
    const std::string open = "[children:]";
    const std::string close = "[:children]";
    const std::size_t start = lower.find(open);
    if (start == std::string::npos)
        return text;
    // The search starts at the opening marker, so a closing marker before it is ignored. Only the
    // first pair in the text is resolved.
    const std::size_t end = lower.find(close, start);
    if (end == std::string::npos)
        return text;
    // The pieces are cut from the original text, which keeps its letter case. In "Has
    // [CHILDREN:]no;one;many[:CHILDREN] kids", start is 4 and middleStart 15; a childCount of 2
    // gives "Has many kids".
    const std::string head = text.substr(0, start);
    const std::string tail = text.substr(end + close.size());
    const std::size_t middleStart = start + open.size();
    const std::string middle =
        end > middleStart ? text.substr(middleStart, end - middleStart) : std::string();
    std::vector<std::string> parts(3);
    // Starting with the whole middle means that a phrase which does not split into three loses its
    // markers but keeps its words.
    std::string choice = middle;
    if (strings.SplitUnescaped(middle, parts, ";", 3) == 3)
        choice = parts[childCount == 0 ? 0 : childCount == 1 ? 1 : 2];
    return head + choice + tail;
}

} // namespace Preferences
