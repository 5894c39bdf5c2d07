// Services of the ship application for the update of faces and curved members: contour offsets,
// limit lines, points handed to objects, part moves, end applications, the plane of a curve and
// the location of a curved member.
#include "host/ship/face_updates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/kernel/distances.h"
#include "host/kernel/frame_transforms.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/objects.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_state.h"
#include "host/ship/undoable.h"

namespace {

namespace hm = host::model;
namespace hk = host::kernel;
using host::ship::Vector3;
using host::ship::append_undoably;
using host::ship::keep_undoably;

struct FaceUpdates {
    std::map<std::pair<int, int>, host::ship::CurvedLocation> locations;
    std::map<std::pair<int, int>, std::array<Vector3, 2>> limit_lines;
    std::map<std::pair<int, int>, Vector3> points;
    std::vector<host::ship::PartMove> moves;
    std::vector<host::ship::EndApplied> ends;
};
FaceUpdates& face_updates() {
    static FaceUpdates f;
    return f;
}

int face_object_known(const int* model, const int* object, int* ier) {
    if (host::objects::find({*model, *object})) return host::kOk;
    return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*object, *model}));
}

int face_new_stack(int size, int* stack, int* ier) { return gusini(&size, stack, ier); }

// A member's end applied again (recorded, undone by the roll-back); an end other than 1 or 2 is
// refused.
int end_again(std::string_view routine, const int* model, const int* member, const char* cls, std::size_t cls_len,
              const int* end, int value, std::string_view type, int* ier) {
    if (int e = host::journal::enter(routine, std::to_string(*member))) return host::fail(ier, e);
    if (face_object_known(model, member, ier)) return host::kFailed;
    if (*end != 1 && *end != 2) return hm::refuse(ier, hm::err::kBadValue, {}, {*end});
    append_undoably(face_updates().ends,
                    host::ship::EndApplied{*member, *end, value, std::string(host::rtrim(std::string_view(cls, cls_len))),
                                           std::string(host::rtrim(type))});
    return host::succeed(ier);
}

}  // namespace

namespace host::ship {

void set_curved_location(int model, int member, const CurvedLocation& location) {
    face_updates().locations[{model, member}] = location;
}
std::optional<std::array<Vector3, 2>> limit_line(int model, int limit) {
    const auto it = face_updates().limit_lines.find({model, limit});
    if (it == face_updates().limit_lines.end()) return std::nullopt;
    return it->second;
}
std::optional<Vector3> point_handed(int model, int object) {
    const auto it = face_updates().points.find({model, object});
    if (it == face_updates().points.end()) return std::nullopt;
    return it->second;
}
const std::vector<PartMove>& parts_moved() { return face_updates().moves; }
const std::vector<EndApplied>& ends_reapplied() { return face_updates().ends; }
void reset_face_updates() { face_updates() = FaceUpdates{}; }

}  // namespace host::ship

extern "C" {

int j70xol2(const int* model, const int* number, const int* contour, const double* distance, int* index, int* word,
            int* offsets, int* ier) {
    *index = *word = *offsets = 0;
    int size = 0, count = 0;
    if (gusinf(contour, &size, &count, ier)) return host::kFailed;
    if (*number < 1 || *number > count || !std::isfinite(*distance))
        return hm::refuse(ier, hm::err::kBadValue, {}, {*number, count});
    hk::Played p;
    if (host::ship::plates::play(model, "J70XOL2", std::to_string(*number), p, ier)) return host::kFailed;
    // What was made goes again when it cannot be handed out.
    auto undo = [&](int* stack) {
        int scratch = 0;
        if (*stack) gusend(stack, &scratch);
        if (hm::Model* m = hm::slot(*model))
            for (int e : p.made) hm::erase_element(*m, e);
        return host::kFailed;
    };
    int stack = 0;
    if (face_new_stack(4, &stack, ier)) return undo(&stack);
    for (int e : p.made) {
        int at = 0;
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(e));
        if (guspus(&stack, w, &at, ier)) return undo(&stack);
    }
    *offsets = stack;
    *index = *number;
    return host::succeed(ier);
}

