/*
 * Gives style sheet scripts their object, whose calls work in two modes. While m_loading is set
 * they record sections, properties and defaults in the site's definitions; otherwise the same
 * calls read the stored values and write CSS. A script call enters through GetMember and a shared
 * table that checks the number of arguments and passes them to a method. StyleRule opens a
 * section, the declaration methods add to m_ruleBuffer, and StyleEnd joins selector and buffer
 * into m_output and clears the rule's state. Declarations therefore belong between StyleRule and
 * StyleEnd. Stored values may refer to the theme or to system sections and are resolved before
 * they are written.
 */
#include "templating/CQVStyleSheet.h"

#include "foundation/CGroupFile.h"

#include "foundation/CFileChoice.h"
#include "foundation/CStrings.h"
#include "foundation/Colours.h"
#include "foundation/Preferences.h"
#include "foundation/TextToolkit.h"
#include "platform/base/Ascii.h"
#include "platform/base/Windows1252.h"
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptMemberTable.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSection.h"
#include "sitedef/CQVSiteDocuments.h"
#include "templating/CQVScriptHost.h"
#include "templating/CQVTheme.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* CrLf = "\r\n";

// The bytes of a regular file directly in the output folder; "" when there is none. A link
// at that name is not followed: the sheet is written in its place.
std::string OutputFolderFile(const std::string& outputFolder, const std::string& name) {
    const std::filesystem::path path = CGroupFile(outputFolder).ConfinedPath(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
        return {};
    std::optional<std::string> bytes = WholeFile::Read(path);
    // A file that is there but cannot be read must not pass for an empty one: the sheet is later
    // written as a whole, and its existing lines would be lost.
    if (!bytes)
        throw QVError(75, "Cannot read " + path.string(), "CQVStyleSheet.StyleOutputAlt");
    return std::move(*bytes);
}

// The choice lists of quorvel.ini, in the order of m_choiceLists; all but FontFamily offer
// "Inherit" first.
constexpr std::array<const char*, 15> ChoiceListNames = {
    "BorderCollapse", "BorderStyle",    "Clear",         "Float",         "FontFamily",
    "FontStyle",      "FontVariant",    "FontWeight",    "ListStyleType", "Overflow",
    "TextAlign",      "TextDecoration", "TextTransform", "VerticalAlign", "WhiteSpace"};
// This is the position of "FontFamily" in the array above, counted from 0, and has to move with
// it.
constexpr std::size_t FontFamilyList = 4;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           ScriptText::EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           ScriptText::EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

bool IsHexDigits(const std::string& text) {
    // An empty text passes, so the caller checks the length as well. The cast is needed because
    // isxdigit is undefined for negative values.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string RemoveAll(std::string text, std::string_view what) {
    // The search goes on from the place of the cut, so "10px 5px" loses both units. A match that
    // only arises across a cut and begins before it stays: "ppxx" without "px" becomes "px".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

std::string CollapseBlanks(const std::string& text) {
    std::string out;
    // Only spaces are collapsed; a tab inside the text stays. "1px   2px" becomes "1px 2px".
    for (char c : std::string(Text::TrimBlanks(text))) {
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out += c;
    }
    return out;
}

// A missing argument reads as empty text. The function can share its name with the Text of
// Text::TrimBlanks, because functions are not considered in front of a double colon.
std::string Text(ScriptArgs args, std::size_t index) {
    return index < args.size() ? args[index].ToString() : std::string();
}

int32_t Long(ScriptArgs args, std::size_t index) {
    return index < args.size() ? args[index].ToLong() : 0;
}

void CheckArgs(ScriptArgs args, std::size_t count) {
    // The count has to match exactly; there are no optional arguments.
    if (args.size() != count)
        ScriptError::Throw(ScriptError::WrongArgumentCount);
}

} // namespace

// The site is kept as a plain pointer, so it has to outlive this object.
CQVStyleSheet::CQVStyleSheet(CQVDFile& site, CFileChoice& iniChoice)
    : m_site(&site), m_sections(site.Documents()) {
    for (std::size_t n = 0; n < ChoiceListNames.size(); ++n) {
        std::string choices = iniChoice.GetChoices(ChoiceListNames[n]);
        if (n == FontFamilyList) {
            m_fontFamilyChoices = choices;
            m_choiceLists[n] = choices;
        } else {
            // Choices are separated by "||", so "left||right" becomes "Inherit||left||right".
            // Resolve later turns the choice "Inherit" into an empty value, which leaves the
            // declaration out.
            m_choiceLists[n] = choices.empty() ? "Inherit" : "Inherit||" + choices;
        }
    }
    m_output.reserve(OutputChunk);
    Reset();
}

// Prepares for another sheet. The texts in m_output and m_altOutputs are not touched here, so what
// earlier sheets have written stays. The kind is cleared too and has to be set again, because
// section names begin with it.
void CQVStyleSheet::Reset() {
    m_writer.emplace(m_site->Documents());
    m_writer->IsStyle = true;
    m_section.reset();
    ThemeChange = false;
    m_selector.clear();
    m_kind.clear();
    m_sheetName.clear();
    m_sheetContext.clear();
    m_context.clear();
    m_ruleBuffer.clear();
    m_loading = false;
}

void CQVStyleSheet::SetKind(const std::string& kind) {
    m_kind = kind;
    // Rules hang directly below the kind until StyleSection names another parent.
    m_parentName = kind;
}

const std::string& CQVStyleSheet::ChoiceList(const std::string& listName) const {
    for (std::size_t n = 0; n < ChoiceListNames.size(); ++n)
        if (listName == ChoiceListNames[n])
            return m_choiceLists[n];
    // The method returns a reference, so the empty result must be an object that outlives the
    // call.
    static const std::string none;
    return none;
}

// ---- references and values ----

std::string CQVStyleSheet::ReferenceName(const std::string& name, bool allowMenu) const {
    // The numbers cut off the prefixes. "system:box.color" becomes "System-system-box.color", and
    // "theme:" takes the prefix of the current theme, or "Theme--" if there is none.
    if (StartsWithNoCase(name, "theme:"))
        return (m_theme ? m_theme->PropertyPrefix() : std::string("Theme--")) + name.substr(6);
    if (StartsWithNoCase(name, "system:"))
        return "System-system-" + name.substr(7);
    // "menu:" leads to the menu style chosen for the site. When allowMenu is false it gets no
    // special treatment, and the name is taken as one of this sheet.
    if (allowMenu && StartsWithNoCase(name, "menu:"))
        return "Menu-" + m_site->GetValue("Styles.Menu") + "-" + name.substr(5);
    // A name without a prefix belongs to the running sheet: with kind "Page" and sheet "Main",
    // "body.color" becomes "Page-Main-body.color".
    return m_kind + "-" + m_sheetName + "-" + name;
}

std::string CQVStyleSheet::ResolveValue(const std::string& value) {
    // The depth is counted per value, so each resolution has to start from zero; the recursion
    // therefore goes to Resolve and not back to this method.
    m_depth = 0;
    return Resolve(value);
}

std::string CQVStyleSheet::Resolve(const std::string& value) {
    std::string result = value;
    if (StartsWithNoCase(result, "theme:") || StartsWithNoCase(result, "system:"))
        result = m_writer->GetValue(ReferenceName(result, false));
    if (!result.empty()) {
        if (result.front() == ' ')
            result = std::string(Text::TrimBlanks(result));
        // "Inherit" stands for no value. Callers write no declaration for an empty result, so the
        // CSS cascade decides.
        if (ScriptText::EqualsIgnoreCase(result, "Inherit"))
            result.clear();
    }
    if (StartsWithNoCase(result, "system:") || StartsWithNoCase(result, "theme:")) {
        // A stored value can be a reference again. The limit ends a circle such as a theme
        // property that refers to itself; the text of the last reference is then returned
        // unresolved.
        if (++m_depth < MaxReferenceDepth)
            result = Resolve(result);
    }
    if (m_depth > 0)
        --m_depth;
    return result;
}

std::string CQVStyleSheet::NormalizeColor(const std::string& text) {
    std::string hex = modQuorvel::ColorNameToHex(text);
    // The hex digits come back without the number sign, which is added here.
    if (!hex.empty())
        return "#" + hex;
    std::string rest = std::string(Text::TrimBlanks(RemoveAll(Ascii::Lower(text), "\"")));
    // Quotes and number signs are removed first, so that "#FFF", "fff" and a quoted "#fff" all
    // give "#fff".
    rest = std::string(Text::TrimBlanks(RemoveAll(rest, "#")));
    if ((rest.size() == 3 || rest.size() == 6) && IsHexDigits(rest))
        return "#" + rest;
    // Anything else, such as "rgb(0, 0, 0)", is passed on in lower case without quotes.
    return rest;
}

void CQVStyleSheet::RequireSection() const {
    // Guards every read of m_section: reading an unset optional is undefined, whereas the script
    // gets an ordinary script error here.
    if (!m_section)
        ScriptError::Throw(ScriptError::ObjectVariableNotSet);
}

std::string CQVStyleSheet::RuleValue(const std::string& propertyName) {
    RequireSection();
    // m_section has three states. Unset means outside a rule and is an error; empty means that the
    // rule's section could not be loaded, and its properties read as empty; otherwise it is the
    // name of the section.
    if (m_section->empty())
        return {};
    return m_writer->GetSectionValue(*m_section, propertyName);
}

std::string CQVStyleSheet::ReadResolved(const std::string& sectionName,
                                        const std::string& property) {
    if (sectionName.empty())
        return {};
    return ResolveValue(
        std::string(Text::TrimBlanks(m_writer->GetSectionValue(sectionName, property))));
}

std::string CQVStyleSheet::GetSpacingValue(const std::string& value) {
    std::string text = ResolveValue(value);
    if (text.empty())
        return {};
    // The unit is taken off so that the number can be rounded, and is put back at the end.
    text = RemoveAll(CollapseBlanks(Ascii::Lower(text)), "px");
    double number = 0;
    // Values that are not numbers, such as "auto" or "2em", are returned as text.
    if (!ScriptText::ParseNumber(text, number) || !std::isfinite(number))
        return text;
    // "12.5px" becomes "12px" and "13.5" becomes "14px". A value such as "-0.4" gives minus zero,
    // which equals 0 and so becomes a plain "0" below.
    double whole = std::nearbyint(number); // halves to even
    if (whole == 0)
        return "0";
    return ScriptText::FormatDouble(whole) + "px";
}

std::string CQVStyleSheet::GetSideValues(const std::string& sectionName, const std::string& base) {
    static constexpr std::array<const char*, 4> sides = {"-top", "-right", "-bottom", "-left"};
    std::array<std::string, 4> v;
    // The values are normalised before they are compared, so that "0", "0px" and "0.2" count as
    // the same.
    for (std::size_t n = 0; n < sides.size(); ++n)
        v[n] = sectionName.empty()
                   ? std::string()
                   : GetSpacingValue(m_writer->GetSectionValue(sectionName, base + sides[n]));
    const std::string& top = v[0];
    const std::string& right = v[1];
    const std::string& bottom = v[2];
    const std::string& left = v[3];
    // Four equal sides need one value, as in "margin:5px;". If all four are empty nothing is
    // written.
    if (top == right && top == bottom && top == left)
        return top.empty() ? std::string() : base + ":" + top + ";";
    // With 5px above and below and 10px at the sides this gives "margin:5px 10px;". Empty values
    // are excluded, since the short form cannot leave a side out.
    if (top == bottom && right == left && !top.empty() && !right.empty())
        return base + ":" + top + " " + right + ";";
    // The order top, right, bottom, left is the one CSS prescribes for four values.
    if (!top.empty() && !right.empty() && !bottom.empty() && !left.empty())
        return base + ":" + top + " " + right + " " + bottom + " " + left + ";";
    std::string out;
    // At least one side is missing here. Only the sides that have a value are written, so that the
    // others keep what they inherit from other rules.
    for (std::size_t n = 0; n < sides.size(); ++n)
        if (!v[n].empty())
            out += base + sides[n] + ":" + v[n] + ";";
    return out;
}

std::string CQVStyleSheet::GraphicFile(const std::string& name) const {
    // Without a lookup function there is no file, and the callers then leave the image declaration
    // out.
    return m_graphicFileName ? m_graphicFileName(name) : std::string();
}

// ---- script context ----

const std::string& CQVStyleSheet::SheetContext() {
    // Built on first use and kept until Reset, so the kind and the sheet name have to be set
    // before the first rule.
    if (m_sheetContext.empty())
        m_sheetContext = " in " + m_kind + " stylesheet script " + m_sheetName;
    return m_sheetContext;
}

// The context the host reports now: each expansion starts it afresh, so a selector outside
// any rule names the sheet.
std::string CQVStyleSheet::CurrentContext() {
    std::string context = m_host ? m_host->ScriptContext() : m_context;
    return context.empty() ? SheetContext() : context;
}

void CQVStyleSheet::SetContext(std::string context) {
    // A copy is kept here because CurrentContext falls back on it when there is no host.
    m_context = std::move(context);
    if (m_host)
        m_host->SetScriptContext(m_context);
}

// ---- rules ----

std::string CQVStyleSheet::SectionName(const std::string& code) const {
    return m_kind + "-" + m_sheetName + "-" + code;
}

void CQVStyleSheet::StyleRule(const std::string& ruleName, const std::string& ruleCode,
                              const std::string& ruleDescription, bool userRule) {
    SetContext(SheetContext() + " in rule " + ruleName);
    const std::string name = SectionName(ruleCode);
    if (m_loading) {
        // The section is added and saved, and m_section is set, before the first AddComment,
        // because the Add methods find the definition by that name.
        CQVSection section = m_sections.AddSection(m_parentName, name, -1);
        section.SetDisplayName(ruleName);
        section.SetIsStyle(true);
        section.Save();
        m_section = name;
        AddComment("RuleCode", ruleCode);
        // User rules can be switched off and described by the user, so they get a checkbox and a
        // text field; for other rules the description is only a comment.
        if (userRule) {
            StyleEnabled(1);
            AddText("Description", "Used for " + ruleDescription);
        } else {
            AddComment("Description", "Used for " + ruleDescription);
        }
        return;
    }
    CQVSection section(m_site->Documents());
    // A section that cannot be loaded leaves an empty name, not an unset one: the rule is still
    // open, and its declarations find no values instead of raising an error.
    m_section = section.Load(name) ? name : std::string();
    // This reads the stored setting from the section, so m_section has to be set first.
    if (userRule)
        StyleEnabled(1);
}

void CQVStyleSheet::StyleRuleUser(const std::string& userStyleType, int32_t ruleNumber) {
    const std::string number = std::to_string(ruleNumber);
    // Type "Page" and number 3 give the rule name "Style 3" and the rule code "page3".
    StyleRule("Style " + number, Ascii::Lower(userStyleType) + number,
              "rules specified by the user", true);
}

void CQVStyleSheet::StyleEnd(bool userRule) {
    if (!m_loading && m_ruleEnabled) {
        // The buffer of a user rule already holds complete rules with selectors and braces from
        // StyleUserParameters, so it goes out as it is. Other rules need both a selector and at
        // least one declaration, otherwise nothing is written.
        if (!m_ruleBuffer.empty() && (!m_selector.empty() || userRule)) {
            if (userRule)
                m_output += m_ruleBuffer;
            else
                m_output.append(m_selector)
                    .append("{")
                    .append(m_ruleBuffer)
                    .append("}" + std::string(CrLf));
        }
        // The sub rule follows the main rule as a rule of its own and is written even if the main
        // rule turned out empty.
        if (!m_subSelector.empty() && !m_subText.empty())
            m_output.append(m_subSelector)
                .append("{")
                .append(m_subText)
                .append("}" + std::string(CrLf));
    }
    // The state is cleared in both modes and for disabled rules too; otherwise the next rule would
    // take over leftover declarations.
    m_ruleBuffer.clear();
    m_subSelector.clear();
    m_subText.clear();
    m_subAside.clear();
    m_section.reset();
    m_selector.clear();
    SetContext(SheetContext());
    // Enabled is the default for the next rule, since only rules that call StyleEnabled ever set
    // the flag.
    m_ruleEnabled = true;
}

void CQVStyleSheet::StyleSection(const std::string& text) {
    if (!m_loading)
        return;
    // An empty name ends the section: rules after it hang below the kind again.
    if (text.empty()) {
        m_parentName = m_kind;
        return;
    }
    const std::string name = SectionName(text);
    // The parent is always the kind, so sections do not nest. Rules that follow get this section
    // as their parent through m_parentName.
    CQVSection section = m_sections.AddSection(m_kind, name, -1);
    section.SetDisplayName(text);
    section.SetIsStyle(true);
    section.Save();
    m_section = name;
    m_parentName = name;
}

void CQVStyleSheet::StyleSelector(const std::string& text) {
    SetContext(CurrentContext() + " in selector " + text);
    if (m_loading) {
        // Outside a rule the comment is skipped, because AddComment would raise an error without a
        // section.
        if (m_section)
            AddComment("Selector", text);
        return;
    }
    m_selector = text;
}

void CQVStyleSheet::StyleEnabled(int32_t value) {
    // The argument serves only as the default while loading. For output the stored setting
    // decides, and only "0" switches the rule off, so a missing value means enabled.
    if (m_loading)
        AddCheckbox("Enabled", std::to_string(value));
    else
        m_ruleEnabled = RuleValue("Enabled") != "0";
}

// ---- declarations ----

void CQVStyleSheet::StyleChoice(const std::string& cssProperty, const std::string& value,
                                const std::string& choices) {
    // The value and the choices matter only while loading; for output the stored choice is read
    // under the name of the property.
    if (m_loading)
        AddCombo(cssProperty, value, choices);
    else
        StylePlain(cssProperty, "");
}

void CQVStyleSheet::StylePlain(const std::string& cssProperty, const std::string& unit) {
    RequireSection();
    // The CSS property name is also the key of the stored value. For "border-radius" with the
    // stored value "5" and unit "px" this writes "border-radius:5px;".
    std::string value = ReadResolved(*m_section, cssProperty);
    if (value.empty())
        return;
    // Zero needs no unit in CSS, so "0" is written without one.
    if (value == "0" && unit == "px")
        m_ruleBuffer += cssProperty + ":0;";
    else if (cssProperty == "font-weight" && ScriptText::EqualsIgnoreCase(value, "normal"))
        m_ruleBuffer += "font-weight:400" + unit + ";";
    else
        m_ruleBuffer += cssProperty + ":" + Ascii::Lower(value) + unit + ";";
}

void CQVStyleSheet::StyleColor(const std::string& name, const std::string& defaultValue) {
    if (m_loading) {
        AddText(name, defaultValue);
        return;
    }
    RequireSection();
    std::string value = ReadResolved(*m_section, name);
    // An empty value, which includes a stored "Inherit", leaves the declaration out altogether.
    if (!value.empty())
        m_ruleBuffer += name + ":" + NormalizeColor(Ascii::Lower(value)) + ";";
}

void CQVStyleSheet::StyleImage(const std::string& name, const std::string& value,
                               const std::string& suffix) {
    if (m_loading) {
        AddCombo(name, value, "graphics:current");
        return;
    }
    RequireSection();
    std::string graphic = ReadResolved(*m_section, name);
    if (graphic.empty())
        return;
    std::string file = GraphicFile(graphic);
    // The suffix stands between the closing bracket and the semicolon, so it can add further parts
    // to the value.
    if (!file.empty())
        m_ruleBuffer += name + ": url(\"" + file + "\")" + suffix + ";";
}

void CQVStyleSheet::StyleSides(const std::string& base,
                               const std::array<std::string, 4>& defaults) {
    static constexpr std::array<const char*, 4> sides = {"-top", "-right", "-bottom", "-left"};
    if (m_loading) {
        // The defaults come in the order of the sides, which is also the order of the script's
        // arguments.
        for (std::size_t n = 0; n < sides.size(); ++n)
            AddText(base + sides[n], defaults[n]);
        return;
    }
    RequireSection();
    m_ruleBuffer += GetSideValues(*m_section, base);
}

void CQVStyleSheet::StyleMarginAlign(const std::string& choice,
                                     const std::array<std::string, 4>& defaults) {
    if (m_loading) {
        AddCombo("align", choice, "Manual||Center");
        StyleSides("margin", defaults);
        return;
    }
    // The comparison is exact, so any other stored text, and a missing one too, means that the
    // four sides are used.
    if (RuleValue("align") != "Center") {
        StyleSides("margin", defaults);
        return;
    }
    std::string top = GetSpacingValue(RuleValue("margin-top"));
    std::string bottom = GetSpacingValue(RuleValue("margin-bottom"));
    if (!top.empty())
        m_ruleBuffer += "margin-top:" + top + ";";
    // Centring sets both sides to auto and ignores the stored left and right margins. With 10
    // above and nothing below the result is "margin-top:10px; margin-right: auto; margin-left:
    // auto;".
    m_ruleBuffer += " margin-right: auto;";
    if (!bottom.empty())
        m_ruleBuffer += "margin-bottom:" + bottom + ";";
    m_ruleBuffer += " margin-left: auto;";
}

void CQVStyleSheet::StyleOther(const std::string& value) {
    if (m_loading) {
        AddText("other", value);
        return;
    }
    std::string other = std::string(Text::TrimBlanks(RuleValue("other")));
    if (other.empty())
        return;
    // The closing semicolon is added only when missing, because the next declaration is appended
    // directly. "Color:Red" becomes " color:red;".
    m_ruleBuffer += " " + Ascii::Lower(other) + (other.back() == ';' ? "" : ";");
}

void CQVStyleSheet::StyleUserSelector(const std::string& name, const std::string& text) {
    // The text is the default of the field while loading. For output the selector comes from the
    // stored value, and StyleUserParameters then uses it.
    SetContext(CurrentContext() + " in selector " + text);
    if (m_loading)
        AddText(name, text);
    else
        m_selector = RuleValue(name);
}

void CQVStyleSheet::StyleUserParameters(const std::string& name, const std::string& value) {
    if (m_loading) {
        AddText(name, value);
        return;
    }
    std::string parameters = std::string(Text::TrimBlanks(RuleValue(name)));
    if (!m_selector.empty() && !parameters.empty()) {
        // RuleValue above has already raised an error if no rule is open, so m_section can be read
        // here.
        std::string section = *m_section;
        if (section.rfind("User-user-", 0) == 0)
            section.erase(0, 10);
        std::string property = name.size() > 10 ? name.substr(10) : std::string();
        m_ruleBuffer += "/* " + section + property + " */ " + m_selector + "{" +
                        Ascii::Lower(parameters) + "}" + CrLf;
    }
    // The selector is used up, so the next parameters need a StyleUserSelector call of their own.
    m_selector.clear();
}

// ---- direct output ----

void CQVStyleSheet::StyleComment(const std::string& text) {
    if (!m_loading)
        m_output.append(CrLf).append("/* " + text + " */").append(CrLf);
}

// The direct output goes straight to m_output, past the rule buffer. Inside a rule the text
// therefore appears before that rule, which is written only at StyleEnd, and it appears even if
// the rule is disabled.
void CQVStyleSheet::StyleWrite(const std::string& text) {
    if (!m_loading)
        m_output += text;
}

void CQVStyleSheet::StyleWriteLine(const std::string& text) {
    if (m_loading)
        return;
    // The last semicolon before a closing brace is dropped: "a{b:c;}" becomes "a{b:c}".
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ";}") == 0)
        m_output.append(text, 0, text.size() - 2).append("}");
    else
        m_output += text;
    m_output += CrLf;
}

