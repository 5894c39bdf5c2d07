/*
 * Splits a code into module (high 16 bits) and message number (low 16 bits, counted from 1), then
 * checks both against the module table.
 */
#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm__ValidateMessage(int /*options*/, KXX_CODE code, std::int16_t* module,
                              std::int16_t* number) {
    const auto id = static_cast<std::int16_t>(static_cast<std::uint32_t>(code) >> 16);
    const auto n = static_cast<std::int16_t>(code & 0xFFFF);
    // Both parts are handed back even when the check below fails: 0x70001 gives module 7, number
    // 1.
    if (module) *module = id;
    if (number) *number = n;
    if (id < 0 || id >= kKxxTableSize || n < 1 || n > kxx__Table[id].count) {
        return MPM__INVALIDMESSAGE;
    }
    return 0;
}
