#pragma once
// The host's follow-up of a model read straight into the current model when no assembly work
// area is open (HM051): the stored object noted (dmgrxm), its use recorded (dmgrum) and the
// descriptor released (dmdtdc). Each routine enters the host journal under its own name.
#include <cstddef>
#include <string>
#include <vector>

extern "C" {

int dmgrxm(const char* coid, const char* compid, const char* key8, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t key_len);
int dmgrum(int* ier);
int dmdtdc();

}  // extern "C"

namespace host::dm {

// The follow-ups called since the last reset, each "routine coid compid key" (the last three only
// for dmgrxm).
const std::vector<std::string>& follow_ups();
void reset_follow_ups();

}  // namespace host::dm
