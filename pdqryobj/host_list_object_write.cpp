// A stored object written from the host's two lists of attribute names and values: the lists
// copied into arrays and handed to the host interface's writer that the object table calls for.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/field_widths.h"
#include "pdsqlcor/routine_trace.h"

namespace {

constexpr int kNoArrays = 16609, kBadCount = 16267;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kName;
using pdsql::width::kPlace;
using pdsql::width::kValue;

using PartWriter = int(const int*, const int*, const char*, const char*, const char*, const char*, const char*, int*,
                       char*, char*, int*, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                       std::size_t, std::size_t);
using PlaceWriter = int(const int*, const int*, const char*, const char*, const char*, const char*, const char*,
                        const char*, int*, char*, char*, int*, std::size_t, std::size_t, std::size_t, std::size_t,
                        std::size_t, std::size_t, std::size_t, std::size_t);
using ModelWriter = int(const int*, const int*, const int*, const char*, const char*, const char*, const char*,
                        const char*, const char*, int*, char*, char*, int*, std::size_t, std::size_t, std::size_t,
                        std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
using DetailWriter = int(const int*, const int*, const int*, const int*, const char*, const char*, const char*,
                         const char*, const char*, const char*, int*, char*, char*, int*, std::size_t, std::size_t,
                         std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
const host::Bound<PartWriter> gdwppr{"PDHOSTIF", "GDWPPR"};
const host::Bound<ModelWriter> gdwpmo{"PDHOSTIF", "GDWPMO"};
const host::Bound<DetailWriter> gdwpex{"PDHOSTIF", "GDWPEX"};
const host::Bound<PlaceWriter> gdwpdo{"PDHOSTIF", "GDWPDO"};

// An array of the host's dynamic storage, freed with its owner.
class Array {
public:
    ~Array() {
        int e = 0;
        if (handle_ != 0) detes(&handle_, &e);
    }
    // count elements of size bytes; no storage is taken for none.
    bool make(int count, std::size_t size) {
        if (count == 0) return true;
        const int kind = -int(size);
        int index = 0, e = 0;
        if (altes(host::table_anchor(), &kind, &count, &index, &handle_, &e) != 0 || e != 0) return handle_ = 0, false;
        data_ = static_cast<char*>(host::table_data(handle_));
        return data_ != nullptr;
    }
    char* at(int i, std::size_t size) { return data_ ? data_ + std::size_t(i) * size : blank_; }

private:
    int handle_ = 0;
    char* data_ = nullptr;
    char blank_[kValue] = {};  // what the writer is handed for no attributes
};

// A list that holds n elements of size bytes, checked before the arrays are taken: counts
// beyond what the lists hold must not claim storage. Refused as its read would be.
bool holds(const int* list, int n, std::size_t size, int* ier) {
    if (n == 0) return true;
    int elem = 0, count = 0;
    if (gusinf(list, &elem, &count, ier) != 0) return false;
    if (std::size_t(elem) != size) return *ier = host::post_error(host::err::kBadLength, {}, {elem}), false;
    if (count < n) return *ier = host::post_error(host::err::kListPosition, {}, {count + 1, *list, count}), false;
    return true;
}

// The i-th element (from 1) of a list into slot.
bool read(const int* list, int i, std::size_t size, char* slot, int* ier) {
    host::pad(slot, size);
    return gusrea(list, &i, slot, ier) == 0;
}

}  // namespace

extern "C" {

int dmwpob(const int* na, const int* nb, const int* names, const int* values, const char* env, const char* master,
           const char* table, const char* place, const int* dkind, int* out1, int* out2, int* out3, int* ier,
           std::size_t, std::size_t, std::size_t, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMWPOB");
    pdsql::Trace trace(block);
    *ier = 0;
    *out1 = *out2 = *out3 = 0;
    if (*na < 0 || *nb < 0 || *na > INT_MAX - *nb) return *ier = host::post_error(kBadCount), trace.failed(*ier);
    const int n = *na + *nb;
    if (!holds(names, n, kName, ier) || !holds(values, n, kValue, ier)) return trace.failed(*ier);
    Array name_array, value_array;
    if (!name_array.make(n, kName) || !value_array.make(n, kValue))
        return *ier = host::post_error(kNoArrays), trace.failed(*ier);
    for (int i = 0; i < n; ++i)
        if (!read(names, i + 1, kName, name_array.at(i, kName), ier) ||
            !read(values, i + 1, kValue, value_array.at(i, kValue), ier))
            return trace.failed(*ier);

    int results[4] = {};
    char coid[kId], compid[kId];
    host::pad(coid, kId);
    host::pad(compid, kId);
    const char* a = name_array.at(0, kName);
    const char* v = value_array.at(0, kValue);
    const std::string_view object(table, kName);
    const int flag = 1;
    int failed;
    if (*nb == 0)
        failed = gdwppr(na, nb, a, v, env, master, table, results, coid, compid, ier, kName, kValue, kEnv, kName,
                        kName, kId, kId);
    else if (object == "VELKA_MODEL       ")
        failed = gdwpmo(&flag, na, nb, a, v, env, master, table, place, results, coid, compid, ier, kName, kValue,
                        kEnv, kName, kName, kPlace, kId, kId);
    else if (object == "VELKA_DETAIL      ")
        failed = gdwpex(&flag, dkind, na, nb, a, v, env, master, table, place, results, coid, compid, ier, kName,
                        kValue, kEnv, kName, kName, kPlace, kId, kId);
    else if (object.substr(0, 3) == "DOC")
        failed = gdwpdo(na, nb, a, v, env, master, table, place, results, coid, compid, ier, kName, kValue, kEnv,
                        kName, kName, kPlace, kId, kId);
    else
        failed = gdwppr(na, nb, a, v, env, master, table, results, coid, compid, ier, kName, kValue, kEnv, kName,
                        kName, kId, kId);
    if (failed) return trace.failed(*ier);
    *out1 = results[0];
    *out2 = results[1];
    *out3 = results[2];
    return trace.ok();
}

}  // extern "C"
