// Words of untyped records: the records of the host stacks are handled as byte sequences.
#include "host/endian.h"
#include "skinf/skinf.h"

extern "C" {

// The caller passes an index inside the record; it is not tested.
int skseqw(void* sequence, const int* index, const int* value, int* ier) {
    *ier = 0;
    host::store_be32(static_cast<unsigned char*>(sequence) + 4 * (*index - 1), static_cast<std::uint32_t>(*value));
    return 0;
}

int skseqr(const void* sequence, const int* index, int* value, int* ier) {
    *ier = 0;
    *value = static_cast<int>(host::load_be32(static_cast<const unsigned char*>(sequence) + 4 * (*index - 1)));
    return 0;
}

int skgdbg() { return 0; }

}  // extern "C"
