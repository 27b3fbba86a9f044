/*
 * Builds one finished sentence from a template and a tag. FormatSentence takes the template's
 * tokens from Prepare, which caches them, lets EvaluateTokens walk them and fetch values from the
 * dispatcher, then places the closing full stop and the citation point. Special characters such as
 * TemplatePeriod, NameEnd and SkipEnd travel inside the text as notes for the later steps, and
 * FinishSentence strips those that must not reach the reader. The token array, the capitals
 * counter and the both-principals flag are shared by these steps, so the object handles one
 * sentence at a time, and a dispatcher must be set first.
 */
#include "narrative/CTMGSentenceFormat.h"

#include "foundation/Utility.h"
#include "narrative/CTMGWitnessList.h"
#include "narrative/ITMGSentenceHooks.h"
#include "narrative/ITMGSentenceHost.h"
#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"
#include "platform/base/Utf8.h"

#include <algorithm>
#include <cstdlib>

using namespace NarrativeText;

namespace {

// Lies outside ASCII and so outside the part of m_scanSet the scans consult; they compare it
// separately.
constexpr char32_t NbspCode = 0xA0;

// The start of the character that ends at byte end, and its code point.
std::size_t PreviousChar(std::string_view text, std::size_t end, char32_t& cp) {
    // The end must be above 0. Steps back over continuation bytes to at most four bytes in all,
    // then decodes forward; a result that does not stop exactly at end is rejected, so each call
    // still moves back by at least one byte.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && end - start < 4)
        --start;
    std::size_t pos = start;
    cp = Utf8::Decode(text, pos);
    if (pos != end) { // not a well-formed character: take the byte alone
        start = end - 1;
        cp = static_cast<unsigned char>(text[start]);
    }
    return start;
}

// Group text that starts with one of these gets no blank put in front of it. The blank itself is
// in the set, so it is not doubled.
bool InPunctuationSet(char c) {
    return c == TemplatePeriod || c == '.' || c == ',' || c == '\'' || c == '"' || c == ' ' ||
           c == ';' || c == ':' || c == ')';
}

// A colon at either end marks a code: "CAP:" opens, ":CAP" closes, ":NP:" stands alone.
bool IsCode(std::string_view text) {
    return !text.empty() && (text.front() == ':' || text.back() == ':');
}

} // namespace

CTMGSentenceFormat::CTMGSentenceFormat() {
    for (char c : std::string_view("<>[]|\\"))
        m_templateSet[static_cast<unsigned char>(c)] = true;
    for (char c : std::string_view("\n\r[]{}\\"))
        m_codeSet[static_cast<unsigned char>(c)] = true;
    // Characters the backward scans look at or pass over. At depth 0 a scan ends at the first
    // character that is not in this set.
    for (int code : {1, 2, 3, 4, 5, 7, 10, 13, 32})
        m_scanSet[static_cast<std::size_t>(code)] = true;
    for (char c : std::string_view("!\"'),.:?<>[]"))
        m_scanSet[static_cast<unsigned char>(c)] = true;

    // The second mark of a pair wins, with or without a blank between them: "Ohio, ." becomes
    // "Ohio." and "(Ohio,)" becomes "(Ohio)".
    static constexpr std::pair<char, char> pairs[] = {
        {',', ','}, {',', '.'}, {',', ')'}, {',', ':'}, {',', ';'}, {'.', ';'}, {';', '.'}};
    for (auto [first, second] : pairs) {
        m_replacements.emplace_back(std::string{first, second}, std::string(1, second));
        m_replacements.emplace_back(std::string{first, ' ', second}, std::string(1, second));
    }
    m_replacements.emplace_back(".</a>.", ".</a>");
    // A linked name ends in the span of its last part: "Jr.</span></a>" takes no second stop.
    m_replacements.emplace_back(".</span></a>.", ".</span></a>");
    // Reads the first two characters, so every search text needs at least two.
    for (const auto& [find, replacement] : m_replacements) {
        m_replacementStarts[static_cast<unsigned char>(find[0])] = true;
        m_replacementSeconds[static_cast<unsigned char>(find[1])] = true;
    }

    // Each code is enclosed in bars and looked up with its bars, so that part of a longer code
    // does not match.
    m_droppedCodes = "|+|FONTT:|:FONTT|FONTD:|:FONTD|FONTL:|:FONTL|FONTM:|"
                     ":FONTM|FONTE:|:FONTE|FONTB:|:FONTB|FONTP:|:FONTP|:NOBIRTHPLACES:|COLOR:|"
                     ":COLOR|";
    m_tokens.reserve(256);
    m_codeTokens.reserve(256);
}

