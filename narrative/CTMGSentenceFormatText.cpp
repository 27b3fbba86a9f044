// The free-text side of the sentence engine: hidden text, printer codes in TMG texts, the pair
// codes that make links and citation marks, and source templates.
#include "narrative/CTMGSentenceFormat.h"

#include "foundation/CStrings.h"
#include "narrative/CTMGWitnessList.h"
#include "narrative/ITMGSentenceHost.h"
#include "narrative/NarrativeText.h"
#include "platform/base/Utf8.h"

#include <algorithm>
#include <cstdio>

using namespace NarrativeText;

namespace {

bool IsCode(std::string_view text) {
    // A colon at either end marks a printer code (CAP:, :CAP, :TAB:); a bracketed name without one
    // is a variable whose value the dispatcher supplies.
    return !text.empty() && (text.front() == ':' || text.back() == ':');
}

// Splits at the first separator into at most two parts; text after a second separator is
// dropped unless keepRest. A separator at the very end gives no empty last part.
std::vector<std::string> SplitTwo(std::string_view text, char separator, bool keepRest) {
    // With ';' as separator, "a;b;c" gives "a" and "b", or "a" and "b;c" with keepRest; ";b" gives
    // "" and "b"; "a;" gives just "a". There is at least one part even for empty text, so callers
    // may read parts[0] unchecked but must test the size before parts[1].
    std::vector<std::string> parts;
    std::size_t first = text.find(separator);
    if (first == std::string_view::npos) {
        parts.emplace_back(text);
        return parts;
    }
    parts.emplace_back(text.substr(0, first));
    std::string_view rest = text.substr(first + 1);
    if (!keepRest) {
        std::size_t second = rest.find(separator);
        if (second != std::string_view::npos)
            rest = rest.substr(0, second);
    }
    if (!rest.empty())
        parts.emplace_back(rest);
    return parts;
}

// Writes text as the characters of a single-quoted script string inside a double-quoted
// attribute: everything but letters, digits and a few address characters is escaped.
std::string ScriptStringText(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Decode moves pos past the character it read, and this is the loop's sole advance.
        char32_t cp = Utf8::Decode(text, pos);
        bool plain = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') ||
                     (cp >= '0' && cp <= '9') || cp == '.' || cp == '_' || cp == '-' || cp == '+';
        if (plain) {
            out += static_cast<char>(cp);
            continue;
        }
        char buffer[16];
        if (cp < 0x100)
            std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(cp));
        else if (cp < 0x10000)
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(cp));
        else
            std::snprintf(buffer, sizeof buffer, "\\u{%X}", static_cast<unsigned>(cp));
        out += buffer;
    }
    return out;
}

// True for an address a web link may take: http, https, mailto or no scheme at all (a
// relative address). Blanks and control characters, which browsers skip inside a scheme,
// are left out before the scheme is read.
bool IsSafeLinkAddress(std::string_view address) {
    std::string compact;
    for (char c : address)
        if (static_cast<unsigned char>(c) > 0x20 && c != 0x7F)
            compact += c;
    // A colon ends a scheme only if it comes before the first "/", "?" or "#". In "page/a:b" the
    // slash is at 4 and the colon at 6, so the address counts as relative. The compacted copy
    // serves this test alone; the caller goes on with the address as it was written.
    std::size_t colon = compact.find(':');
    std::size_t stop = compact.find_first_of("/?#");
    if (colon == std::string::npos || (stop != std::string::npos && stop < colon))
        return true;
    std::string scheme = Ascii::Upper(std::string_view(compact).substr(0, colon));
    return scheme == "HTTP" || scheme == "HTTPS" || scheme == "MAILTO";
}

// Escaping HTML a second time would show its entities as text, "&amp;" turning into "&amp;amp;",
// so the caller has to know which kind of content it holds.
std::string ShownText(std::string_view text, bool isHTML) {
    return isHTML ? std::string(text) : EscapeText(text);
}

} // namespace

// ---- code tokenising