void CQVStyleSheet::StyleOutputAlt(const std::string& fileName, const std::string& text) {
    if (m_loading)
        return;
    // The name comes from a script: it may only name a file directly in the output folder.
    if (fileName.empty() || fileName.find_first_of("/\\:") != std::string::npos ||
        fileName.find("..") != std::string::npos || m_outputFolder.empty())
        throw QVError(-1, "Invalid style sheet name \"" + fileName + "\"",
                      "CQVStyleSheet.StyleOutputAlt");
    const std::string name = fileName + ".css";
    auto entry = m_altOutputs.find(name);
    // The output folder may already hold this sheet, copied from the input folder: the
    // script's lines are added to it, not written in its place.
    if (entry == m_altOutputs.end())
        entry = m_altOutputs.emplace(name, std::pair(OutputFolderFile(m_outputFolder, name), false))
                    .first;
    // The pair holds the whole text of the sheet and whether it still has to be written. The
    // folder is read only when a name is first used; later calls add to the text held here.
    auto& [lines, changed] = entry->second;
    // The text held for a sheet is in Windows-1252, so the script's UTF-8 is converted before it
    // is added.
    lines += Windows1252::FromUtf8Lossy(text);
    lines += CrLf;
    changed = true;
}

void CQVStyleSheet::WriteAltOutputs() {
    CGroupFile writer(m_outputFolder);
    // The lines are Windows-1252 already: the writer passes them on as they are.
    writer.SetUTF8(true);
    for (auto& [name, output] : m_altOutputs) {
        if (!output.second)
            continue;
        writer.FileOut(name, output.first);
        // The text is kept and only its mark is cleared. A second call skips the sheet, unless
        // more lines came in, in which case it is written again in full.
        output.second = false;
    }
}

