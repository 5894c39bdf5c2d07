// The display standards given to the surfaces and curves that a command creates.
#include <array>
#include <cstdint>
#include <vector>

#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using skinf::engine::OwnedList;

// Appends one value to a host list. The position that push_handle reports in at is dropped,
// because the lists here are only read back by index.
int push_result_standards(int list, int value, int* ier) {
    int at = 0;
    return host::push_handle(list, value, ier, &at);
}

// The standards of surfaces on the surfaces of x; the host code of the first failure, or 0.
int surface_standards(const int* model, int x, OwnedList& faces, OwnedList& surfaces, int* ier) {
    using namespace skinf::area;
    // The first argument of gusini is the record size in bytes, and these lists hold one 4-byte
    // element number per record.
    const int four = 4;
    int type = 0, form = 0;
    if (girtps(model, &x, &type, &form, ier)) return *ier;
    OwnedList senses, third;
    if (type == 13) {
        // Type 13 fills the face list through gsfisk. The other two lists are not needed, so they
        // are freed at once and a failure to free them is reported like any other.
        if (gsfisk(model, &x, faces.handle(), senses.handle(), third.handle(), ier)) return *ier;
        if (const int e = senses.free()) return *ier = e;
        if (const int e = third.free()) return *ier = e;
    } else if (type == 6) {
        if (gusini(&four, faces.handle(), ier) || push_result_standards(faces.get(), x, ier)) return *ier;
    } else {
        // Other types get no standards and count as success, so a caller need not test the type
        // first.
        return 0;
    }
    int count = 0;
    if (skinf::engine::count(faces.get(), count, ier) || gusini(&four, surfaces.handle(), ier)) return *ier;
    // Host lists are indexed from 1 to count. Only a basis of type 5 is collected, so faces on
    // other bases keep their display state.
    for (int i = 1; i <= count; ++i) {
        int face = 0, basis = 0, basis_type = 0;
        if (host::read_handle(*faces.handle(), i, &face, ier) || girbas(model, &face, &basis, &basis_type, ier)) return *ier;
        if (basis_type == 5 && push_result_standards(surfaces.get(), basis, ier)) return *ier;
    }
    std::array<std::int32_t, 3> stand{};  // colour, layer, show: one 12-byte block
    if (read(kStacks, stacks::kColStand, stand, ier)) return *ier;
    // With a block of {3, -1, 20}, colour 3 is set, the layer is left alone and gicsho gets 1. A
    // show word of -1 does not skip the call but passes 0.
    const int colour = stand[0], layer = stand[1], show = stand[2] == -1 ? 0 : 1;
    if (skinf::engine::count(surfaces.get(), count, ier)) return *ier;
    for (int i = 1; i <= count; ++i) {
        int s = 0;
        if (host::read_handle(*surfaces.handle(), i, &s, ier)) return *ier;
        if (layer != -1 && giclay(model, &s, &layer, ier)) return *ier;
        if (colour != -1 && giccol(model, &s, &colour, ier)) return *ier;
        if (gicsho(model, &s, &show, ier)) return *ier;
    }
    return 0;
}

}  // namespace

extern "C" {

// Returns 1 on failure and 0 otherwise, with the host code in *ier.
int skgssu(const int* model, const int* element, int* ier) {
    *ier = 0;
    OwnedList faces, surfaces;
    int code = surface_standards(model, *element, faces, surfaces, ier);
    // A failure to free the lists counts only after a success.
    for (OwnedList* l : {&faces, &surfaces})
        if (const int e = l->free(); e && code == 0) code = e;
    *ier = code;
    return code != 0;
}

// Applies the curve standards to each element of the list. Only the reads can make it fail, since
// a curve that refuses a change is passed over.
int skgscv(const int* list, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    std::array<std::int32_t, 4> stand{};  // creation, show, colour, layer: one 16-byte block
    std::int32_t command = 0;
    int count = 0;
    if (read(kStacks, stacks::kCreCurve, stand, ier)) return skinf::engine::trace(100000 + *ier, "SKGSCV;");
    // The order of the words differs from the block for surfaces, which begins with colour and
    // layer. Swapping the two layouts would set wrong values without any error.
    const auto [create, show, colour, layer] = stand;
    // When all four words are -1 nothing is to be done, and the list is not even counted.
    if (create == -1 && show == -1 && colour == -1 && layer == -1) return 0;
    if (read(kSettings, settings::kCommandCode, command, ier) || skinf::engine::count(*list, count, ier))
        return skinf::engine::trace(100000 + *ier, "SKGSCV;");
    const int model = 1, hidden = 0;
    for (int i = 1; i <= count; ++i) {
        int c = 0;
        if (host::read_handle(*list, i, &c, ier)) return skinf::engine::trace(100000 + *ier, "SKGSCV;");
        host::SilentErrors quiet;
        int dropped = 0;
        // A creation word other than -1 takes precedence: the curve is erased, or left untouched
        // under commands 41 and 42, and the other three standards are not applied.
        if (create != -1) {
            if (command != 41 && command != 42) gieras(&model, &c, &dropped);
        } else {
            // Here -1 means that the show state stays as it is, and any other value passes 0 to
            // gicsho.
            if (show != -1) gicsho(&model, &c, &hidden, &dropped);
            if (colour != -1) giccol(&model, &c, &colour, &dropped);
            if (layer != -1) giclay(&model, &c, &layer, &dropped);
        }
    }
    *ier = 0;
    return 0;
}

}  // extern "C"
