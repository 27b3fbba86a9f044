/*
 * Writes small style scripts into scratch folders, runs them through CQVStyles and compares the
 * CSS text, the files and the error lines with what is expected. A StyleSite holds one such
 * set-up: a test writes its scripts, loads them, replaces some of the stored values in the site,
 * and then makes the sheets. That order matters, because loading stores the scripts' own values
 * and making reads whatever the site holds by then. The last tests run the program's own themes
 * instead and take their CSS apart with ParseCss, once for a structural check and once to feed the
 * pieces to a browser.
 */
#include "TemplatingTestSupport.h"

#include "foundation/FileFunctions.h"
#include "platform/base/QVError.h"
#include "templating/CQVProgramFiles.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVStyleSheet.h"
#include "templating/CQVStyles.h"
#include "templating/CScriptPage.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace TemplatingTest;
namespace fs = std::filesystem;

namespace {

// A program folder of our own (themes, menus, layouts, settings file) and a site over the
// program's property definitions, with the style objects a build uses.
struct StyleSite {
    // With a program folder given, the site uses it instead of a folder of its own.
    explicit StyleSite(const std::string& programFolder = "")
        : files(std::make_unique<CQVProgramFiles>(
              programFolder.empty() ? MakeProgramFolder(program) : programFolder, "")) {
        // These choices name files that MakeProgramFolder writes: Themes/Test/Theme.qvs,
        // Menus/Standard.qvs and Layouts/Standard/layout.qvs. With another program folder they
        // stay the same, so ProgramThemeCss sets its own theme afterwards.
        site->SetValue("Styles.Theme", "Test");
        site->SetValue("Styles.Menu", "Standard");
        site->SetValue("Default Layout.Layout", "Standard");
        // This callback and the one for messages capture this, so a StyleSite has to stay where it
        // was constructed.
        host.SetErrorLog([this](const std::string& line) { errors.push_back(line); });
        host.SetMainPageContext(page);
        styles.SetFolders(input.Path().string(), output.Path().string());
        CQVStyles::Host callbacks;
        callbacks.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        styles.SetHost(callbacks);
    }

    // Static, and given the folder as a parameter, because the constructor's initialiser list
    // calls it while most members do not exist yet. The menu and the two themes start empty, so
    // CSS rules in site.css come from scripts that a test writes itself.
    static std::string MakeProgramFolder(const ScratchFolder& program) {
        WriteFile(program.Path() / "Defaults" / "readme.txt", "");
        WriteFile(program.Path() / "quorvel.ini",
                  "[FontWeightChoices]\nFontWeight1=Normal\nFontWeight2=Bold\n");
        WriteFile(program.Path() / "Layouts" / "Standard" / "layout.qvs",
                  "StyleWriteLine \"#content{max-width:60em;}\"\n");
        // A layout folder without a layout.qvs; OutputFolderFiles picks it to cover a layout that
        // has no script.
        fs::create_directories(program.Path() / "Layouts" / "Bare");
        WriteFile(program.Path() / "Menus" / "Standard.qvs", "");
        WriteFile(program.Path() / "Themes" / "Test" / "Theme.qvs", "");
        WriteFile(program.Path() / "Themes" / "Other" / "Theme.qvs", "");
        return program.Path().string();
    }

    void Write(const std::string& relative, const std::string& text) {
        WriteFile(program.Path() / relative, text);
    }
    std::string Css(const std::string& name) const { return ReadText(output.Path() / name); }

    // Runs a theme script in making mode after loading it, with the values given.
    std::string MakeTheme(const std::string& script,
                          const std::vector<std::pair<std::string, std::string>>& values = {}) {
        // Loading runs before the values are set, so that they replace the script's own. With
        // StyleNumber "width", 1 in the script and r.width given as 1.5em, the sheet is made from
        // 1.5em.
        Write("Themes/Test/Theme.qvs", script);
        styles.Styles_LoadTheme();
        for (const auto& [name, value] : values)
            site->SetValue("Theme-Test-" + name, value);
        // Output() is returned whole below, so text collected before this run has to go first.
        styles.StyleSheet().ClearOutput();
        // The last argument names the file to write, as in OutputFolderFiles; it is empty here
        // because the text is taken from Output().
        styles.Stylesheet_Make("Theme", "Test", (program.Path() / "Themes/Test/Theme.qvs").string(),
                               "");
        return styles.StyleSheet().Output();
    }

    // The order of these members matters, since they are constructed from top to bottom. The
    // initialiser of files writes into program, page takes site, and styles binds references to
    // *files, site and host, so each must already exist. Destruction runs the other way, so styles
    // goes before the objects it refers to.
    ScratchFolder program;
    ScratchFolder input;
    ScratchFolder output;
    std::shared_ptr<CQVDFile> site = NewSite();
    std::shared_ptr<CScriptPage> page = std::make_shared<CScriptPage>(nullptr, site);
    CQVScriptHost host;
    std::unique_ptr<CQVProgramFiles> files;
    CQVStyles styles{*files, *site, host};
    std::vector<std::string> errors;
    std::vector<std::string> messages;
};

// The parts of CSS text: the selectors, the media queries and the declarations, and the
// first problem a small sanity check finds (balanced braces, no text outside a block but
// at-rule heads and comments, every declaration a non-empty property and value).
struct CssParts {
    // Each head is kept whole with its outer blanks trimmed, so a list such as "h1, h2" is one
    // entry.
    std::vector<std::string> selectors;
    // Holds what follows "@media ", so the head "@media x" gives "x".
    std::vector<std::string> mediaQueries;
    // Kept in the order of the text, with duplicates.
    std::vector<std::pair<std::string, std::string>> declarations;
    // Empty when the text passed. Otherwise parsing stopped at this problem or at the end of the
    // text, and the lists hold what was read before it.
    std::string problem;
};

// Takes off blanks and line ends, but not tabs. For " a b\r\n" the first kept position is 1 and
// the last is 3, so 3 - 1 + 1 = 3 characters remain: "a b".
std::string TrimBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \r\n");
    // Text of nothing but blanks has no first position; passing npos to substr as the start would
    // throw std::out_of_range.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \r\n") - first + 1);
}

