/*
 * Converts between a section's selector and parameters properties and a block text. Copy walks the
 * properties once and writes out the filled pairs. Paste works in three steps: it reads pairs from
 * the text, collects the numbers of the section's open pairs, and calls the store function only
 * once it knows that they suffice.
 */
#include "ui/model/CQVUserStylesParser.h"

#include "foundation/TextToolkit.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/XmlDoc.h"

#include <utility>
#include <vector>

namespace {

constexpr std::string_view SelectorPrefix = "selector-";
constexpr std::string_view ParametersPrefix = "parameters-";
constexpr const char* CrLf = "\r\n";

// Splits at CR, LF or CR LF, without the line ends. "a\r\nb" gives "a" and "b"; an empty text
// gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has no specified content, so it is emptied before it is used
            // again.
            line.clear();
            if (c == '\r' && index + 1 < text.size() && text[index + 1] == '\n')
                ++index;
        } else {
            line += c;
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

struct StylePair {
    std::string Selector, Parameters;
    bool Complete() const { return !Selector.empty() && !Parameters.empty(); }
};

} // namespace

CQVUserStylesParser::CQVUserStylesParser(CQVDFile& site) : m_site(site) {}

std::string CQVUserStylesParser::Copy(const std::string& sectionName) const {
    const XmlNode section =
        CQVSiteDocuments::FindSection(m_site.Documents().Values().Root(), sectionName);
    std::string text;
    // The last selector seen, waiting for its parameters; a pair is therefore found only when the
    // selector stands first.
    std::string pending;
    int number = 0;
    for (XmlNode property : XmlDoc::Children(section, "p")) {
        const std::string name = XmlDoc::ChildText(property, "n");
        const std::string value = XmlDoc::ChildText(property, "v");
        if (name.starts_with(SelectorPrefix)) {
            pending = value;
        } else if (name.starts_with(ParametersPrefix)) {
            if (!pending.empty() && !value.empty()) {
                // Counts the pairs written, not the property numbers: with pairs 1 and 3 filled
                // and 2 empty, the blocks are numbered 1 and 2.
                const std::string n = std::to_string(++number);
                text += std::string(SelectorPrefix) + n + ":" + CrLf + pending + CrLf + CrLf;
                text += std::string(ParametersPrefix) + n + ":" + CrLf + value + CrLf + CrLf;
            }
            // Cleared even when nothing was written, so that a later parameters property cannot
            // pick up an old selector.
            pending.clear();
        }
    }
    return text;
}

CQVUserStylesParser::PasteResult CQVUserStylesParser::Paste(const std::string& sectionName,
                                                            const std::string& text,
                                                            const Store& store) const {
    PasteResult result;
    const std::string trimmed = std::string(Text::TrimSpaceTabAndLineEnds(text));
    if (trimmed.empty())
        return result;
    std::vector<StylePair> pairs;
    StylePair current;
    // Points at the half of current that is being filled. It is null until the first heading, so
    // any text before that is dropped.
    std::string* part = nullptr;
    for (const std::string& raw : Lines(trimmed)) {
        const std::string line = std::string(Text::TrimSpaceTabAndLineEnds(raw));
        // Blank lines are not kept, so a value of several lines is stored without them, its lines
        // joined by CR LF.
        if (line.empty())
            continue;
        // Only the start of a heading counts: its number and whatever follows on the same line are
        // ignored.
        if (line.starts_with(SelectorPrefix)) {
            // A pair is known to be finished only when the next selector heading comes or the text
            // ends, hence the same test after the loop. An incomplete pair is dropped.
            if (current.Complete() && pairs.size() < MaxPairs)
                pairs.push_back(current);
            current = {};
            part = &current.Selector;
        } else if (line.starts_with(ParametersPrefix)) {
            part = &current.Parameters;
        } else if (part) {
            *part += (part->empty() ? "" : CrLf) + line;
        }
    }
    if (current.Complete() && pairs.size() < MaxPairs)
        pairs.push_back(current);
    if (pairs.empty())
        return result;

    // Holds positions among the section's selector properties, counted from 1. They serve as the N
    // of the names stored below, so the section must number its selectors in document order.
    std::vector<int> open;
    const XmlNode section =
        CQVSiteDocuments::FindSection(m_site.Documents().Values().Root(), sectionName);
    int number = 0;
    for (XmlNode property : XmlDoc::Children(section, "p")) {
        if (!XmlDoc::ChildText(property, "n").starts_with(SelectorPrefix))
            continue;
        ++number;
        // Stopping at MaxPairs does not distort the count in the message, which appears only when
        // fewer pairs are open than the at most MaxPairs pairs read.
        if (std::string(Text::TrimSpaceTabAndLineEnds(XmlDoc::ChildText(property, "v"))).empty() &&
            open.size() < MaxPairs)
            open.push_back(number);
    }
    if (open.size() < pairs.size()) {
        result.Message = "There are " + std::to_string(open.size()) +
                         " open property pairs, which is not enough" + CrLf + "to paste the " +
                         std::to_string(pairs.size()) + " User Styles on the clipboard.";
        return result;
    }
    for (std::size_t j = 0; j < pairs.size(); ++j) {
        // With selectors 2 and 4 open, the first pair goes to selector-2 and parameters-2, the
        // second to selector-4 and parameters-4.
        const std::string k = std::to_string(open[j]);
        store(sectionName + "." + std::string(SelectorPrefix) + k, pairs[j].Selector);
        store(sectionName + "." + std::string(ParametersPrefix) + k, pairs[j].Parameters);
    }
    result.Pasted = static_cast<int>(pairs.size());
    return result;
}
