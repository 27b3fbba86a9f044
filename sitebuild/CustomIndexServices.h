#pragma once

#include "pages/CQVCustomIndexes.h"

class CQVBuild;

// The build's objects the custom indexes write with (the build's helper objects must exist).
CQVCustomIndexes::Services CustomIndexServices(CQVBuild& build);
