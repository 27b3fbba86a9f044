#pragma once

// The text and file toolkit of every subsystem, in one include: ASCII letter case (Ascii),
// replacing and trimming (Text), whole files (WholeFile). They live in platform/base so that the
// platform libraries use the same copy; escaping for markup, addresses and scripts is Escape.h.
#include "platform/base/Ascii.h"
#include "platform/base/Text.h"
#include "platform/base/WholeFile.h"
