#pragma once
// Space-request services of the host (HM062): the master that a batch session starts.
#include <cstddef>

extern "C" {

// Starts the space-request master; starting it again keeps it running.
int csbmast(int* ier);

}  // extern "C"

namespace host::spacereq {
bool master_started() noexcept;
void reset() noexcept;
}  // namespace host::spacereq
