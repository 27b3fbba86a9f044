#pragma once

#include "pages/CQVCustomIndexes.h"

class CQVBuild;

// What the custom indexes take from the build besides its page context (the build's helper
// objects must exist).
CQVCustomIndexes::Services CustomIndexServices(CQVBuild& build);
