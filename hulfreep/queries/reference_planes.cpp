// Part types, reference planes by family, origin planes, parts between planes, and grids.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/relation_paths.h"
#include "host/objects/routines.h"
#include "host/ship/plane_queries.h"
#include "host/ship/plate_services.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/part_records.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"

namespace {

using hulfreep::OwnedList;
using hulfreep::kQueryRefused;

// The name is 8 characters long, matching the length cached_handle passes to giarea.
constexpr char kArea[] = "PLANNAPA";
constexpr int kPlaneKind = 2, kUnspecifiedKind = 3;

// A family's plane class and where the cache keeps its three lists.
struct Family {
    std::string_view word, cls;
    int elements, names, planes;
};
// The numbers are byte offsets of 4-byte handles in the area: for DECK the elements list is at 0,
// the names list at 4 and the planes list at 24. The order of the rows matters too, since sh2plrfo
// uses a row's index to pick the coordinate it compares, and sh2rref repeats the offsets 24, 28
// and 32.
constexpr Family kFamilies[] = {
    {"DECK", "J7DECKRF", 0, 4, 24},
    {"CROS", "J7CROSRF", 8, 12, 28},
    {"LONG", "J7LONGRF", 16, 20, 32},
};
const Family* family_of_class(std::string_view cls) {
    for (const Family& f : kFamilies)
        if (f.cls == host::rtrim(cls)) return &f;
    return nullptr;
}
// Only the first four characters count, so a longer, blank-padded word still matches. The result
// is null for an unknown word, which callers must test before use.
const Family* family_of_word(std::string_view word) {
    for (const Family& f : kFamilies)
        if (f.word == word.substr(0, 4)) return &f;
    return nullptr;
}

// The first three names follow the order of kFamilies, because sh2rrfpn turns positions 1 to 3
// into family words. New classes belong after them, with the count raised to match.
constexpr char kPlaneClasses[] = "J7DECKRFJ7CROSRFJ7LONGRFJ7UNSPRFJ7UNSPRTJ7CRVSUPJ7SURSUP";
constexpr int kPlaneClassCount = 7;

// One 4-byte handle of the cache (the area's own error when it cannot be read).
int cached_handle(int offset, int* handle, int* ier) {
    unsigned char w[4] = {};
    const int four = 4;
    if (giarea(kArea, &four, &offset, w, ier, 8)) return host::kFailed;
    *handle = static_cast<int>(host::load_be32(w));
    return host::kOk;
}

// A plane's matrix as the host's element matrix read gives it, for x, y and z in turn the
// origin's coordinate and those of the first and second axis.
int plane_matrix(const int* model, int element, double* matrix, int* ier) {
    // Reading into a local array first leaves the caller's matrix untouched when the read fails.
    std::array<double, 9> data{};
    if (hulfreep::read_plane_data(model, element, &data, ier)) return host::kFailed;
    std::copy(data.begin(), data.end(), matrix);
    return host::kOk;
}

int geometry_of(const int* model, int plane, const host::Name8& cls, int* geometry, int* ier) {
    return f2rsgr(model, &plane, cls.data(), geometry, ier, 8);
}

// The size serves only to create a list when the handle is 0; an existing list is not checked
// against it, so callers must push items of the size the list was made with.
int push_item(int* list, int size, const void* item, int* ier) {
    if (*list == 0 && gusini(&size, list, ier)) return host::kFailed;
    int at = 0;
    return guspus(list, item, &at, ier);
}
int push_word(int* list, int value, int* ier) {
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(value));
    return push_item(list, 4, w, ier);
}

}  // namespace

