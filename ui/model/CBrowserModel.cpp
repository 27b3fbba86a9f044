/*
 * Settles how an edit in the browser window ends. Outside edit mode OK() changes nothing and
 * Close() agrees without asking; the window's text is fetched only when it is taken.
 */
#include "ui/model/CBrowserModel.h"

void CBrowserModel::OK(const CurrentText& current) {
    if (!Editing())
        return;
    m_text = current();
    m_result = ResultConfirmed;
}

bool CBrowserModel::Close(const CurrentText& current, const std::function<CloseAnswer()>& ask) {
    if (!Editing())
        return true;
    switch (ask()) {
    case CloseAnswer::Yes:
        OK(current);
        return true;
    case CloseAnswer::No:
        Cancel();
        return true;
    case CloseAnswer::Cancel:
        Cancel();
        return false;
    }
    return false;
}
