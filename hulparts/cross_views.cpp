// Cross views: whether a part shows in a view by the view record's rule, the plane-box test, and
// the show and hide of elements in the current view.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <cmath>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/view_display.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"
#include "hulparts/views.h"

namespace {

using hulparts::failed;

constexpr int kPartType = 1003;
constexpr int kViewRecord = 38;
constexpr int kTransparency = 116, kBoxThickness = 121;
constexpr int kBox = 277, kAll = 278, kNone = 279;

// An element's state with -1 read as its own visibility (or, for a member, its group's).
int visible_state(const int* model, int element, int state, int* out, int* ier) {
    *out = state;
    if (state != -1) return host::kOk;
    int show = 0, pick = 0, colour = 0, reserved = 0, width = 0, line_type = 0;
    if (girvis(model, &element, &show, &pick, &colour, &reserved, &width, &line_type, ier)) return host::kFailed;
    *out = show;
    return host::kOk;
}

// The new state by the rule: hiding a shown one gives 0, showing a hidden one gives -1; 2 leaves
// the state as it is.
int rule(int show, int state) {
    if (show == 0 && state == 1) return 0;
    if (show == 1 && state == 0) return -1;
    return 2;
}

bool is_group(int type, int subtype) { return subtype == 1 && (type == 2 || type == 3 || (type >= 20 && type <= 23)); }

}  // namespace

namespace hulparts {

// A view number counts the model's views in the order of the host's walk over all of them.
int view_count(const int* model, int* count, int* ier) {
    *count = 0;
    const int any = 0;
    for (int view = 0, end = 0;;) {
        const int previous = view;
        if (gisvi1(model, &any, &any, &previous, &view, &end, ier)) return host::kFailed;
        if (end) return host::kOk;
        ++*count;
    }
}

int numbered_view(const int* model, int number, int* view, int* ier) {
    *view = 0;
    if (number < 1) return host::kOk;
    const int any = 0;
    int seen = 0;
    for (int v = 0, end = 0;;) {
        const int previous = v;
        if (gisvi1(model, &any, &any, &previous, &v, &end, ier)) return host::kFailed;
        if (end) return host::kOk;
        if (++seen == number) {
            *view = v;
            return host::kOk;
        }
    }
}

}  // namespace hulparts

