// The data block of a host element, as the readers decode it.
#include <new>

#include "aopr/aopr_read.h"
#include "axtx/axtx_utils.h"
#include "host/endian.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

// Reading past the end yields 0.0 instead of failing, which lets the readers decode a short block
// without testing every word.
double AOPR_DATA::Real(std::size_t word) const {
    return word < words() ? host::load_be_f64(&bytes[word * 8]) : 0.0;
}
std::int16_t AOPR_DATA::Short(std::size_t word, std::size_t byte) const {
    // Only the word is checked, so `byte` must stay within 0 to 6. Word 3, byte 2 reads bytes 26
    // and 27.
    return word < words() ? static_cast<std::int16_t>(host::load_be16(&bytes[word * 8 + byte]))
                          : std::int16_t{0};
}

KXX_CODE aopr__Fetch(int element, const char* reader, AOPR_DATA* data) {
    int ier = 0;
    int length = 0;
    if (girsiz(&axtx_VlkModel, &element, &length, &ier) != 0 || ier != 0) {
        return mpm__SetError(0, AOPR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "girsiz", reader);
    }
    try {
        // assign replaces the old content, so a block reused for another element keeps no words of
        // the previous one.
        data->bytes.assign(static_cast<std::size_t>(length > 0 ? length : 0) * 8, 0);
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, AOPR_MEMORY_ERR, MPM_FATAL);
    }
    // A length of 0 skips the host call and succeeds with an empty block.
    if (length > 0 && (girmat(&axtx_VlkModel, &element, &length, data->bytes.data(), &ier) != 0 ||
                       ier != 0)) {
        data->bytes.clear();
        return mpm__SetError(0, AOPR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "girmat", reader);
    }
    return 0;
}

void aopr__Doubles(const AOPR_DATA& data, std::size_t word, double* first, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) first[k] = data.Real(word + k);
}
