// Limits of plates given new geometry and their graphic representations rebuilt.
#include "host/ship/face_services.h"

#include <map>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"

namespace {

namespace objects = host::objects;

struct FaceState {
    std::map<std::pair<int, int>, int> limit_geometry, regenerations;
};

FaceState& face_state() {
    static FaceState s;
    return s;
}

int no_object(int* ier, int model, int object) {
    return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {object, model}));
}

}  // namespace

namespace host::ship {

int limit_geometry(int model, int limit) {
    const auto it = face_state().limit_geometry.find({model, limit});
    return it == face_state().limit_geometry.end() ? 0 : it->second;
}

int regenerations(int model, int plate) {
    const auto it = face_state().regenerations.find({model, plate});
    return it == face_state().regenerations.end() ? 0 : it->second;
}

void reset_face_services() { face_state() = FaceState{}; }

}  // namespace host::ship

extern "C" {

int gj7mlim(const int* model, const int* plate, const char* cls, const int* limit, const char* limit_cls,
            const int* element, int* flag, int* w1, int* w2, int* w3, int* w4, int* w5, int* w6, int* ier,
            std::size_t cls_len, std::size_t limit_cls_len) {
    (void)cls, (void)cls_len, (void)limit_cls, (void)limit_cls_len;
    for (int* w : {w1, w2, w3, w4, w5, w6}) *w = 0;
    if (int e = host::journal::enter("GJ7MLIM", std::to_string(*limit))) return host::fail(ier, e);
    for (int o : {*plate, *limit})
        if (!objects::find({*model, o})) return no_object(ier, *model, o);
    host::model::Model* m = host::model::model_arg(model, ier);
    if (!m || !host::model::element_arg(*m, *element, ier)) return host::kFailed;
    auto contour = host::ship::contour_of(*model, *plate);
    for (host::ship::ContourItem& c : contour)
        if (c.item == *limit) c.element = *element;
    host::ship::set_contour(*model, *plate, std::move(contour));
    face_state().limit_geometry[{*model, *limit}] = *element;
    *flag = 1;
    return host::succeed(ier);
}

int gj7pgr(const int* model, const int* plate, const char* cls, const int* w1, const int* w2, const char* graphics,
           int* ier, std::size_t cls_len, std::size_t graphics_len) {
    (void)cls, (void)cls_len, (void)w1, (void)w2, (void)graphics, (void)graphics_len;
    if (int e = host::journal::enter("GJ7PGR", std::to_string(*plate))) return host::fail(ier, e);
    if (!objects::find({*model, *plate})) return no_object(ier, *model, *plate);
    ++face_state().regenerations[{*model, *plate}];
    return host::succeed(ier);
}

}  // extern "C"