extern "C" {

int sh2rtyu(const int* type, char* cls, int* ier, std::size_t cls_len) {
    hulfreep::QueryTrace trace("SH2RTYU", ier);
    // Types other than 1, 40 and 37 give a blank name and still succeed, so the caller has to test
    // for blank.
    const char* name = *type == 1 ? "F2PLIMIT" : *type == 40 ? "F2BPLATE" : *type == 37 ? "F2BAHOLE" : "";
    host::CharOut(cls, cls_len).assign(name);
    return trace.ok();
}

// Works in two steps: find the type object the part inherits from, then fetch the graphic
// representation of that object. Both results are zeroed first, but *type_object can already be
// set when the second step fails.
int sh2ustyp(const int* model, const char* part_cls, const char* type_cls, const int* part, int* type_object,
             int* result, int* ier, std::size_t part_cls_len, std::size_t type_cls_len) {
    hulfreep::QueryTrace trace("sh2ustyp", ier);
    *type_object = *result = 0;
    const host::Name8 pc(host::CharArg(part_cls, part_cls_len).raw()), tc(host::CharArg(type_cls, type_cls_len).raw());
    OwnedList types, type_classes, graphics, graphic_classes;
    const int one = 1;
    std::vector<int> found;
    // Seams and butts act as their own type object; for other classes it is reached through the
    // INHERITS relation, and the first one found is taken.
    if (pc.text() != "F2SEAMS" && pc.text() != "F2BUTTS") {
        host::Name8 a, b, c;
        int path = 0, second = 0, third = 0;
        if (gj0ptr(pc.data(), tc.data(), "INHERITS", "HAS     ", &path, &second, &third, ier, 8, 8, 8, 8) ||
            gj0rse1(model, part, pc.data(), "HAS     ", "INHERITS", &one, tc.data(), &types.handle,
                    &type_classes.handle, ier, 8, 8, 8, 8) ||
            hulfreep::read_handles(types.handle, found, ier))
            return trace.fail();
        if (found.empty()) return trace.fail(kQueryRefused);
        *type_object = found.front();
    } else {
        *type_object = *part;
    }
    if (gj0rse1(model, type_object, tc.data(), "HAS     ", "HAS_GRPH", &one, "F2PLAGRR", &graphics.handle,
                &graphic_classes.handle, ier, 8, 8, 8, 8) ||
        hulfreep::read_handles(graphics.handle, found, ier))
        return trace.fail();
    // A list that exists but holds nothing is refused, whereas no list at all goes on with
    // representation 0.
    if (graphics.handle != 0 && found.empty()) return trace.fail(kQueryRefused);
    int representation = found.empty() ? 0 : found.front();
    const int mode = 2;
    if (gj7gsg(model, &representation, "F2PLAGRR", &mode, result, ier, 8)) return trace.fail();
    return trace.ok();
}

// Appends to the caller's lists, creating each one whose handle is 0. *count is the length of the
// whole elements list, so entries it held before the call are counted too.
int sh2srfg(const int* model, const char* family, int* count, int* elements, int* names, int* ier,
            std::size_t family_len) {
    host::Bracket trace("", ier, host::Bracket::kNoName);
    *count = 0;
    const Family* f = family_of_word(host::CharArg(family, family_len).raw());
    // A family of no plane class has no planes to give.
    if (!f) return trace.fail(kQueryRefused);
    const int four = 4, sixteen = 16;
    if ((*elements == 0 && gusini(&four, elements, ier)) || (*names == 0 && gusini(&sixteen, names, ier)))
        return trace.fail();
    OwnedList planes, second, third;
    const host::Name8 cls(f->cls);
    const int option = 1;
    if (f2slev(model, cls.data(), &option, &planes.handle, &second.handle, &third.handle, ier, 8)) return trace.fail();
    // Only the planes are needed here, so the other two lists are given back at once rather than
    // at the end of the scope.
    second.reset();
    third.reset();
    std::vector<int> found;
    if (hulfreep::read_handles(planes.handle, found, ier)) return trace.fail();
    for (int plane : found) {
        char identifier[80];
        int geometry = 0;
        // One name and one geometry are pushed per plane, so equal positions in the two lists
        // describe the same plane when both started at equal length. Of the 80-character
        // identifier, the first 16 are stored.
        if (hulfreep::identifier_of(model, plane, identifier, ier) ||
            push_item(names, 16, identifier, ier) || geometry_of(model, plane, cls, &geometry, ier) ||
            push_word(elements, geometry, ier) || hulfreep::list_count(*elements, count, ier))
            return trace.fail();
    }
    return trace.ok();
}

// Hands out copies of the cached lists, so the caller can free its own without touching the cache.
// A class outside the three families succeeds with all handles 0.
int sh2slevc(const int* model, const char* cls, int* planes, int* elements, int* names, int* ier,
             std::size_t cls_len) {
    (void)model;
    hulfreep::QueryTrace trace("SH2SLEVC", ier);
    *planes = *elements = *names = 0;
    const Family* f = family_of_class(host::CharArg(cls, cls_len).raw());
    if (!f) return trace.ok();
    int cached[3] = {};
    if (cached_handle(f->elements, &cached[0], ier) || cached_handle(f->names, &cached[1], ier) ||
        cached_handle(f->planes, &cached[2], ier))
        return trace.fail();
    // No elements list means the family has nothing cached, and the outputs stay 0.
    if (cached[0] == 0) return trace.ok();
    // This order must mirror that of cached: elements, names, planes.
    int* outs[3] = {elements, names, planes};
    for (std::size_t i = 0; i < 3; ++i) {
        int size = 0, n = 0;
        // The new list takes its item size from the cached one, since handles and names differ in
        // width.
        if (hulfreep::list_count(cached[i], &n, ier, &size) || gusini(&size, outs[i], ier) ||
            hulfreep::copy_entries(cached[i], *outs[i], ier))
            return trace.fail();
    }
    return trace.ok();
}

// Goes from the plane to its class, from there to its geometry, and reads the matrix of that
// geometry. The type and form from girtps are not used further, but its failure ends the query.
int sh2rnr(const int* model, const int* plane, double* origin, double* normal, int* ier) {
    hulfreep::QueryTrace trace("SH2RNR", ier);
    const auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2rnr sort en erreur :", *ier);
        return trace.fail();
    };
    int type = 0, form = 0, geometry = 0;
    host::Name8 cls;
    double m[9];
    if (girtps(model, plane, &type, &form, ier) || hulfreep::class_of(model, *plane, &cls, ier) ||
        geometry_of(model, *plane, cls, &geometry, ier) || plane_matrix(model, geometry, m, ier))
        return failed();
    // The matrix is laid out by coordinate, so the origin and each axis are picked with a stride
    // of 3: the origin is m[0], m[3], m[6], and the first axis m[1], m[4], m[7].
    origin[0] = m[0];
    origin[1] = m[3];
    origin[2] = m[6];
    const double first[3] = {m[1], m[4], m[7]}, second[3] = {m[2], m[5], m[8]};
    gumvec(first, second, normal);
    return trace.ok();
}

