// Record tables (see record_tables.h).
#include "host/drafting/record_tables.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"

namespace {

struct RecordTable {
    std::size_t size = 0;
    int capacity = 0;
    std::vector<unsigned char> bytes;  // the records held, one after the other
    // A table placed in host storage (yutgen) holds its records there instead: `placed` records
    // in the dynamic table `storage`, the first one at index `base` from the table anchor.
    int storage = 0, base = 0, placed = 0;
    int held() const { return storage ? placed : int(bytes.size() / size); }
    unsigned char* at(int position) {
        if (storage) return host::table_at(host::table_anchor(), base + position - 1, size);
        return bytes.data() + std::size_t(position - 1) * size;
    }
};

// The dynamic-table kind of records of a size.
int record_table_kind(std::size_t size) {
    return size == 4 ? 2 : size == 8 ? 3 : -int(size);
}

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
    if (*position > t->held()) {
        if (t->storage) return refuse_position(ier, *position);
        t->bytes.resize(std::size_t(*position) * t->size, 0);
    }
    std::memcpy(t->at(*position), record, t->size);
    return host::succeed(ier);
}

int yutrea(const int* handle, const int* position, void* record, int* ier) {
    if (int e = host::journal::enter("YUTREA")) return host::fail(ier, e);
    RecordTable* t = table_of(*handle, ier);
    if (!t) return host::kFailed;
    if (*position < 1 || *position > t->held()) return refuse_position(ier, *position);
    std::memcpy(record, t->at(*position), t->size);
    return host::succeed(ier);
}

int yutdel(const int* handle, const int* position, int* ier) {
    if (int e = host::journal::enter("YUTDEL")) return host::fail(ier, e);
    RecordTable* t = table_of(*handle, ier);
    if (!t) return host::kFailed;
    if (*position < 1 || *position > t->held() || t->storage) return refuse_position(ier, *position);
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
    RecordTable* t = table_of(*handle, ier);
    if (!t) return host::kFailed;
    if (t->storage) detes(&t->storage, ier);
    record_tables().erase(*handle);
    return host::succeed(ier);
}

int yutgen(const int* size, const int* count, int* handle, int* base, int* ier) {
    *base = 0;
    if (int e = host::journal::enter("YUTGEN")) return host::fail(ier, e);
    if (*count < 1 || *count > 10000000) return refuse_position(ier, *count);
    const bool fresh = *handle == 0;
    if (fresh) {
        const int one = 1;
        if (yutini(size, &one, handle, ier)) return host::kFailed;
    }
    RecordTable* t = table_of(*handle, ier);
    if (!t) return host::kFailed;
    if (int(t->size) != *size) {
        if (fresh) record_tables().erase(*handle), *handle = 0;
        return refuse_position(ier, *size);
    }
    const int kind = record_table_kind(t->size);
    int storage = t->storage, at = 0;
    std::vector<unsigned char> kept(t->bytes);
    if (altes(host::table_anchor(), &kind, count, &at, &storage, ier)) {
        if (fresh) record_tables().erase(*handle), *handle = 0;
        return host::kFailed;
    }
    t->storage = storage;
    t->base = at;
    t->placed = *count;
    t->capacity = *count;
    if (!kept.empty())  // records written before the table was placed
        std::memcpy(t->at(1), kept.data(), std::min(kept.size(), std::size_t(*count) * t->size));
    t->bytes.clear();
    *base = at;
    return host::succeed(ier);
}

int yuttab(const int* handle, int* base, int* ier) {
    *base = 0;
    if (int e = host::journal::enter("YUTTAB")) return host::fail(ier, e);
    RecordTable* t = table_of(*handle, ier);
    if (!t) return host::kFailed;
    if (!t->storage) return refuse_position(ier, 0);
    *base = t->base;
    return host::succeed(ier);
}

}  // extern "C"

std::size_t host::drafting::live_record_tables() {
    return record_tables().size();
}

int host::drafting::record_table_size(int handle) {
    const auto& t = record_tables();
    const auto it = t.find(handle);
    return it == t.end() ? 0 : int(it->second.size);
}