int gj7mlimg(const int* model, const int* limit, const char* cls, const int* line, int* ier, std::size_t cls_len) {
    (void)cls, (void)cls_len;
    if (int e = host::journal::enter("GJ7MLIMG", std::to_string(*limit))) return host::fail(ier, e);
    if (face_object_known(model, limit, ier)) return host::kFailed;
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    const auto s = hk::segment_of(*m, *line);
    if (!s) return hm::refuse(ier, hm::err::kWrongKind, {}, {*line});
    keep_undoably(face_updates().limit_lines, {*model, *limit}, std::array<Vector3, 2>{s->a, s->b});
    return host::succeed(ier);
}

int gj0iml(const int* model, const int* object, const char* cls, const char* word, const int* first,
           const int* second, const double* point, double* out1, double* out2, int* ier, std::size_t cls_len,
           std::size_t word_len) {
    (void)cls, (void)word, (void)first, (void)second, (void)cls_len, (void)word_len;
    *out1 = *out2 = 0;
    if (int e = host::journal::enter("GJ0IML", std::to_string(*object))) return host::fail(ier, e);
    if (face_object_known(model, object, ier)) return host::kFailed;
    if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2]))
        return hm::refuse(ier, hm::err::kBadValue, {}, {*object});
    keep_undoably(face_updates().points, {*model, *object}, Vector3{point[0], point[1], point[2]});
    return host::succeed(ier);
}

}  // extern "C"