extern "C" {

int j70xpbp(const double* origin, const double* axis1, const double* axis2, const double* box,
            const double* thickness, int* hit, int* ier) {
    *ier = 0;
    *hit = 0;
    if (*thickness < 0.0) return hulparts::raise_and_report(ier, hulparts::kErrBadRequest, "J70XPBP ");
    const double h = 0.5 * *thickness;
    double n[3];
    gumvec(axis1, axis2, n);
    // The side of the first corner off the plane: a corner on it tells no side, and a plane
    // through the first corner may still cross the box.
    double first = 0.0;
    for (int k = 0; k < 8; ++k) {
        // Corners with x, then y, then z taking the low or the high value, z changing fastest.
        const double c[3] = {box[(k & 4) ? 1 : 0] - origin[0], box[(k & 2) ? 3 : 2] - origin[1],
                             box[(k & 1) ? 5 : 4] - origin[2]};
        const double d = j70xsca(c, n);
        if (first == 0.0) first = d;
        if (std::abs(d) < h || d * first < 0.0) {
            *hit = 1;
            break;
        }
    }
    return host::kOk;
}

int j70xcpv(const int* model, const int* plane, int* ier) {
    *ier = 0;
    if (*plane == 0) return hulparts::raise_and_report(ier, hulparts::kErrBadRequest, "J70XCPV ");
    int draft = 0;
    if (gircdr(model, &draft, ier)) return failed(ier, "J70XCPV ");
    int views = 0, view = 0, end = 0;
    for (;;) {
        const int previous = view;
        if (gisvi1(model, plane, &draft, &previous, &view, &end, ier)) return failed(ier, "J70XCPV ");
        if (end) break;
        ++views;
    }
    if (views > 1) return hulparts::raise_and_report(ier, hulparts::kErrNotFound, "J70XCPV ");
    return host::kOk;
}

int j70xcli(const int* model, const int* element, const int* show, int* ier) {
    *ier = 0;
    if (*show != 0 && *show != 1) return hulparts::raise_and_report(ier, hulparts::kErrBadRequest, "J70XCLI ");
    int type = 0, subtype = 0;
    if (girtps(model, element, &type, &subtype, ier)) return failed(ier, "J70XCLI ");
    if (!is_group(type, subtype)) {
        int state = 0, seen = 0;
        if (girdu1(model, element, &state, ier) || visible_state(model, *element, state, &seen, ier))
            return failed(ier, "J70XCLI ");
        const int next = rule(*show, seen);
        if (next != 2 && gicshd(model, element, &next, ier)) return failed(ier, "J70XCLI ");
        return hulparts::report(ier, "J70XCLI ");
    }
    hulparts::OwnedStack members;
    if (hulparts::new_stack(4, &members.handle, ier)) return failed(ier, "J70XCLI ");
    for (int member = 0, end = 0;;) {
        const int previous = member;
        if (gisdul(model, element, &previous, &member, &end, ier)) return failed(ier, "J70XCLI ");
        if (end) break;
        if (hulparts::push_word(members.handle, member, ier)) return failed(ier, "J70XCLI ");
    }
    // The members are taken back from the top.
    int size = 0, count = 0;
    if (hulparts::stack_info(members.handle, &size, &count, ier)) return failed(ier, "J70XCLI ");
    for (int i = count; i >= 1; --i) {
        int member = 0, state = 0, seen = 0;
        if (hulparts::read_word(members.handle, i, &member, ier) || girdug(model, element, &member, &state, ier) ||
            visible_state(model, *element, state, &seen, ier))
            return failed(ier, "J70XCLI ");
        const int next = rule(*show, seen);
        if (next != 2 && gicdus(model, element, &member, &next, ier)) return failed(ier, "J70XCLI ");
    }
    return hulparts::report(ier, "J70XCLI ");
}

int j70xcvp(const int* model, const int* part, const int* view, const int* apply, int* shown, int* mode, int* ier) {
    *ier = 0;
    *shown = *mode = 0;
    int draft = 0, ws = 0, filter = 0, plane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, view_origin[2], window[4];
    std::array<double, 3> origin{}, axis1{}, axis2{};
    if (girvie(model, view, &draft, &ws, &filter, &plane, &set, &scale, &mirror, &angle, view_origin, window, &flag,
               ier) ||
        gcrbpl(model, &plane, origin.data(), axis1.data(), axis2.data(), ier))
        return failed(ier, "J70XCVP ");
    int type = 0, form = 0;
    std::array<double, 6> box{};
    if (girtps(model, part, &type, &form, ier)) return failed(ier, "J70XCVP ");
    if (type == kPartType) {
        if (j70xrpe(model, part, box.data(), ier)) return failed(ier, "J70XCVP ");
    } else {
        double low[3], high[3];
        const int option = 0;
        if (gcwbox(model, part, &option, low, high, ier)) return failed(ier, "J70XCVP ");
        box = {low[0], high[0], low[1], high[1], low[2], high[2]};
    }
    {
        hulparts::OwnedStack record;
        const int kind = kViewRecord;
        if (j70xru(model, view, &kind, &record.handle, ier)) return failed(ier, "J70XCVP ");
        if (record.handle == 0) return hulparts::raise_and_report(ier, hulparts::kErrBadRequest, "J70XCVP ");
        char text[48];
        double thickness = 0;
        int at116 = 0, at121 = 0, label = 0;
        const int one = 1, f116 = kTransparency, f121 = kBoxThickness;
        if (j70xrn2(&f116, &one, &record.handle, &at116, text, ier) ||
            j70xrn2(&f121, &one, &record.handle, &at121, &thickness, ier))
            return failed(ier, "J70XCVP ");
        if (at116 == 0 || at121 == 0) return hulparts::raise_and_report(ier, hulparts::kErrBadRecord, "J70XCVP ");
        if (j70rmod(&f116, text, &label, ier, sizeof text)) return failed(ier, "J70XCVP ");
        switch (label) {
            case kBox:
                *mode = 1;
                if (j70xpbp(origin.data(), axis1.data(), axis2.data(), box.data(), &thickness, shown, ier))
                    return failed(ier, "J70XCVP ");
                break;
            case kAll: *mode = 2, *shown = 1; break;
            case kNone: *mode = 3, *shown = 0; break;
            default: return hulparts::raise_and_report(ier, hulparts::kErrNotFound, "J70XCVP ");
        }
    }
    if (*apply != 1) return hulparts::report(ier, "J70XCVP ");
    int previous = 0;
    if (girbpl(model, &previous, ier) || j70xcpv(model, &plane, ier)) return failed(ier, "J70XCVP ");
    const bool changed = previous != plane;
    // The previous plane is made current again on every return.
    auto restore = [&] {
        if (changed) {
            int e = 0;
            gicbpl(model, &previous, &e);
        }
    };
    if (changed && gicbpl(model, &plane, ier)) return failed(ier, "J70XCVP ");
    if (type == kPartType) {
        hulparts::OwnedStack graphics;
        int count = 0;
        if (j70x3dg(model, part, &graphics.handle, &count, ier)) {
            restore();
            return failed(ier, "J70XCVP ");
        }
        for (int i = 1; i <= count; ++i) {
            int e = 0;
            if (hulparts::read_word(graphics.handle, i, &e, ier) || j70xcli(model, &e, shown, ier)) {
                restore();
                return failed(ier, "J70XCVP ");
            }
        }
    } else if (j70xcli(model, part, shown, ier)) {
        restore();
        return failed(ier, "J70XCVP ");
    }
    restore();
    return hulparts::report(ier, "J70XCVP ");
}

}  // extern "C"