void CQVStyleSheet::SubStyleStart(const std::string& selector) {
    if (m_loading)
        return;
    m_subSelector = selector;
    // The main rule's declarations are set aside and the buffer starts empty, so that all
    // declaration methods write into the sub rule without knowing of it.
    m_subAside = std::move(m_ruleBuffer);
    // A moved-from string may hold anything, so it is emptied explicitly.
    m_ruleBuffer.clear();
}

void CQVStyleSheet::SubStyleWrite(const std::string& text) {
    // Adds to whichever rule is being filled: the sub rule between SubStyleStart and SubStyleEnd,
    // the main rule otherwise. The script member StyleOutput leads here too.
    if (!m_loading)
        m_ruleBuffer += text;
}

void CQVStyleSheet::SubStyleEnd() {
    if (m_loading)
        return;
    // The sub rule's text waits here for StyleEnd, and the main rule goes on where it stopped.
    // With "color:red;" set aside and "margin:0;" written since, the buffer holds "color:red;"
    // again and m_subText "margin:0;".
    m_subText = std::move(m_ruleBuffer);
    m_ruleBuffer = std::move(m_subAside);
    m_subAside.clear();
}

void CQVStyleSheet::CopyProperty(const std::string& name, const std::string& newName,
                                 const std::string& suffix) {
    if (m_loading)
        return;
    std::string value =
        ResolveValue(std::string(Text::TrimBlanks(m_writer->GetValue(ReferenceName(name, true)))));
    if (value.empty())
        return;
    std::string property = newName;
    // Without a new name the property keeps the one after the first dot: "theme:box.back-color"
    // gives "back-color".
    if (property.empty()) {
        std::size_t dot = name.find('.');
        property = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    }
    // The ending of the property name decides how the value is written, so "background-color" is
    // normalised as a colour and "background-image" is looked up as a graphic.
    if (EndsWithNoCase(property, "color")) {
        m_ruleBuffer += property + ":" + NormalizeColor(Ascii::Lower(value));
    } else if (EndsWithNoCase(property, "image")) {
        std::string file = GraphicFile(value);
        if (file.empty())
            return;
        m_ruleBuffer += property + ":url(\"" + file + "\")";
    } else {
        m_ruleBuffer += property + ":" + Ascii::Lower(value);
    }
    // The suffix comes before the semicolon, so it can carry something like " !important".
    m_ruleBuffer += suffix + ";";
}