// Works in two passes: the first copies the CSS without its comments, the second cuts the copy at
// braces and semicolons while a stack remembers which blocks are open. For "@media x{p{q:r;}}" the
// stack gets true, then false; the lists receive the query x, the selector p and the pair q, r;
// the two closing braces empty the stack again. The first problem found ends the parse.
CssParts ParseCss(const std::string& css) {
    CssParts parts;
    std::string text;
    for (std::size_t at = 0; at < css.size();) {
        // At the last character compare sees just one character, which cannot match, so a lone
        // slash at the end is kept as text.
        if (css.compare(at, 2, "/*") == 0) {
            // The search starts behind the opening mark, so that its own star is not taken for the
            // start of the closing one.
            std::size_t end = css.find("*/", at + 2);
            if (end == std::string::npos) {
                parts.problem = "unclosed comment";
                return parts;
            }
            // Nothing is put in the comment's place, so the text before and after it joins up.
            at = end + 2;
            continue;
        }
        text += css[at++];
    }
    std::string piece;
    // One entry for each open block, innermost last: true for an at-rule, which may hold only
    // blocks, false for a rule, which holds declarations. Empty means the top level.
    std::vector<bool> atRule;
    // Quoted text may hold braces and semicolons.
    char quote = 0;
    for (char c : text) {
        // Inside quotes everything is copied until the same quote character comes again, so a
        // value like "a;b" stays in one declaration.
        if (quote) {
            piece += c;
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            piece += c;
        } else if (c == '{') {
            // piece holds what came since the last brace or semicolon, which at an opening brace
            // is the block's head.
            std::string head = TrimBlanks(piece);
            if (head.empty()) {
                parts.problem = "a block without a selector";
                return parts;
            }
            // Pushed for at-rules and plain rules alike, because each closing brace pops one
            // entry.
            atRule.push_back(head[0] == '@');
            // Only media queries and plain selectors are collected; the head of another at-rule
            // opens a block but enters no list.
            if (head.rfind("@media ", 0) == 0)
                parts.mediaQueries.push_back(head.substr(7));
            else if (head[0] != '@')
                parts.selectors.push_back(head);
            piece.clear();
        } else if (c == '}' || c == ';') {
            // A closing brace ends a declaration just as a semicolon does, because CSS lets the
            // last one go without: "p{x:y}" gives the pair x, y.
            std::string declaration = TrimBlanks(piece);
            // At the top level neither character may appear. Directly inside an at-rule a
            // semicolon is refused, and a closing brace is fine only when nothing stands before
            // it. The test for an empty stack has to come first, since back() on an empty vector
            // is undefined.
            if (atRule.empty() || (c == ';' && atRule.back()) ||
                (atRule.back() && !declaration.empty())) {
                parts.problem = "text outside a rule: " + piece;
                return parts;
            }
            // In "a{b:c;}" nothing stands between the semicolon and the brace, so an empty piece
            // is accepted and adds no declaration.
            if (!declaration.empty()) {
                // The first colon divides the two, so "a:b:c" gives the property "a" and the value
                // "b:c". Without a colon both stay empty, and the check below reports the text.
                std::size_t colon = declaration.find(':');
                std::string property = colon == std::string::npos
                                           ? std::string()
                                           : TrimBlanks(declaration.substr(0, colon));
                std::string value = colon == std::string::npos
                                        ? std::string()
                                        : TrimBlanks(declaration.substr(colon + 1));
                if (property.empty() || value.empty()) {
                    parts.problem = "bad declaration: " + declaration;
                    return parts;
                }
                parts.declarations.emplace_back(property, value);
            }
            piece.clear();
            // A semicolon leaves the block open. The stack cannot be empty here, because the check
            // above has already returned in that case.
            if (c == '}')
                atRule.pop_back();
        } else {
            piece += c;
        }
    }
    // An opening brace without its partner is reported before left-over text: "a{b:c" ends with
    // one open block and "b:c" still in piece. An unclosed quote is caught here as well, because
    // it swallows the braces after it.
    if (!atRule.empty())
        parts.problem = "unbalanced braces";
    else if (!TrimBlanks(piece).empty())
        parts.problem = "trailing text: " + piece;
    return parts;
}

std::string CssProblem(const std::string& css) {
    return ParseCss(css).problem;
}

