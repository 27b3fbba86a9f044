#pragma once

#include "items/CQVUSettingsItem.h"

// The "Icon Flag" user item: a flag icon shown beside the names of people with the flag. The
// person-page writers read these items themselves.
class CQVUFlagIcon : public CQVUSettingsItem {};
