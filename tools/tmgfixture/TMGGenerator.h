#pragma once

#include "tools/tmgfixture/TMGFixture.h"

#include <cstdint>

// Fills a project with a generated family of the given size: people over several
// generations with names, births, marriages and deaths, parents, places with their parts,
// sources and citations, repositories, exhibits and a few DNA results. The same seed gives
// the same project.
namespace TMGGenerator {

void GeneratePeople(TMGFixture::Project& project, int people, uint32_t seed);

} // namespace TMGGenerator
