#pragma once

#include "platform/script/IScriptObject.h"
#include "sitedef/CQVProperty.h"
#include "sitedef/CQVSections.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class CFileChoice;
class CQVDFile;
class CQVScriptHost;
class CQVTheme;

// The "StyleSheet" object of style-sheet scripts (.qvs). One script serves two purposes: run
// in loading mode its calls add the rule sections and style properties the property editor
// shows; run in making mode the same calls read the values the site holds for them and write
// CSS. References name other sheets' properties ("theme:body.color", "system:...",
// "menu:..."); values may themselves be "theme:" or "system:" references, followed at most
// twelve deep so a property that names itself cannot loop.
class CQVStyleSheet : public IScriptObject {
public:
    static constexpr int MaxReferenceDepth = 12;
    static constexpr std::size_t OutputChunk = 32768;

    // iniChoice is the settings file choice; its fifteen CSS choice lists are read once here.
    CQVStyleSheet(CQVDFile& site, CFileChoice& iniChoice);

    // Where the current theme's property prefix comes from; a rule error names its rule
    // through the host's script context; StyleOutputAlt writes into the output folder; image
    // values name site graphics that graphicFileName turns into file names ("" when none);
    // StyleConfirmChange asks through confirm (true for Yes).
    void SetTheme(const CQVTheme* theme) { m_theme = theme; }
    void SetScriptHost(CQVScriptHost* host) { m_host = host; }
    void SetOutputFolder(const std::string& folder) { m_outputFolder = folder; }
    void SetGraphicFileName(std::function<std::string(const std::string&)> finder) {
        m_graphicFileName = std::move(finder);
    }
    void SetConfirm(std::function<bool(const std::string&)> confirm) {
        m_confirm = std::move(confirm);
    }

    // ---- what the program uses ----
    // A new property writer and no rule; the CSS output, the choice lists, the parent name
    // and a pending sub-style stay.
    void Reset();
    void ClearOutput() { m_output.clear(); }
    const std::string& Output() const { return m_output; }
    const std::string& Kind() const { return m_kind; }
    // Also the section loading mode adds rules under.
    void SetKind(const std::string& kind);
    void SetSheetName(const std::string& name) { m_sheetName = name; }
    bool LoadingStyles() const { return m_loading; }
    void SetLoadingStyles(bool loading) { m_loading = loading; }
    bool ThemeChange = false;
    // The "FontFamily" list, without "Inherit".
    const std::string& FontFamilyChoices() const { return m_fontFamilyChoices; }
    std::string ResolveValue(const std::string& value);
    static std::string NormalizeColor(const std::string& text);