// Resolves a reference name to a plane and gives its matrix with the origin moved by *offset along
// the normal. *family is written only for deck, cross and longitudinal planes; for others it keeps
// what the caller put there, so it should be set beforehand.
int sh2rrfpn(const int* model, const char* name, const double* offset, double* matrix, int* family, int* ier,
             std::size_t name_len) {
    hulfreep::QueryTrace trace("SH2RRFPN", ier);
    const auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2rrfpn sort en erreur :", *ier);
        return trace.fail();
    };
    int kind = 0, plane = 0;
    if (hulfreep::records::j70rad0(model, name, &kind, &plane, ier, name_len)) return failed();
    if (kind != kPlaneKind && kind != kUnspecifiedKind) {
        *ier = kQueryRefused;
        return failed();
    }
    host::Name8 cls;
    if (hulfreep::class_of(model, plane, &cls, ier)) return failed();
    int position = 0;
    const int n = kPlaneClassCount;
    {
        // The block limits the silence to this one test; errors of the calls after it are handled
        // as usual.
        host::SilentErrors quiet;
        // A class of none of the families is a plain no: it drops its error only, not the
        // caller's pending work.
        if (ibipvo(&n, kPlaneClasses, cls.data(), &position, ier, 8, 8)) {
            hulfreep::forget_error(ier);
            position = 0;
        }
    }
    // position counts from 1, so 2 selects kWords[1], "CROS". Four characters are copied without a
    // terminator into the caller's int.
    if (position >= 1 && position <= 3) {
        static constexpr const char* kWords[] = {"DECK", "CROS", "LONG"};
        std::memcpy(family, kWords[position - 1], 4);
    }
    int geometry = 0;
    double origin[3], normal[3];
    if (geometry_of(model, plane, cls, &geometry, ier) || plane_matrix(model, geometry, matrix, ier) ||
        sh2rnr(model, &plane, origin, normal, ier))
        return failed();
    // Only the origin moves, the axes stay as read. With a normal of (0, 0, 1) and an offset of
    // 100, matrix[6] grows by 100 and the x and y of the origin are unchanged.
    matrix[0] += *offset * normal[0];
    matrix[3] += *offset * normal[1];
    matrix[6] += *offset * normal[2];
    return trace.ok();
}

