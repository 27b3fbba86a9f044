#pragma once

#include "narrative/CQVFlagEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQVDFile;
class CTMGDB;
class CTMGPersonLoader;
class CTMGTagTypes;

// The flag events of a build (the site-build code calls these while it sets up its shared
// objects and while it gathers each person's events).
namespace FlagEvents {

// The labels of the enabled "Flag Event" items, in document order: the names of the virtual
// tag types that stand for them.
std::vector<std::string> Flags_EventLabels(CQVDFile& sdf);
// Replaces the virtual tag types by one per label of the enabled "Flag Event" items (group
// Other; items with the same label share a type).
void Flags_AddVirtualTagTypes(CQVDFile& sdf, CTMGTagTypes& tagTypes);
// One loaded event per enabled item, in document order.
std::vector<std::unique_ptr<CQVFlagEvent>> Flags_LoadEvents(CQVDFile& sdf, CTMGDB& db,
                                                            CTMGPersonLoader& persons,
                                                            const CTMGTagTypes& tagTypes);

} // namespace FlagEvents