// Only this exact setting, apart from outer blanks, puts the full stop inside a closing
// parenthesis; other texts put it after.
void CTMGSentenceFormat::SetSentenceEndingParenthesis(std::string_view value) {
    m_periodBefore = Text::TrimBlanks(value) == "Period Before";
}

// ---- template tokenising

void CTMGSentenceFormat::TokenizeTemplate(std::string_view text, bool keepBlankBeforeGroup) {
    // Appends behind the tokens already counted, so a caller that wants a fresh list sets
    // m_tokenCount to 0 first. The start is kept for AdjustCodeTokens.
    const int32_t first = m_tokenCount;
    bool inGroup = false;
    bool escaped = false;
    std::string buffer;

    auto add = [&](int32_t kind, const std::string& tokenText, int32_t endIndex = 0) {
        TMG_Utilities::Tokens_Add(m_tokens, m_tokenCount, MaxTokens, kind, tokenText);
        m_tokens[static_cast<std::size_t>(m_tokenCount - 1)].EndIndex = endIndex;
    };
    // The blank that separated a group from the text before it travels with the group.
    auto storeGroupText = [&]() {
        if (buffer.empty())
            return;
        bool afterGroupVariable =
            m_tokenCount > 0 &&
            m_tokens[static_cast<std::size_t>(m_tokenCount - 1)].Kind == KindGroupVariable;
        // Puts back the blank that was taken off the text before the group. In "was born <on [D]>"
        // the text becomes "was born" and the group text " on ", so a group that is left out
        // leaves no stray blank behind.
        if (!afterGroupVariable && !InPunctuationSet(buffer.front()))
            buffer.insert(buffer.begin(), ' ');
        add(KindGroupText, buffer);
        buffer.clear();
    };
    auto storeText = [&]() {
        if (inGroup)
            storeGroupText();
        else if (!buffer.empty())
            add(KindText, buffer);
        buffer.clear();
    };

    for (char c : text) {
        if (escaped || !m_templateSet[static_cast<unsigned char>(c)]) {
            // A full stop typed in the template becomes TemplatePeriod, which can start a new
            // sentence, while one that comes from data, as in "Jr.", cannot. An escaped full stop
            // stays an ordinary one.
            buffer += (c == '.' && !escaped) ? TemplatePeriod : c;
            escaped = false;
            continue;
        }
        switch (c) {
        case '<':
            // Takes off one blank only; storeGroupText adds it again in front of the group's text
            // where it is needed.
            if (!buffer.empty()) {
                if (!keepBlankBeforeGroup && buffer.back() == ' ')
                    buffer.pop_back();
                if (!buffer.empty())
                    add(KindText, buffer);
                buffer.clear();
            }
            inGroup = true;
            add(KindGroupStart, "");
            break;
        case '>':
            if (inGroup) {
                storeGroupText();
                add(KindGroupEnd, "");
                // The end token is already counted, so the index handed over is that of the token
                // right behind the group.
                TMG_Utilities::Tokens_CloseOpen(m_tokens, m_tokenCount, m_tokenCount);
            }
            buffer.clear();
            inGroup = false;
            break;
        case '[':
            storeText();
            break;
        case ']':
            // Empty brackets make no token. A group variable starts with the jump target -1, which
            // EvaluateTokens does not follow because it only takes positive ones.
            if (!buffer.empty())
                add(inGroup ? KindGroupVariable : KindVariable, buffer, inGroup ? -1 : 0);
            buffer.clear();
            break;
        case '|':
            storeGroupText();
            add(KindGroupEnd, "", -1);
            TMG_Utilities::Tokens_CloseGroup(m_tokens, m_tokenCount, m_tokenCount);
            break;
        case '\\':
            escaped = true;
            break;
        default:
            break;
        }
    }
    if (!buffer.empty())
        add(KindText, buffer);
    add(KindEnd, "");
    AdjustCodeTokens(m_tokens, first, m_tokenCount - 1);
}