// Looks for the plane of the class whose sequence number is 0 and gives its position. Candidates
// come from the cache when the area exists, otherwise from f2slev. Finding none is a success with
// *plane 0 and *position 0.0.
int sh2rref(const int* model, const char* cls, int* plane, double* position, int* ier, std::size_t cls_len) {
    hulfreep::QueryTrace trace("SH2RREF", ier);
    *plane = 0;
    *position = 0.0;
    const host::Name8 wanted(host::CharArg(cls, cls_len).raw());
    // own is declared outside the loop because list may borrow its handle until the planes have
    // been read. A cached handle is not put in an OwnedList, as freeing it would destroy the
    // cache's own list.
    OwnedList own, second, third;
    int list = 0;
    // These are the planes offsets of kFamilies. The cached list is recognised by the class of its
    // first plane, so an empty one is passed over.
    for (int offset : {24, 28, 32}) {
        int cached = 0, read = 0;
        {
            host::SilentErrors quiet;
            // The quiet scope covers just this read, where a missing area is an expected answer;
            // other read errors still fail the query below.
            read = cached_handle(offset, &cached, ier);
        }
        if (read && *ier == host::err::kNoSuchArea) {
            // No cache: the planes of the class are asked for.
            hulfreep::forget_error(ier);
            const int option = 1;
            if (f2slev(model, wanted.data(), &option, &own.handle, &second.handle, &third.handle, ier, 8))
                return trace.fail();
            second.reset();
            third.reset();
            list = own.handle;
            break;
        }
        if (read) return trace.fail();
        std::vector<int> planes;
        if (hulfreep::read_handles(cached, planes, ier)) return trace.fail();
        host::Name8 first;
        if (!planes.empty() && hulfreep::class_of(model, planes.front(), &first, ier)) return trace.fail();
        if (!planes.empty() && first == wanted) {
            list = cached;
            break;
        }
    }
    std::vector<int> planes;
    if (hulfreep::read_handles(list, planes, ier)) return trace.fail();
    for (int p : planes) {
        host::Fixed<16> text;
        // Errors here go to the local e, so a plane without a usable number does not disturb the
        // caller's ier. The start value -1 keeps a failed conversion from looking like 0.
        int value = -1, e = 0;
        if (gj0erd(model, &p, "SEQNUM  ", "SEQNUM  ", text.data(), &e, 8, 8, 16) == host::kOk) {
            const int length = static_cast<int>(text.text().size());
            // A blank text has length 0 and is not taken as number 0; "0" and "00" both would be
            // if they convert to 0.
            if (length > 0 && hulfreep::to_integer(length, text.data(), &value, &e) == host::kOk && e == 0 &&
                value == 0) {
                *plane = p;
                break;
            }
        }
        // A plane without a sequence number is not the origin.
        hulfreep::forget_error(&e);
    }
    if (*plane == 0) return trace.ok();
    // For these two classes no J7COTATI value is asked for, and *position stays 0.0.
    if (wanted.text() != "J7UNSPRF" && wanted.text() != "J7UNSPRT") {
        int exists = 0;
        host::Name8 type;
        const int one = 1;
        if (gj0ari(model, plane, wanted.data(), "J7COTATI", &one, "J7COTATI", position, &exists, type.data(), ier, 8,
                   8, 8, 8))
            return trace.fail();
    }
    return trace.ok();
}

