// Sentence templates and TMG texts come from the user's project: whatever they hold, the
// engine gives text or a reported error, never a crash.
#include "narrative/CTMGSVD.h"
#include "narrative/CTMGSVHPrinterCodes.h"
#include "narrative/CTMGSentenceFormat.h"
#include "narrative/ITMGSentenceHost.h"
#include "platform/base/QVError.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Answers every name with a value that holds markers and codes of its own.
class EchoHandler : public ITMGSV {
public:
    int32_t ErrorCount() const override { return 0; }
    void SetErrorCount(int32_t) override {}
    std::string GetPrefix() const override { return " "; }
    void SetPrefix(const std::string&) override {}
    std::string GetValue(const CTMGTag*, const std::string& variable, int16_t index, bool,
                         bool) override {
        // Indexes 0, 3, 6 and so on give an empty value. Any other index gives the variable's own
        // name with codes behind it, so "P" at index 4 becomes P, the byte 1, then
        // [BOLD:]x.[:BOLD] and a comma.
        return index % 3 == 0 ? "" : variable + "\x01[BOLD:]x.[:BOLD],";
    }
    std::vector<std::string> GetVariables() const override { return {"P", "L", "D", "M"}; }
    std::string Name() const override { return "Echo"; }
    bool NeedsContext() const override { return false; }
    void Reset() override {}
    void SetContext(const CTMGTag*, CTMGPersonLoader*, CTMGWitnessList*) override {}
};

// Fixed answers that ignore the person and reference numbers. The caption goes into the link
// unescaped, so markup from the input stays as it is.
class Host : public ITMGSentenceHost {
public:
    int32_t PersonPage_CurrentPerson() override { return 1; }
    std::string PersonPage_HREF(int32_t) override { return "a.htm"; }
    std::string PersonPage_HREF_by_RefID(int32_t) override { return "b.htm"; }
    std::string PersonPage_PageLink(int32_t, const std::string& caption) override {
        return "<a href=\"c.htm\">" + caption + "</a>";
    }
    std::string PersonPage_PageLink_Current() override { return "<a href=\"d.htm\">x</a>"; }
    std::string EmbeddedMarker(int32_t, const std::string&) override { return "<sup>1</sup>"; }
};

} // namespace

// The input's length also picks the options, so the whole input stays template text. A size of 30
// turns on HTML mode, LoadCodes and SetScriptEMail, and leaves the parenthesis setting empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    CTMGSVD dispatcher;
    auto echo = std::make_shared<EchoHandler>();
    auto codes = std::make_shared<CTMGSVHPrinterCodes>();
    codes->SetHTMLMode(size % 2 == 0);
    codes->LoadCodes(size % 3 == 0);
    dispatcher.AddHandler(echo);
    dispatcher.AddHandler(codes);
    Host host;
    CTMGSentenceFormat engine;
    // The engine gets plain addresses here, so dispatcher and host are declared before it and are
    // destroyed after it.
    engine.SetDispatcher(&dispatcher);
    engine.SetHost(&host);
    engine.SetScriptEMail(size % 5 == 0);
    engine.SetSentenceEndingParenthesis(size % 7 == 0 ? "Period Before" : "");
    // A QVError from one call skips the calls after it and counts as a normal result; an exception
    // of an unrelated type ends the run.
    try {
        engine.FormatSentence(nullptr, input, size % 2 == 1, nullptr, size % 11 == 0);
        engine.FormatText(input);
        engine.FormatSourceTemplate(*echo, input);
    } catch (const QVError&) {
    }
    return 0;
}