void CTMGSentenceFormat::AdjustCodeTokens(std::vector<Token>& tokens, int32_t first,
                                          int32_t last) const {
    // Looks only at variables outside groups; inside a group they have another kind and stay as
    // they are.
    for (int32_t i = first; i <= last; ++i) {
        Token& token = tokens[static_cast<std::size_t>(i)];
        if (token.Kind != KindVariable)
            continue;
        if (EqualsNoCase(token.Text, "SIZE:")) {
            token.Kind = KindDropped;
            if (i + 1 <= last) {
                Token& next = tokens[static_cast<std::size_t>(i + 1)];
                std::size_t semicolon = next.Text.find(';');
                // The size is what stands before the first semicolon of the following text:
                // "12;Born" gives 12, which becomes "12pt", and leaves "Born". A size that is not
                // a whole number keeps its own unit.
                if (next.Kind == KindText && semicolon != std::string::npos && semicolon >= 1) {
                    std::string size = next.Text.substr(0, semicolon);
                    if (IsWholeNumber(size))
                        size += "pt";
                    // The size is data: kept as attribute text, never as markup.
                    next.Text = "\\<span style=\"font-size:" + EscapeText(size) + ";\"\\>" +
                                next.Text.substr(semicolon + 1);
                }
            }
            continue;
        }
        if (EqualsNoCase(token.Text, ":SIZE")) {
            token.Kind = KindText;
            token.Text = "\\</span\\>";
            continue;
        }
        std::string_view code = token.Text;
        // Cuts off a parameter: "COLOR:red" is looked up as "COLOR:". A colon in first or last
        // place belongs to the code and is not cut.
        std::size_t colon = code.find(':');
        if (colon != std::string_view::npos && colon != 0 && colon != code.size() - 1)
            code = code.substr(0, colon + 1);
        // The list is upper case and its codes are ASCII.
        std::string key = "|" + Ascii::Upper(code) + "|";
        if (m_droppedCodes.find(key) != std::string::npos)
            token.Kind = KindDropped;
    }
}

// ---- evaluation

void CTMGSentenceFormat::AppendText(std::string& sentence, std::string piece, bool& plus) const {
    // A counter rather than a flag, so nested capital codes end only with the outermost one.
    if (m_capitals > 0)
        piece = Upper(piece);
    // While plus holds, the piece is added as it is: no capital is forced on a text that continues
    // another.
    if (plus) {
        sentence += piece;
    } else if (IsSentenceStart(sentence)) {
        std::size_t first = piece.find_first_not_of(' ');
        if (first != std::string::npos)
            piece = piece.substr(0, first) + UpperFirst(std::string_view(piece).substr(first));
        sentence += piece;
    } else if (piece.size() > 1 && piece[0] == ' ' &&
               (piece[1] == ',' || piece[1] == '.' || piece[1] == ';' || piece[1] == '!')) {
        sentence.append(piece, 1);
    } else {
        sentence += piece;
    }
}

