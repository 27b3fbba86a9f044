#pragma once

#include "narrative/CTMGWitnessList.h"

// Handlers written against the witness list's interface name keep compiling.
using ITMGWitnessList = CTMGWitnessList;