// The CSS files that each of the program's themes makes for a site whose main page uses the
// side-bar layout, by theme name.
std::map<std::string, std::map<std::string, std::string>>
ProgramThemeCss(std::vector<std::string>& scriptErrors) {
    // The inner key is the file name, such as site.css. A theme gets its entry with its first CSS
    // file, so one that made no CSS file is absent from the result.
    std::map<std::string, std::map<std::string, std::string>> result;
    // Serves only to list the theme names; each theme is then built in a StyleSite of its own,
    // with its own output folder and error list.
    CQVProgramFiles dataFiles(DataFolder().string(), "");
    const std::string themes = dataFiles.Theme.GetThemes();
    // Cuts the list at "||". For "A||B" the first round takes "A" and moves start to 3; the second
    // finds no separator, takes "B" and sets start to 5, past the size of 4, which ends the loop.
    // An empty list still gives one round, with an empty name.
    for (std::size_t start = 0; start <= themes.size();) {
        std::size_t end = themes.find("||", start);
        std::string theme = themes.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? themes.size() + 1 : end + 2;
        StyleSite s(DataFolder().string());
        s.site->SetValue("Styles.Theme", theme);
        s.site->SetValue("Main Page.Layout", "Sidebar");
        // Validating comes first because it may replace a theme or menu name that is not found
        // with the default one. Loading then works with the final names, and making with the
        // loaded values.
        s.styles.Styles_Validate();
        s.styles.Styles_LoadAll();
        s.styles.Stylesheets_Make();
        // One list collects the errors of all themes, so each line is marked with the theme it
        // came from.
        for (const std::string& error : s.errors)
            scriptErrors.push_back(theme + ": " + error);
        // The build also copies other files of a theme, such as images, into this folder; only the
        // style sheets are wanted.
        for (const auto& entry : fs::directory_iterator(s.output.Path()))
            if (entry.path().extension() == ".css")
                result[theme][entry.path().filename().string()] = ReadText(entry.path());
    }
    return result;
}

// Makes a quoted string literal that can stand in a script inside an HTML page. The sign "<" is
// written as an escape, since a closing script tag inside the text would otherwise end the script
// element; JavaScript turns it back into the same character. Control characters become blanks,
// because a raw line break may not stand in such a literal.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Adds just the backslash; the quote or backslash itself follows through the last branch
        // below.
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '<')
            out += "\\u003c";
        else if (static_cast<unsigned char>(c) < 0x20)
            out += ' ';
        else
            out += c;
    }
    return out + "\"";
}

// The first chromium on the PATH, or "".
std::string FindChromium() {
    // Without a PATH the loop has no folders to visit. Both names are tried in one folder before
    // the next, so the order of the folders counts before the order of the names.
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        for (const char* name : {"chromium", "chromium-browser"})
            if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
                return folder + "/" + name;
    return {};
}

// Runs the program with its standard output going to a file; its exit status.
int RunToFile(const std::vector<std::string>& arguments, const fs::path& outputFile) {
    // The first argument must be the program's path, because posix_spawn does not search the PATH;
    // the list must not be empty. The result is -1 both when the program could not be started and
    // when it ended without a normal exit, for instance by a signal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Error output is thrown away so that it mixes neither with the captured text nor with the
    // test's own output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // posix_spawn wants pointers to non-const characters but does not change the strings. The
    // pointers stay valid because arguments outlives the call.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The null pointer marks the end of the argument list for the new process.
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
    // Released before the result is checked, so that both ways out of the function have done it.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // Waiting ends the child process properly and makes sure its output file is finished before
    // the caller reads it.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// ---- values: colours, spacing, references ----

TEST(StyleSheetValues, ColoursNormalise) {
    // Colour names match without regard to case, blanks, hyphens or underscores, and come back as
    // lower-case hex. Hex colours are lower-cased and lose the quotes around them, while rgb(...)
    // and transparent pass through unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {{"navy", "#000080"},
                                                                    {"Dark Slate Grey", "#2f4f4f"},
                                                                    {"LIGHT_GRAY", "#d3d3d3"},
                                                                    {"light-gray", "#d3d3d3"},
                                                                    {"#FFF", "#fff"},
                                                                    {"#12345", "12345"},
                                                                    {"\"#A0B0C0\"", "#a0b0c0"},
                                                                    {"rgb(1,2,3)", "rgb(1,2,3)"},
                                                                    {"transparent", "transparent"},
                                                                    {"", ""}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CQVStyleSheet::NormalizeColor(text), expected) << text;
}

TEST(StyleSheetValues, SpacingAndReferences) {
    StyleSite s;
    CQVStyleSheet& sheet = s.styles.StyleSheet();
    // A number without a unit is rounded and gets px, and a half goes to the even neighbour: 10.5
    // gives 10px, 11.5 gives 12px. Exponents are read too, so 1e1 is 10px. Zero has no unit,
    // another unit such as em is kept, and Inherit gives an empty text.
    const std::vector<std::pair<std::string, std::string>> spacing = {
        {"10px", "10px"},     {"0px", "0"},    {"10.5", "10px"}, {"11.5", "12px"},
        {"-4", "-4px"},       {"1e1", "10px"}, {"Auto", "auto"}, {"1.5em", "1.5em"},
        {"10px 5px", "10 5"}, {"", ""},        {"Inherit", ""}};
    for (const auto& [value, expected] : spacing)
        EXPECT_EQ(sheet.GetSpacingValue(value), expected) << value;

    // Loading this script gives the theme four empty properties, which the references below then
    // connect.
    s.MakeTheme("StyleRule \"Body\", \"body\", \"the page\"\n"
                "StyleText \"a\", \"\"\nStyleText \"b\", \"\"\nStyleText \"c\", \"\"\n"
                "StyleText \"self\", \"\"\nStyleEnd\n");
    // a leads to b and b to c, so resolving a takes two steps, and the prefix may be in capitals.
    // The end of the chain comes back as it was stored, "#ABC", not normalised as a colour. A
    // reference to itself is returned as it is instead of being followed for ever.
    s.site->SetValue("Theme-Test-body.a", "theme:body.b");
    s.site->SetValue("Theme-Test-body.b", "THEME:body.c");
    s.site->SetValue("Theme-Test-body.c", "#ABC");
    s.site->SetValue("Theme-Test-body.self", "theme:body.self");
    EXPECT_EQ(sheet.ResolveValue("theme:body.a"), "#ABC");
    EXPECT_EQ(sheet.ResolveValue("theme:body.self"), "theme:body.self");
    EXPECT_EQ(sheet.ResolveValue(" Inherit"), "");
    EXPECT_EQ(sheet.ResolveValue("inherit"), "");
    // A blank before the word makes no difference, but one after it makes this an ordinary text.
    EXPECT_EQ(sheet.ResolveValue("Inherit "), "Inherit ");
    EXPECT_EQ(sheet.ResolveValue("menu:rule.color"), "menu:rule.color");
}

