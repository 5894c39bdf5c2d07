// Around a plate's support: a plate and the parts that depend on it moved onto a new support, the
// exchange of the start and end groups' order numbers of a record, and the normal of a part's
// support.
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/lists/lists.h"
#include "host/piping/piping.h"
#include "host/ship/face_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/record_connections.h"
#include "host/ship/ship_services.h"
#include "host/ship/support_objects.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/free_parts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/ops/plate_limits.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace hulparts::supports {
namespace {

constexpr int kLimitKey = 1, kStartField = 134, kEndField = 135, kOrderField = 230, kEndGroups = 4;
constexpr int kIntegerType = 2;
constexpr int kBadSupportKind = 55555;
constexpr int kGridPlane = 2, kSplitPlaneKind = 3, kGeometric = 9, kSurface = 40, kSurfaceSupport = 41;
constexpr std::size_t kNameLen = 16, kIdentLen = 80, kClassLen = 8;

// Whether group e under key 1 holds the field.
int holds(const int* pile, const int* stack, int e, int field, bool* present, int* ier) {
    int count = 0;
    if (j70xnco(pile, stack, &e, &kLimitKey, &field, &count, ier)) return host::kFailed;
    *present = count > 0;
    return host::kOk;
}

int order_of(const int* pile, const int* stack, int e, int* number, int* ier) {
    const int v = 1;
    int type = 0, length = 0;
    char text[hulparts::kValueLen];
    double real = 0;
    *number = 0;
    if (j70xrea(pile, stack, &e, &kLimitKey, &v, &kOrderField, &type, text, &length, &real, number, ier,
                sizeof text))
        return host::kFailed;
    if (type != kIntegerType) *number = 0;
    return host::kOk;
}

int write_order(const int* pile, const int* stack, int e, int number, int* ier) {
    const int v = 1;
    return j70xmaf(pile, stack, &e, &kLimitKey, &v, &kOrderField, &number, ier);
}

}  // namespace
}  // namespace hulparts::supports

namespace hulparts::supports {
namespace {

constexpr int kPlaneKey = 40, kPlaneField = 11, kOffsetField = 228, kRecordRequest = 300;
constexpr int kErrSideCount = 55556;
constexpr std::size_t kSideMark = 16;
constexpr int kToDescriptor = 1, kToElement = 2;

inline const host::Bound<int(const int*, const int*, int*, int*, int*)> g7mele{"MULTIMDL", "G7MELE"};

// An element made to outlive a change of the current model: its descriptor while it is marked.
struct Marked {
    int element = 0;
    std::array<int, 4> descriptor{};
    int mark(const int* model, int* ier) {
        return element != 0 && g7mele(model, &kToDescriptor, &element, descriptor.data(), ier);
    }
    // A failed conversion gives no element; the handle it had is kept, so that the clean-up can
    // still erase what the move made.
    int restore(const int* model, int* ier) {
        if (element == 0) return host::kOk;
        int back = 0;
        if (g7mele(model, &kToElement, &back, descriptor.data(), ier)) return host::kFailed;
        element = back;
        return host::kOk;
    }
};

// A stack of elements while it is marked: its list of descriptors.
int mark_stack(const int* model, int stack, int* descriptors, int* ier) {
    *descriptors = 0;
    return hulparts::neighbours::sh2mele(model, &kToDescriptor, &stack, descriptors, ier);
}

// The stack rebuilt from its descriptors, which go; a stack handed back in a new handle replaces
// it, and one left half made goes instead.
int restore_stack(const int* model, int* stack, int* descriptors, int* ier) {
    int rebuilt = *stack;
    const int r = hulparts::neighbours::sh2mele(model, &kToElement, &rebuilt, descriptors, ier);
    free_stack(descriptors);
    if (rebuilt != *stack) {
        free_stack(r ? &rebuilt : stack);
        if (!r) *stack = rebuilt;
    }
    return r;
}

// An element erased; one that will not go is tried once more, the first failure kept.
int erase_element(const int* model, int* element, int* ier) {
    if (*element == 0) return host::kOk;
    if (!gieras(model, element, ier)) return *element = 0, host::kOk;
    int scratch = 0;
    if (!gieras(model, element, &scratch)) *element = 0;
    return host::kFailed;
}

// What one part's move holds: its sides, its record and what the contour service gave.
struct Pass {
    const int* model = nullptr;
    int part = 0;
    host::Name8 cls;
    int sketch = 0, sides = 0, limiting = 0, edges = 0;
    Marked old_support, new_support, plane;
    double offset = 0;
    int pile = 0, stack = 0;
    host::Fixed<16> support_name, plane_name;
    int kind = 0;
    std::array<int, 3> current_plane{};  // previous background plane, the new one, a view
    int objects = 0, contour_sides = 0, contour = 0, further = 0;

