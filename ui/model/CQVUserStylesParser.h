#pragma once

#include <functional>
#include <string>

class CQVDFile;

// The clipboard text of a user style section ("User-user-f..."): its pairs of "selector-N" and
// "parameters-N" properties, copied as numbered blocks and pasted into the section's open
// pairs (those whose selector is empty or blanks).
class CQVUserStylesParser {
public:
    // Stores one value by full property name (the window's property change).
    using Store = std::function<void(const std::string& name, const std::string& value)>;

    struct PasteResult {
        int Pasted = 0;
        // The message shown when the section has too few open pairs; "" otherwise.
        std::string Message;
    };

    explicit CQVUserStylesParser(CQVDFile& site);

    // The blocks of the section's complete pairs, numbered from 1; "" when it has none.
    std::string Copy(const std::string& sectionName) const;
    // Reads at most MaxPairs complete pairs from the text and stores them in the section's
    // open pairs, in order; nothing is stored when there are fewer open pairs than pairs read.
    PasteResult Paste(const std::string& sectionName, const std::string& text,
                      const Store& store) const;

    static constexpr std::size_t MaxPairs = 10;

private:
    CQVDFile& m_site;
};
