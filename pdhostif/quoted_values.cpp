/*
 * Builds the literal in a separate string and overwrites the value only once the result is known
 * to fit, so a refusal changes nothing.
 */
#include "pdhostif/quoted_values.h"

#include <cstring>
#include <string>

namespace pdhostif {

bool quote_value(char* value, int first, int last) {
    if (last >= 510) return false;
    std::string q = "'";
    // A first below 1 copies no characters and gives two quotes followed by 510 blanks.
    if (first >= 1)
        for (int i = first; i <= last; ++i) {
            q += value[i - 1];
            if (value[i - 1] == '\'') q += '\'';
        }
    q += '\'';
    if (q.size() > kValueLen) return false;
    std::memset(value, ' ', kValueLen);
    std::memcpy(value, q.data(), q.size());
    return true;
}

}  // namespace pdhostif
