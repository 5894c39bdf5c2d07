// Limit planes by name, planes moved along their normal, and connections between two objects.
#include "host/ship/reference_planes.h"

#include <array>
#include <cmath>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/model/skins.h"
#include "host/objects/objects.h"
#include "host/ship/plate_state.h"
#include "host/ship/ship_services.h"

namespace {

namespace hm = host::model;
namespace hk = host::kernel;

// A plane moved by a distance along the unit normal of its axes.
int moved_plane(hm::Model& m, const std::array<double, 9>& def, double distance, int* plane, int* ier) {
    // The nine numbers are the origin, the first axis and the second axis, three each. The normal
    // is the first axis crossed with the second, so exchanging the axes reverses the direction of
    // the move.
    const hk::Vec u{def[3], def[4], def[5]}, v{def[6], def[7], def[8]};
    const hk::Vec c = hk::cross(u, v);
    const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    // Parallel or zero axes have no normal, and dividing by their length of 0 would spoil the
    // origin. The negated test catches NaN too.
    if (!(length > 0) || !std::isfinite(distance)) return hm::refuse(ier, hm::err::kBadValue, {}, {});
    std::array<double, 9> moved = def;
    // Dividing by the length makes the distance true for axes that are not unit vectors. Axes
    // (2,0,0) and (0,1,0) give the normal (0,0,2) of length 2, so a distance of 5 moves the origin
    // by 5 along z. The axes themselves stay as they were.
    for (std::size_t k = 0; k < 3; ++k) moved[k] += distance * c[k] / length;
    if (int e = hm::make_plane(m, moved, plane)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int sh2lts2(const int* model, const char* name, const double* offset, const int* word, const char* text, int* plane,
            int* ier, std::size_t name_len, std::size_t text_len) {
    (void)word, (void)text, (void)text_len;
    *plane = 0;
    const std::string n(host::CharArg(name, name_len).text());
    if (int e = host::journal::enter("SH2LTS2", n)) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    const auto& planes = host::ship::plates::state().planes;
    // The table is searched by the key form that name_key gives, while the journal and the error
    // carry the name as the caller wrote it.
    const auto it = planes.find(host::ship::plates::name_key(n));
    if (it == planes.end()) return host::fail(ier, host::post_error(hk::kNotDeclared, {"SH2LTS2", n}));
    // The declared definition is read but not changed: the offset goes into a new plane element,
    // and an offset of 0 still makes one.
    return moved_plane(*m, it->second.definition, *offset, plane, ier);
}

int sh2xplo(const int* model, const int* plane, const double* offset, const int* side, int* result, int* ier) {
    *result = 0;
    if (int e = host::journal::enter("SH2XPLO")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    // Works from an existing plane element, where sh2lts2 starts from a declared name; an element
    // without a plane form is refused.
    const auto f = hk::plane_form(*m, *plane);
    if (!f) return hm::refuse(ier, hm::err::kWrongKind, {}, {*plane});
    // Packed in the order moved_plane expects: origin, first axis, second axis.
    const std::array<double, 9> def{f->o[0], f->o[1], f->o[2], f->u[0], f->u[1], f->u[2], f->v[0], f->v[1], f->v[2]};
    // Side 1 moves against the normal and any other value along it. An offset of 50 on side 1
    // becomes -50, and a negative offset turns the direction round again.
    return moved_plane(*m, def, *side == 1 ? -*offset : *offset, result, ier);
}

int gj7cxc(const int* model, const int* first, const char* first_cls, const int* second, const char* second_cls,
           const char* type, const int* word, const char* text, int* connection, int* ier, std::size_t first_cls_len,
           std::size_t second_cls_len, std::size_t type_len, std::size_t text_len) {
    (void)word, (void)text, (void)text_len;
    *connection = 0;
    if (int e = host::journal::enter("GJ7CXC")) return host::fail(ier, e);
    namespace ob = host::objects;
    // Both objects are checked before anything is created, so this failure has nothing to undo.
    if (!ob::find({*model, *first}) || !ob::find({*model, *second}))
        return host::fail(ier, host::post_error(ob::err::kNoSuchObject, {}, {*first, *second}));
    const int c = ob::create(*model, host::CharArg(type, type_len).text(), ier);
    if (!c) return host::kFailed;
    // The two objects are linked alike, in argument order. If either link fails the new connection
    // is removed, and ier gets the link's error.
    for (int o : {*first, *second})
        if (int e = ob::link({*model, c}, "CONNECTR", "", {*model, o})) {
            ob::remove({*model, c});
            return host::fail(ier, e);
        }
    // Recorded once both links stand, so the failure path above has no context to take back. The
    // class texts are the caller's and are not compared with the objects' own classes.
    host::ship::add_reference_context(*model, c, {*first, host::CharArg(first_cls, first_cls_len).text(), 0});
    host::ship::add_reference_context(*model, c,
                                      {*second, host::CharArg(second_cls, second_cls_len).text(), 0});
    // The connection made is accepted as a step of its own: a later tolerated failure of the
    // caller rolls back what it did, not the connection.
    ob::checkpoint();
    *connection = c;
    return host::succeed(ier);
}

}  // extern "C"
