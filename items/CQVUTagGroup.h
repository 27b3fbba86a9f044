#pragma once

#include "items/CQVUSettingsItem.h"

// The "Tag Group" user item: a group of events in person entries. The person-entry writer
// reads these items itself.
class CQVUTagGroup : public CQVUSettingsItem {};
