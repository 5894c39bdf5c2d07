// Reads of host piles by position: a pile is a host list, so its entries are read as one.
#include "host/model/pile_reads.h"

#include "host/journal/journal.h"
#include "host/lists/lists.h"

extern "C" {

int lecpil(const int* pile, const int* position, void* element, int* status) {
    if (const int e = host::journal::enter("LECPIL", std::to_string(*position))) return *status = e, 1;
    int size = 0, count = 0, ier = 0;
    if (gusinf(pile, &size, &count, &ier)) return *status = 1, 1;
    if (*position < 1 || *position > count) return *status = 2, 0;
    if (gusrea(pile, position, element, &ier)) return *status = 1, 1;
    *status = 0;
    return 0;
}

}  // extern "C"