    Pass() = default;
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    // The contour's lines as last known, and how many a limit took (those are the part's now).
    std::vector<int> lines;
    std::size_t given = 0;

    // The contour's stacks go, and the lines no limit took.
    void free_contour() {
        int own = 0;
        for (std::size_t i = given; i < lines.size(); ++i) erase_element(model, &lines[i], &own);
        lines.clear();
        given = 0;
        for (int* h : {&objects, &contour, &further}) free_stack(h);
    }
    // The contour's lines as the contour service gave them; a read that fails is tried once more,
    // so that the clean-up knows every line.
    int read_lines(int* ier) {
        if (!plates::handle_words(contour, lines, ier)) return host::kOk;
        int own = 0;
        plates::handle_words(contour, lines, &own);
        return host::kFailed;
    }
    // The lines read again after the contour was rebuilt from its descriptors; one the rebuild
    // lost keeps its handle.
    int lines_again(int* ier) {
        std::vector<int> now;
        if (plates::handle_words(contour, now, ier)) return host::kFailed;
        for (std::size_t k = 0; k < now.size() && k < lines.size(); ++k)
            if (now[k] != 0) lines[k] = now[k];
        return host::kOk;
    }
    // The end of the pass; err receives the first failure of the releases.
    int release(int* err) {
        free_stack_of_stacks(&stack);
        free_stack(&pile);
        free_stack(&limiting);
        free_stack(&edges);
        free_contour();
        int r = host::kOk;
        const auto& [previous, now, view] = current_plane;
        if (previous != now) {
            if (gicbpl(model, &previous, err)) r = host::kFailed;
            if (view != 0 && givras(model, &view, r ? &scratch : err)) r = host::kFailed;
        }
        current_plane = {};
        if (erase_element(model, &plane.element, r ? &scratch : err)) r = host::kFailed;
        plane.element = 0;
        return r;
    }
    ~Pass() { release(&scratch); }
    int scratch = 0;
};

int write_plane_text(Pass& p, const char* text, int* ier) {
    const int entry = 1, one = 1;
    return j70xmaf(&p.pile, &p.stack, &entry, &kPlaneKey, &one, &kPlaneField, text, ier);
}

// The contour of the part; a first failure is forgotten and the other side of the plane tried.
int contour(Pass& p, int code, int* ier) {
    const int mode = 0;
    // The contour service hands its lines out in the host's own word order.
    if (!sh2cont(p.model, &mode, &code, &p.pile, &p.stack, &p.objects, &p.contour_sides, &p.contour, &p.further,
                 ier))
        return p.read_lines(ier);
    // Only the failed attempt's error goes: a roll-back would also take back the parts moved before.
    *ier = 0;
    guerjo();
    p.free_contour();
    char text[kValueLen];
    std::memset(text, ' ', sizeof text);
    const int entry = 1, one = 1;
    int type = 0, length = 0, integer = 0;
    double real = 0;
    if (j70xrea(&p.pile, &p.stack, &entry, &kPlaneKey, &one, &kPlaneField, &type, text, &length, &real, &integer,
                ier, sizeof text))
        return host::kFailed;
    text[kSideMark] = text[kSideMark] == '-' ? ' ' : '-';
    if (write_plane_text(p, text, ier)) return host::kFailed;
    return sh2cont(p.model, &mode, &code, &p.pile, &p.stack, &p.objects, &p.contour_sides, &p.contour, &p.further,
                   ier) ||
           p.read_lines(ier);
}

// The part's record rebuilt from its structure with the new support in it, written back.
int record_on_support(Pass& p, int* ier) {
    if (new_stack(4, &p.pile, ier) || new_stack(4, &p.stack, ier)) return host::kFailed;
    const int zero = 0;
    if (j70xruu(p.model, &p.part, &kRecordRequest, &zero, &zero, &p.pile, &p.stack, &zero, &zero, &p.sketch, ier) ||
        sh2ctri(&p.pile, &p.stack, ier))
        return host::kFailed;
    int length = 0;
    if (j70ride(p.model, &p.new_support.element, p.support_name.data(), &length, ier, p.support_name.size()) ||
        sh2icod(p.model, &p.new_support.element, &p.kind, ier))
        return host::kFailed;
    char text[kValueLen];
    std::memset(text, ' ', sizeof text);
    std::memcpy(text, p.support_name.data(), p.support_name.size());
    const int entry = 1, one = 1;
    if (write_plane_text(p, text, ier) ||
        j70xmaf(&p.pile, &p.stack, &entry, &kPlaneKey, &one, &kOffsetField, &p.offset, ier))
        return host::kFailed;
    if (p.kind != kSurfaceSupport && p.kind != kSurface) {
        if (j70xrp4(p.model, &p.pile, &p.stack, p.plane_name.data(), &p.plane.element, ier, p.plane_name.size()) ||
            j70xpd0(p.model, p.plane_name.data(), &p.current_plane[0], &p.current_plane[1], &p.current_plane[2], ier,
                    p.plane_name.size()))
            return host::kFailed;
    }
    host::Name8 type;
    int code = 0, changed = 0;
    if (gj7rtyp(p.model, &p.part, type.data(), ier, type.size()) || sh2ptcv(type.data(), &code, ier, type.size()) ||
        sh2ferm(p.model, &p.part, &p.pile, &p.stack, &changed, ier))
        return host::kFailed;
    return contour(p, code, ier);
}

// Each limit of the part takes its line of the new contour.
int move_limits(Pass& p, int* ier) {
    int count = p.contour_sides;
    if (free_parts::sh2tskt2(&p.part) && count == p.sides && j70xnud(&p.pile, &p.stack, &kLimitKey, &count, ier))
        return host::kFailed;
    if (count != p.sides) return set_code(ier, kErrSideCount), host::kFailed;
    if (p.old_support.mark(p.model, ier) || p.new_support.mark(p.model, ier)) return host::kFailed;
    for (int i = 1; i <= p.sides; ++i) {
        int limit = 0;
        host::Name8 limit_cls, limit_type;
        const auto at = static_cast<std::size_t>(i) - 1;
        if (at >= p.lines.size()) return set_code(ier, kErrSideCount), host::kFailed;
        int line = p.lines[at];
        if (read_word(p.limiting, i, &limit, ier) ||
            gj0erx(p.model, &limit, limit_cls.data(), limit_type.data(), ier, 8, 8))
            return host::kFailed;
        OwnedStack lines, limits;
        if (p.plane.mark(p.model, ier) || mark_stack(p.model, p.contour, &lines.handle, ier) ||
            mark_stack(p.model, p.limiting, &limits.handle, ier))
            return host::kFailed;
        int flag = 0, w[6] = {};
        if (gj7mlim(p.model, &p.part, p.cls.data(), &limit, limit_cls.data(), &line, &flag, &w[0], &w[1], &w[2],
                    &w[3], &w[4], &w[5], ier, 8, 8))
            return host::kFailed;
        p.given = at + 1;
        if (p.plane.restore(p.model, ier) || restore_stack(p.model, &p.contour, &lines.handle, ier) ||
            p.lines_again(ier) || restore_stack(p.model, &p.limiting, &limits.handle, ier))
            return host::kFailed;
    }
    return host::kOk;
}

// The part's connection to its support made again from the record.
int reconnect(Pass& p, int* ier) {
    host::Fixed<16> name;
    int connection = 0, reference = 0;
    // The reference is the model's own plane or support, which stays.
    if (j70xrp6(p.model, &p.part, name.data(), &connection, &reference, ier, name.size())) return host::kFailed;
    Marked part{p.part, {}};
    if (p.plane.mark(p.model, ier) || part.mark(p.model, ier)) return host::kFailed;
    if (connection != 0) {
        host::Name8 cls, type;
        if (gj0erx(p.model, &connection, cls.data(), type.data(), ier, 8, 8) ||
            gj2xde(p.model, &connection, cls.data(), ier, cls.size()))
            return host::kFailed;
    }
    OwnedStack made;
    const int zero = 0;
    if (sh2ccnx(p.model, &p.part, p.cls.data(), &kPlaneKey, &zero, &p.pile, &p.stack, &made.handle, ier, 8))
        return host::kFailed;
    return p.plane.restore(p.model, ier) || p.old_support.restore(p.model, ier) || p.new_support.restore(p.model, ier);
}

// Whether the new support faces the other way from the old one.
int faces_other_way(Pass& p, bool* turned, int* ier) {
    *turned = false;
    std::array<double, 3> before{}, after{};
    int old_support = p.old_support.element, new_support = p.new_support.element, at_old = 0, at_new = 0;
    int r = sh2nsup(p.model, &old_support, &at_old, before.data(), ier) ||
            sh2nsup(p.model, &new_support, &at_new, after.data(), ier);
    int scratch = 0;
    for (int* point : {&at_old, &at_new})
        if (erase_element(p.model, point, r ? &scratch : ier)) r = host::kFailed;
    if (r) return host::kFailed;
    *turned = j70xsca(before.data(), after.data()) < 0;
    return host::kOk;
}

// The part's extrusion turned the other way.
int turn(Pass& p, int* ier) {
    double thickness = 0;
    int orientation = 0;
    if (f2rthk(p.model, &p.part, p.cls.data(), &thickness, &orientation, ier, p.cls.size())) return host::kFailed;
    orientation = -orientation;
    int occurrence = 1;
    return gj0ami(p.model, &p.part, "F2THICKN", &occurrence, "F2OREXTR", "REPLACE ", &orientation, ier, 8, 8, 8);
}

int move_part(const int* model, int part, int support, int option, int* ier) {
    Pass p;
    p.model = model;
    p.part = part;
    p.new_support.element = support;
    host::Name8 type;
    if (gj0erx(model, &part, p.cls.data(), type.data(), ier, 8, 8)) return host::kFailed;
    if (free_parts::sh2tskt2(&part) && sh2uskc(model, &part, &p.sketch, ier)) return host::kFailed;
    int word = 0;
    const int current = 2;
    if (gj7rc3(model, &part, p.cls.data(), &p.sides, &p.limiting, &p.edges, ier, 8) ||
        gj7rsup2(model, &part, &current, &p.old_support.element, &p.offset, &word, ier))
        return host::kFailed;
    bool turned = false;
    if (record_on_support(p, ier) || move_limits(p, ier) || reconnect(p, ier) || faces_other_way(p, &turned, ier) ||
        (turned && turn(p, ier)))
        return host::kFailed;
    if (option == 1) {
        const int zero = 0, one = 1;
        const host::Name8 graphics("F2PLAGRR"), blank;
        if (gj7pgr(model, &part, p.cls.data(), &zero, &one, graphics.data(), ier, 8, 8) ||
            gj7ustho(model, &part, p.cls.data(), &zero, blank.data(), ier, 8, 8))
            return host::kFailed;
    }
    return p.release(ier);
}

}  // namespace

// The plate's dependent parts, then the plate, each moved onto the support in turn.
int move_onto(const int* model, int plate, int support, int option, int* ier) {
    host::Name8 cls, type;
    int plate_kind = 0;  // asked of the host; a part of any class is moved all the same
    if (gj0erx(model, &plate, cls.data(), type.data(), ier, 8, 8) ||
        gj0pto("F2BPLATE", cls.data(), &plate_kind, ier, 8, 8))
        return host::kFailed;
    OwnedStack list;
    {
        OwnedStack sons, classes, parts;
        if (j70rson(model, &plate, "        ", &sons.handle, &classes.handle, ier, 8)) return host::kFailed;
        int size = 0, count = 0;
        if (new_stack(4, &parts.handle, ier) || gusinf(&sons.handle, &size, &count, ier)) return host::kFailed;
        // Each entry pairs a dependent part with the plate it hangs on.
        for (int i = 1; i <= count; ++i) {
            std::array<unsigned char, 8> pair{};
            if (gusrea(&sons.handle, &i, pair.data(), ier) ||
                push_word(parts.handle, static_cast<int>(host::load_be32(pair.data())), ier))
                return host::kFailed;
        }
        if (egcpil(&parts.handle, &list.handle, ier)) return host::kFailed;
    }
    if (push_word(list.handle, plate, ier)) return host::kFailed;
    std::vector<int> parts;
    if (read_words(list.handle, parts, ier)) return host::kFailed;
    for (int part : parts)
        if (move_part(model, part, support, option, ier)) return host::kFailed;
    return host::kOk;
}

}  // namespace hulparts::supports

