/*
 * Carries one signal from whoever calls Send to the window that listens.
 */
#include "ui/window/CCommandNotice.h"

CCommandNotice::CCommandNotice() = default;

void CCommandNotice::Send() {
    emit CommandsChanged();
}