// Collects the graphic elements of the parts that gj7rphi gives for a named plane. Unlike
// sh2rrfpn, it accepts kPlaneKind alone.
int sh2rihg(const int* model, const char* name, int* count, int* elements, int* ier, std::size_t name_len) {
    hulfreep::QueryTrace trace("sh2rihg", ier);
    *count = *elements = 0;
    int kind = 0, plane = 0;
    if (hulfreep::records::j70rad0(model, name, &kind, &plane, ier, name_len)) return trace.fail();
    if (kind != kPlaneKind) return trace.fail(kQueryRefused);
    OwnedList parts, classes, third;
    if (gj7rphi(model, &plane, &parts.handle, &classes.handle, &third.handle, ier)) return trace.fail();
    std::vector<int> found;
    std::vector<host::Name8> found_classes;
    if (hulfreep::read_handles(parts.handle, found, ier) || hulfreep::read_names(classes.handle, found_classes, ier))
        return trace.fail();
    // Parts and classes are matched by position, and the loop stops at the shorter list.
    for (std::size_t i = 0; i < found.size() && i < found_classes.size(); ++i) {
        OwnedList drawn;
        int n = 0;
        // A copy is passed because f2rgrr can write to its class argument, which it does when the
        // class is blank.
        host::Name8 cls = found_classes[i];
        std::vector<int> items;
        // A class that f2rgrr does not draw returns success with no elements, so such a part
        // simply adds nothing.
        if (f2rgrr(model, &found[i], cls.data(), &drawn.handle, &n, ier, 8) ||
            hulfreep::read_handles(drawn.handle, items, ier))
            return trace.fail();
        for (int e : items)
            if (hulfreep::push_handle(elements, e, ier) || hulfreep::list_count(*elements, count, ier))
                return trace.fail();
    }
    return trace.ok();
}

// Walks the model's sets and keeps those whose first element has type 2 and is reported as a grid
// by j70xgr0. Both lists get one entry per kept set, so positions correspond.
int sh2rgrid(const int* model, int* count, int* sets, int* names, int* ier) {
    hulfreep::QueryTrace trace("sh2rgrid", ier);
    *count = *sets = *names = 0;
    // set carries the walk from one gisset call to the next, so the body must not change it.
    int set = 0, end = 0;
    for (;;) {
        if (gisset(model, &set, &end, ier)) return trace.fail();
        if (end) break;
        char identifier[80];
        // Declared inside the loop so that each set is asked for its element starting from 0, not
        // from where the previous set ended.
        int length = 0, element = 0, exhausted = 0;
        if (giride(model, &set, &length, identifier, ier, sizeof identifier) ||
            gisels(model, &set, &element, &exhausted, ier))
            return trace.fail();
        // An empty set is skipped without error, as are those failing the type and grid tests
        // below.
        if (element == 0 || exhausted) continue;
        int type = 0, form = 0;
        if (girtps(model, &element, &type, &form, ier)) return trace.fail();
        if (type != 2) continue;
        int grid = 0;
        host::Fixed<16> name;
        if (j70xgr0(model, &element, &grid, name.data(), ier, name.size())) return trace.fail();
        if (grid != 1) continue;
        if (push_word(sets, set, ier) || push_item(names, 16, name.data(), ier) ||
            hulfreep::list_count(*sets, count, ier))
            return trace.fail();
    }
    return trace.ok();
}