namespace host::ship {

int curve_plane_by_rows(const int* model, const int* curve, int* plane, int* ier) {
    *plane = 0;
    if (int e = host::journal::enter("GSPICV", std::to_string(*curve))) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    const auto form = hk::curve_form(*m, *curve);
    if (!form || form->spans.empty()) return hm::refuse(ier, hm::err::kWrongKind, {}, {*curve});
    // The points that fix the curve's plane: on each piece as many as its order (a polynomial of
    // degree d in a plane at d + 1 points lies in it), three at least, and a point off an arc's
    // centre across its first axis.
    std::vector<hk::Vec> at;
    for (const hk::Span& s : form->spans) {
        const std::size_t n = std::max<std::size_t>(3, s.kind == hk::Span::kPolynomial ? s.coef.size() : 3);
        for (std::size_t i = 0; i < n; ++i) at.push_back(s.point(static_cast<double>(i) / static_cast<double>(n - 1)));
        if (s.kind == hk::Span::kArc) at.push_back(hk::add(s.centre, s.w));
    }
    const hk::Vec o = at.front();
    double scale = 0;
    for (const hk::Vec& p : at) scale = std::max(scale, hk::norm(hk::sub(p, o)));
    const double tolerance = 1e-9 * std::max(scale, 1.0);
    hk::Vec first{}, normal{};
    for (const hk::Vec& p : at)
        if (hk::norm(hk::sub(p, o)) > tolerance) {
            first = hk::unit(hk::sub(p, o));
            break;
        }
    for (const hk::Vec& p : at) {
        const hk::Vec n = hk::cross(first, hk::sub(p, o));
        if (hk::norm(n) > tolerance) {
            normal = hk::unit(n);
            break;
        }
    }
    if (hk::norm(normal) == 0)
        return host::fail(ier, host::post_error(host::ship::kNoSinglePlane, {}, {*curve}));
    for (const hk::Vec& p : at)
        if (std::fabs(hk::dot(hk::sub(p, o), normal)) > tolerance)
            return host::fail(ier, host::post_error(host::ship::kNotPlanar, {}, {*curve}));
    // The host's plane data: a row per coordinate of the origin and the two axes.
    const hk::Vec second = hk::cross(normal, first);
    std::array<hm::Word, 9> w;
    for (std::size_t row = 0; row < 3; ++row) {
        w[3 * row] = hm::real_word(o[row]);
        w[3 * row + 1] = hm::real_word(first[row]);
        w[3 * row + 2] = hm::real_word(second[row]);
    }
    if (int e = hm::add_element(*m, hm::kind::kPlane, 1, w, plane)) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // namespace host::ship

extern "C" {

int gj0ptx(const int* model, const int* part, const char* cls, const int* transformation, const int* options,
           int* first, int* second, int* third, int* ier, std::size_t cls_len) {
    (void)cls, (void)cls_len;
    *first = *second = *third = 0;
    if (int e = host::journal::enter("GJ0PTX", std::to_string(*part))) return host::fail(ier, e);
    if (face_object_known(model, part, ier)) return host::kFailed;
    host::ship::PartMove move{*part, {}, {}};
    std::array<hm::Word, 12> w{};
    const int twelve = 12;
    if (girmat(model, transformation, &twelve, w.data(), ier)) return host::kFailed;
    for (std::size_t i = 0; i < 12; ++i) move.values[i] = hm::get_real(w[i]);
    int size = 0, count = 0;
    if (*options) {
        if (gusinf(options, &size, &count, ier)) return host::kFailed;
        if (size != 16) return hm::refuse(ier, hm::err::kBadValue, {}, {size});
        for (int i = 1; i <= count; ++i) {
            char item[16];
            if (gusrea(options, &i, item, ier)) return host::kFailed;
            move.options.emplace_back(host::rtrim(std::string_view(item, sizeof item)));
        }
    }
    int made[3] = {};
    for (int& s : made)
        if (face_new_stack(4, &s, ier)) {
            int scratch = 0;
            for (int& t : made)
                if (t) gusend(&t, &scratch);
            return host::kFailed;
        }
    append_undoably(face_updates().moves, std::move(move));
    *first = made[0];
    *second = made[1];
    *third = made[2];
    return host::succeed(ier);
}

int j70bloc(const int* model, const int* member, const int* selector, double* points, double* first,
            double* second, int* word, int* curve, int* ier) {
    (void)selector;
    for (int i = 0; i < 6; ++i) points[i] = 0;
    for (int i = 0; i < 3; ++i) first[i] = second[i] = 0;
    *word = *curve = 0;
    if (int e = host::journal::enter("J70BLOC", std::to_string(*member))) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    const auto it = face_updates().locations.find({*model, *member});
    if (it == face_updates().locations.end())
        return host::fail(ier, host::post_error(host::ship::kNoLocation, {}, {*member}));
    const host::ship::CurvedLocation& l = it->second;
    if (l.curve) {
        const hm::Word* r = hm::element_arg(*m, l.curve, ier);
        if (!r) return host::kFailed;
        const hm::Header h = hm::header(r);
        const auto b = hm::block(r);
        const std::vector<hm::Word> words(b.begin(), b.end());
        if (int e = hm::add_element(*m, h.type, h.form, words, curve)) return host::fail(ier, e);
    }
    for (std::size_t i = 0; i < 6; ++i) points[i] = l.points[i];
    for (std::size_t i = 0; i < 3; ++i) {
        first[i] = l.first[i];
        second[i] = l.second[i];
    }
    return host::succeed(ier);
}

int sh2xmop2(const int* model, const int* member, const char* cls, const int* end, const int* value,
             const char* type, const int* first, const int* second, const int* third, int* ier, std::size_t cls_len,
             std::size_t type_len) {
    (void)first, (void)second, (void)third;
    return end_again("SH2XMOP2", model, member, cls, cls_len, end, *value, host::rtrim(std::string_view(type, type_len)),
                     ier);
}

int sh2xmop(const int* model, const int* member, const char* cls, const int* end, const int* word, const int* first,
            const int* second, const int* third, int* ier, std::size_t cls_len) {
    (void)first, (void)second, (void)third;
    // The end's type is the one its end read gives.
    const host::ship::MemberEnd* d =
        *end == 1 || *end == 2 ? host::ship::member_end(*model, *member, *end) : nullptr;
    return end_again("SH2XMOP", model, member, cls, cls_len, end, *word, d ? std::string_view(d->end_word) : "", ier);
}

}  // extern "C"
