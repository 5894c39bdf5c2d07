// What the object writes share: the notice to the product-structure partner once an object is
// stored.
#include "pdqryobj/object_writes.h"

#include <cstring>

#include "host/dmhost/dmhost.h"
#include "host/endian.h"

namespace pdqry {

void notify_partner(int what, const char* coid, const char* compid) {
    int answer = 0, ier = 0;
    if (xcocall("ZPRBOMDA", &answer, &ier, 8) != 0 || ier != 0) return;
    unsigned char body[20];
    const host::be_i32 w = what;
    std::memcpy(body, &w, 4);
    std::memcpy(body + 4, coid, 8);
    std::memcpy(body + 12, compid, 8);
    const int len = sizeof body;
    int e = 0;
    xcosnd("ZPRWRREP", body, &len, &e, 8);
}

}  // namespace pdqry
