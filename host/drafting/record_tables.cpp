// Record tables (see record_tables.h).
#include "host/drafting/record_tables.h"

#include <cstring>
#include <map>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

struct RecordTable {
    std::size_t size = 0;
    int capacity = 0;
    std::vector<unsigned char> bytes;  // the records held, one after the other
    int held() const { return int(bytes.size() / size); }
};

std::map<int, RecordTable>& record_tables() {
    static std::map<int, RecordTable> tables;
    return tables;
}

RecordTable* table_of(int handle, int* ier) {
    auto& t = record_tables();
    const auto it = t.find(handle);
    if (it == t.end()) {
        *ier = host::post_error(host::model::err::kBadValue, {"record table"}, {handle});
        return nullptr;
    }
    return &it->second;
}

int refuse_position(int* ier, int position) {
    *ier = host::post_error(host::model::err::kBadValue, {"record position"}, {position});
    return host::kFailed;
}

}  // namespace

extern "C" {

int yutini(const int* size, const int* capacity, int* handle, int* ier) {
    *handle = 0;
    if (int e = host::journal::enter("YUTINI")) return host::fail(ier, e);
    if (*size < 1 || *size > 4096 || *capacity < 1 || *capacity > 1000000)
        return refuse_position(ier, *size < 1 || *size > 4096 ? *size : *capacity);
    static int next = 0;
    auto& t = record_tables();
    do next = next == 0x7fffffff ? 1 : next + 1;
    while (t.count(next));
    t[next] = RecordTable{std::size_t(*size), *capacity, {}};
    *handle = next;
    return host::succeed(ier);
}

int yutwri(const int* handle, const int* position, const void* record, int* ier) {
    if (int e = host::journal::enter("YUTWRI")) return host::fail(ier, e);
    RecordTable* t = table_of(*handle, ier);
    if (!t) return host::kFailed;
    if (*position < 1 || *position > t->capacity) return refuse_position(ier, *position);
    if (*position > t->held()) t->bytes.resize(std::size_t(*position) * t->size, 0);
    std::memcpy(t->bytes.data() + std::size_t(*position - 1) * t->size, record, t->size);
    return host::succeed(ier);
}

int yutrea(const int* handle, const int* position, void* record, int* ier) {
    if (int e = host::journal::enter("YUTREA")) return host::fail(ier, e);
    RecordTable* t = table_of(*handle, ier);
    if (!t) return host::kFailed;
    if (*position < 1 || *position > t->held()) return refuse_position(ier, *position);
    std::memcpy(record, t->bytes.data() + std::size_t(*position - 1) * t->size, t->size);
    return host::succeed(ier);
}

int yutdel(const int* handle, const int* position, int* ier) {
    if (int e = host::journal::enter("YUTDEL")) return host::fail(ier, e);
    RecordTable* t = table_of(*handle, ier);
    if (!t) return host::kFailed;
    if (*position < 1 || *position > t->held()) return refuse_position(ier, *position);
    const auto at = t->bytes.begin() + std::ptrdiff_t(std::size_t(*position - 1) * t->size);
    t->bytes.erase(at, at + std::ptrdiff_t(t->size));
    return host::succeed(ier);
}

int yutinf(const int* handle, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("YUTINF")) return host::fail(ier, e);
    RecordTable* t = table_of(*handle, ier);
    if (!t) return host::kFailed;
    *count = t->held();
    return host::succeed(ier);
}

int yutend(const int* handle, int* ier) {
    if (int e = host::journal::enter("YUTEND")) return host::fail(ier, e);
    if (!table_of(*handle, ier)) return host::kFailed;
    record_tables().erase(*handle);
    return host::succeed(ier);
}

}  // extern "C"

int host::drafting::record_table_size(int handle) {
    const auto& t = record_tables();
    const auto it = t.find(handle);
    return it == t.end() ? 0 : int(it->second.size);
}
