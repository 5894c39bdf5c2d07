// The geometry where two structural parts meet, as declared.
#include "host/ship/part_links.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/skins.h"

namespace {

// Answers questions about the geometry between parts from tables that the set_ functions fill, all
// held in one static DeclaredLinks. Keys start with the model number, so the same handle in two
// models has separate entries. sh2rgap, f2rligrr and free_geometry hand back the declared handle
// itself, while holder_side makes a new plane and f2rlimon a new list. reset_part_links empties
// all the tables at once by assigning a fresh DeclaredLinks.
struct Limit {
    int companion = 0;
    std::vector<int> elements;
};

struct DeclaredLinks {
    std::map<std::pair<int, int>, int> free_geometry, gap_geometry, limit_geometry;
    std::map<std::tuple<int, int, int>, std::array<double, 9>> sides;
    std::map<std::tuple<int, int, int>, Limit> limits;
};

DeclaredLinks& declared_links() {
    static DeclaredLinks d;
    return d;
}

// A handle of 0 stands for no declaration, so declaring 0 for an object reads the same as never
// declaring it.
int declared_element(const std::map<std::pair<int, int>, int>& table, int model, int object) {
    const auto it = table.find({model, object});
    return it == table.end() ? 0 : it->second;
}

}  // namespace

namespace host::ship {

void set_free_geometry(int model, int object, int element) {
    declared_links().free_geometry[{model, object}] = element;
}
void set_gap_geometry(int model, int object, int element) { declared_links().gap_geometry[{model, object}] = element; }
void set_limit_geometry(int model, int object, int element) {
    declared_links().limit_geometry[{model, object}] = element;
}
void set_holder_side(int model, int holder, int side, const std::array<double, 9>& plane) {
    declared_links().sides[{model, holder, side}] = plane;
}
// The pair is ordered: a limit declared for holder 5 and slave 7 is not found for holder 7 and
// slave 5. Declaring the pair again replaces both the companion and the elements.
void set_limit_between(int model, int holder, int slave, int companion, std::initializer_list<int> elements) {
    declared_links().limits[{model, holder, slave}] = Limit{companion, elements};
}
int free_geometry(int model, int object) { return declared_element(declared_links().free_geometry, model, object); }
int holder_side(const int* model, int holder, int side, int* element, int* ier) {
    const auto& sides = declared_links().sides;
    const auto it = sides.find({*model, holder, side});
    // An undeclared side returns before element or ier is written, so the caller has to test the
    // result, not ier.
    if (it == sides.end()) return 0;
    // The declaration gives the origin, then the axes.
    const auto record = host::model::plane_record(host::model::origin_then_axes(it->second));
    return giwpln(model, record.data(), element, ier) ? host::kFailed : 1;
}
void reset_part_links() { declared_links() = DeclaredLinks{}; }

}  // namespace host::ship

extern "C" {

int sh2rgap(const int* model, const int* object, const double* gap, int* element, int* a, int* b, int* ier) {
    (void)gap;
    *element = *a = *b = 0;
    if (int e = host::journal::enter("SH2RGAP")) return host::fail(ier, e);
    *element = declared_element(declared_links().gap_geometry, *model, *object);
    return host::succeed(ier);
}

int f2rligrr(const int* model, const int* object, const char* name, int* element, int* ier, std::size_t name_len) {
    (void)name, (void)name_len;
    *element = 0;
    if (int e = host::journal::enter("F2RLIGRR")) return host::fail(ier, e);
    *element = declared_element(declared_links().limit_geometry, *model, *object);
    return host::succeed(ier);
}

int f2rlimon(const int* model, const int* holder, const char* holder_cls, const int* slave, const char* slave_cls,
             int* companion, const char* name, const int* side1, const int* side2, int* limits, int* ier,
             std::size_t holder_cls_len, std::size_t slave_cls_len, std::size_t name_len) {
    (void)holder_cls, (void)slave_cls, (void)name, (void)side1, (void)side2;
    (void)holder_cls_len, (void)slave_cls_len, (void)name_len;
    if (int e = host::journal::enter("F2RLIMON")) return host::fail(ier, e);
    int own = 0;
    // The incoming value is taken as a list handle, so the caller must set limits to 0 or to a
    // list it owns before the call. The outcome of freeing goes to own, leaving ier to the steps
    // that follow.
    if (*limits != 0) gusend(limits, &own);
    *limits = 0;
    const int four = 4;
    if (gusini(&four, limits, ier)) return host::kFailed;
    const auto& table = declared_links().limits;
    const auto it = table.find({*model, *holder, *slave});
    // With no limit declared the caller still gets a new, empty list to free, and companion keeps
    // the value it came in with.
    if (it == table.end()) return host::succeed(ier);
    if (it->second.companion != 0) *companion = it->second.companion;
    for (int element : it->second.elements) {
        const host::be_i32 w(element);
        int at = 0;
        if (guspus(limits, &w, &at, ier)) return host::kFailed;
    }
    return host::succeed(ier);
}

}  // extern "C"
