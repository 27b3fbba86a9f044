/*
 * Turns memo texts into page text through a borrowed sentence formatter, and user-typed text
 * through PageText. An event memo first needs its context: the dispatcher is reset, pronouns are
 * switched off, the person is loaded and the event joins the shared event list, and only then is
 * the memo formatted. Two scope guards undo the list entry and the pronoun switch on return or
 * throw. The formatter, person loader and event list must be set before that path runs, while the
 * dispatcher and the pronoun switch may stay unset.
 */
#include "templating/CQVMemoFormatter.h"

#include "narrative/CTMGSentenceFormat.h"
#include "platform/base/QVError.h"
#include "templating/IEventList.h"
#include "templating/PageText.h"
#include "tmg/CTMGPersonLoader.h"

namespace {

// Pronouns stay off while an event memo is formatted and come back however it ends.
class PronounsOff {
public:
    PronounsOff(const std::function<void(int16_t)>& setPronouns, int16_t setting)
        : m_set(setPronouns), m_setting(setting) {
        if (m_set) {
            m_set(0);
        }
    }
    ~PronounsOff() {
        if (m_set) {
            m_set(m_setting);
        }
    }
    PronounsOff(const PronounsOff&) = delete;
    PronounsOff& operator=(const PronounsOff&) = delete;

private:
    // A reference to the owner's function, not a copy, so the guard must not outlive the formatter
    // object.
    const std::function<void(int16_t)>& m_set;
    int16_t m_setting;
};

// The added event comes off the list again, also when formatting fails.
class LastEventRemover {
public:
    explicit LastEventRemover(IEventList& events) : m_events(events) {}
    ~LastEventRemover() { m_events.Events_RemoveLast(); }
    LastEventRemover(const LastEventRemover&) = delete;
    LastEventRemover& operator=(const LastEventRemover&) = delete;

private:
    IEventList& m_events;
};

} // namespace

CTMGSentenceFormat& CQVMemoFormatter::Format() const {
    if (!m_format) {
        throw QVError(-1, "No sentence formatter is set up", "CQVMemoFormatter");
    }
    return *m_format;
}

std::string CQVMemoFormatter::FormatMemo(std::string_view text) const {
    return Format().FormatText(text);
}

std::string CQVMemoFormatter::FormatEventMemo(int32_t personNumber, CTMGEventLoader& events,
                                              std::string_view memo) const {
    CTMGSentenceFormat& format = Format();
    // Checked before anything is changed, so this error leaves the dispatcher, the pronouns and
    // the event list untouched.
    if (!m_person || !m_events) {
        throw QVError(-1, "No person loader or event list is set up",
                      "CQVMemoFormatter.FormatEventMemo");
    }
    if (m_dispatcher) {
        m_dispatcher->Reset();
    }
    // Built before the remover, so it is destroyed after it: the event leaves the list first, then
    // the pronoun setting returns. The early returns below restore the setting too.
    PronounsOff pronounsOff(m_setPronouns, m_pronounSubstitution);
    if (!m_person->LoadPerson(personNumber)) {
        return {};
    }
    const CTMGTag* added = m_events->Events_AddCurrent(events);
    if (!added) {
        return {};
    }
    // Built only after an event was really added, because its destructor removes the last entry
    // without asking.
    LastEventRemover remover(*m_events);
    return format.FormatTextForTag(added, m_person, memo);
}

std::string CQVMemoFormatter::FormatUserText(std::string_view text) const {
    return PageText::FormatUserText(text, m_tagClose);
}