// Runs in two passes: the six references are resolved into at most two bounding planes per family,
// then each part is kept if it lies between the two bounds of its own family. The selected, name
// and family lists grow together, so one position describes one part in all three.
int sh2plrfo(const int* model, const int* parts, const int* part_names, const char* references,
             const double* offsets, int* selected, int* selected_names, int* families, int* centre, int* count,
             int* ier, std::size_t references_len) {
    *ier = 0;
    *selected = *selected_names = *families = *count = 0;
    *centre = 1;
    double t[5];
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return host::kFailed;
    // The first two planes of each family (a third replaces the second).
    struct Planes {
        std::array<std::array<double, 9>, 2> matrix{};
        int seen = 0;
    } kept[3];
    // The stride comes from the total length: 480 characters give 80 per name and 96 give 16, and
    // 16 characters of each name are read either way. Under 96 the call is refused at the first
    // turn, before a name is touched.
    const std::size_t name_len = references_len / 6 >= 16 ? references_len / 6 : 16;
    for (std::size_t i = 0; i < 6; ++i) {
        std::array<double, 9> m{};
        int word = 0;
        // sh2rrfpn leaves the word alone for a plane outside the three families; the blanks then
        // match no family and the reference is skipped.
        std::memcpy(&word, "    ", 4);
        if (references_len < 6 * 16) return host::fail(ier, kQueryRefused);
        if (sh2rrfpn(model, references + i * name_len, &offsets[i], m.data(), &word, ier, 16)) return host::kFailed;
        char text[4];
        std::memcpy(text, &word, 4);
        const Family* f = family_of_word(std::string_view(text, 4));
        if (!f) continue;
        // The row's distance from the start of kFamilies is the index into kept: 0 for decks, 1
        // for cross planes, 2 for longitudinal ones.
        Planes& p = kept[f - kFamilies];
        p.matrix[p.seen == 0 ? 0 : 1] = m;
        // seen stops at 2, which the second pass reads as both bounds being present.
        p.seen = std::min(p.seen + 1, 2);
    }
    std::vector<int> found;
    if (hulfreep::read_handles(*parts, found, ier)) return host::kFailed;
    for (std::size_t i = 0; i < found.size(); ++i) {
        host::Fixed<16> name;
        // The names list is read by position counting from 1, so part i pairs with entry i + 1.
        const int at = static_cast<int>(i) + 1;
        if (gusrea(part_names, &at, name.data(), ier)) return host::kFailed;
        char word[4];
        double first[3], second[3];
        if (j70xpdd(name.data(), word, first, second, ier, name.size(), sizeof word)) return host::kFailed;
        // word has no terminator, hence the explicit length of 4.
        const Family* f = family_of_word(std::string_view(word, 4));
        if (!f) continue;
        const std::size_t k = static_cast<std::size_t>(f - kFamilies);
        // Without two bounds there is no interval, so parts of that family are left out rather
        // than all accepted.
        if (kept[k].seen < 2) continue;
        double m[9];
        if (plane_matrix(model, found[i], m, ier)) return host::kFailed;
        // Decks by z, transverse planes by x, longitudinal planes by y.
        const std::size_t coordinate = k == 0 ? 6 : k == 1 ? 0 : 3;
        const double a = kept[k].matrix[0][coordinate], b = kept[k].matrix[1][coordinate];
        const double v = m[coordinate];
        // The bounds may come in either order and are inclusive: with 5000 and 2000, a part at
        // 2000 is kept and one at 5001 is dropped.
        if (v < std::min(a, b) || v > std::max(a, b)) continue;
        int family_word = 0;
        std::memcpy(&family_word, f->word.data(), 4);
        // The family word is pushed as raw bytes so its letters keep their order; push_word would
        // store it as a big-endian number and reverse them on a little-endian machine.
        if (push_item(families, 4, &family_word, ier) || push_word(selected, found[i], ier) ||
            push_item(selected_names, 16, name.data(), ier) || hulfreep::list_count(*selected, count, ier))
            return host::kFailed;
        // *count was just refreshed, so it is the position, from 1, of the part added last. If
        // several longitudinal planes have y within t[1] of 0 the last one wins, and if none has,
        // *centre stays 1.
        if (k == 2 && std::fabs(v) < t[1]) *centre = *count;
    }
    return host::kOk;
}

}  // extern "C"