void CTMGSentenceFormat::TokenizeCodes(std::vector<Token>& tokens, int32_t& count,
                                       std::string_view text, bool keepEscapes) const {
    // New tokens go behind those already in the list, and the start is remembered so that the
    // adjustment at the end covers only what this call added.
    const int32_t first = count;
    bool inBracket = false;
    bool escaped = false;
    std::string buffer;
    auto add = [&](int32_t kind, const std::string& tokenText) {
        TMG_Utilities::Tokens_Add(tokens, count, MaxTokens, kind, tokenText);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An escaped character is plain text whatever it is, so "\[" opens no code. With
        // keepEscapes the backslash is written back, because RemoveHiddenText turns its tokens
        // into text again and PrinterCodesToHTML tokenises that text a second time; without it,
        // the second pass would take the "[" for a code.
        if (escaped || !m_codeSet[static_cast<unsigned char>(c)]) {
            if (keepEscapes && escaped)
                buffer += '\\';
            buffer += c;
            escaped = false;
            continue;
        }
        switch (c) {
        case '\r':
            buffer += c;
            break;
        case '{': {
            // A brace comment ends at the first "}", so comments do not nest: "a{b}c" gives "ac".
            // If the brace is never closed, the rest of the text is dropped.
            std::size_t close = text.find('}', i + 1);
            i = close == std::string_view::npos ? text.size() : close;
            break;
        }
        case '[':
            // A second "[" before any "]" shows that the earlier one was ordinary text, so it is
            // put back: "[ab[CAP:]" gives the text "[ab" and then the code "CAP:".
            if (inBracket)
                buffer.insert(buffer.begin(), '[');
            if (!buffer.empty())
                add(KindText, buffer);
            buffer.clear();
            inBracket = true;
            break;
        case ']':
            if (inBracket) {
                // Empty brackets "[]" leave no token at all.
                if (!buffer.empty())
                    add(KindVariable, buffer);
                buffer.clear();
                inBracket = false;
            } else {
                buffer += c;
            }
            break;
        case '\\':
            escaped = true;
            break;
        default: // line feed and "}"
            break;
        }
    }
    if (!buffer.empty())
        add(KindText, buffer);
    // The end token is added even for empty text; the loops that read the list stop at it.
    add(KindEnd, "");
    AdjustCodeTokens(tokens, first, count - 1);
}

std::string CTMGSentenceFormat::RemoveHiddenText(std::string_view text) {
    // A test per character: find_first_of searches its set once for every character.
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '[' || c == '{'; }))
        return std::string(text);
    // The shared code list is restarted here and is finished with before the method returns, so
    // PrinterCodesToHTML can call this first and then tokenise into a list of its own.
    m_codeTokenCount = 0;
    TokenizeCodes(m_codeTokens, m_codeTokenCount, text, true);
    std::string out;
    out.reserve(text.size());
    int32_t depth = 0;
    for (int32_t i = 0; i < m_codeTokenCount; ++i) {
        const Token& token = m_codeTokens[static_cast<std::size_t>(i)];
        if (token.Kind == KindEnd)
            break;
        if (token.Kind == KindText) {
            if (depth <= 0)
                out += token.Text;
            continue;
        }
        if (token.Kind != KindVariable)
            continue;
        const std::string item = Ascii::Upper(token.Text);
        // One counter serves all hiding codes, so stretches may nest, and a closing code ends one
        // level whichever code opened it. In the QV pair it is the form with the leading colon
        // that starts the hidden stretch.
        if (item == "HID:" || item == "INDEX:" || item == ":QV" || item == "QV-HID:") {
            ++depth;
        } else if (item == ":HID" || item == ":INDEX" || item == "QV:" || item == ":QV-HID") {
            // A closing code without an open stretch is ignored, so it cannot cancel a later one:
            // "[:HID]a[HID:]b" gives "a".
            if (depth > 0)
                --depth;
        } else if (item == "QV-L-LINKS") {
            // This code is kept at any depth, while the other codes in the last branch go with the
            // hidden text around them.
            out += "[" + token.Text + "]";
        } else if (item == ":PAGELINK") {
            // A page link shows even inside a hidden stretch.
            ++depth;
            out += "[" + token.Text + "]";
        } else if (item == "PAGELINK:") {
            // The depth may fall below zero here, so that :PAGELINK restores the earlier level: 0,
            // -1, 0 in shown text and 1, 0, 1 in a hidden stretch. This is why text is tested with
            // "<= 0". Just one level is lifted, so the text of a link two levels deep stays hidden
            // although its codes are kept.
            --depth;
            out += "[" + token.Text + "]";
        } else if (depth <= 0) {
            out += "[" + token.Text + "]";
        }
    }
    return out;
}