void CQVStyleSheet::CopySpacingProperty(const std::string& name) {
    if (m_loading)
        return;
    std::size_t dot = name.find('.');
    if (dot == std::string::npos)
        return;
    std::string base = name.substr(dot + 1);
    std::string full = ReferenceName(name, true);
    // The section is the full name without the dot and the property. With kind "Page" and sheet
    // "Main", "box.padding" becomes "Page-Main-box.padding" and the section "Page-Main-box"; its
    // four padding sides are then read.
    std::string section = full.substr(0, full.size() - base.size() - 1);
    m_ruleBuffer += GetSideValues(section, base);
}

std::string CQVStyleSheet::StyleValue(const std::string& name) {
    // The name brings its own section, so this works outside a rule as well as while loading.
    return ResolveValue(m_writer->GetValue(ReferenceName(name, true)));
}

std::string CQVStyleSheet::StyleColorValue(const std::string& name) {
    return NormalizeColor(StyleValue(name));
}

bool CQVStyleSheet::StyleConfirmChange(const std::string& properties) {
    std::string text = "This Theme works best with these property settings:||" + properties +
                       "||Change properties as recommended for Theme?";
    std::string shown;
    // Each bar becomes a line break, so "||" shows as an empty line between the parts.
    for (char c : text)
        shown += c == '|' ? std::string(CrLf) : std::string(1, c);
    // When nobody can be asked, the answer is yes.
    return m_confirm ? m_confirm(shown) : true;
}

