/*
 * Takes one role's memo text apart into consistency group and sentence, and puts it together
 * again. LoadRole strips the header and the groups in front of the sentence; RoleText writes them
 * back in the same order, without the language header.
 */
#include "narrative/CTMGSentenceRole.h"

#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"

using namespace NarrativeText;

void CTMGSentenceRole::LoadRole(std::string_view roleName, std::string_view roleText) {
    try {
        Role = std::string(roleName);
        std::string_view body = roleText;
        // A text shorter than its header gives an empty body, where substr alone would throw.
        if (!roleName.empty())
            body = roleText.size() >= roleName.size() + 4 ? roleText.substr(roleName.size() + 4)
                                                          : std::string_view();
        body = Text::TrimBlanks(body);
        // Cleared before the early return, so an object loaded again keeps nothing of its former
        // text.
        Consistency.clear();
        Sentence.clear();
        if (body.empty())
            return;
        std::size_t group = body.find("[C=");
        std::size_t close = body.find(']');
        // "[C=1]Text" gives the group "[C=1]" and the sentence "Text". If the first ']' stands
        // before the group, the whole body becomes the sentence.
        if (group != std::string_view::npos && close != std::string_view::npos && close > group) {
            Consistency = std::string(body.substr(group, close - group + 1));
            Sentence = std::string(body.substr(close + 1));
        } else {
            Sentence = std::string(body);
        }
        // Further consistency groups are dropped.
        while (Sentence.starts_with("[C=") && Sentence.find(']') != std::string::npos)
            Sentence.erase(0, Sentence.find(']') + 1);
        // An empty version for women.
        if (Sentence.ends_with("$!&"))
            Sentence.resize(Sentence.size() - 3);
    } catch (QVError& e) {
        e.PassOn("CTMGSentenceRole", "LoadRole");
        throw;
    }
}

std::string CTMGSentenceRole::RoleText() const {
    std::string text;
    if (!Role.empty())
        text += "[R=" + Role + "]";
    if (OwnerLanguage == "ENGLISH" && !Consistency.empty())
        text += Consistency;
    return text + Sentence;
}
