// The construction plane and contour of a part rebuilt from the fresh record of its update: the
// plane made current (a face's regenerated first at its offset from its reference), the side
// mark kept, the contour computed (once more with the side mark flipped when the first try
// fails) and each limit edge of a plate moved onto its new curve. A plate drawn on a sketch has
// its sketch's segments follow the new contour.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/face_services.h"
#include "host/ship/support_objects.h"
#include "host/ship/part_refresh.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "host/ship/update_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/update/part_update.h"
#include "hulparts/value_pile.h"

namespace hulparts::update {

namespace {

constexpr int kPlaneKey = 40, kPlaneField = 11, kOffsetField = 238, kLimitKey = 1;
constexpr std::size_t kSideMark = 16;  // the 17th character of the plane field
constexpr int kOrdinaryContour = 2, kSketchContour = 6, kUnspecifiedPlane = 3;
const host::Name8 kGraphics("F2PLAGRR");

int class_of(const Update& u, int object, host::Name8& cls, int* ier) {
    host::Name8 second;
    return gj0erx(&u.model, &object, cls.data(), second.data(), ier, cls.size(), second.size());
}

int make_current(Update& u, int* ier) {
    return j70xpd0(&u.model, u.plane_name.data(), &u.previous_plane, &u.new_plane, &u.view, ier, u.plane_name.size());
}

int read_plane_field(Update& u, int field, host::Fixed<kValueLen>& text, double* real, int* ier) {
    const int entry = 1, key = kPlaneKey, index = 1;
    int type = 0, length = 0, integer = 0;
    return j70xrea(&u.pile, &u.stack, &entry, &key, &index, &field, &type, text.data(), &length, real, &integer, ier,
                   text.size());
}

int write_plane_name(Update& u, const host::Fixed<kValueLen>& value, int* ier) {
    const int entry = 1, key = kPlaneKey, index = 1, field = kPlaneField;
    return j70xmaf(&u.pile, &u.stack, &entry, &key, &index, &field, value.data(), ier);
}

// The old plane goes with its connections; a new one is made at the face's offset from its
// reference and named in the record, with a blank side mark.
int regenerate_face_plane(Update& u, int* ier) {
    int kind = 0, old_plane = 0;
    host::Name8 cls;
    const host::Name8 all("ALL");
    const int zero = 0;
    if (j70rad0(&u.model, u.plane_name.data(), &kind, &old_plane, ier, u.plane_name.size()) ||
        class_of(u, old_plane, cls, ier) ||
        gj7dcnx(&u.model, &old_plane, cls.data(), all.data(), ier, cls.size(), all.size()) ||
        gj0edx(&u.model, &old_plane, cls.data(), &zero, ier, cls.size()))
        return host::kFailed;
    int reference = 0, reference_element = 0;
    if (gj7rprf(&u.model, &u.part, &reference, &reference_element, ier) ||
        sh2uoef(&u.model, &u.part, &reference, &u.pile, &u.stack, ier))
        return host::kFailed;
    host::Fixed<kValueLen> unused;
    double offset = 0;
    // A face whose record holds no offset lies on its reference.
    if (read_plane_field(u, kOffsetField, unused, &offset, ier) && *ier != kErrNotFound) return host::kFailed;
    if (*ier == kErrNotFound) {
        *ier = 0;
        guerjo();
        offset = 0;
    }
    const int named = reference_element != 0 ? reference_element : reference;
    host::Fixed<80> text;
    int length = 0;
    if (j70ride(&u.model, &named, text.data(), &length, ier, text.size())) return host::kFailed;
    const host::Fixed<16> reference_name(text.raw().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 16))));
    int plane = 0;
    if (sh2lts(&u.model, reference_name.data(), &offset, text.data(), &plane, ier, reference_name.size(), text.size()))
        return host::kFailed;
    int name_length = 0, code = 0;
    if (j70ride(&u.model, &plane, u.plane_name.data(), &name_length, ier, u.plane_name.size()) ||
        sh2icod(&u.model, &plane, &code, ier) || class_of(u, plane, cls, ier) ||
        f2rsgr(&u.model, &plane, cls.data(), &u.plane_graphic, ier, cls.size()))
        return host::kFailed;
    if (code == kUnspecifiedPlane && make_current(u, ier)) return host::kFailed;
    return write_plane_name(u, host::Fixed<kValueLen>(u.plane_name.raw()), ier);
}

int contour(Update& u, int mode, int* count, int* ier) {
    const int type = 0;
    return sh2cont(&u.model, &mode, &type, &u.pile, &u.stack, &u.first_contour, count, &u.curves, &u.second_contour,
                   ier);
}

// A contour that cannot be made is tried once more from the plane's other side.
int contour_with_retry(Update& u, int mode, int* count, int* ier) {
    int first_try = 0;
    {
        host::SilentErrors quiet;
        contour(u, mode, count, &first_try);
    }
    if (first_try == 0) return host::kOk;
    guerjo();
    host::Fixed<kValueLen> value;
    double real = 0;
    if (read_plane_field(u, kPlaneField, value, &real, ier)) return host::kFailed;
    std::string flipped(value.raw());
    flipped[kSideMark] = flipped[kSideMark] == '-' ? ' ' : '-';
    if (write_plane_name(u, host::Fixed<kValueLen>(flipped), ier)) return host::kFailed;
    return contour(u, mode, count, ier);
}