// ---- declarations and rules, each case a small theme script and its values ----

TEST(StyleSheetRules, DeclarationsAsTheyAreWritten) {
    struct Case {
        const char* name;
        std::string script;
        // Names are the rule's id and the property, such as r.width; MakeTheme puts "Theme-Test-"
        // before them.
        std::vector<std::pair<std::string, std::string>> values;
        // The complete output, compared exactly, including blanks and line ends. Empty means that
        // the rule writes nothing, not even its braces.
        std::string css;
    };
    // Opens rule r with the selector p and leaves it open, so each script built on it has to close
    // with StyleEnd.
    const std::string rule = "StyleRule \"R\", \"r\", \"a rule\"\nStyleSelector \"p\"\n";
    // Sides come in the order top, right, bottom, left and take the shortest form that fits. Four
    // equal sides give one value, and 5, 10, 5, 10 gives "5px 10px" because the opposite sides
    // agree. 5, 10, 15, 10 needs all four, since top and bottom differ. If some sides are empty,
    // the others become properties of their own. Centring replaces the right and left values
    // given, here 1 and 1, with auto.
    const std::vector<Case> cases = {
        {"font weight normal",
         rule + "StyleFontWeight \"MEDIUM\"\nStyleEnd",
         {},
         "p{font-weight:400;}\r\n"},
        {"number zero",
         rule + "StyleNumber \"border-width\", 0\nStyleEnd",
         {},
         "p{border-width:0;}\r\n"},
        {"number px", rule + "StyleBorderRadius 4\nStyleEnd", {}, "p{border-radius:4px;}\r\n"},
        {"unit after any value",
         rule + "StyleNumber \"width\", 1\nStyleEnd",
         {{"r.width", "1.5em"}},
         "p{width:1.5empx;}\r\n"},
        {"colour keyword",
         rule + "StyleColor \"color\", \"Dark Slate Grey\"\nStyleEnd",
         {},
         "p{color:#2f4f4f;}\r\n"},
        {"colour inherit writes nothing",
         rule + "StyleColor \"color\", \"Inherit\"\nStyleEnd",
         {},
         ""},
        {"sides equal",
         rule + "StyleMargin \"5\", \"5\", \"5\", \"5\"\nStyleEnd",
         {},
         "p{margin:5px;}\r\n"},
        {"sides pairs",
         rule + "StyleMargin \"5\", \"10\", \"5\", \"10\"\nStyleEnd",
         {},
         "p{margin:5px 10px;}\r\n"},
        {"sides four",
         rule + "StylePadding \"5\", \"10\", \"15\", \"10\"\nStyleEnd",
         {},
         "p{padding:5px 10px 15px 10px;}\r\n"},
        {"sides some",
         rule + "StyleMargin \"5\", \"\", \"5\", \"\"\nStyleEnd",
         {},
         "p{margin-top:5px;margin-bottom:5px;}\r\n"},
        {"centred margins",
         rule + "StyleMarginAlign \"Center\", \"4\", \"1\", \"0\", \"1\"\nStyleEnd",
         {},
         "p{margin-top:4px; margin-right: auto;margin-bottom:0; margin-left: auto;}\r\n"},
        {"other",
         rule + "StyleOther \"\"\nStyleEnd",
         {{"r.other", "Cursor:Pointer"}},
         "p{ cursor:pointer;}\r\n"},
        {"other keeps one semicolon",
         rule + "StyleOther \"cursor:pointer;\"\nStyleEnd",
         {},
         "p{ cursor:pointer;}\r\n"},
        {"no selector writes nothing",
         "StyleRule \"R\", \"r\", \"x\"\nStyleText \"color\", \"red\"\nStyleEnd",
         {},
         ""},
        {"sub-style without declarations",
         rule + "SubStyleStart \"p:hover\"\nStyleColor \"color\", \"navy\"\nSubStyleEnd\nStyleEnd",
         {},
         "p:hover{color:#000080;}\r\n"},
        {"write line drops the last semicolon", "StyleWriteLine \"a{b:c;}\"", {}, "a{b:c}\r\n"},
        {"media block",
         "StyleMediaStart 600\nStyleWriteLine \"p{x:y}\"\nStyleMediaEnd",
         {},
         "@media only screen and (min-width:600px){\r\np{x:y}\r\n}\r\n"},
        {"comment", "StyleComment \"note\"", {}, "\r\n/* note */\r\n"},
        {"copied colour and spacing",
         rule + "StyleText \"width\", \"\"\nCopyProperty \"theme:base.color\", \" !important\"\n"
                "CopySpacingProperty \"theme:base.margin\", \"\"\nStyleEnd\n"
                "StyleRule \"Base\", \"base\", \"b\"\nStyleColor \"color\", \"Navy\"\n"
                "StyleMargin \"1\", \"2\", \"1\", \"2\"\nStyleEnd",
         {},
         "p{color:#000080 !important;margin:1px 2px;}\r\n"},
        {"value members",
         "StyleWrite StyleThreeColors(\"x\", \"y\", \"z\") & StyleRadiusParameters(\"a\", \"4\") & "
         "MaxOf(3, -7) & MinOf(3, -7)",
         {},
         "background-color:;border-color:;color:;a:4px;3-7"},
    };
    // In the copying case the rule "base" stands after the rule that copies from it. The load in
    // MakeTheme has already run the whole script once by then, so base's colour and margins are
    // there when the sheet is made.
    for (const Case& c : cases) {
        // A new site for each case keeps the values and errors of one from reaching the next.
        StyleSite s;
        EXPECT_EQ(s.MakeTheme(c.script, c.values), c.css) << c.name;
        EXPECT_TRUE(s.errors.empty()) << c.name << ": " << (s.errors.empty() ? "" : s.errors[0]);
    }
}

