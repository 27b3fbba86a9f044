#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CTMGEventLoader;
class CTMGPersonLoader;
class CTMGSentenceFormat;
class CTMGTag;
class IEventList;
class ITMGSV;

// The free texts page writers put into pages: TMG memos, whose printer codes and sentence
// variables the build's sentence formatter turns into HTML, and text the user typed into the
// site definition. One instance per build; the references it is given are borrowed and must
// outlive its use.
class CQVMemoFormatter {
public:
    void SetSentenceFormat(CTMGSentenceFormat* format) { m_format = format; }
    void SetDispatcher(ITMGSV* dispatcher) { m_dispatcher = dispatcher; }
    void SetPersonLoader(CTMGPersonLoader* person) { m_person = person; }
    void SetEventList(IEventList* events) { m_events = events; }
    // How event memos switch the principal handler's pronouns off and on again.
    void SetPronounSwitch(std::function<void(int16_t)> setPronouns) {
        m_setPronouns = std::move(setPronouns);
    }
    // The build's pronoun-substitution setting, given back after each event memo.
    void SetPronounSubstitution(int16_t setting) { m_pronounSubstitution = setting; }
    // "/>" on XHTML sites, ">" otherwise.
    void SetTagClose(std::string tagClose) { m_tagClose = std::move(tagClose); }

    // A memo in the formatter's current tag context.
    std::string FormatMemo(std::string_view text) const;
    // The memo of the event the loader is positioned on, in the context of that event and
    // person, without pronouns; "" when the person does not exist or the event has no
    // sentence. The event list is left as it was.
    std::string FormatEventMemo(int32_t personNumber, CTMGEventLoader& events,
                                std::string_view memo) const;
    // Text the user typed: see PageText::FormatUserText.
    std::string FormatUserText(std::string_view text) const;

private:
    CTMGSentenceFormat& Format() const;

    CTMGSentenceFormat* m_format = nullptr;
    ITMGSV* m_dispatcher = nullptr;
    CTMGPersonLoader* m_person = nullptr;
    IEventList* m_events = nullptr;
    std::function<void(int16_t)> m_setPronouns;
    int16_t m_pronounSubstitution = 0;
    std::string m_tagClose = ">";
};
