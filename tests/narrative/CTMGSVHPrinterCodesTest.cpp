/*
 * Checks the table of printer codes that CTMGSVHPrinterCodes fills in LoadCodes and reads in
 * GetValue. The tests choose HTML mode first, then load the codes, then ask for them by name. They
 * cover the replacement for each loaded code in both modes, the prefix after a call, the size
 * limit, and access through a CTMGSVD.
 */
#include "narrative/CTMGSVHPrinterCodes.h"
#include "narrative/CTMGSVD.h"
#include "platform/base/QVError.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

std::string Code(CTMGSVHPrinterCodes& codes, const std::string& name, bool conditional = false) {
    return codes.GetValue(nullptr, name, -1, conditional, false);
}

TEST(PrinterCodes, HtmlAndPlainReplacements) {
    struct Case {
        const char* code;
        const char* html;
        const char* plain;
    };
    // The rows stand in the order in which LoadCodes enters the codes, because the loop compares
    // names by index. A code added to LoadCodes needs a row at the same place.
    const Case cases[] = {
        {":CR:", "<br>", "\r"},
        {":NB:", "<NBSP>", "\xc2\xa0"},
        {":NP:", "", ""},
        {":TAB:", "<NBSP><NBSP><NBSP><NBSP><NBSP>", "\t"},
        {"BOLD:", "<b>", ""},
        {":BOLD", "</b>", ""},
        {"ITAL:", "<i>", "_"},
        {":ITAL", "</i>", "_"},
        {"UND:", "<u>", ""},
        {":UND", "</u>", ""},
        {"SUP:", "\x04<sup>", ""},
        {":SUP", "</sup>\x03", ""},
        {"SUB:", "\x04<sub>", ""},
        {":SUB", "</sub>\x03", ""},
        {"CENTER:", "<div class=\"tmgcenter\">", ""},
        {":CENTER", "</div>", ""},
        {"LIND:", "<div class=\"tmglind\">", ""},
        {":LIND", "</div>", ""},
        {"SCAP:", "<span style=\"font-variant: small-caps\">", ""},
        {":SCAP", "</span>\x01", ""},
        {"FONTG:", "<span class=\"ng\">", ""},
        {":FONTG", "</span>\x01", ""},
        {"FONTI:", "<span class=\"nt\">", ""},
        {":FONTI", "</span>\x01", ""},
        {"FONTS:", "<span class=\"ns\">", ""},
        {":FONTS", "</span>\x01", ""},
    };
    // The second object never calls SetHTMLMode, so it also shows that plain text is the default.
    CTMGSVHPrinterCodes html, plain;
    html.SetHTMLMode(true);
    html.LoadCodes(false);
    plain.LoadCodes(false);
    // This has to stop the test on a difference, since the loop indexes GetVariables() by the
    // number of rows and would read past the end of a shorter list.
    ASSERT_EQ(html.GetVariables().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(html.GetVariables()[i], cases[i].code);
        EXPECT_EQ(Code(html, cases[i].code), cases[i].html) << cases[i].code;
        EXPECT_EQ(Code(plain, cases[i].code), cases[i].plain) << cases[i].code;
    }
    // The argument of LoadCodes selects the XHTML form, in which the line break is closed as
    // "<br/>".
    CTMGSVHPrinterCodes xhtml;
    xhtml.SetHTMLMode(true);
    xhtml.LoadCodes(true);
    EXPECT_EQ(Code(xhtml, ":CR:"), "<br/>");
}

TEST(PrinterCodes, LeadInOnlyForANonEmptyCodeInAGroup) {
    CTMGSVHPrinterCodes codes;
    codes.SetHTMLMode(true);
    codes.LoadCodes(false);
    Code(codes, "BOLD:", true);
    EXPECT_EQ(codes.GetPrefix(), " ");
    Code(codes, "BOLD:", false);
    EXPECT_EQ(codes.GetPrefix(), "");
    // The closing code leaves the prefix empty even in a conditional call, although its value
    // "</b>" is not empty.
    Code(codes, ":BOLD", true);
    EXPECT_EQ(codes.GetPrefix(), "");
}

TEST(PrinterCodes, SixtyFourCodesAtMost) {
    CTMGSVHPrinterCodes codes;
    codes.LoadCodes(false);
    // LoadCodes has entered 26 codes, so counting from 26 fills the table exactly, and the number
    // keeps the added names distinct. The next AddCode is the first one too many.
    for (int i = 26; i < CTMGSVHPrinterCodes::MaxCodes; ++i)
        codes.AddCode("X" + std::to_string(i) + ":", "", "", "");
    try {
        codes.AddCode("ONE:", "", "", "");
        FAIL() << "no error";
    } catch (const QVError& e) {
        EXPECT_EQ(e.Description(), "Too many printer codes");
    }
    // LoadCodes starts the table again.
    codes.LoadCodes(false);
    EXPECT_EQ(codes.GetVariables().size(), 26u);
}

TEST(PrinterCodes, ReachedThroughTheDispatcherByPosition) {
    auto codes = std::make_shared<CTMGSVHPrinterCodes>();
    codes->SetHTMLMode(true);
    codes->LoadCodes(true);
    CTMGSVD dispatcher;
    dispatcher.AddHandler(codes);
    // The colon at the end belongs to the code's name here and is not cut off as the start of a
    // parameter. Letter case is ignored as for other variables.
    EXPECT_EQ(dispatcher.GetValue(nullptr, "ital:", -1, false, false), "<i>");
    EXPECT_EQ(dispatcher.GetValue(nullptr, "FONTT:", -1, false, false), "[FONTT:]\x01");
}

} // namespace