TEST(StyleSheetRules, UserRulesAndEnabledSwitch) {
    StyleSite s;
    // The rule's id is the tag in lower case joined to its number, so "Tag" with 3 is stored under
    // "User-user-tag3".
    s.Write(
        "Themes/User.qvs",
        "StyleSection \"Rules\"\nStyleRuleUser \"Tag\", 3\nStyleUserSelector \"Selector\", \"\"\n"
        "StyleUserParameters \"Parameters\", \"\"\nStyleUserEnd\n"
        "StyleRuleUser \"Tag\", 4\nStyleUserSelector \"Selector\", \"\"\n"
        "StyleUserParameters \"Parameters\", \"\"\nStyleUserEnd\n");
    s.styles.Styles_LoadAll();
    // Set after loading, as a user's own entries would be; the parameters are written in lower
    // case, so Color:Red comes out as color:red.
    s.site->SetValue("User-user-tag3.Selector", "p.note");
    s.site->SetValue("User-user-tag3.Parameters", "Color:Red");
    s.site->SetValue("User-user-tag4.Selector", "p.off");
    s.site->SetValue("User-user-tag4.Parameters", "color:blue");
    // Rule 3 has no such value set and is still written, so a rule counts as enabled until it is
    // switched off.
    s.site->SetValue("User-user-tag4.Enabled", "0");
    s.styles.Stylesheets_Make();
    // Searching for the heading and the rule as one text also proves that nothing is written
    // between them.
    EXPECT_NE(s.Css("site.css").find("\r\n/* User Styles */\r\n/* tag3 */ p.note{color:red}\r\n"),
              std::string::npos)
        << s.Css("site.css");
    EXPECT_EQ(s.Css("site.css").find("p.off"), std::string::npos);
}

// ---- a whole set of sheets against the CSS it must produce ----

TEST(StyleSheetMaking, SiteCssMatchesGoldenFile) {
    StyleSite s;
    s.Write(
        "Themes/System.qvs",
        "StyleSection \"Page\"\nStyleRule \"Body\", \"body\", \"the page\"\nStyleSelector "
        "\"body\"\n"
        "StyleMargin \"0\", \"0\", \"0\", \"0\"\nStyleText \"line-height\", \"1.5\"\nStyleEnd\n"
        "StyleSection \"\"\nStyleMediaStart 768\nStyleWriteLine \"#content{padding:16px 32px;}\"\n"
        "StyleMediaEnd\n");
    // The bar's colour takes two references to reach: theme:menu.background-color leads to
    // theme:body.color, which the theme script sets to Dark Slate Grey.
    s.Write("Menus/Standard.qvs",
            "StyleRule \"Bar\", \"bar\", \"the menu bar\"\nStyleSelector \"#menu\"\n"
            "StyleColor \"background-color\", \"theme:menu.background-color\"\n"
            "StylePadding \"0\", \"8px\", \"0\", \"8px\"\nStyleEnd\n");
    // The colour comes from a script variable, so the script really has to be run and not just
    // read for its style lines.
    s.Write("Themes/Test/Theme.qvs",
            "Dim sText\nsText = \"Dark Slate Grey\"\n"
            "StyleRule \"Page body\", \"body\", \"the page\"\nStyleSelector \"body\"\n"
            "StyleFontFamily \"Georgia, serif\"\nStyleColor \"color\", sText\n"
            "StyleColor \"background-color\", \"#FFF\"\nStyleFontWeight \"medium\"\nStyleEnd\n"
            "StyleRule \"Menu\", \"menu\", \"the menu\"\nStyleSelector \"#menu\"\n"
            "StyleColor \"background-color\", \"theme:body.color\"\nStyleEnd\n"
            "StyleRule \"Links\", \"links\", \"links\"\nStyleSelector \"a\"\n"
            "StyleColor \"color\", \"steelblue\"\nStyleTextDecoration \"none\"\n"
            "SubStyleStart \"a:hover\"\nSubStyleWrite \"text-decoration:underline;\"\nSubStyleEnd\n"
            "StyleEnd\n"
            "StyleRule \"Boxes\", \"boxes\", \"boxes\"\nStyleSelector \".box\"\n"
            "StyleMarginAlign \"Center\", \"10.5px\", \"\", \"1em\", \"\"\n"
            "StylePadding \"2\", \"4\", \"2\", \"4\"\nStyleBorderRadius 6\nStyleEnd\n");
    s.Write(
        "Themes/User.qvs",
        "StyleSection \"Rules\"\nStyleRuleUser \"Rule\", 1\nStyleUserSelector \"Selector\", \"\"\n"
        "StyleUserParameters \"Parameters\", \"\"\nStyleUserEnd\n");
    // A file beside the theme script; the checks at the end expect it in the output folder, but
    // not the script itself.
    s.Write("Themes/Test/logo.png", "png");
    s.styles.Styles_LoadAll();
    // Replaces the steelblue that loading has just stored. Set before the load, it would not test
    // a change to a loaded value.
    s.site->SetValue("Theme-Test-links.color", "Inherit");
    s.site->SetValue("User-user-rule1.Selector", "p.note");
    s.site->SetValue("User-user-rule1.Parameters", "Font-Style:Italic");
    s.styles.Stylesheets_Make();
    EXPECT_TRUE(s.errors.empty());

    const fs::path golden = fs::path(QV_SOURCE_DIR) / "tests/templating/golden/site.css";
    // With this variable set, even to nothing, the expected file is rewritten from the present
    // output and the comparison below passes in that run. Look at the difference in the source
    // tree before keeping it.
    if (std::getenv("QV_UPDATE_GOLDEN"))
        WriteFile(golden, s.Css("site.css"));
    EXPECT_EQ(s.Css("site.css"), ReadText(golden));
    // The layout script has a semicolon before the closing brace; StyleWriteLine drops it.
    EXPECT_EQ(s.Css("layout1.css"), "#content{max-width:60em}\r\n");
    EXPECT_TRUE(fs::exists(s.output.Path() / "logo.png"));
    EXPECT_FALSE(fs::exists(s.output.Path() / "Theme.qvs"));
}