// ---- definitions ----

namespace {
XmlNode DefinitionSection(CQVDFile& site, const std::string& name) {
    return CQVSiteDocuments::FindSection(site.Documents().Definitions().Root(), name);
}
} // namespace

void CQVStyleSheet::AddNumber(const std::string& name, const std::string& defaultValue) {
    // The Add methods describe a property of the section that StyleRule or StyleSection has
    // opened; calling one outside of these is a script error.
    RequireSection();
    m_writer->AddNumber(DefinitionSection(*m_site, *m_section), name, defaultValue);
}

void CQVStyleSheet::AddText(const std::string& name, const std::string& defaultValue) {
    RequireSection();
    m_writer->AddText(DefinitionSection(*m_site, *m_section), name, defaultValue);
}

void CQVStyleSheet::AddCombo(const std::string& name, const std::string& defaultValue,
                             const std::string& choices) {
    RequireSection();
    m_writer->AddCombo(DefinitionSection(*m_site, *m_section), name, defaultValue, choices);
}

void CQVStyleSheet::AddCheckbox(const std::string& name, const std::string& defaultValue) {
    RequireSection();
    m_writer->AddCheckbox(DefinitionSection(*m_site, *m_section), name, defaultValue);
}

void CQVStyleSheet::AddComment(const std::string& name, const std::string& text) {
    RequireSection();
    m_writer->AddComment(DefinitionSection(*m_site, *m_section), name, text);
}

