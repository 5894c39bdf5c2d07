// A run of the detail space: the function started at its entry over a queue of scripted
// interactions, until the queue is used up.
#include "host/dialogue/detail_space.h"

namespace host::detail_space {

int run(void (*entry)(), std::string_view script, std::string_view name, int* ier) {
    reset();
    if (play_interactions(script, name, ier)) return 1;
    try {
        entry();
    } catch (const QueueEnd&) {
    }
    // A change still waiting for its answer when the script ends was never accepted.
    refus();
    *ier = 0;
    return 0;
}

}  // namespace host::detail_space
