#pragma once
// The message member the next error number's text is taken from (HM005 `gueuse`).
#include <cstddef>
#include <string>

extern "C" {
// Names the member (8 characters, blank-padded) of the module's own messages; a blank name is
// refused with kBadKey.
int gueuse(const char* member, int* ier, std::size_t member_len);
}

namespace host {
// The member the last gueuse named, "" before any.
std::string message_member();
}  // namespace host