TEST(StyleSheetMaking, OutputFolderFiles) {
    StyleSite s;
    // site.css and layout3.css carry names that a build uses for its own sheets, so these copies
    // must not reach the output. extra.css is the user's own and must. stale.css lies in the
    // output folder from the start and has to be gone after the build.
    WriteFile(s.input.Path() / "site.css", "old");
    WriteFile(s.input.Path() / "layout3.css", "old");
    WriteFile(s.input.Path() / "extra.css", "kept");
    WriteFile(s.output.Path() / "stale.css", "stale");
    s.site->SetValue("Person Indexes.Layout", "Bare");
    // Neither loading nor making may fail when the theme's script is not there.
    fs::remove(s.program.Path() / "Themes/Test/Theme.qvs");
    s.styles.Styles_LoadAll();
    s.styles.Stylesheets_Make();
    // Only the heading the menu sheet gets: no sheet wrote anything, and the file is there.
    EXPECT_EQ(s.Css("site.css"), "\r\n/* Menu: Standard */\r\n");
    EXPECT_FALSE(fs::exists(s.output.Path() / "layout3.css"));
    EXPECT_FALSE(fs::exists(s.output.Path() / "stale.css"));
    EXPECT_EQ(s.Css("extra.css"), "kept");
    EXPECT_TRUE(fs::exists(s.output.Path() / "layout1.css"));

    // A file whose extension is not exactly "qvs" is a template: its text is the output.
    s.Write("search.QVS", "a{color:<%= \"red\" %>}");
    s.styles.Stylesheet_Make("Search", "search", (s.program.Path() / "search.QVS").string(),
                             "QVSearch.css");
    // The name was given as QVSearch.css, but the file is written in lower case, which matters
    // where file names are case-sensitive.
    EXPECT_EQ(s.Css("qvsearch.css"), "a{color:red}");
}

// Lines for another style sheet collect over the sheets of a build; a name that leaves the
// output folder is refused.
TEST(StyleSheetMaking, OtherStyleSheetsCollectTheirLines) {
    StyleSite s;
    s.Write("Themes/Test/Theme.qvs", "StyleOutputAlt \"print\", \"a{color:black}\"\n"
                                     "StyleOutputAlt \"print\", \"p{margin:0}\"\n");
    s.Write("Themes/User.qvs", "StyleOutputAlt \"print\", \"h1{font-size:1em}\"\n");
    s.styles.Styles_LoadAll();
    s.styles.Stylesheets_Make();
    // The lines of the theme come before those of the user sheet, each with its own line end, and
    // ".css" is added to the name.
    EXPECT_EQ(s.Css("print.css"), "a{color:black}\r\np{margin:0}\r\nh1{font-size:1em}\r\n");
    EXPECT_TRUE(s.errors.empty());

    // The script changes without a new load, so the second build has to read it from the file
    // again to meet the bad name.
    s.Write("Themes/Test/Theme.qvs", "StyleOutputAlt \"../escape\", \"a{}\"\n");
    EXPECT_THROW(s.styles.Stylesheets_Make(), QVError);
    // From the output folder, "../escape" would lead to its parent, so that is where the file must
    // not appear.
    EXPECT_FALSE(fs::exists(s.output.Path().parent_path() / "escape.css"));
    EXPECT_FALSE(s.errors.empty());
}

