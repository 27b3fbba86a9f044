#pragma once

#include "narrative/ITMGSV.h"
#include "platform/base/TextHash.h"
#include "tmg/TMG_Utilities.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class ITMGSentenceHooks;
class ITMGSentenceHost;
class CTMGWitnessList;

// The sentence engine: expands one TMG sentence template (variables in square brackets,
// optional groups in angle brackets with "|" alternatives, printer codes, escapes) into one
// narrative sentence of HTML, and turns the printer codes, hidden text and pair codes of free
// TMG texts and source templates into HTML. Values come from an ITMGSV dispatcher.
//
// Marker characters (NarrativeText.h) travel in the text while it is built: the result of
// FormatTag keeps only the citation point (code 2); callers put the citation marks there and
// then remove every character of code 6 or below.
//
// Not re-entrant: the token arrays are shared by all operations of one object.
class CTMGSentenceFormat {
public:
    static constexpr int32_t MaxTokens = 6144;

    enum TokenKind : int32_t {
        KindDropped = 0,
        KindText = 1,
        KindEnd = 2,
        KindGroupStart = 3,
        KindGroupEnd = 4,
        KindVariable = 5,
        KindGroupVariable = 6,
        KindGroupText = 7
    };

    CTMGSentenceFormat();

    // ---- wiring (all references are borrowed and must outlive their use)
    ITMGSV* Dispatcher() const { return m_dispatcher; }
    void SetDispatcher(ITMGSV* dispatcher) { m_dispatcher = dispatcher; }
    void SetWitnessList(CTMGWitnessList* witnesses) { m_witnesses = witnesses; }
    void SetMemoHandler(ITMGSentenceHooks* memo) { m_memo = memo; }
    void SetPlaceHandler(ITMGSentenceHooks* place) { m_place = place; }
    void SetHost(ITMGSentenceHost* host) { m_host = host; }
    // Line breaks are written "<br/>" for XHTML sites, "<br>" otherwise.
    void SetXHTML(bool isXHTML) { m_tagClose = isXHTML ? "/>" : ">"; }

    void SetSentenceEndingParenthesis(std::string_view value);
    bool TextIsHTML() const { return m_textIsHTML; }
    void SetTextIsHTML(bool value) { m_textIsHTML = value; }
    void SetScriptEMail(bool value) { m_scriptEMail = value; }

    // ---- sentences
    // The sentence of a tag: any type with Sentence, Per1 and Per2 (the tag record).
    template <typename Tag>
    std::string FormatTag(const Tag& tag, CTMGPersonLoader* person, bool noFinalPeriod) {
        return FormatSentence(&tag, tag.Sentence, tag.Per1 != 0 && tag.Per2 != 0, person,
                              noFinalPeriod);
    }
    // The sentence of a template for tag (passed through to the handlers; may be null).
    // bothPrincipals chooses the last alternative of groups with alternatives.
    std::string FormatSentence(const CTMGTag* tag, std::string_view sentenceTemplate,
                               bool bothPrincipals, CTMGPersonLoader* person, bool noFinalPeriod);

    // ---- free texts
    std::string RemoveHiddenText(std::string_view text);
    std::string PrinterCodesToHTML(const CTMGTag* tag, std::string_view text);
    std::string FormatText(std::string_view text);
    std::string FormatTextForTag(const CTMGTag* tag, CTMGPersonLoader* person,
                                 std::string_view text);
    // The footnote text of a source template, variables resolved by sourceHandler.
    std::string FormatSourceTemplate(ITMGSV& sourceHandler, std::string_view sourceTemplate);

    // ---- the steps, open for tests of their rules
    void TokenizeTemplate(std::string_view text, bool keepBlankBeforeGroup);
    const std::vector<Token>& TemplateTokens() const { return m_tokens; }
    int32_t TemplateTokenCount() const { return m_tokenCount; }
    bool IsSentenceStart(std::string_view text) const;
    // Signed 1-based byte position of the closing full stop (see the .cpp).
    int32_t FindPeriodPosition(std::string& text, bool allowReplace, bool periodBefore,
                               char finalCode) const;
    static bool KeepLastCitationPoint(std::string& text);
    std::string ApplyReplacements(std::string_view text) const;

    // The pair-code handlers. contentIsHTML: the content was built from handler values,
    // which are HTML already; otherwise it is raw text and its shown part is escaped.
    // Addresses are always escaped, and links take only http, https and mailto.
    std::string CitationCode(std::string_view content);
    std::string EmailCode(std::string_view content, bool contentIsHTML = false);
    std::string PageHrefCode(std::string_view content);
    std::string PageLinkCode(std::string_view content, bool contentIsHTML = false);
    std::string WebCode(std::string_view content, bool contentIsHTML = false);

private:
    void AdjustCodeTokens(std::vector<Token>& tokens, int32_t first, int32_t last) const;
    void TokenizeCodes(std::vector<Token>& tokens, int32_t& count, std::string_view text,
                       bool keepEscapes) const;
    std::string CollectCodeText(const std::vector<Token>& tokens, int32_t count,
                                int32_t& index) const;
    std::string EvaluateTokens(int32_t first, int32_t last, const CTMGTag* tag, bool& noFinalPeriod,
                               bool plus);
    // The value of a code or variable token of the template; may move index past a pair.
    std::string TokenValue(int32_t& index, int32_t last, const CTMGTag* tag, bool& noFinalPeriod,
                           const std::string& sentence);
    int32_t FindClosingToken(int32_t first, int32_t last, std::string_view closing) const;
    std::string PairCode(std::string_view opening, std::string_view content, bool contentIsHTML);
    void AppendText(std::string& sentence, std::string piece, bool& plus) const;
    std::string LineBreak() const { return "<br" + m_tagClose; }
    std::string FinishSentence(std::string text) const;
    bool AnyReplacementIn(std::string_view text) const;
    // A sentence template as FormatSentence evaluates it: hidden text removed, tokenised.
    struct PreparedTemplate {
        std::vector<Token> Tokens;
        char FinalChar = '.';
    };
    // The prepared form of a template, made once: a build formats thousands of sentences from
    // the few templates of its tag types and roles.
    const PreparedTemplate& Prepare(std::string_view sentenceTemplate);

    ITMGSV* m_dispatcher = nullptr;
    CTMGWitnessList* m_witnesses = nullptr;
    ITMGSentenceHooks* m_memo = nullptr;
    ITMGSentenceHooks* m_place = nullptr;
    ITMGSentenceHost* m_host = nullptr;
    std::string m_tagClose = ">";

    bool m_textIsHTML = false;
    bool m_scriptEMail = false;
    std::string m_emailLinkText = "e-mail address";
    bool m_periodBefore = false;
    int16_t m_capitals = 0;
    bool m_bothPrincipals = false; // of the tag being formatted

    std::vector<Token> m_tokens;
    int32_t m_tokenCount = 0;
    std::vector<Token> m_codeTokens;
    int32_t m_codeTokenCount = 0;

    std::array<bool, 256> m_templateSet{};
    std::array<bool, 256> m_codeSet{};
    std::array<bool, 128> m_scanSet{};
    std::vector<std::pair<std::string, std::string>> m_replacements;
    // The first and the second characters of the replacements' texts.
    std::array<bool, 256> m_replacementStarts{};
    std::array<bool, 256> m_replacementSeconds{};

    static constexpr std::size_t MaxPreparedTemplates = 4096;
    std::unordered_map<std::string, PreparedTemplate, TextHash, std::equal_to<>> m_prepared;
    std::string m_droppedCodes;
};
