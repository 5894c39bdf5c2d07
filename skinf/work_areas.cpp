// Field access to the named work areas of the form tools.
#include "skinf/work_areas.h"

#include <array>
#include <vector>

#include "host/endian.h"
#include "host/lists/lists.h"

namespace skinf::area {
namespace {

// Turns a 1-based word number into the byte offset that giarea takes, so word 4 starts at byte 12.
// The closing 8 is the length of name, which therefore has to be a full 8 characters,
// blank-padded.
int get_bytes(const char* name, int word, int length, void* out, int* ier) {
    const int offset = 4 * word - 4;
    return giarea(name, &length, &offset, out, ier, 8);
}
int put_bytes(const char* name, int word, int length, const void* in, int* ier) {
    const int offset = 4 * word - 4;
    return giamod(name, &length, &offset, in, ier, 8);
}

}  // namespace

int read(const char* name, int word, std::int32_t& value, int* ier) {
    unsigned char b[4] = {};
    // A failed read returns before the conversion, so value keeps what the caller had in it.
    if (get_bytes(name, word, 4, b, ier)) return 1;
    value = static_cast<std::int32_t>(host::load_be32(b));
    return 0;
}

int write(const char* name, int word, std::int32_t value, int* ier) {
    unsigned char b[4];
    host::store_be32(b, static_cast<std::uint32_t>(value));
    return put_bytes(name, word, 4, b, ier);
}

int read(const char* name, int word, std::span<std::int32_t> values, int* ier) {
    // The block is fetched in one call and converted afterwards, so a failed read changes none of
    // values.
    std::vector<unsigned char> b(4 * values.size());
    if (get_bytes(name, word, static_cast<int>(b.size()), b.data(), ier)) return 1;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int32_t>(host::load_be32(b.data() + 4 * i));
    return 0;
}

int read_real(const char* name, int word, double& value, int* ier) {
    // word names the first of the two words: for word 4 the real takes bytes 12 to 19.
    unsigned char b[8] = {};
    if (get_bytes(name, word, 8, b, ier)) return 1;
    value = host::load_be_f64(b);
    return 0;
}

int write_real(const char* name, int word, double value, int* ier) {
    unsigned char b[8];
    host::store_be_f64(b, value);
    return put_bytes(name, word, 8, b, ier);
}

}  // namespace skinf::area
