// View types and ship part symbols, as declared.
#include "host/extract/ship_views.h"

#include <cstring>
#include <map>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

namespace {

struct DeclaredViews {
    std::map<std::pair<int, int>, int> types, symbols;
};

DeclaredViews& declared_views() {
    static DeclaredViews d;
    return d;
}

constexpr int kSymbolRecord = 120, kSymbolObject = 16;

}  // namespace

namespace host::extract {

void set_view_type(int model, int view, int type) { declared_views().types[{model, view}] = type; }
void set_ship_symbols(int model, int object, int count) { declared_views().symbols[{model, object}] = count; }
void reset_ship_views() { declared_views() = DeclaredViews{}; }

}  // namespace host::extract

extern "C" {

int a10rit(const int* model, const int* view, int* type, int* ier) {
    *type = 0;
    if (int e = host::journal::enter("A10RIT")) return host::fail(ier, e);
    if (auto it = declared_views().types.find({*model, *view}); it != declared_views().types.end()) *type = it->second;
    return host::succeed(ier);
}

int rtsyb3d(const int* model, const int* objects, const int* joints, int* symbols, int* ier) {
    (void)joints;
    if (int e = host::journal::enter("RTSYB3D")) return host::fail(ier, e);
    int size = 0, count = 0;
    if (gusinf(objects, &size, &count, ier)) return host::kFailed;
    if (size != kSymbolObject) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {size}));
    for (int i = 1; i <= count; ++i) {
        unsigned char entry[kSymbolObject];
        if (gusrea(objects, &i, entry, ier)) return host::kFailed;
        const int object = static_cast<int>(host::load_be32(entry));
        const auto it = declared_views().symbols.find({*model, object});
        for (int k = 0; it != declared_views().symbols.end() && k < it->second; ++k) {
            unsigned char record[kSymbolRecord] = {};
            std::memcpy(record + 12, entry, sizeof entry);
            int at = 0;
            if (guspus(symbols, record, &at, ier)) return host::kFailed;
        }
    }
    return host::succeed(ier);
}

}  // extern "C"
