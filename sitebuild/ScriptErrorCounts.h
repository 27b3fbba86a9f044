#pragma once

#include <cstdint>

class CQVBuild;
class WireReader;
class WireWriter;

// The script errors a build counts in two places: its own count and its page script host's.
// A process that writes part of the build hands back how many it added to each, and the
// build's own process adds them in at that part's turn.
struct ScriptErrorCounts {
    int32_t Build = 0;
    int32_t Host = 0;

    static ScriptErrorCounts Of(CQVBuild& build);
    // What the build counted since `before`, written as two numbers.
    static void WriteSince(CQVBuild& build, const ScriptErrorCounts& before, WireWriter& out);
    // Reads the two numbers WriteSince wrote and adds them to the build's counts.
    static void AddFrom(CQVBuild& build, WireReader& in);
};