// A user's own sheet copied from the input folder keeps its text: the script's lines follow it.
TEST(StyleSheetMaking, OtherStyleSheetLinesFollowTheInputCopy) {
    StyleSite s;
    WriteFile(s.input.Path() / "print.css", "body{color:black}\r\n");
    s.Write("Themes/Test/Theme.qvs", "StyleOutputAlt \"print\", \"a{color:black}\"\n");
    s.Write("Themes/User.qvs", "StyleOutputAlt \"print\", \"h1{font-size:1em}\"\n");
    s.styles.Styles_LoadAll();
    s.styles.Stylesheets_Make();
    EXPECT_TRUE(s.errors.empty());
    EXPECT_EQ(s.Css("print.css"), "body{color:black}\r\na{color:black}\r\nh1{font-size:1em}\r\n");
    // A second build starts again from the input's copy, not from the last build's output.
    s.styles.Stylesheets_Make();
    EXPECT_EQ(s.Css("print.css"), "body{color:black}\r\na{color:black}\r\nh1{font-size:1em}\r\n");
}

TEST(StyleSheetMaking, ScriptErrorRefusesTheSheet) {
    StyleSite s;
    // StyleColour is not a member the script can call, so the script fails inside an open rule
    // with its selector already set.
    s.Write("Themes/Test/Theme.qvs", "StyleRule \"Page body\", \"body\", \"the page\"\n"
                                     "StyleSelector \"body\"\nStyleColour \"color\", \"red\"\n"
                                     "StyleEnd\n");
    s.styles.Styles_LoadAll();
    ASSERT_EQ(s.messages.size(), 1u); // loading shows the error lines and goes on
    EXPECT_NE(s.messages[0].find("Error! "), std::string::npos);
    // Loading has already counted and logged the same error. Both are cleared so that the checks
    // below see the build's own error alone.
    s.host.ScriptErrorCount = 0;
    s.errors.clear();
    // Caught by hand because the number, the description and the source of the error are checked,
    // not just its type.
    try {
        s.styles.Stylesheets_Make();
        FAIL() << "the build went on with a failing style sheet";
    } catch (const QVError& error) {
        EXPECT_EQ(error.Number(), 1);
        EXPECT_EQ(error.Description(), "Error in script making " +
                                           (s.program.Path() / "Themes/Test/Theme.qvs").string());
        EXPECT_EQ(error.Source(), "Stylesheets_Make");
    }
    EXPECT_EQ(s.host.ScriptErrorCount, 1);
    ASSERT_EQ(s.errors.size(), 1u);
    // The log line tells where the script stood: the kind of sheet, the theme, the rule by its
    // title ("Page body", not the id "body") and the selector.
    EXPECT_NE(
        s.errors[0].find(" in Theme stylesheet script Test in rule Page body in selector body"),
        std::string::npos)
        << s.errors[0];
    EXPECT_FALSE(fs::exists(s.output.Path() / "site.css"));
}

TEST(StyleSheetMaking, EarlierScriptErrorsBelongToTheirOwnFiles) {
    // A sort-table or page script that failed before the style sheets does not make the first
    // style sheet fail.
    StyleSite s;
    s.Write("Themes/Test/Theme.qvs", "StyleWriteLine \"p{color:red}\"\n");
    s.styles.Styles_LoadAll();
    // Stands for a failure before the build. The build therefore has to look for errors added by
    // its own sheets and not for a count above zero; the count must be 1 afterwards as well,
    // neither reset nor raised.
    s.host.ScriptErrorCount = 1;
    EXPECT_NO_THROW(s.styles.Stylesheets_Make());
    EXPECT_EQ(s.host.ScriptErrorCount, 1);
    EXPECT_NE(s.Css("site.css").find("p{color:red}"), std::string::npos);
}

TEST(StyleSheetMaking, RuleMembersNeedAnOpenRule) {
    StyleSite s;
    s.Write("Themes/Test/Theme.qvs", "StyleText \"color\", \"red\"\n");
    s.styles.Styles_LoadAll();
    // Loading does not throw for a failing script; the error shows up in the log.
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_NE(s.errors[0].find("Object variable not set"), std::string::npos) << s.errors[0];
}

// ---- loading: validation, theme change ----

TEST(StyleLoading, ValidateAndThemeChange) {
    StyleSite s;
    s.Write("Themes/Test/Theme.qvs", "StyleRule \"Body\", \"body\", \"b\"\n"
                                     "StyleText \"changed\", ThemeChange\nStyleEnd\n");
    // The folder is named Test, so no message here means that theme names match without regard to
    // case.
    s.site->SetValue("Styles.Theme", "test");
    s.styles.Styles_Validate();
    EXPECT_TRUE(s.messages.empty());
    s.site->SetValue("Styles.Theme", "Gone");
    s.site->SetValue("Styles.Menu", "Fancy");
    s.styles.Styles_Validate();
    ASSERT_EQ(s.messages.size(), 2u);
    EXPECT_EQ(s.messages[0], "Theme style 'Gone' was not found; will use default style.");
    // The replacement names are written back to the site, so later steps read them instead of the
    // ones not found.
    EXPECT_EQ(s.site->GetValue("Styles.Theme"), "Simple Blue");
    EXPECT_EQ(s.site->GetValue("Styles.Menu"), "Standard");

    // Test is not the theme loaded last, so this load counts as a change: the script sees
    // ThemeChange as True, the credit of the old theme is cleared, and Test is recorded as the
    // last theme.
    s.site->SetValue("Styles.Theme", "Test");
    s.site->SetValue("Styles.Theme Credit", "Photo by a cousin");
    s.styles.Styles_LoadTheme();
    EXPECT_EQ(s.site->GetValue("Theme-Test-body.changed"), "True");
    EXPECT_EQ(s.site->GetValue("Styles.Theme Credit"), "");
    EXPECT_EQ(s.site->GetValue("Styles.Theme Last"), "Test");

    // The same theme is loaded again, which is no change, so the credit has to stay this time.
    s.site->SetValue("Styles.Theme Credit", "Photo by a cousin");
    s.site->SetValue("Theme-Test-body.changed", "kept");
    s.styles.Styles_LoadTheme();
    EXPECT_EQ(s.site->GetValue("Theme-Test-body.changed"), "kept"); // values survive a reload
    EXPECT_EQ(s.site->GetValue("Styles.Theme Credit"), "Photo by a cousin");
}