std::string CTMGSentenceFormat::CollectCodeText(const std::vector<Token>& tokens, int32_t count,
                                                int32_t& index) const {
    // The index must stand on an opening code, whose final colon moves to the front: "CIT:" is
    // closed by ":CIT". On return the index stands on the closing token, and the caller's own
    // increment steps past it. Without a closing code the content runs to the end of the list.
    const std::string& opening = tokens[static_cast<std::size_t>(index)].Text;
    const std::string closing = ":" + Ascii::Upper(opening.substr(0, opening.size() - 1));
    std::string content;
    for (++index; index < count; ++index) {
        const Token& token = tokens[static_cast<std::size_t>(index)];
        if (token.Kind == KindEnd)
            break;
        if (token.Kind == KindText)
            content += token.Text;
        else if (token.Kind == KindVariable) {
            if (EqualsNoCase(token.Text, closing))
                break;
            // Codes inside the pair are not evaluated; they go back into the content as bracketed
            // text.
            content += "[" + token.Text + "]";
        }
    }
    return content;
}

std::string CTMGSentenceFormat::PrinterCodesToHTML(const CTMGTag* tag, std::string_view text) {
    std::string t = RemoveHiddenText(text);
    ReplaceAllIn(t, "\r\n", "\r");
    // This has to come before tabs are turned into codes, or the leading tab could no longer be
    // recognised.
    if (t.starts_with("\t||"))
        t.erase(0, 1);
    // Tabs become codes so that the dispatcher supplies their HTML. The added "[" also keeps such
    // a text from taking the short way out below.
    ReplaceAllIn(t, "\t", "[:TAB:]");
    if (std::none_of(t.begin(), t.end(), [](char c) { return c == '\\' || c == '['; })) {
        if (!m_textIsHTML && t.find('\r') != std::string::npos)
            t = ReplaceAll(t, "\r", LineBreak());
        return t;
    }

    // Asking the dispatcher for values can change its prefix. FormatSourceTemplate reads a
    // handler's prefix after it has passed the value through this method, so the prefix is put
    // back at the end.
    const std::string savedPrefix = m_dispatcher ? m_dispatcher->GetPrefix() : std::string();
    if (t.find('\r') != std::string::npos) {
        // A break directly before these two codes is dropped. This works only here, while it is
        // still a bare carriage return next to its code and not yet an HTML break.
        t = ReplaceAllNoCase(t, "\r[CENTER:]", "[CENTER:]");
        t = ReplaceAllNoCase(t, "\r[LIND:]", "[LIND:]");
    }
    // Own token list: a handler asked for a value may format a text of its own.
    std::vector<Token> tokens;
    int32_t count = 0;
    TokenizeCodes(tokens, count, t, false);
    // Text that is HTML already starts one level deep, as if inside [HTML:]. At a depth above zero
    // carriage returns stay as they are and tab codes write nothing; at zero or below, returns
    // become line break tags.
    int32_t htmlDepth = m_textIsHTML ? 1 : 0;
    int32_t capitals = 0;
    std::string out;
    out.reserve(t.size() + 32);
    auto value = [&](const std::string& name) {
        return m_dispatcher ? m_dispatcher->GetValue(tag, name, -1, false, false) : std::string();
    };
    for (int32_t i = 0; i < count; ++i) {
        const Token& token = tokens[static_cast<std::size_t>(i)];
        if (token.Kind == KindEnd)
            break;
        if (token.Kind == KindText) {
            std::string piece =
                htmlDepth < 1 ? ReplaceAll(token.Text, "\r", LineBreak()) : token.Text;
            out += capitals != 0 ? Upper(piece) : piece;
            continue;
        }
        if (token.Kind != KindVariable)
            continue;
        if (!IsCode(token.Text)) {
            out += value(token.Text);
            continue;
        }
        const std::string code = Ascii::Upper(token.Text);
        if (code == ":TAB:") {
            if (htmlDepth <= 0)
                out += value(token.Text);
        } else if (code == "HTML:") {
            ++htmlDepth;
        } else if (code == ":HTML") {
            --htmlDepth;
        } else if (code == "CIT:" || code == "PAGELINK:" || code == "PAGEHREF:" ||
                   code == "EMAIL:" || code == "WEB:") {
            // This moves i to the closing code, so the content is not written a second time by the
            // loop.
            std::string content = CollectCodeText(tokens, count, i);
            out += PairCode(code, content, false);
        } else if (code == ":PAGELINK:") {
            if (m_host)
                out += m_host->PersonPage_PageLink_Current();
        } else if (code == ":PAGEHREF:") {
            if (m_host)
                out += m_host->PersonPage_HREF(m_host->PersonPage_CurrentPerson());
        } else if (code == "CAP:") {
            ++capitals;
        } else if (code == ":CAP") {
            --capitals;
        } else if (code == "FCAP:" || code == ":FCAP") {
            // Capitalising the first character is a template feature only.
        } else {
            // Codes not handled above are left to the dispatcher, with their letters as written;
            // the upper-case copy is for comparison only.
            out += value(token.Text);
        }
    }
    if (m_dispatcher)
        m_dispatcher->SetPrefix(savedPrefix);
    return ReplaceAll(out, "<NBSP>", NonBreakingSpace);
}