// ---- the script members ----

namespace {

using S = CQVStyleSheet;

// The fifteen choice families: the plain member writes the fixed property, the Ex member the
// property it is given.
struct ChoiceFamily {
    // The stem of the script names: "TextAlign" gives StyleTextAlign and StyleTextAlignEx.
    const char* member;
    const char* property;
    // Has to be one of ChoiceListNames, since ChoiceList returns an empty list for other names.
    const char* list;
};
constexpr std::array<ChoiceFamily, 15> ChoiceFamilies = {{
    {"BorderCollapse", "border-collapse", "BorderCollapse"},
    {"BorderStyle", "border-style", "BorderStyle"},
    {"Clear", "clear", "Clear"},
    {"Float", "float", "Float"},
    {"FontFamily", "font-family", "FontFamily"},
    {"FontStyle", "font-style", "FontStyle"},
    {"FontVariant", "font-variant", "FontVariant"},
    {"FontWeight", "font-weight", "FontWeight"},
    {"ListStyleType", "list-style-type", "ListStyleType"},
    {"Overflow", "overflow", "Overflow"},
    {"TextAlign", "text-align", "TextAlign"},
    {"TextDecoration", "text-decoration", "TextDecoration"},
    {"TextTransform", "text-transform", "TextTransform"},
    {"VerticalAlign", "vertical-align", "VerticalAlign"},
    {"WhiteSpace", "white-space", "WhiteSpace"},
}};

std::array<std::string, 4> Sides(ScriptArgs a, std::size_t first) {
    // The index of the first side is passed in because StyleMarginAlign has its choice in front of
    // the four values.
    return {Text(a, first), Text(a, first + 1), Text(a, first + 2), Text(a, first + 3)};
}

// A member that returns nothing.
template <typename F>
ScriptMemberTable<S>::Getter Sub(std::size_t count, F f) {
    return [count, f](S& s, ScriptArgs a) {
        // The check runs before the member's own code, so a call with a wrong number of arguments
        // changes nothing.
        CheckArgs(a, count);
        f(s, a);
        return ScriptVariant();
    };
}

template <typename F>
ScriptMemberTable<S>::Getter Fn(std::size_t count, F f) {
    return [count, f](S& s, ScriptArgs a) {
        CheckArgs(a, count);
        return ScriptVariant(f(s, a));
    };
}

void AddChoiceFamilies(ScriptMemberTable<S>& table) {
    for (const ChoiceFamily& family : ChoiceFamilies) {
        const std::string property = family.property;
        const std::string list = family.list;
        const bool weight = property == "font-weight";
        auto value = [weight](ScriptArgs a, std::size_t n) {
            std::string v = Text(a, n);
            // CSS has no font weight "medium", so this default is recorded as "Normal", which
            // StylePlain later writes as 400.
            return weight && ScriptText::EqualsIgnoreCase(v, "medium") ? std::string("Normal") : v;
        };
        if (property == "font-family") {
            // The plain font member offers the list "fonts:current", while its Ex member below
            // uses the list from the ini file, the one without "Inherit".
            table.Get("StyleFontFamily", Sub(1, [](S& s, ScriptArgs a) {
                          s.StyleChoice("font-family", Text(a, 0), "fonts:current");
                      }));
        } else {
            table.Get(std::string("Style") + family.member,
                      Sub(1, [property, list, value](S& s, ScriptArgs a) {
                          s.StyleChoice(property, value(a, 0), s.ChoiceList(list));
                      }));
        }
        table.Get(std::string("Style") + family.member + "Ex",
                  Sub(2, [list, value](S& s, ScriptArgs a) {
                      s.StyleChoice(Text(a, 0), value(a, 1), s.ChoiceList(list));
                  }));
    }
}

ScriptMemberTable<S> MakeMembers() {
    ScriptMemberTable<S> t;
    // ThemeChange is the only member here with a Let; all the others, methods included, are
    // registered through Get.
    t.Get("ThemeChange", Fn(0, [](S& s, ScriptArgs) { return s.ThemeChange; }))
        .Let("ThemeChange",
             [](S& s, ScriptArgs, const ScriptVariant& v) { s.ThemeChange = v.ToBool(); })
        .Get("LoadingStyles", Fn(0, [](S& s, ScriptArgs) { return s.LoadingStyles(); }))
        .Get("StyleBorderRadius", Sub(1,
                                      [](S& s, ScriptArgs a) {
                                          // The pattern repeats below: the argument is the default
                                          // recorded while loading, and for output it is ignored
                                          // in favour of the stored value.
                                          if (s.LoadingStyles())
                                              s.AddNumber("border-radius",
                                                          std::to_string(Long(a, 0)));
                                          else
                                              s.StylePlain("border-radius", "px");
                                      }))
        .Get("StyleRadiusParameters",
             Fn(2, [](S&, ScriptArgs a) { return Text(a, 0) + ":" + Text(a, 1) + "px;"; }))
        .Get("StyleBorderWidth", Sub(1,
                                     [](S& s, ScriptArgs a) {
                                         if (s.LoadingStyles())
                                             s.AddNumber("border-width", Text(a, 0));
                                         else
                                             s.StylePlain("border-width", "px");
                                     }))
        .Get("StyleBoxShadow", Sub(1,
                                   [](S& s, ScriptArgs a) {
                                       if (s.LoadingStyles())
                                           s.AddText("box-shadow", Text(a, 0));
                                       else
                                           s.StylePlain("box-shadow", "");
                                   }))
        .Get("StyleCheckbox", Sub(2,
                                  [](S& s, ScriptArgs a) {
                                      // A checkbox has no CSS of its own, so the call does nothing
                                      // when the sheet is written.
                                      if (s.LoadingStyles())
                                          s.AddCheckbox(Text(a, 0), std::to_string(Long(a, 1)));
                                  }))
        .Get("StyleColor", Sub(2, [](S& s, ScriptArgs a) { s.StyleColor(Text(a, 0), Text(a, 1)); }))
        .Get("StyleComment", Sub(1, [](S& s, ScriptArgs a) { s.StyleComment(Text(a, 0)); }))
        .Get("StyleCommentToUI", Sub(2,
                                     [](S& s, ScriptArgs a) {
                                         if (s.LoadingStyles())
                                             s.AddComment(Text(a, 0), Text(a, 1));
                                     }))
        .Get("StyleEnabled", Sub(1, [](S& s, ScriptArgs a) { s.StyleEnabled(Long(a, 0)); }))
        .Get("StyleEnd", Sub(0, [](S& s, ScriptArgs) { s.StyleEnd(false); }))
        .Get("StyleUserEnd", Sub(0, [](S& s, ScriptArgs) { s.StyleEnd(true); }))
        .Get("StyleImage",
             Sub(3, [](S& s, ScriptArgs a) { s.StyleImage(Text(a, 0), Text(a, 1), Text(a, 2)); }))
        .Get("StyleMargin", Sub(4, [](S& s, ScriptArgs a) { s.StyleSides("margin", Sides(a, 0)); }))
        .Get("StyleMarginAlign",
             Sub(5, [](S& s, ScriptArgs a) { s.StyleMarginAlign(Text(a, 0), Sides(a, 1)); }))
        .Get("StyleName", Sub(1, [](S& s, ScriptArgs a) { s.StyleComment(Text(a, 0)); }))
        .Get("StyleNumber", Sub(2,
                                [](S& s, ScriptArgs a) {
                                    if (s.LoadingStyles())
                                        s.AddNumber(Text(a, 0), std::to_string(Long(a, 1)));
                                    else
                                        s.StylePlain(Text(a, 0), "px");
                                }))
        .Get("StyleOther", Sub(1, [](S& s, ScriptArgs a) { s.StyleOther(Text(a, 0)); }))
        .Get("StylePadding",
             Sub(4, [](S& s, ScriptArgs a) { s.StyleSides("padding", Sides(a, 0)); }))
        .Get("StyleRule",
             Sub(3, [](S& s, ScriptArgs a) { s.StyleRule(Text(a, 0), Text(a, 1), Text(a, 2)); }))
        .Get("StyleRuleUser",
             Sub(2, [](S& s, ScriptArgs a) { s.StyleRuleUser(Text(a, 0), Long(a, 1)); }))
        .Get("StyleSection", Sub(1, [](S& s, ScriptArgs a) { s.StyleSection(Text(a, 0)); }))
        .Get("StyleSelector", Sub(1, [](S& s, ScriptArgs a) { s.StyleSelector(Text(a, 0)); }))
        .Get("StyleSubMenu", Sub(0,
                                 [](S& s, ScriptArgs) {
                                     // A complete rule in one call. It has neither selector nor
                                     // declarations, so it adds no CSS; it exists for its two
                                     // settings. StyleEnd closes it, so that later calls do not
                                     // land in its section.
                                     s.StyleRule("SubMenu", "submenu", "SubMenu properties");
                                     if (s.LoadingStyles()) {
                                         s.AddCheckbox("Show MenuBar SubMenu Indicator", "1");
                                         s.AddCheckbox("Show SideBar SubMenu Indicator", "1");
                                     }
                                     s.StyleEnd(false);
                                 }))
        .Get("StyleText", Sub(2,
                              [](S& s, ScriptArgs a) {
                                  if (s.LoadingStyles())
                                      s.AddText(Text(a, 0), Text(a, 1));
                                  else
                                      s.StylePlain(Text(a, 0), "");
                              }))
        .Get("StyleColorAttribute", Fn(2,
                                       [](S& s, ScriptArgs a) {
                                           std::string color = s.StyleColorValue(Text(a, 1));
                                           // An empty colour gives an empty text and not a
                                           // property without a value. The semicolon is left to
                                           // the script.
                                           return color.empty() ? color : Text(a, 0) + ":" + color;
                                       }))
        .Get("StyleColorValue",
             Fn(1, [](S& s, ScriptArgs a) { return s.StyleColorValue(Text(a, 0)); }))
        .Get("GetColorOrDefault", Fn(2,
                                     [](S& s, ScriptArgs a) {
                                         std::string color = s.StyleColorValue(Text(a, 0));
                                         return color.empty() ? Text(a, 1) : color;
                                     }))
        .Get("StyleThreeColors", Fn(3,
                                    [](S& s, ScriptArgs a) {
                                        return "background-color:" + s.StyleColorValue(Text(a, 0)) +
                                               ";" +
                                               "border-color:" + s.StyleColorValue(Text(a, 1)) +
                                               ";" + "color:" + s.StyleColorValue(Text(a, 2)) + ";";
                                    }))
        .Get("StyleAttribute", Fn(2,
                                  [](S& s, ScriptArgs a) {
                                      std::string value = s.StyleValue(Text(a, 1));
                                      return value.empty() ? value : Text(a, 0) + ":" + value;
                                  }))
        .Get("StyleValue", Fn(1, [](S& s, ScriptArgs a) { return s.StyleValue(Text(a, 0)); }))
        .Get("StyleOutput", Sub(1, [](S& s, ScriptArgs a) { s.SubStyleWrite(Text(a, 0)); }))
        .Get("StyleMediaStart", Sub(1,
                                    [](S& s, ScriptArgs a) {
                                        // The brace stays open until StyleMediaEnd. Both lines go
                                        // directly to m_output, so the rules ended between the two
                                        // calls fall inside the block. 768 gives "@media only
                                        // screen and (min-width:768px){".
                                        s.StyleWriteLine("@media only screen and (min-width:" +
                                                         std::to_string(Long(a, 0)) + "px){");
                                    }))
        .Get("StyleMediaEnd", Sub(0, [](S& s, ScriptArgs) { s.StyleWriteLine("}"); }))
        .Get("StyleWriteLine", Sub(1, [](S& s, ScriptArgs a) { s.StyleWriteLine(Text(a, 0)); }))
        .Get("StyleWrite", Sub(1, [](S& s, ScriptArgs a) { s.StyleWrite(Text(a, 0)); }))
        .Get("StyleOutputAlt",
             Sub(2, [](S& s, ScriptArgs a) { s.StyleOutputAlt(Text(a, 0), Text(a, 1)); }))
        .Get("GetSpacingValue",
             Fn(1, [](S& s, ScriptArgs a) { return s.GetSpacingValue(Text(a, 0)); }))
        .Get("SubStyleStart", Sub(1, [](S& s, ScriptArgs a) { s.SubStyleStart(Text(a, 0)); }))
        .Get("SubStyleWrite", Sub(1, [](S& s, ScriptArgs a) { s.SubStyleWrite(Text(a, 0)); }))
        .Get("SubStyleEnd", Sub(0, [](S& s, ScriptArgs) { s.SubStyleEnd(); }))
        .Get("CopyProperty",
             Sub(2, [](S& s, ScriptArgs a) { s.CopyProperty(Text(a, 0), "", Text(a, 1)); }))
        .Get("CopyPropertyEx",
             Sub(3, [](S& s, ScriptArgs a) { s.CopyProperty(Text(a, 0), Text(a, 1), Text(a, 2)); }))
        .Get("CopySpacingProperty",
             Sub(2, [](S& s, ScriptArgs a) { s.CopySpacingProperty(Text(a, 0)); }))
        .Get("StyleUserParameters",
             Sub(2, [](S& s, ScriptArgs a) { s.StyleUserParameters(Text(a, 0), Text(a, 1)); }))
        .Get("StyleUserSelector",
             Sub(2, [](S& s, ScriptArgs a) { s.StyleUserSelector(Text(a, 0), Text(a, 1)); }))
        .Get("SetProperty",
             Sub(2, [](S& s, ScriptArgs a) { s.SetProperty(Text(a, 0), Text(a, 1)); }))
        .Get("GetProperty", Fn(1, [](S& s, ScriptArgs a) { return s.GetProperty(Text(a, 0)); }))
        .Get("StyleConfirmChange",
             Fn(1, [](S& s, ScriptArgs a) { return s.StyleConfirmChange(Text(a, 0)); }))
        .Get("MaxOf", Fn(2, [](S&, ScriptArgs a) { return std::max(Long(a, 0), Long(a, 1)); }))
        .Get("MinOf", Fn(2, [](S&, ScriptArgs a) { return std::min(Long(a, 0), Long(a, 1)); }));
    AddChoiceFamilies(t);
    return t;
}

const ScriptMemberTable<S>& Members() {
    // The table is built on the first call and shared by all objects of the class. It holds no
    // state of a sheet: each entry gets the object it works on as an argument.
    static const ScriptMemberTable<S> table = MakeMembers();
    return table;
}

} // namespace

ScriptVariant CQVStyleSheet::GetMember(std::string_view name, ScriptArgs args) {
    return Members().Call(*this, name, args);
}

void CQVStyleSheet::SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) {
    Members().Assign(*this, name, args, value);
}

bool CQVStyleSheet::HasMember(std::string_view name) const {
    return Members().Has(name);
}