    // ---- the script members ----
    std::string GetSpacingValue(const std::string& value);
    std::string GetSideValues(const std::string& sectionName, const std::string& base);
    void StyleRule(const std::string& ruleName, const std::string& ruleCode,
                   const std::string& ruleDescription, bool userRule = false);
    void StyleRuleUser(const std::string& userStyleType, int32_t ruleNumber);
    void StyleEnd(bool userRule = false);
    void StyleSection(const std::string& text);
    void StyleSelector(const std::string& text);
    void StyleEnabled(int32_t value);
    // A choice family: the combo in loading mode, the plain declaration in making mode.
    void StyleChoice(const std::string& cssProperty, const std::string& value,
                     const std::string& choices);
    void StylePlain(const std::string& cssProperty, const std::string& unit);
    void StyleColor(const std::string& name, const std::string& defaultValue);
    void StyleImage(const std::string& name, const std::string& value, const std::string& suffix);
    void StyleSides(const std::string& base, const std::array<std::string, 4>& defaults);
    void StyleMarginAlign(const std::string& choice, const std::array<std::string, 4>& defaults);
    void StyleOther(const std::string& value);
    void StyleUserSelector(const std::string& name, const std::string& text);
    void StyleUserParameters(const std::string& name, const std::string& value);
    void StyleComment(const std::string& text);
    void StyleWrite(const std::string& text);
    void StyleWriteLine(const std::string& text);
    // A line for another style sheet of the output folder: kept after what the folder held of
    // that sheet when it first got a line (a copy from the input folder), and written with
    // WriteAltOutputs.
    void StyleOutputAlt(const std::string& fileName, const std::string& text);
    // Writes each other style sheet that got lines since the last call, with all its lines.
    void WriteAltOutputs();
    // Forgets the other style sheets' lines (their files are deleted with the site's CSS).
    void ClearAltOutputs() { m_altOutputs.clear(); }
    void SubStyleStart(const std::string& selector);
    void SubStyleWrite(const std::string& text);
    void SubStyleEnd();
    void CopyProperty(const std::string& name, const std::string& newName,
                      const std::string& suffix);
    void CopySpacingProperty(const std::string& name);
    std::string StyleValue(const std::string& name);
    std::string StyleColorValue(const std::string& name);
    bool StyleConfirmChange(const std::string& properties);
    // A value by full name as the site holds it (else its default), without references.
    std::string GetProperty(const std::string& name) const { return m_writer->GetValue(name); }
    // Changes a value the site holds; a name it does not hold changes nothing.
    void SetProperty(const std::string& name, const std::string& value) {
        m_writer->SetValue(name, value);
    }

    // ---- the definitions a loading run adds ----
    void AddNumber(const std::string& name, const std::string& defaultValue);
    void AddText(const std::string& name, const std::string& defaultValue);
    void AddCombo(const std::string& name, const std::string& defaultValue,
                  const std::string& choices);
    void AddCheckbox(const std::string& name, const std::string& defaultValue);
    void AddComment(const std::string& name, const std::string& text);
    // The full property name ("Section.Property") that a member argument names.
    std::string ReferenceName(const std::string& name, bool allowMenu) const;
    // The list of a choice family ("BorderStyle" ...), "Inherit" first where it belongs.
    const std::string& ChoiceList(const std::string& listName) const;
    // The current rule's value of a property (error 91 when no rule is open).
    std::string RuleValue(const std::string& propertyName);

    // IScriptObject
    std::string TypeName() const override { return "CQVStyleSheet"; }
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    void SetMember(std::string_view name, ScriptArgs args, const ScriptVariant& value) override;
    bool HasMember(std::string_view name) const override;

private:
    std::string Resolve(const std::string& value);
    std::string ReadResolved(const std::string& sectionName, const std::string& property);
    std::string GraphicFile(const std::string& name) const;
    const std::string& SheetContext();
    std::string CurrentContext();
    void SetContext(std::string context);
    void RequireSection() const;
    std::string SectionName(const std::string& code) const;

    CQVDFile* m_site;
    const CQVTheme* m_theme = nullptr;
    CQVScriptHost* m_host = nullptr;
    std::string m_outputFolder;
    // The other style sheets' text so far, and whether it changed since it was last written.
    std::map<std::string, std::pair<std::string, bool>> m_altOutputs;
    std::function<std::string(const std::string&)> m_graphicFileName;
    std::function<bool(const std::string&)> m_confirm;

    std::optional<CQVProperty> m_writer;
    CQVSections m_sections;
    // The rule or group section being defined (loading) or the rule being made (making);
    // in making mode the name is "" when the sheet's definitions were never loaded.
    std::optional<std::string> m_section;
    std::string m_parentName;
    std::string m_selector;
    bool m_loading = false;
    std::string m_kind;
    std::string m_sheetName;
    std::string m_sheetContext;
    std::string m_context;
    bool m_ruleEnabled = true;
    std::string m_output;
    std::string m_ruleBuffer;
    std::string m_subSelector;
    std::string m_subText;
    std::string m_subAside;
    std::array<std::string, 15> m_choiceLists;
    std::string m_fontFamilyChoices;
    int m_depth = 0;
};