std::string CTMGSentenceFormat::FormatText(std::string_view text) {
    static const CStrings strings;
    // The pair codes leave marker characters in their results. This removes every character of
    // code 6 or below, so the caller gets none of them.
    return strings.RemoveCodesUpTo(PrinterCodesToHTML(nullptr, text), 6);
}

std::string CTMGSentenceFormat::FormatTextForTag(const CTMGTag* tag, CTMGPersonLoader* person,
                                                 std::string_view text) {
    // The witness list is reset and the context set before the text is expanded, because values
    // are asked for by tag and name only: the person and the witnesses reach the dispatcher
    // through the context alone.
    if (m_witnesses)
        m_witnesses->Reset();
    if (m_dispatcher)
        m_dispatcher->SetContext(tag, person, m_witnesses);
    static const CStrings strings;
    return strings.RemoveCodesUpTo(PrinterCodesToHTML(tag, text), 6);
}

// ---- pair codes

std::string CTMGSentenceFormat::PairCode(std::string_view opening, std::string_view content,
                                         bool contentIsHTML) {
    // The opening code is compared exactly, so it must arrive in upper case and with its colon. An
    // unknown one gives an empty result and its content is lost.
    if (opening == "CIT:")
        return CitationCode(content);
    if (opening == "EMAIL:")
        return EmailCode(content, contentIsHTML);
    if (opening == "PAGEHREF:")
        return PageHrefCode(content);
    if (opening == "PAGELINK:")
        return PageLinkCode(content, contentIsHTML);
    if (opening == "WEB:")
        return WebCode(content, contentIsHTML);
    return {};
}

std::string CTMGSentenceFormat::CitationCode(std::string_view contentText) {
    const std::string content(Text::TrimBlanks(contentText));
    if (content.empty())
        return {};
    // The content is read as a source number, a detail or both. "12" and "12:3" give number 12 and
    // no detail; "12;p. 5" and "12:3;p. 5" give number 12 and detail "p. 5"; ";p. 5" gives the
    // detail alone. Where no number can be read, the whole content becomes the detail, so
    // "abc;def" stays together.
    int32_t number = 0;
    std::string detail;
    if (content.find(';') == std::string::npos) {
        std::size_t colon = content.find(':');
        if (colon == std::string::npos) {
            if (IsWholeNumber(content))
                number = ToWholeNumber(content);
            else
                detail = content;
        } else {
            std::string before = content.substr(0, colon);
            if (IsWholeNumber(before))
                number = ToWholeNumber(before);
            if (number == 0)
                detail = content;
        }
    } else {
        // The rest is kept whole because a detail may hold semicolons itself: "12;a;b" gives the
        // detail "a;b".
        std::vector<std::string> parts = SplitTwo(content, ';', true);
        detail = parts.size() > 1 ? parts[1] : "";
        if (!parts[0].empty()) {
            std::string piece = parts[0].substr(0, parts[0].find(':'));
            if (IsWholeNumber(piece))
                number = ToWholeNumber(piece);
            if (number == 0)
                detail = content;
        }
    }
    if (detail.empty() && number <= 0)
        return {};
    // Without a host the marker is empty, but its two enclosing characters are still written.
    std::string marker = m_host ? m_host->EmbeddedMarker(number, detail) : std::string();
    return std::string(1, SkipStart) + marker + std::string(1, SkipEnd);
}