namespace {

// The views with part data: all of them for number 0, else the view of the number.
int list_views_with_data(const int* model, int number, const char* name, int* elements, int* names, int* count,
                         int* ier) {
    *ier = 0;
    *elements = *names = *count = 0;
    auto fail = [&] {
        hulparts::free_stack(elements);
        hulparts::free_stack(names);
        *count = 0;
        return failed(ier, name);
    };
    if (gmuppl(hulparts::kApplication, ier, 8)) return fail();
    // A view with records goes on the two stacks with its identifier.
    auto take = [&](int view) {
        int records = 0;
        if (gmdrnd(model, &view, &records, ier)) return host::kFailed;
        if (records <= 0) return host::kOk;
        char ident[80];
        int length = 0, at = 0;
        if (giride(model, &view, &length, ident, ier, sizeof ident)) return host::kFailed;
        if ((*elements == 0 && hulparts::new_stack(4, elements, ier)) ||
            (*names == 0 && hulparts::new_stack(16, names, ier)) || hulparts::push_word(*elements, view, ier) ||
            guspus(names, ident, &at, ier))
            return host::kFailed;
        *count = at;
        return host::kOk;
    };
    if (number != 0) {
        int view = 0;
        if (hulparts::numbered_view(model, number, &view, ier) || (view != 0 && take(view))) return fail();
        return host::kOk;
    }
    const int any = 0;
    for (int view = 0, end = 0;;) {
        const int previous = view;
        if (gisvi1(model, &any, &any, &previous, &view, &end, ier)) return fail();
        if (end) break;
        if (take(view)) return fail();
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int j70xvls(const int* model, const int* number, int* elements, int* names, int* count, int* ier) {
    return list_views_with_data(model, *number, "J70XVLS ", elements, names, count, ier);
}

int j70xvli(const int* model, int* elements, int* names, int* count, int* ier) {
    return list_views_with_data(model, 0, "J70XVLI ", elements, names, count, ier);
}

int j70xvi2(const int* model, const int* number, int* ier) {
    *ier = 0;
    constexpr int kTablePosition = 293, kEntry = 24, kPartData = 15;
    const int position = kTablePosition, four = 4;
    int table = 0;
    if (j70xreo(&position, &four, &table, ier)) return failed(ier, "J70XVI2 ");
    // A table made here is the caller's only once it is stored.
    bool made = false;
    hulparts::OwnedStack fresh, elements, names, codes, view_elements, view_names;
    auto fail = [&] {
        if (made) hulparts::free_stack(&table);
        return failed(ier, "J70XVI2 ");
    };
    if (table == 0) {
        if (hulparts::new_stack(4, &table, ier)) return fail();
        made = true;
    } else if (hulparts::of_items(table, 4, ier)) {
        return fail();
    }
    int views = 0;
    if (hulparts::view_count(model, &views, ier)) return fail();
    if (*number < 0 || *number > views) {
        if (made) hulparts::free_stack(&table);
        return hulparts::raise_and_report(ier, hulparts::kErrBadRequest, "J70XVI2 ");
    }
    int view = 0, n = 0, listed = 0;
    const int mode = 3;
    if ((*number != 0 && hulparts::numbered_view(model, *number, &view, ier)) ||
        j70xpli(model, &mode, &view, &elements.handle, &names.handle, &codes.handle, &n, ier) ||
        j70xvls(model, number, &view_elements.handle, &view_names.handle, &listed, ier))
        return fail();
    if (listed > 0) {
        if (j70xcop(&view_elements.handle, &elements.handle, ier) || j70xcop(&view_names.handle, &names.handle, ier))
            return fail();
        for (int i = 0; i < listed; ++i)
            if (hulparts::push_word(codes.handle, kPartData, ier)) return fail();
    }
    const int total = n + listed;
    // The view's entries are built apart and take the old ones' place only when complete, so
    // that a failure leaves the table as it was; the first entry carries the view number.
    int old = 0, old_at = 0;
    if (total > 0) {
        std::vector<int> inners;
        if (hulparts::read_words(table, inners, ier)) return fail();
        // A handle held twice is damage: freeing the old entries would leave the other dangling.
        std::vector<int> held = inners;
        std::sort(held.begin(), held.end());
        if (std::adjacent_find(held.begin(), held.end()) != held.end()) {
            hulparts::set_code(ier, hulparts::kErrBadRequest);
            return fail();
        }
        for (std::size_t i = 0; i < inners.size() && old == 0; ++i) {
            int inner = inners[i], size = 0, count = 0;
            if (hulparts::of_items(inner, kEntry, ier) || hulparts::stack_info(inner, &size, &count, ier))
                return fail();
            if (count < 1) continue;
            unsigned char head[kEntry];
            const int first = 1;
            if (gusrea(&inner, &first, head, ier)) return fail();
            if (static_cast<std::int32_t>(host::load_be32(head)) == *number) {
                old = inner;
                old_at = static_cast<int>(i) + 1;
            }
        }
        unsigned char entry[kEntry] = {};
        host::store_be32(entry, static_cast<std::uint32_t>(*number));
        int at = 0;
        if (hulparts::new_stack(kEntry, &fresh.handle, ier) || guspus(&fresh.handle, entry, &at, ier)) return fail();
        for (int i = 1; i <= total; ++i) {
            int element = 0, code = 0;
            if (hulparts::read_word(elements.handle, i, &element, ier) || hulparts::read_word(codes.handle, i, &code, ier) ||
                gusrea(&names.handle, &i, entry + 4, ier))
                return fail();
            host::store_be32(entry, static_cast<std::uint32_t>(code));
            host::store_be32(entry + 20, static_cast<std::uint32_t>(element));
            if (guspus(&fresh.handle, entry, &at, ier)) return fail();
        }
    }
    if (made && fresh.handle) {
        if (hulparts::push_word(table, fresh.handle, ier)) return fail();
        fresh.handle = 0;  // the table holds it now
    }
    if (j70xmoo(&position, &four, &table, ier)) {
        if (made) hulparts::free_stack_of_stacks(&table);
        return failed(ier, "J70XVI2 ");
    }
    made = false;
    if (fresh.handle) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(fresh.handle));
        if (old != 0 ? j70stw2(&table, &old_at, w, ier) : hulparts::push_word(table, fresh.handle, ier))
            return failed(ier, "J70XVI2 ");
        fresh.handle = 0;
        if (old != 0) hulparts::free_stack(&old);
    }
    return hulparts::report(ier, "J70XVI2 ");
}

int j70rvi2(const int* unused, const int* type, const char* name, int* element, int* ier, std::size_t name_len) {
    (void)unused;
    *ier = 0;
    *element = 0;
    constexpr int kTablePosition = 293, kEntry = 24;
    const int position = kTablePosition, four = 4;
    int table = 0;
    if (j70xreo(&position, &four, &table, ier)) return failed(ier, "J70RVI2 ");
    if (table == 0) return host::kOk;
    const host::Fixed<16> wanted(host::CharArg(name, name_len).raw().substr(0, std::min<std::size_t>(name_len, 16)));
    std::vector<int> views;
    if (hulparts::of_items(table, 4, ier) || hulparts::read_words(table, views, ier)) return failed(ier, "J70RVI2 ");
    for (int inner : views) {
        int size = 0, n = 0;
        // A table of other entries than its own is refused, not read past.
        if (hulparts::of_items(inner, kEntry, ier) || hulparts::stack_info(inner, &size, &n, ier))
            return failed(ier, "J70RVI2 ");
        for (int i = 2; i <= n; ++i) {
            unsigned char entry[kEntry];
            if (gusrea(&inner, &i, entry, ier)) return failed(ier, "J70RVI2 ");
            const int code = static_cast<std::int32_t>(host::load_be32(entry));
            if (std::string_view(reinterpret_cast<const char*>(entry + 4), 16) != wanted.raw()) continue;
            if (*type != 0 && code != *type) continue;
            *element = static_cast<std::int32_t>(host::load_be32(entry + 20));
            return host::kOk;
        }
    }
    return host::kOk;
}

}  // extern "C"
