#pragma once
// The host's listing of what its element readers do, switched on and off around a read.

extern "C" {

int lprton();
int lprtoff();

}  // extern "C"

namespace host::drafting {
// Whether the listing is on (off at start).
bool listing_on();
}  // namespace host::drafting