std::string CTMGSentenceFormat::EmailCode(std::string_view contentText, bool contentIsHTML) {
    const std::string content(Text::TrimBlanks(contentText));
    if (content.empty())
        return {};
    // The form is "shown;address". With one part, that part is both the link's text and its
    // address.
    std::vector<std::string> parts = SplitTwo(content, ';', false);
    std::string shown = parts[0];
    std::string address = parts.size() > 1 ? parts[1] : parts[0];
    if (m_scriptEMail) {
        shown = ReplaceAllNoCase(shown, "mailto:", "");
        address = ReplaceAllNoCase(address, "mailto:", "");
        // A shown text with an "@" would put the address on the page in plain sight, so the fixed
        // link text replaces it.
        if (shown.find('@') != std::string::npos)
            shown = m_emailLinkText;
        // User and domain go to the page's script function hemlink as two separate strings, so the
        // joined address does not appear in the HTML. The page must define that function for the
        // link to work.
        std::vector<std::string> at = SplitTwo(address, '@', false);
        std::string user = at[0];
        std::string domain = at.size() > 1 ? at[1] : "";
        return "<a href=\"javascript:hemlink('" + ScriptStringText(user) + "','" +
               ScriptStringText(domain) + "')\">" + ShownText(shown, contentIsHTML) + "</a>" +
               NameEnd;
    }
    // The link's scheme is always mailto, whatever the address holds.
    if (!StartsWithNoCase(Text::TrimBlanks(address), "mailto:"))
        address = "mailto:" + address;
    return "<a href=\"" + EscapeText(address) + "\">" + ShownText(shown, contentIsHTML) + "</a>" +
           NameEnd;
}

std::string CTMGSentenceFormat::PageHrefCode(std::string_view contentText) {
    const std::string content(Text::TrimBlanks(contentText));
    // Anything but a positive whole number, or a missing host, gives an empty result rather than a
    // broken reference.
    if (content.empty() || !IsWholeNumber(content))
        return {};
    int32_t id = ToWholeNumber(content);
    if (id <= 0 || !m_host)
        return {};
    return m_host->PersonPage_HREF_by_RefID(id) + NameEnd;
}

std::string CTMGSentenceFormat::PageLinkCode(std::string_view contentText, bool contentIsHTML) {
    const std::string content(Text::TrimBlanks(contentText));
    if (content.empty())
        return {};
    // The form is "number;caption". If the number is unusable the caption is dropped as well; if
    // the caption is missing, the host gets an empty one.
    std::vector<std::string> parts = SplitTwo(content, ';', false);
    int32_t id = IsWholeNumber(parts[0]) ? ToWholeNumber(parts[0]) : 0;
    if (id <= 0 || !m_host)
        return {};
    std::string caption = parts.size() > 1 ? ShownText(parts[1], contentIsHTML) : std::string();
    return m_host->PersonPage_PageLink(id, caption) + NameEnd;
}

std::string CTMGSentenceFormat::WebCode(std::string_view contentText, bool contentIsHTML) {
    const std::string content(Text::TrimBlanks(contentText));
    if (content.empty())
        return {};
    std::vector<std::string> parts = SplitTwo(content, ';', false);
    std::string address = parts[0];
    // This comes from the parts and not from the address, so a scheme added below is not shown to
    // the reader.
    const std::string shown = parts.size() > 1 ? parts[1] : parts[0];
    if (address.find("//") == std::string::npos)
        address = "http://" + address;
    // Addresses with any other scheme (javascript:, data:, file:...) show as text only.
    if (!IsSafeLinkAddress(address))
        return ShownText(shown, contentIsHTML) + NameEnd;
    return "<a href=\"" + EscapeText(address) + "\">" + ShownText(shown, contentIsHTML) + "</a>" +
           NameEnd;
}

