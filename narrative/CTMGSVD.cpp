/*
 * Routes a sentence variable to the handler that registered its name and answers unknown names
 * itself. AddHandler notes the handler's slot and the name's place in its list; GetValue gets both
 * back through Find, which remembers what Look found in the name table, and hands the place on so
 * that the handler need not search. The remembered answers point into that table, so
 * RemoveHandlers empties both together. Handlers that asked for context get it through SetContext,
 * which has to run before a tag's values are asked for.
 */
#include "narrative/CTMGSVD.h"

#include "foundation/Utility.h"
#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"

using namespace NarrativeText;

void CTMGSVD::AddHandler(std::shared_ptr<ITMGSV> handler) {
    if (!handler)
        return;
    if (static_cast<int32_t>(m_handlers.size()) >= MaxHandlers)
        throw QVError(-1, "Too many handlers",
                      Utility::ErrorSourceText("CTMGSVD", "AddHandler", ""));
    int32_t slot = static_cast<int32_t>(m_handlers.size());
    // A name remembered as unknown may be one that this handler brings, so the old answers have to
    // go.
    m_found.clear();
    m_handlers.push_back({handler, handler->NeedsContext()});
    std::vector<std::string> names = handler->GetVariables();
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (static_cast<int32_t>(m_names.size()) >= MaxNames)
            throw QVError(-1, "Too many variables",
                          Utility::ErrorSourceText("CTMGSVD", "AddHandler", ""));
        // The name is keyed as given, while Look asks in upper case, so a handler has to register
        // upper-case names to be found.
        m_names.push_back(names[k]);
        // The first handler to register a name keeps it.
        m_byKey.emplace(Key(names[k]), NameEntry{slot, static_cast<int16_t>(k)});
    }
}

void CTMGSVD::RemoveHandlers() {
    // Names are forgotten with their handlers so that nothing can reach a released handler.
    m_byKey.clear();
    m_found.clear();
    m_names.clear();
    while (!m_handlers.empty())
        m_handlers.pop_back();
}

int32_t CTMGSVD::ErrorCount() const {
    int32_t total = m_errorCount;
    for (const HandlerSlot& slot : m_handlers)
        total += slot.Handler->ErrorCount();
    return total;
}

void CTMGSVD::SetErrorCount(int32_t count) {
    // The total is a sum over the handlers, so another count could not be shared out among them;
    // it is ignored.
    if (count != 0)
        return;
    for (const HandlerSlot& slot : m_handlers)
        slot.Handler->SetErrorCount(0);
    m_errorCount = 0;
}

std::string CTMGSVD::Key(const std::string& name) {
    return FixedWidth(name, NameWidth);
}

const CTMGSVD::NameEntry* CTMGSVD::Find(const std::string& variable) const {
    if (auto known = m_found.find(variable); known != m_found.end())
        return known->second;
    const NameEntry* entry = Look(variable);
    // A miss is remembered too, as null. At the limit the memory is emptied whole and fills again
    // from Look.
    if (m_found.size() >= MaxFound)
        m_found.clear();
    m_found.emplace(variable, entry);
    return entry;
}

const CTMGSVD::NameEntry* CTMGSVD::Look(const std::string& variable) const {
    auto hit = m_byKey.find(Upper(Key(variable)));
    if (hit != m_byKey.end())
        return &hit->second;
    std::size_t colon = variable.find(':');
    if (colon == std::string::npos)
        return nullptr;
    // "R:Bride" is not registered as a whole, so "R" is tried; the handler still gets the full
    // text and can read the role from it.
    hit = m_byKey.find(Upper(Key(variable.substr(0, colon))));
    return hit != m_byKey.end() ? &hit->second : nullptr;
}

std::string CTMGSVD::GetValue(const CTMGTag* tag, const std::string& variable, int16_t /*index*/,
                              bool conditional, bool pronoun) {
    if (const NameEntry* entry = Find(variable)) {
        ITMGSV& handler = *m_handlers[static_cast<std::size_t>(entry->Handler)].Handler;
        std::string value = handler.GetValue(tag, variable, entry->Position, conditional, pronoun);
        if (conditional)
            m_prefix = handler.GetPrefix();
        return value;
    }
    m_prefix = " ";
    if (LooksLikeVariable(variable)) {
        ++m_errorCount;
        if (OnError)
            OnError(tag, 0, "Possible variable reference \"[" + variable + "]\"");
    }
    // The name shows in the page as written, as text.
    return "[" + EscapeText(variable) + "]" + NameEnd;
}

bool CTMGSVD::LooksLikeVariable(const std::string& variable) {
    if (Upper(variable) == "SIC")
        return false;
    std::size_t colon = variable.find(':');
    // A colon after two or more characters with text behind it marks ordinary words: "see: x" goes
    // unreported, while "R:Bride" and "see:" go on to the next tests.
    if (colon != std::string::npos && colon > 1 && colon != variable.size() - 1)
        return false;
    if (variable.find_first_of("?, ") != std::string::npos)
        return false;
    if (CharCount(variable) >= 30)
        return false;
    return !IsWholeNumber(variable);
}

std::vector<std::string> CTMGSVD::GetVariables() const {
    std::vector<std::string> names;
    names.reserve(m_names.size());
    for (const std::string& name : m_names) {
        std::string cut = FixedWidth(name, NameWidth);
        std::string noBlanks;
        for (char c : cut)
            if (c != ' ')
                noBlanks += c;
        names.push_back(noBlanks);
    }
    return names;
}

void CTMGSVD::Reset() {
    for (const HandlerSlot& slot : m_handlers)
        slot.Handler->Reset();
}

void CTMGSVD::SetContext(const CTMGTag* tag, CTMGPersonLoader* person, CTMGWitnessList* witnesses) {
    for (const HandlerSlot& slot : m_handlers)
        if (slot.NeedsContext)
            slot.Handler->SetContext(tag, person, witnesses);
}
