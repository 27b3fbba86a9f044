#pragma once

#include "tmg/CTMGNumberTable.h"
#include "tmg/TMG_Utilities.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CTMGDB;

// The data set's TMG name and place styles, compiled once into one flat token table and then
// applied to the part values of names and places as often as asked.
//
// Every style has five templates (sub-styles 0 to 4: output, surname sort, surname display,
// given-name sort, given-name display; a place style's sub-style 2 is the project's short place
// template). Formatting is one forward walk over a template's tokens.
class CTMGStyleFormatter {
public:
    static constexpr int32_t MaxTokens = 4095;
    // Name templates carry this character in place of each comma, so that blanks before a
    // comma can be removed and the surname head found after formatting.
    static constexpr char CommaMarker = '\x06';

    // Token kinds.
    enum Kind : int32_t {
        KindLabel = 0,
        KindLiteral = 1,
        KindEnd = 2,
        KindGroupStart = 3,
        KindGroupEnd = 4,
        KindPart = 5,
        KindGroupPart = 6,
        KindGroupLiteral = 7,
        KindPartBlank = 8,
        KindPartParens = 9,
        KindPartParensBlank = 10,
        KindCommaPart = 11
    };

    CTMGStyleFormatter();

    // Compiles every name and place style of the open data set (built-in styles 1 and 2 for
    // projects before TMG 5). Unresolvable part labels are reported as one error after all
    // styles are compiled; the styles stay loaded and those parts format as nothing.
    void LoadStyles(CTMGDB& db);
    void Reset();

    // Escapes text of the name (part values and the style's own text) for where the name goes.
    using Escape = std::function<std::string(std::string_view)>;

    // parts and wraps are indexed by name part (0 Title .. 8 SortGiven); a wrap that is not
    // empty has every "|" replaced by the part's value when that value is not empty. escape,
    // when given, applies to the part values and the style's text, never to the wraps, which
    // are the caller's markup.
    std::string FormatName(std::span<const std::string> parts, std::span<const std::string> wraps,
                           int32_t styleId, int32_t subStyle, const Escape& escape = {});
    // parts are indexed by place part (0 Addressee .. 9 Temple).
    std::string FormatPlace(std::span<const std::string> parts, int32_t styleId,
                            int32_t subStyle) const;

    // The text before the first comma of the name last formatted with sub-style 1 or 2.
    const std::string& SurnamePart() const { return m_surnamePart; }

    int32_t GetFirstTokenForStyle(int32_t styleId, int32_t subStyle, const std::string& what,
                                  std::span<const std::string> parts) const;

    // The compiled tokens (tests and diagnostics).
    const std::vector<Token>& Tokens() const { return m_tokens; }

private:
    struct StyleRow;

    void LoadTableStyles(CTMGDB& db);
    void LoadBuiltInStyles(CTMGDB& db);
    void CompileStyle(const StyleRow& row, const std::string& shortPlaceTemplate, bool builtIn);
    int32_t CompileTemplate(const std::string& text, const std::string& label, bool isName);
    void ResolveParts(int32_t first, const std::vector<std::string>& partList, bool builtIn,
                      const std::string& compiledText, const std::string& context);
    void NamePass(int32_t first);
    void PlacePass(int32_t first);
    void RemoveTokens(int32_t at, int32_t n);
    void Emit(int32_t kind, const std::string& text);
    std::string FormatNameTokens(std::span<const std::string> parts,
                                 std::span<const std::string> wraps, int32_t styleId,
                                 int32_t subStyle, const Escape& escape);

    std::vector<Token> m_tokens; // Token::Extra holds the resolved part number
    int32_t m_count = 0;
    CTMGNumberTable<int32_t> m_styleSlot;           // by StyleID; covers none until loaded
    std::vector<std::vector<int32_t>> m_firstToken; // by sub-style, then slot
    int32_t m_nextSlot = 0;
    bool m_specialParens = false;
    std::string m_report;
    std::string m_surnamePart;
};
