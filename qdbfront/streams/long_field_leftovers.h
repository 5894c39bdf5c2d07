#pragma once
// The files a killed run left, settled against the information rows (long_field_leftovers.cpp).

namespace qdb::streams {

// Settles every entry of the journals no live process holds.
void settle_leftovers();
// The same, once per connection: at the first write after it.
void settle_leftovers_once();
void leftovers_connected() noexcept;

}  // namespace qdb::streams