extern "C" {

int sh2ref(const int* pile, const int* stack, int* ier) {
    using namespace hulparts::supports;
    *ier = 0;
    int start = 0, end = 0;
    for (int e = 1; e <= kEndGroups; ++e) {
        bool s = false, t = false;
        if (holds(pile, stack, e, kStartField, &s, ier) || holds(pile, stack, e, kEndField, &t, ier))
            return host::kFailed;
        if (s) start = e;
        if (t) end = e;
    }
    if (start == 0 || end == 0) return hulparts::set_code(ier, hulparts::plates::kErrMissing), host::kFailed;
    int first = 0, last = 0;
    if (order_of(pile, stack, start, &first, ier) || order_of(pile, stack, end, &last, ier)) return host::kFailed;
    if (write_order(pile, stack, start, last, ier)) return host::kFailed;
    if (write_order(pile, stack, end, first, ier)) {
        // Half exchanged is worse than not at all: the start group takes its number back.
        int scratch = 0;
        write_order(pile, stack, start, first, &scratch);
        return host::kFailed;
    }
    return host::kOk;
}

int sh2nsup(const int* model, int* support, int* point, double* normal, int* ier) {
    using namespace hulparts::supports;
    *ier = 0;
    std::array<char, kNameLen> name{};
    int length = 0, kind = 0;
    const int given = *support;
    if (j70ride(model, support, name.data(), &length, ier, name.size()) ||
        j70rad0(model, name.data(), &kind, support, ier, name.size()))
        return host::kFailed;
    int surface = 0;
    switch (kind) {
        case kGeometric:
        case kSurface: surface = *support; break;
        case kSurfaceSupport:
        case kGridPlane:
        case kSplitPlaneKind: {
            std::array<char, kClassLen> cls{}, type{};
            if (gj0erx(model, support, cls.data(), type.data(), ier, cls.size(), type.size()) ||
                f2rsgr(model, support, cls.data(), &surface, ier, cls.size()))
                return host::kFailed;
            break;
        }
        default: {
            std::array<char, kIdentLen> ident{};
            // A support whose name resolves to nothing is named by the element given.
            const int named = *support != 0 ? *support : given;
            int n = 0;
            if (giride(model, &named, &n, ident.data(), ier, ident.size())) return host::kFailed;
            if (n < 0 || n > static_cast<int>(kIdentLen)) n = static_cast<int>(kIdentLen);
            *ier = kBadSupportKind;
            const int zero = 0, one = 1;
            guepar(ier, &zero, nullptr, &zero, nullptr, &one, &n, ident.data(), ident.size());
            return host::kFailed;
        }
    }
    return hulparts::geometry::sh2nbp(model, &surface, point, normal, ier);
}

int sh2msup(const int* model, const int* part, const int* support, const double* offset, const int* option,
            int* ier) {
    (void)offset;  // each part keeps its own offset from its support
    *ier = 0;
    if (!hulparts::supports::move_onto(model, *part, *support, *option, ier)) return host::kOk;
    if (f2tdbg()) std::printf(">>>   sh2msup sort en erreur : %d\n", *ier);
    return host::kFailed;
}

}  // extern "C"