// Walks back over blanks and markup to the last character that decides. Text that holds nothing
// else, the empty text included, counts as a start.
bool CTMGSentenceFormat::IsSentenceStart(std::string_view text) const {
    // An unfinished line break tag at the end also starts a new line, and so a sentence.
    if (text.size() >= 3 && text.substr(text.size() - 3) == "<br")
        return true;
    int32_t depth = 0;
    std::size_t end = text.size();
    while (end > 0) {
        char32_t cp = 0;
        end = PreviousChar(text, end, cp);
        bool inSet = cp < 128 ? m_scanSet[cp] : cp == NbspCode;
        // Ordinary characters inside a tag are passed over; outside one they mean that the
        // sentence is already under way.
        if (!inSet) {
            if (depth == 0)
                return false;
            continue;
        }
        switch (cp) {
        // Right after a linked name the sentence goes on, whatever the name ends with.
        case NameEnd:
            return false;
        case TemplatePeriod:
        case '!':
        case '?':
            if (depth == 0)
                return true;
            break;
        case ',':
        case ':':
            if (depth == 0)
                return false;
            break;
        case '>':
        case ']':
            ++depth;
            break;
        case '<':
            --depth;
            break;
        case '[':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

// Reads text backwards for the place of the closing full stop. Above 0: the 1-based byte
// position before which it goes; below 0: the text already ends with punctuation that ends
// at the absolute value; 0: nowhere. With allowReplace a closing comma or colon becomes
// finalCode (and a full stop right before it is erased).
int32_t CTMGSentenceFormat::FindPeriodPosition(std::string& text, bool allowReplace,
                                               bool periodBefore, char finalCode) const {
    int32_t p = 0;
    int32_t depth = 0;
    std::size_t end = text.size();
    while (end > 0) {
        const std::size_t next = end;
        char32_t cp = 0;
        const std::size_t start = PreviousChar(text, end, cp);
        end = start;
        // One past the character, counted from 1. For "He died" the last letter gives 8, beyond
        // the length 7, so the caller appends; for "He died " it also gives 8, now inside the
        // text, and the stop goes before the blank.
        const int32_t after = static_cast<int32_t>(next) + 1;
        bool inSet = cp < 128 ? m_scanSet[cp] : cp == NbspCode;
        // When the stop belongs inside, the parenthesis is passed over and the stop lands before
        // it, as in "(born here.)"; otherwise it counts as text and the stop follows it.
        if (cp == ')')
            inSet = periodBefore;
        if (!inSet) {
            if (depth == 0) {
                if (p == 0)
                    p = after;
                break;
            }
            continue;
        }
        // Remembers the place behind the link but keeps reading, because the linked name may
        // itself end with a full stop.
        if (cp == NameEnd) {
            if (p == 0)
                p = after;
            continue;
        }
        if (cp == SkipEnd || cp == '>' || cp == ']') {
            ++depth;
            continue;
        }
        if (cp == SkipStart || cp == '<' || cp == '[') {
            --depth;
            continue;
        }
        // Punctuation inside tags, such as in an address, does not end the sentence.
        if (depth != 0)
            continue;
        if (cp == '!' || cp == '.' || cp == '?') {
            // The sign tells that no stop is needed, while the amount keeps the place behind a
            // link if one was remembered. A name ending in "Jr." inside a link thus gets its
            // citation point after the link and no second stop.
            p = p == 0 ? -after : -p;
            break;
        }
        if (cp == ',' || cp == ':') {
            if (allowReplace) {
                // Overwritten instead of removed, so the positions already worked out stay valid;
                // FinishSentence deletes the placeholder later.
                if (start > 0 && text[start - 1] == '.')
                    text[start - 1] = ErasedChar;
                text[start] = finalCode;
                p = p == 0 ? -after : -p;
            } else if (p == 0) {
                p = after;
            }
            break;
        }
    }
    return p;
}

// Leaves at most one citation point in the text: the last one, and only if no SkipEnd comes after
// it. Returns true when one was kept, so that the caller adds none.
bool CTMGSentenceFormat::KeepLastCitationPoint(std::string& text) {
    const auto last = std::find_if(text.rbegin(), text.rend(),
                                   [](char c) { return c == CitationPoint || c == SkipEnd; });
    if (last == text.rend())
        return false;
    const auto hit = static_cast<std::size_t>(text.rend() - last) - 1;
    const bool keep = text[hit] == CitationPoint;
    // Compacts in place. The kept point is recognised by its position while reading, not by its
    // position after the move.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != CitationPoint || (keep && i == hit))
            text[kept++] = text[i];
    text.resize(kept);
    return keep;
}

// Whether any replacement applies: one walk over the text, comparing only where the first two
// characters of one of them stand, instead of a search of the whole text for each.
bool CTMGSentenceFormat::AnyReplacementIn(std::string_view text) const {
    // Written with pos + 1 because size() - 1 would wrap around on an empty text. The two tables
    // may match through different replacements, so the full comparison is still needed.
    for (std::size_t pos = 0; pos + 1 < text.size(); ++pos) {
        if (!m_replacementStarts[static_cast<unsigned char>(text[pos])] ||
            !m_replacementSeconds[static_cast<unsigned char>(text[pos + 1])])
            continue;
        const std::string_view rest = text.substr(pos);
        for (const auto& [find, replacement] : m_replacements)
            if (rest.starts_with(find))
                return true;
    }
    return false;
}

std::string CTMGSentenceFormat::ApplyReplacements(std::string_view text) const {
    std::string out(text);
    if (!AnyReplacementIn(text))
        return out;
    // Runs through the list once in order: a later entry sees the result of an earlier one, but
    // not the other way round.
    for (const auto& [find, replacement] : m_replacements)
        ReplaceAllIn(out, find, replacement);
    return out;
}

// The first match counts, without regard to nesting. 0 can mean "not found" because the search
// starts behind the opening code, at 1 or later.
int32_t CTMGSentenceFormat::FindClosingToken(int32_t first, int32_t last,
                                             std::string_view closing) const {
    for (int32_t i = first; i <= last && i < m_tokenCount; ++i)
        if (EqualsNoCase(m_tokens[static_cast<std::size_t>(i)].Text, closing))
            return i;
    return 0;
}

// The index goes both ways: for a code with a closing partner it is moved to the closing token, so
// the caller goes on behind the pair.
std::string CTMGSentenceFormat::TokenValue(int32_t& index, int32_t last, const CTMGTag* tag,
                                           bool& noFinalPeriod, const std::string& sentence) {
    const Token& token = m_tokens[static_cast<std::size_t>(index)];
    const std::string text = token.Text;
    const bool conditional = token.Kind == KindGroupVariable;
    if (IsCode(text)) {
        const std::string code = Ascii::Upper(text);
        if (code == ":NP:") {
            noFinalPeriod = true;
            return {};
        }
        if (code == ":QV-CS:") {
            m_dispatcher->SetPrefix("");
            return sentence.empty() ? " " : ", ";
        }
        // Writes nothing itself; AppendText reads the counter for the pieces that follow.
        if (code == "CAP:") {
            ++m_capitals;
            return {};
        }
        if (code == ":CAP") {
            --m_capitals;
            return {};
        }
        if (code == "CIT:" || code == "EMAIL:" || code == "FCAP:" || code == "PAGEHREF:" ||
            code == "PAGELINK:" || code == "WEB:") {
            // "CIT:" gives ":CIT". Without the closing code the opening one writes nothing, and
            // the tokens after it are evaluated as usual.
            const std::string closing = ":" + code.substr(0, code.size() - 1);
            int32_t close = FindClosingToken(index + 1, last, closing);
            if (close == 0)
                return {};
            // Evaluated as a text of its own with plus set, so that its first word is not taken
            // for the start of a sentence.
            std::string inner = EvaluateTokens(index + 1, close - 1, tag, noFinalPeriod, true);
            index = close;
            if (code == "FCAP:")
                return UpperFirst(inner);
            return PairCode(code, inner, true);
        }
        if (code == ":PAGEHREF:")
            return m_host ? m_host->PersonPage_HREF(m_host->PersonPage_CurrentPerson()) : "";
        if (code == ":PAGELINK:")
            return m_host ? m_host->PersonPage_PageLink_Current() : "";
    }
    // The position is passed as -1 because only the name is known here. The last argument is true
    // while this run has written nothing yet.
    return m_dispatcher->GetValue(tag, text, -1, conditional, sentence.empty());
}

std::string CTMGSentenceFormat::EvaluateTokens(int32_t first, int32_t last, const CTMGTag* tag,
                                               bool& noFinalPeriod, bool plus) {
    std::string sentence;
    std::string group;
    int32_t i = first;
    while (i <= last && i < m_tokenCount) {
        const Token token = m_tokens[static_cast<std::size_t>(i)];
        if (token.Kind == KindEnd)
            break;
        int32_t next = i + 1;
        switch (token.Kind) {
        case KindText:
            AppendText(sentence, token.Text, plus);
            break;
        case KindGroupText:
            group += token.Text;
            break;
        // With both principals, a group start that carries a jump target is left at once for that
        // target.
        case KindGroupStart:
            group.clear();
            if (token.EndIndex != 0 && m_bothPrincipals)
                next = token.EndIndex;
            break;
        case KindGroupEnd:
            if (!group.empty()) {
                // Avoids a double comma where the sentence ends with one and the group begins with
                // another.
                if (group.front() == ',' && !sentence.empty() && sentence.back() == ',')
                    group.erase(0, 1);
                AppendText(sentence, group, plus);
            }
            group.clear();
            if (token.EndIndex > 0)
                next = token.EndIndex;
            break;
        case KindVariable: {
            int32_t at = i;
            std::string value = TokenValue(at, last, tag, noFinalPeriod, sentence);
            next = at + 1;
            if (!value.empty())
                AppendText(sentence, PrinterCodesToHTML(tag, value), plus);
            break;
        }
        case KindGroupVariable: {
            int32_t at = i;
            std::string value = TokenValue(at, last, tag, noFinalPeriod, sentence);
            next = at + 1;
            // Read after TokenValue, because evaluating the token can change the prefix, as
            // ":QV-CS:" does.
            const std::string leadIn = m_dispatcher->GetPrefix();
            if (!value.empty())
                value = PrinterCodesToHTML(tag, value);
            // An empty value discards what the group has collected and continues at the jump
            // target, so the words around a missing value are not written either.
            if (value.empty() && token.EndIndex > 0) {
                group.clear();
                next = token.EndIndex;
                break;
            }
            // The lead-in is used only when the template gives no words of its own before the
            // value.
            if (group.empty())
                group = leadIn;
            // After an opening parenthesis the value's own separator goes: "(" and ", son of John"
            // give "(son of John".
            if (!group.empty() && group.back() == '(' && StartsWithNoCase(token.Text, "PAR") &&
                value.starts_with(", "))
                value.erase(0, 2);
            if (!value.empty() && value.front() == ',' && !group.empty() && group.back() == ' ')
                group.pop_back();
            group += value;
            break;
        }
        default:
            break;
        }
        // Ends after the first piece that is more than blanks; from then on capitals follow the
        // normal rules.
        if (plus && sentence.find_first_not_of(' ') != std::string::npos)
            plus = false;
        i = next;
    }
    // A range that lies inside a group, such as the text between a pair of codes, has no group end
    // token, so its text is still in group and is returned from here.
    return sentence + group;
}

// ---- one tag

std::string CTMGSentenceFormat::FormatSentence(const CTMGTag* tag,
                                               std::string_view sentenceTemplate,
                                               bool bothPrincipals, CTMGPersonLoader* person,
                                               bool noFinalPeriod) {
    if (m_dispatcher == nullptr)
        throw QVError(-1, "No sentence variable dispatcher",
                      Utility::ErrorSourceText("CTMGSentenceFormat", "FormatTag", ""));
    // Reset for each sentence, since a template that opens capitals without closing them would
    // carry them into the next.
    m_capitals = 0;
    if (m_witnesses)
        m_witnesses->Reset();
    m_dispatcher->SetContext(tag, person, m_witnesses);
    // Tested on the raw template, because the tokens mark this code as dropped.
    const bool plus = sentenceTemplate.starts_with("[+]");
    // Comes before the copy below, since Prepare uses the same token array as its workspace when
    // the template is new.
    const PreparedTemplate& prepared = Prepare(sentenceTemplate);
    const char finalChar = prepared.FinalChar;
    // The evaluation reads the template from the engine's token array.
    m_tokenCount = static_cast<int32_t>(prepared.Tokens.size());
    if (m_tokens.size() < prepared.Tokens.size())
        m_tokens.resize(prepared.Tokens.size());
    std::copy(prepared.Tokens.begin(), prepared.Tokens.end(), m_tokens.begin());
    // Shows the place handler the whole template before any value is asked for; FinishPlace ends
    // this at the close.
    if (m_place)
        m_place->PreparePlace(m_tokens, 0, m_tokenCount - 1);

    const bool savedBoth = m_bothPrincipals;
    m_bothPrincipals = bothPrincipals;
    std::string r;
    try {
        r = EvaluateTokens(0, m_tokenCount - 1, tag, noFinalPeriod, plus);
    } catch (...) {
        m_bothPrincipals = savedBoth;
        throw;
    }
    m_bothPrincipals = savedBoth;

    // A memo still pending after evaluation is added to the end, before the full stop is placed,
    // so that the stop follows it.
    if (m_memo && m_memo->MemoPending()) {
        std::string memo = m_dispatcher->GetValue(tag, "M", -1, true, false);
        r += "; " + PrinterCodesToHTML(tag, memo);
    }

    // Has to come before FindPeriodPosition, which knows only the ordinary full stop and would
    // otherwise let a second one be added.
    for (char& c : r)
        if (c == TemplatePeriod)
            c = '.';
    if (FindNoCase(r, "</a>") != std::string::npos)
        r = ReplaceAllNoCase(r, "</a>", std::string("</a>") + NameEnd);

    // Runs before the position is searched, as removing points shifts the text.
    const std::string marker = KeepLastCitationPoint(r) ? "" : std::string(1, CitationPoint);
    const int32_t p = FindPeriodPosition(r, !noFinalPeriod, m_periodBefore, finalChar);
    const std::string insert =
        (p > 0 && !noFinalPeriod) ? std::string(1, finalChar) + marker : marker;
    // The position counts from 1, hence q - 1 for the insertion. At 0, when the text has nothing
    // but blanks or markup, neither stop nor citation point is written.
    const std::size_t q = static_cast<std::size_t>(std::abs(p));
    if (q > r.size())
        r += insert;
    else if (q == 1)
        r.insert(0, insert);
    else if (q > 1)
        r.insert(q - 1, insert);

    r = FinishSentence(std::move(r));
    if (m_place)
        m_place->FinishPlace();
    return r;
}

const CTMGSentenceFormat::PreparedTemplate&
CTMGSentenceFormat::Prepare(std::string_view sentenceTemplate) {
    // Keyed by the exact template text. The returned reference holds only until the cache is
    // cleared, so FormatSentence copies the tokens before evaluating.
    if (auto known = m_prepared.find(sentenceTemplate); known != m_prepared.end())
        return known->second;
    PreparedTemplate prepared;
    std::string s = RemoveHiddenText(sentenceTemplate);
    // The final character becomes NoPeriod, which is placed like a full stop and erased by
    // FinishSentence. A closing comma is therefore still replaced and disappears, whereas ":NP:"
    // leaves it standing.
    if (s.find("[:QV-NP:]") != std::string::npos) {
        ReplaceAllIn(s, "[:QV-NP:]", "");
        prepared.FinalChar = NoPeriod;
    }
    m_tokenCount = 0;
    TokenizeTemplate(s, false);
    prepared.Tokens.assign(m_tokens.begin(), m_tokens.begin() + m_tokenCount);
    // Own sentences of single events can make the set grow without end: start afresh.
    if (m_prepared.size() >= MaxPreparedTemplates)
        m_prepared.clear();
    return m_prepared.emplace(std::string(sentenceTemplate), std::move(prepared)).first->second;
}

std::string CTMGSentenceFormat::FinishSentence(std::string text) const {
    ReplaceAllIn(text, "<NBSP>", NonBreakingSpace);
    // Two or more leading blanks are all removed, while a single one stays.
    if (text.starts_with("  "))
        text.erase(0, text.find_first_not_of(' ') == std::string::npos
                          ? text.size()
                          : text.find_first_not_of(' '));
    const std::string twoNbsp = std::string(NonBreakingSpace) + std::string(NonBreakingSpace);
    ReplaceAllIn(text, twoNbsp + " ", twoNbsp);
    // Erased before the replacements, so that the characters on both sides of it are seen as
    // neighbours.
    std::erase(text, NoPeriod);
    // Moves the citation point behind a closing quotation mark or parenthesis.
    ReplaceAllIn(text, std::string{CitationPoint, '"'}, std::string{'"', CitationPoint});
    ReplaceAllIn(text, std::string{CitationPoint, ')'}, std::string{')', CitationPoint});
    ReplaceAllIn(text, ".).", ".)");
    // These marks have to go before the replacements, which would miss a pair with a mark in
    // between. The citation point is not removed and stays in the returned sentence.
    std::erase_if(text, [](char c) {
        return c == NameEnd || c == SkipEnd || c == SkipStart || c == ErasedChar;
    });
    return ApplyReplacements(text);
}