// ---- the program's own themes ----

TEST(ProgramThemes, EveryThemeMakesSoundCss) {
    std::vector<std::string> errors;
    const auto themes = ProgramThemeCss(errors);
    // The text after << is evaluated only when the check fails, and then the list has a first
    // entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Without this, an empty list of themes would pass the loop below without checking anything.
    EXPECT_GE(themes.size(), 3u);
    for (const auto& [theme, files] : themes) {
        for (const auto& [name, css] : files)
            EXPECT_EQ(CssProblem(css), "") << theme << " " << name;
        // at() throws for a file that was not made, which also fails the test.
        const std::string& site = files.at("site.css");
        EXPECT_NE(site.find("/* Theme: " + theme + " */"), std::string::npos) << theme;
        EXPECT_NE(site.find("@media only screen and (min-width:768px){"), std::string::npos);
        EXPECT_NE(site.find("#menu a{display:block;"), std::string::npos) << theme;
        EXPECT_NE(files.at("layout1.css").find("#columns{display:flex;"), std::string::npos);
    }
}

// A browser's own parser: every selector, media query and declaration of every theme's CSS
// must be one it accepts. Runs only where chromium is installed.
TEST(ProgramThemes, ChromiumAcceptsEveryRule) {
    const std::string chromium = FindChromium();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed";
    std::vector<std::string> errors;
    // Sets, because the themes share many rules and each distinct one needs asking about only
    // once.
    std::set<std::string> selectors, media;
    std::set<std::pair<std::string, std::string>> declarations;
    for (const auto& [theme, files] : ProgramThemeCss(errors))
        for (const auto& [name, css] : files) {
            CssParts parts = ParseCss(css);
            selectors.insert(parts.selectors.begin(), parts.selectors.end());
            media.insert(parts.mediaQueries.begin(), parts.mediaQueries.end());
            declarations.insert(parts.declarations.begin(), parts.declarations.end());
        }
    // With nothing to ask, the browser would report no bad rules and the test would prove nothing.
    ASSERT_FALSE(declarations.empty());
    std::string script = "const bad=[];\n";
    // CSS.supports answers false for an unknown property as well as for a value the property does
    // not take, so the list shows the pair together.
    for (const auto& [property, value] : declarations)
        script += "if(!CSS.supports(" + JsonString(property) + "," + JsonString(value) +
                  "))bad.push(" + JsonString(property + ":" + value) + ");\n";
    // querySelector throws for a selector it cannot parse; whether anything on the page matches
    // does not matter.
    for (const std::string& selector : selectors)
        script += "try{document.querySelector(" + JsonString(selector) + ");}catch(e){bad.push(" +
                  JsonString(selector) + ");}\n";
    // A query that the browser cannot parse is turned into "not all", which is how a bad one is
    // recognised.
    for (const std::string& query : media)
        script += "if(matchMedia(" + JsonString(query) + ").media==='not all')bad.push(" +
                  JsonString(query) + ");\n";
    // Replacing the body's text removes the script element too, so the page then holds just the
    // answer. An empty list reads as RESULT:[].
    script += "document.body.textContent='RESULT:'+JSON.stringify(bad);\n";
    ScratchFolder folder;
    WriteFile(folder.Path() / "check.html",
              "<!DOCTYPE html><html><body><script>\n" + script + "</script></body></html>\n");
    // The browser prints the page as it stands after the script has run, and RunToFile puts that
    // text in dom.txt.
    int status = RunToFile({chromium, "--headless", "--disable-gpu", "--no-sandbox", "--dump-dom",
                            "file://" + (folder.Path() / "check.html").string()},
                           folder.Path() / "dom.txt");
    const std::string dom = ReadText(folder.Path() / "dom.txt");
    // A browser that cannot start or gives no answer says nothing about the CSS, so the test is
    // skipped. One that answers with a list of bad rules goes on to the check below and fails
    // there.
    if (status != 0 || dom.find("RESULT:") == std::string::npos)
        GTEST_SKIP() << "chromium did not run here (status " << status << ")";
    EXPECT_NE(dom.find("RESULT:[]"), std::string::npos) << dom;
}

TEST(ProgramThemes, SanityCheckCatchesBrokenCss) {
    // Shows that an empty answer in the theme test means something: sound CSS with a nested block
    // and a comment passes, while an open block, an empty value, a block without a selector and a
    // declaration without a colon are each reported.
    EXPECT_EQ(CssProblem("a{b:c}\r\n@media x{p{q:r;}}\r\n/* c */"), "");
    EXPECT_NE(CssProblem("a{b:c"), "");
    EXPECT_NE(CssProblem("a{color:;}"), "");
    EXPECT_NE(CssProblem("{b:c}"), "");
    EXPECT_NE(CssProblem("a{b}"), "");
}
