#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

class CTMGDate;
class IMessageSink;

// The program's start-up before it opens a file: the self-tests of the regular-expression
// engine (over a TMG sentence text) and of the XML library, then the program-wide objects
// under the start-up stage numbers that error reports show.
namespace StartupChecks {

inline constexpr const char* ScriptErrorTitle = "Windows Script Error";
inline constexpr const char* XmlErrorTitle = "Error";
// The help pages of the program folder that explain a failed self-test.
inline constexpr const char* ScriptHelpPage = "Help\\windowsscript.htm";
inline constexpr const char* XmlHelpPage = "Help\\msxml.htm";

// Each answers what is wrong when it fails ("The ... is not working properly."), "" when the
// component works.
std::string CheckWindowsScript();
std::string CheckMSXML();

// A help page of the program folder (found without regard to case), or the path where it
// belongs when the folder lacks it.
std::filesystem::path HelpPage(const std::filesystem::path& programFolder, std::string_view page);

// The self-tests, replaceable so that a test can make one fail.
struct SelfTests {
    std::function<std::string()> WindowsScript = CheckWindowsScript;
    std::function<std::string()> MSXML = CheckMSXML;
};
// Opens a help page in the browser; false when no browser could be started.
using HelpPageOpener = std::function<bool(const std::filesystem::path&)>;

// Runs the self-tests as start-up does. A failure's message is shown, then its help page:
// opened with openPage in a window session, which the message announces; without openPage (a
// build from the command line) the message says where the page is and its path is printed to
// out. False when the regular-expression engine failed and the program must end; a failing
// XML library is reported and start-up goes on.
bool RunSelfTests(IMessageSink& messages, std::ostream& out,
                  const std::filesystem::path& programFolder, const SelfTests& tests = {},
                  const HelpPageOpener& openPage = {});

// The second half of start-up: stage 2 while the program-wide date of persons is made
// (makeDate), stage 3 while the capitalisation table is built, -1 when start-up is complete.
// An error is reported through messages with the stage it happened in, and the result is
// false: the program ends.
bool StartMainWindow(IMessageSink& messages, int16_t& stage, std::shared_ptr<CTMGDate>& personDate,
                     const std::function<std::shared_ptr<CTMGDate>()>& makeDate);

} // namespace StartupChecks