// ---- source templates

std::string CTMGSentenceFormat::FormatSourceTemplate(ITMGSV& sourceHandler,
                                                     std::string_view sourceTemplate) {
    std::string t = RemoveHiddenText(sourceTemplate);
    // The template's own closing full stop is removed because one is placed at the end, where it
    // may have to go before closing characters.
    if (!t.empty() && t.back() == '.')
        t.pop_back();
    m_tokenCount = 0;
    TokenizeTemplate(t, true);

    std::string r;
    std::string group;
    // AppendText takes this by reference, so its state carries over from one piece to the next and
    // must outlive the loop's single steps.
    bool plus = false;
    int32_t i = 0;
    while (i < m_tokenCount) {
        const Token token = m_tokens[static_cast<std::size_t>(i)];
        if (token.Kind == KindEnd)
            break;
        int32_t next = i + 1;
        switch (token.Kind) {
        case KindText:
            AppendText(r, token.Text, plus);
            break;
        case KindGroupStart:
            group.clear();
            break;
        case KindGroupText:
            // Group pieces are collected apart and reach the result only at the group's end, so a
            // group can still be given up when one of its variables is empty.
            group += token.Text;
            break;
        case KindGroupEnd:
            if (!group.empty())
                AppendText(r, group, plus);
            // Source templates know no principals: a group with alternatives writes its
            // first alternative once.
            group.clear();
            if (token.EndIndex > 0)
                next = token.EndIndex;
            break;
        case KindVariable: {
            std::string v = sourceHandler.GetValue(nullptr, token.Text, -1, false, false);
            // This is possible in the middle of the loop because PrinterCodesToHTML itself uses
            // the code token list and a local one, not the template tokens being walked here.
            AppendText(r, PrinterCodesToHTML(nullptr, v), plus);
            break;
        }
        case KindGroupVariable: {
            std::string v = sourceHandler.GetValue(nullptr, token.Text, -1, true, false);
            v = PrinterCodesToHTML(nullptr, v);
            // An empty value makes the loop go on at EndIndex instead of the next token. The break
            // leaves only the switch, so the new position takes effect below. An EndIndex of 0
            // means there is no such place, and the empty value is simply added.
            if (v.empty() && token.EndIndex > 0) {
                next = token.EndIndex;
                break;
            }
            // The handler's prefix is used only when the group has no text of its own so far, and
            // it is read after GetValue, when it belongs to this value.
            if (group.empty())
                group = sourceHandler.GetPrefix();
            // A value that brings its own comma takes away the blank before it: "Boston " and ",
            // Mass." give "Boston, Mass.".
            if (!v.empty() && v.front() == ',' && !group.empty() && group.back() == ' ')
                group.pop_back();
            group += v;
            break;
        }
        default:
            break;
        }
        i = next;
    }

    for (char& c : r)
        if (c == TemplatePeriod)
            c = '.';
    // The position counts from 1. For "abc)" a result of 4 inserts before the fourth character and
    // gives "abc.)"; a result beyond the length appends, and zero or a negative one adds nothing.
    const int32_t p = FindPeriodPosition(r, false, false, '.');
    if (p > static_cast<int32_t>(r.size()))
        r += '.';
    else if (p == 1)
        r.insert(0, ".");
    else if (p >= 2)
        r.insert(static_cast<std::size_t>(p - 1), ".");

    r = ReplaceAll(r, "<NBSP>", NonBreakingSpace);
    static const CStrings strings;
    r = strings.RemoveCodesUpTo(r, 6);
    // The search ignores case, so this changes only capitals: "HTTP:" becomes "http:".
    r = ReplaceAllNoCase(r, "http:", "http:");
    // A comma left before a closing parenthesis, as when the value after it was empty, is removed:
    // "(1900,)" becomes "(1900)".
    return ReplaceAll(r, ",)", ")");
}
