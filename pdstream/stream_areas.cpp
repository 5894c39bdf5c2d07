// The stream-area reader shared by the table identification and the typed row read.
#include "pdstream/stream_areas.h"

#include <algorithm>

#include "host/dmhost/data_areas.h"
#include "host/endian.h"

namespace pdstream {

namespace {
constexpr int kAreaHead = 16;
}

int StreamArea::open() {
    // The length covers the head of the area too: the stream behind it is 16 bytes shorter, so
    // a stream that lost its closing record is not read beyond the caller's memory.
    const int n = std::max(length_ - kAreaHead, 0);
    int code = 0;
    dmmope(area_ + (start_ - 1) + kAreaHead, &n, &handle_, &code);
    if (code != 0) handle_ = 0;
    return code;
}

int StreamArea::next(int mode, Record& r) {
    const int zero = 0;
    int pos = 0, len = 0, code = 0;
    char kind = ' ', type = ' ';
    dmmxxx(&handle_, &mode, &zero, area_, &pos, &len, &kind, &type, &code, 1, 1);
    if (code == kRead) r = {area_ + (pos - 1), len, type};
    return code;
}

int StreamArea::close() {
    if (handle_ == 0) return 0;
    int code = 0;
    dmmclo(&handle_, &code);
    handle_ = 0;
    return code;
}

bool desc_table(const Record& r, std::string& qualified) {
    if (r.len < 59) return false;
    qualified.assign(reinterpret_cast<const char*>(r.bytes + 32), 27);
    return true;
}

int dbda_count(const Record& r) {
    if (r.type != 'A' || r.len < 32 || std::string_view(reinterpret_cast<const char*>(r.bytes), 4) != "DBDA")
        return kNotDbda;
    const int n = std::int16_t(host::load_be16(r.bytes + 28));
    if (n < 0 || 32 + static_cast<long long>(n) * kDbdaEntry > r.len) return kDamagedDbda;
    return n;
}

Entry dbda_entry(const Record& r, int i) {
    const unsigned char* e = r.bytes + 32 + i * kDbdaEntry;
    Entry x;
    x.type = std::int16_t(host::load_be16(e));
    x.length = std::int16_t(host::load_be16(e + 2));
    x.data = std::int32_t(host::load_be32(e + 4));
    x.indicator = std::int32_t(host::load_be32(e + 8));
    const int n = std::clamp<int>(std::int16_t(host::load_be16(e + 12)), 0, 30);
    x.name.assign(reinterpret_cast<const char*>(e + 14), std::size_t(n));
    return x;
}

bool data_bytes(const Record& r, int pos, int n, const unsigned char*& at) {
    if (pos < 1 || n < 0 || static_cast<long long>(pos) - 1 + n > r.len) return false;
    at = r.bytes + (pos - 1);
    return true;
}

std::int16_t data_int2(const Record& r, int pos) {
    const unsigned char* at = nullptr;
    return data_bytes(r, pos, 2, at) ? std::int16_t(host::load_be16(at)) : std::int16_t(0);
}

}  // namespace pdstream