// Each limit edge takes the curve at its position; a sketch plate's limit without a curve keeps
// its edge.
int move_limit_edges(Update& u, int count, bool skip_missing, int* ier) {
    int flag = 0;
    for (int i = 1; i <= count; ++i) {
        int edge = 0, curve = 0;
        host::Name8 edge_cls;
        if (read_word(u.edges, i, &edge, ier) || class_of(u, edge, edge_cls, ier) ||
            read_word(u.curves, i, &curve, ier))
            return host::kFailed;
        if (skip_missing && curve == 0) continue;
        std::array<int, 6> w{};
        if (gj7mlim(&u.model, &u.plate, u.plate_cls.data(), &edge, edge_cls.data(), &curve, &flag, &w[0], &w[1], &w[2],
                    &w[3], &w[4], &w[5], ier, u.plate_cls.size(), edge_cls.size()))
            return host::kFailed;
    }
    return host::kOk;
}

int follow_plate(Update& u, int* ier) {
    const int zero = 0, one = 1;
    const host::Name8 blank;
    return gj7ustho(&u.model, &u.plate, u.plate_cls.data(), &zero, blank.data(), ier, u.plate_cls.size(),
                    blank.size()) ||
           gj7pgr(&u.model, &u.plate, u.plate_cls.data(), &zero, &one, kGraphics.data(), ier, u.plate_cls.size(),
                  kGraphics.size());
}

int limits_in_record(Update& u, int* count, int* ier) {
    const int key = kLimitKey;
    return j70xnud(&u.pile, &u.stack, &key, count, ier);
}

// The sketch's first limit edge must not carry "F2LIHAGC": the new curves then go, and the
// update fails naming the part.
int sketch_guard(Update& u, int* ier) {
    int edge = 0;
    host::Name8 edge_cls;
    const host::Name8 relation("F2LIHAGC");
    if (read_word(u.edges, 1, &edge, ier) || class_of(u, edge, edge_cls, ier) ||
        gj0rsc(&u.model, &edge, edge_cls.data(), relation.data(), &u.guard[0], &u.guard[1], ier, edge_cls.size(),
               relation.size()))
        return host::kFailed;
    if (u.guard[0] == 0) return host::kOk;
    // Every new curve goes, also one beyond the limits counted.
    std::vector<int> curves;
    if (read_words(u.curves, curves, ier)) return host::kFailed;
    for (int curve : curves)
        if (curve != 0 && gieras(&u.model, &curve, ier)) return host::kFailed;
    // Erased here: the update's exit must not erase them again.
    free_stack(&u.curves);
    host::Fixed<72> identifier;
    int length = 0;
    if (gj0rid(&u.model, &u.part, identifier.data(), &length, ier, identifier.size())) return host::kFailed;
    *ier = kSketchGuard;
    const int one = 1, zero = 0, text_length = static_cast<int>(identifier.size());
    guepar(ier, &one, &u.part, &zero, nullptr, &one, &text_length, identifier.data(), identifier.size());
    return host::kFailed;
}

}  // namespace

int rebuild_plane_and_contour(Update& u, int* ier) {
    if (sh2ctri(&u.pile, &u.stack, ier) ||
        j70xrp4(&u.model, &u.pile, &u.stack, u.plane_name.data(), &u.plane_temporary, ier, u.plane_name.size()))
        return host::kFailed;
    if (u.face ? regenerate_face_plane(u, ier) : make_current(u, ier)) return host::kFailed;
    u.first_contour = u.curves = u.second_contour = 0;
    if (u.kind == kMemberKind) return host::kOk;
    int changed = 0;
    if (sh2ferm(&u.model, &u.part, &u.pile, &u.stack, &changed, ier) ||
        contour_with_retry(u, kOrdinaryContour, &u.contour_count, ier))
        return host::kFailed;
    if (u.kind != kPlateKind) return host::kOk;
    return move_limit_edges(u, u.contour_count, false, ier) || follow_plate(u, ier);
}

int rebuild_sketch_plate(Update& u, int* ier) {
    const int mode = 300, key = 0, none = 0;
    int result = 0, limits = 0, sketch_count = 0;
    if (hulparts::new_stack(4, &u.pile, ier) || hulparts::new_stack(4, &u.stack, ier) ||
        gj7rc3(&u.model, &u.part, u.cls.data(), &u.limit_count, &u.limits, &u.edges, ier, u.cls.size()) ||
        sh2xruv(&u.model, &u.part, &mode, &key, &none, &none, &u.pile, &u.stack, &none, &none, &result, ier) ||
        sh2ctri(&u.pile, &u.stack, ier) || limits_in_record(u, &limits, ier) ||
        j70xrp4(&u.model, &u.pile, &u.stack, u.plane_name.data(), &u.plane_temporary, ier, u.plane_name.size()) ||
        make_current(u, ier))
        return host::kFailed;
    u.first_contour = u.curves = u.second_contour = 0;
    if (contour_with_retry(u, kSketchContour, &sketch_count, ier) || limits_in_record(u, &limits, ier))
        return host::kFailed;
    if (sketch_count != u.limit_count &&
        (limits_in_record(u, &limits, ier) ||
         sh2upds(&u.model, &u.part, &u.pile, &u.stack, &u.edges, &u.curves, ier)))
        return host::kFailed;
    // The record's entries under the key may outnumber the plate's edges and curves: a limit
    // beyond them has no curve and keeps its edge.
    int size = 0, edges = 0, curves = 0;
    if (stack_info(u.edges, &size, &edges, ier) || (u.curves != 0 && stack_info(u.curves, &size, &curves, ier)))
        return host::kFailed;
    const int held = std::min({limits, edges, curves});
    return sketch_guard(u, ier) || move_limit_edges(u, held, true, ier) || follow_plate(u, ier);
}

}  // namespace hulparts::update
