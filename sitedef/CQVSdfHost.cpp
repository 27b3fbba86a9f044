/*
 * Passes the commands' questions and messages to Preferences through one sink and turns the number
 * of the chosen button back into an Answer.
 */
#include "sitedef/CQVSdfHost.h"

#include "sitedef/SdfText.h"

#include "foundation/Preferences.h"

CQVSdfHost::Answer CQVSdfHost::Ask(const std::string& text, Buttons buttons) {
    if (buttons == Buttons::OkCancel) {
        return Preferences::AskMessage(*m_sink, text, {"&OK", "&Cancel"}, 0) == 0 ? Answer::Ok
                                                                                  : Answer::Cancel;
    }
    switch (Preferences::AskMessage(*m_sink, text, {"&Yes", "&No", "&Cancel"}, 0)) {
    case 0:
        return Answer::Yes;
    case 1:
        return Answer::No;
    // A result other than 0 or 1 counts as Cancel, so SDF_File_Close keeps the document open.
    default:
        return Answer::Cancel;
    }
}

void CQVSdfHost::ShowMessage(const std::string& text) {
    Preferences::ShowMessage(*m_sink, text);
}

void CQVSdfHost::ReportError(const QVError& error) {
    Preferences::ReportError(*m_sink, error, "");
}

void CQVSdfHost::Fatal(const std::string& text) {
    Preferences::ShowErrorText(*m_sink, text, true);
}

// Picks without asking: the standard U.S. English file if offered, else the first name. An empty
// list gives empty text.
std::string CQVSdfHost::ChooseDefault(const std::string& choices) {
    auto items = SdfText::SplitList(choices);
    for (const std::string& item : items) {
        if (item == "English (U.S.) - Standard") {
            return item;
        }
    }
    return items.empty() ? std::string() : items.front();
}
