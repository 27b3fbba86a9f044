#include "foundation/ProgramInfo.h"

#include <cstdio>

int main(int, char**) {
    std::printf("%s\n", ProgramInfo::VersionHeader().c_str());
    return 0;
}
