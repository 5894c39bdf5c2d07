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

// Keeps view types and symbol counts declared per model, and serves the a10rit and rtsyb routines
// from them. The setters write the two maps, keyed by (model, view) and (model, object); the
// extern "C" routines pass the call journal first and then read them. The three symbol routines
// share append_declared and differ in which list they walk, its entry size and whether a 0 list is
// accepted. Declarations last until reset_ship_views.
struct DeclaredViews {
    std::map<std::pair<int, int>, int> types, symbols;
};

DeclaredViews& declared_views() {
    static DeclaredViews d;
    return d;
}

constexpr int kSymbolRecord = 120, kSymbolObject = 16;

constexpr int kSubplateStatus = 8;

// For each entry of a list (entries of size bytes, the object first; 0 = none when allowed), the
// symbol records declared for its object, the entry at byte 12, onto the symbol list.
int append_declared(int model, const int* list, int size, bool none_allowed, int* symbols, int* ier) {
    if (*list == 0 && none_allowed) return host::succeed(ier);
    int have = 0, count = 0;
    if (gusinf(list, &have, &count, ier)) return host::kFailed;
    // The width must match exactly, because the entry is read into a 16-byte buffer and size bytes
    // of it are copied on.
    if (have != size) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {have}));
    for (int i = 1; i <= count; ++i) {
        unsigned char entry[kSymbolObject] = {};
        if (gusrea(list, &i, entry, ier)) return host::kFailed;
        const int object = static_cast<int>(host::load_be32(entry));
        // An object without a declaration adds nothing and is no error. One listed twice gets its
        // records twice.
        const auto it = declared_views().symbols.find({model, object});
        for (int k = 0; it != declared_views().symbols.end() && k < it->second; ++k) {
            unsigned char record[kSymbolRecord] = {};
            // The rest of the 120 bytes stays zero: a 16-byte entry fills bytes 12 to 27, an
            // 8-byte one bytes 12 to 19. A count of 3 gives three identical records.
            std::memcpy(record + 12, entry, static_cast<std::size_t>(size));
            int at = 0;
            // Records pushed before a failure remain on the caller's list.
            if (guspus(symbols, record, &at, ier)) return host::kFailed;
        }
    }
    return host::succeed(ier);
}

}  // namespace

namespace host::extract {

// Declaring the same view again replaces its type.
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
    // With false, a 0 list handle is not taken as empty but goes on to gusinf.
    return append_declared(*model, objects, kSymbolObject, false, symbols, ier);
}

int rtsyb3d1(const int* model, const int* objects, const int* links, const int* locations, int* symbols, int* ier) {
    (void)links;
    (void)locations;
    if (int e = host::journal::enter("RTSYB3D1")) return host::fail(ier, e);
    return append_declared(*model, objects, kSymbolObject, false, symbols, ier);
}

int rtbsywe(const int* model, const int* objects, const int* subplates, const int* plane, const int* locations,
            const int* submap, int* symbols, int* ier) {
    (void)objects;
    (void)plane;
    (void)locations;
    (void)submap;
    if (int e = host::journal::enter("RTBSYWE")) return host::fail(ier, e);
    // Walks the sub-plate list, not objects; a 0 handle succeeds and adds no symbols.
    return append_declared(*model, subplates, kSubplateStatus, true, symbols, ier);
}

}  // extern "C"
