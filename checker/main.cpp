#include "foundation/ProgramInfo.h"

#include <cstdio>

int main(int, char**) {
    std::printf("vantorix: component checker for %s\n", ProgramInfo::Title);
    return 0;
}
