#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

class CQVBuild;
class WireWriter;

// A step's work on a run of items, cut into parts that run in worker processes when several
// processes build the site, and done here at once when one does. The first part is done here
// before the workers start, so that what every part makes on first use is made once. A part
// done in a worker hands
// back a journal of what it changed, which the build's process takes in part after part, in
// order; a part whose worker logged or counted anything, or failed, is done again here at its
// turn, so the data and the log are those of one process.
class CQVStepParts {
public:
    struct Work {
        std::size_t Items = 0;
        // Does the items [first, end): here (journal null) or in a worker (what they change
        // goes to journal).
        std::function<void(std::size_t first, std::size_t end, WireWriter* journal)> Run;
        // Takes in the journal of a part done in a worker.
        std::function<void(std::string_view journal)> Replay;
    };

    // A stop asked for while the workers run ends the build as a stop.
    static void Run(CQVBuild& build, const Work& work);
};
