// Deletion of structure objects: one object with what hangs on it (cutouts, holes, graphic
// representation, connections, pillar data and extremities, the parts of its compound), a part
// with the objects that depend on it in a safe order, and one element of a representation.
// Connections are deleted with the model of each object involved made current around the work.
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/kernel/skin_mesh.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/objects/relation_reads.h"
#include "host/ship/cover_services.h"
#include "host/ship/deletion_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/part_refresh.h"
#include "host/ship/plate_family.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/free_parts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::OwnedStack;
constexpr int kOptionZero = 0;  // an ordinary object, not a support or cross link

inline const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2mml{"HULFREEP", "SH2MML"};
inline const host::Bound<int(const int*, const int*, const int*, int*, int*)> sh2gsla{"HULFREEP", "SH2GSLA"};
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2trih{"HULFREEP", "SH2TRIH"};
using hulparts::neighbours::f2rgrr;
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> g7mele{"MULTIMDL", "G7MELE"};

constexpr int kRepresentation = 18, kSolidRepresentation = 17;
constexpr int kClassRead = 7;
constexpr int kStillLinked = 12541;
constexpr int kPlaneWithSlaves = 100700;

bool gone_error(int e) { return e == 2 || e == 3 || e == 756; }

// A tolerated failure: the object layer's pending changes dropped, the error cleared.
void tolerate(int* ier) {
    *ier = 0;
    guerjo();
    gj0rjo();
}

// Whether a class or type is of a kind, asked with the host's report off; "no" and any error of
// the test are answers. The plain "no" leaves the pending work alone: rolling it back would undo
// what the deletion did so far. Another error is rolled back.
bool of_kind(const char* kind, const host::Name8& cls) {
    int off = 0, previous = 0, ier = 0, position = 0;
    gueact(&off, &previous);
    const int one = 1;
    const int failed = ibipvo(&one, kind, cls.data(), &position, &ier, 8, 8);
    gueact(&previous, &off);
    if (failed) {
        if (ier == host::objects::err::kNotInList)
            guerjo();
        else
            tolerate(&ier);
        return false;
    }
    return position != 0;
}

// The kind test of sh2delm: error 7 fails, another error is rolled back and answers "no".
int kind_test(const char* kind, const host::Name8& cls, bool* of, int* ier) {
    int answer = 0;
    *of = false;
    if (gj0pto(kind, cls.data(), &answer, ier, 8, 8)) {
        if (*ier == kClassRead) return host::kFailed;
        tolerate(ier);
        return host::kOk;
    }
    *of = answer != 0;
    return host::kOk;
}

// The objects of a model made current around a change, each in order, and their models put back
// in the same order; an element 0 only clears its save area.
class ModelBracket {
public:
    ModelBracket(const int* model, std::initializer_list<int> elements) : model_(model) {
        for (int e : elements) entries_.push_back({e, {}});
    }
    int open(int* ier) {
        const int one = 1;
        for (Entry& e : entries_)
            if (sh2mml(model_, &one, &e.element, e.save.data(), ier)) return host::kFailed;
        return host::kOk;
    }
    // Puts back the models from position first on (the first entry alone, or all the others).
    int close(std::size_t first, std::size_t last, int* ier) {
        const int two = 2;
        for (std::size_t k = first; k < last && k < entries_.size(); ++k)
            if (sh2mml(model_, &two, &entries_[k].element, entries_[k].save.data(), ier)) return host::kFailed;
        return host::kOk;
    }
    int close(int* ier) { return close(0, entries_.size(), ier); }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        int element;
        std::array<int, 4> save;
    };
    const int* model_;
    std::vector<Entry> entries_;
};

int delete_connections(const int* model, const int* object, const host::Name8& cls, int* ier) {
    return gj7dcnx(model, object, cls.data(), "ALL     ", ier, 8, 8);
}

// Holes contained in an object, each handed to the host's hole deletion.
int delete_holes(const int* model, const int* object, const host::Name8& cls, int* ier) {
    OwnedStack holes, classes;
    const int one = 1;
    if (gj0rse1(model, object, cls.data(), "HAS     ", "CONTAINS", &one, "F2BAHOLE", &holes.handle, &classes.handle,
                ier, 8, 8, 8, 8))
        return host::kFailed;
    std::vector<int> found;
    if (hulparts::read_words(holes.handle, found, ier)) return host::kFailed;
    for (int h : found)
        if (sh2dcu(model, &h, ier)) return host::kFailed;
    return host::kOk;
}

int delete_cutouts(const int* model, const int* object, int* ier) {
    OwnedStack cutouts;
    int first = 0, second = 0;
    if (sh2rpsl(model, &first, &second, object, &cutouts.handle, ier)) return host::kFailed;
    std::vector<int> found;
    if (hulparts::read_words(cutouts.handle, found, ier)) return host::kFailed;
    for (int c : found)
        if (sh2dcu(model, &c, ier)) return host::kFailed;
    return host::kOk;
}

int class_of(const int* model, const int* object, host::Name8* cls, int* ier) {
    host::Name8 type;
    return gj0erx(model, object, cls->data(), type.data(), ier, 8, 8);
}

// A component of a compound (its face or its web) deleted with its holes and connections.
int delete_component(const int* model, const int* component, std::initializer_list<int> bracketed, int* ier) {
    host::Name8 cls;
    if (class_of(model, component, &cls, ier) || delete_holes(model, component, cls, ier)) return host::kFailed;
    ModelBracket bracket(model, bracketed);
    if (bracket.open(ier) || delete_connections(model, component, cls, ier) || bracket.close(ier))
        return host::kFailed;
    return gj0edx(model, component, cls.data(), &kOptionZero, ier, cls.size());
}

// The elements of the part's graphic representation erased: the sub-elements of a type-18
// element, a type-17 element with what it owns (a failure there tolerated).
int erase_representation(const int* model, const int* part, const host::Name8& cls, int* ier) {
    OwnedStack elements;
    int count = 0;
    host::Name8 own = cls;
    if (f2rgrr(model, part, own.data(), &elements.handle, &count, ier, 8)) return host::kFailed;
    std::vector<int> found;
    if (hulparts::read_words(elements.handle, found, ier)) return host::kFailed;
    for (int e : found) {
        int type = 0, form = 0;
        if (girtps(model, &e, &type, &form, ier)) return host::kFailed;
        if (type == kRepresentation) {
            int ref = 0, subs = 0;
            if (giucnz(&e, &ref, ier) || lectp0(&ref, &subs, ier)) return host::kFailed;
            if (subs <= 0) subs = 1;
            const int room = subs + 1;
            int handle = 0, index = 0;
            const void* base = host::table_anchor();
            if (giali4(base, &room, &handle, &index, ier)) return host::kFailed;
            int* list = host::table_at<int>(base, index + 1, 4);
            int failed = gw3anl(model, &e, list, &subs, ier);
            for (int k = 0; !failed && k < subs; ++k)
                if (list[k] != 0) failed = gweras(model, &list[k], ier);
            int own_ier = 0;
            giares(&handle, &own_ier);
            if (failed) return host::kFailed;
        } else if (type == kSolidRepresentation) {
            const int with_owned = 1;
            if (hulparts::geometry::sh2eras(model, &e, &with_owned, ier)) tolerate(ier);
        }
    }
    return host::kOk;
}

// The part's local-connection links deleted so that the part can go (error 12541 of its first
// deletion); with no link the error stands.
int delete_held_part(const int* model, const int* part, const host::Name8& cls, int* ier) {
    const int first_error = *ier;
    OwnedStack links, classes;
    const int one = 1;
    int own = 0;
    if (gj0rse1(model, part, cls.data(), "BELONGS ", "LOG_LINK", &one, "F2CXLOCR", &links.handle, &classes.handle,
                &own, 8, 8, 8, 8)) {
        *ier = own;
        return host::kFailed;
    }
    std::vector<int> found;
    if (hulparts::read_words(links.handle, found, &own)) {
        *ier = own;
        return host::kFailed;
    }
    if (found.empty()) {
        *ier = first_error;
        return host::kFailed;
    }
    guerjo();
    *ier = 0;
    char mode[80];
    host::CharOut(mode, sizeof mode).assign("REL_CARD");
    const int zero = 0;
    int previous = 0;
    if (gj0wmm(mode, &zero, &previous, ier, sizeof mode)) return host::kFailed;
    int failed = 0;
    for (int link : found)
        if ((failed = gj0edx(model, &link, "F2CXLOCR", &kOptionZero, ier, 8))) break;
    int back = 0, own_back = 0;
    if (gj0wmm(mode, &previous, &back, failed ? &own_back : ier, sizeof mode) && !failed) return host::kFailed;
    if (failed) return host::kFailed;
    return gj0edx(model, part, cls.data(), &kOptionZero, ier, cls.size());
}

struct Deletion {
    const int* model;
    int* part;
    host::Name8 cls;
    int compound = 0, web = 0, face = 0;
    int* ier;

    int compound_case() {
        if (delete_cutouts(model, &web, ier)) return host::kFailed;
        if (face != 0 && delete_component(model, &face, {*part, compound, web, face}, ier)) return host::kFailed;
        if (web != 0 && *part != face) {
            if (delete_component(model, &web, {*part, compound, web}, ier)) return host::kFailed;
            if (*part == web) *part = 0;
            if (gj0edx(model, &compound, "F2CMPWEB", &kOptionZero, ier, 8)) return host::kFailed;
        }
        return host::kOk;
    }

    int plate_case() {
        if (delete_holes(model, part, cls, ier) || erase_representation(model, part, cls, ier)) return host::kFailed;
        ModelBracket bracket(model, {*part, compound, web, face});
        if (bracket.open(ier) || delete_connections(model, part, cls, ier) || bracket.close(ier))
            return host::kFailed;
        OwnedStack contours, contour_classes;
        if (gj0rsc1(model, part, cls.data(), "F2HASCTR", &contours.handle, &contour_classes.handle, ier, 8, 8))
            return host::kFailed;
        int size = 0, count = 0;
        if (contours.handle && gusinf(&contours.handle, &size, &count, ier)) return host::kFailed;
        if (count > 0) return gj7dsh(model, part, cls.data(), ier, 8);
        if (!gj0edx(model, part, cls.data(), &kOptionZero, ier, cls.size())) return host::kOk;
        if (*ier != kStillLinked) return host::kFailed;
        return delete_held_part(model, part, cls, ier);
    }

    int plane_case() {
        OwnedStack links, types;
        const int one = 1;
        if (gj0rse1(model, part, cls.data(), "BELONGS ", "LOG_LINK", &one, "R6CTRCNX", &links.handle, &types.handle,
                    ier, 8, 8, 8, 8))
            return host::kFailed;
        int size = 0, count = 0;
        if (types.handle && gusinf(&types.handle, &size, &count, ier)) return host::kFailed;
        for (int i = 1; i <= count; ++i) {
            host::Name8 type;
            if (gusrea(&types.handle, &i, type.data(), ier)) return host::kFailed;
            // Used by a link of another kind: the plane stays.
            if (type.raw() != "F2CXHUPL") return host::kOk;
        }
        if (delete_connections(model, part, cls, ier)) return host::kFailed;
        return gj0edx(model, part, cls.data(), &kOptionZero, ier, cls.size());
    }

    int pillar_case(int pillar, const host::Name8& pillar_cls) {
        int first = 0, second = 0, support1 = 0, support2 = 0;
        host::Name8 first_cls, second_cls;
        if (hulparts::neighbours::gj7rpiex(model, &pillar, pillar_cls.data(), &first, first_cls.data(), &second,
                                           second_cls.data(), &support1, &support2, ier, 8, 8, 8))
            return host::kFailed;
        {
            ModelBracket bracket(model, {*part, compound, first, second, support1, support2, web, face});
            if (bracket.open(ier) || delete_connections(model, &pillar, pillar_cls, ier) ||
                gj0edx(model, &pillar, pillar_cls.data(), &kOptionZero, ier, pillar_cls.size()) || bracket.close(ier))
                return host::kFailed;
        }
        if (first != 0) {
            ModelBracket bracket(model, {compound, first, second, support1, support2, web, face});
            if (bracket.open(ier) || delete_connections(model, &first, first_cls, ier) ||
                gj0edx(model, &first, first_cls.data(), &kOptionZero, ier, first_cls.size()) || bracket.close(ier))
                return host::kFailed;
        }
        if (second != 0) {
            ModelBracket bracket(model, {compound, second, support1, support2, web, face});
            if (bracket.open(ier) || delete_connections(model, &second, second_cls, ier) ||
                gj0edx(model, &second, second_cls.data(), &kOptionZero, ier, second_cls.size()) || bracket.close(ier))
                return host::kFailed;
        }
        return host::kOk;
    }

    // The part's connections deleted, then the part itself by the given routine with its own
    // model current; a model that cannot be put back falls back to the object layer's deletion.
    template <typename Remove>
    int connections_then(Remove remove) {
        ModelBracket bracket(model, {*part, compound, web, face});
        if (bracket.open(ier) || delete_connections(model, part, cls, ier)) return host::kFailed;
        if (bracket.close(0, 1, ier)) return host::kFailed;
        remove();
        if (bracket.close(1, bracket.size(), ier)) return host::kFailed;
        if (*ier == 0) return host::kOk;
        tolerate(ier);
        return gj0edx(model, part, cls.data(), &kOptionZero, ier, cls.size());
    }

    int hole_case() {
        return connections_then([&] { sh2dcu(model, part, ier); });
    }

    int general_case() {
        if (delete_cutouts(model, part, ier) || delete_holes(model, part, cls, ier)) return host::kFailed;
        return connections_then([&] { gwdmem(model, part, ier); });
    }

    int run() {
        const bool plane = of_kind("F2PLNREF", cls);
        int free1 = 0, free2 = 0;
        if (sh2tfp(model, part, &free1, &free2, ier) || gj7icw(model, part, &compound, &web, &face, ier))
            return host::kFailed;
        if (*part != 0 && (*part == compound || *part == web || *part == face)) return compound_case();
        const std::string_view c = cls.raw();
        if (c == "F2BPLATE" || c == "F2SUBPLA" || c == "F2COVER ") return plate_case();
        if (plane) return plane_case();
        if (c == "F2COLLAR" && free1 != 0) return gj0edx(model, part, cls.data(), &kOptionZero, ier, cls.size());
        int pillar = 0;
        host::Name8 pillar_cls;
        if (gj7vpil(model, part, cls.data(), &pillar, pillar_cls.data(), ier, 8, 8)) {
            tolerate(ier);
            pillar = 0;
        }
        if (pillar != 0) return pillar_case(pillar, pillar_cls);
        if (of_kind("F2BAHOLE", cls)) return hole_case();
        return general_case();
    }
};

// The objects that derive from an object, each deleted with sh2del; their handles in out.
int delete_derived(const int* model, const int* object, const host::Name8& cls, std::vector<int>& out, int* ier) {
    OwnedStack sons, classes;
    if (j70rson(model, object, cls.data(), &sons.handle, &classes.handle, ier, 8)) return host::kFailed;
    int size = 0, count = 0;
    if (sons.handle && gusinf(&sons.handle, &size, &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        std::array<unsigned char, 16> entry{};
        host::Name8 son_cls;
        if (gusrea(&sons.handle, &i, entry.data(), ier) || gusrea(&classes.handle, &i, son_cls.data(), ier))
            return host::kFailed;
        int son = static_cast<int>(host::load_be32(entry.data()));
        out.push_back(son);
        sh2del(model, &son, son_cls.data(), ier, 8);
        if (*ier) return host::kFailed;
    }
    return host::kOk;
}

struct MultipleDeletion {
    const int* model;
    int part;
    host::Name8 cls;
    int keep_slaves;
    int* ier;
    OwnedStack slaves;

    // Slaves collected, ordered, pillar ends dropped, and what derives from each deleted.
    int collect(bool plane) {
        const int selector = 1;
        if (sh2gsla(model, &part, &selector, &slaves.handle, ier)) return host::kFailed;
        if (slaves.handle == 0) return host::kOk;
        if (egdpil(&slaves.handle, &part, ier)) return host::kFailed;
        int size = 0, count = 0;
        if (gusinf(&slaves.handle, &size, &count, ier)) return host::kFailed;
        if (plane && count > 0) {
            *ier = host::post_error(kPlaneWithSlaves, {}, {part});
            return host::kFailed;
        }
        if (count == 0) return host::kOk;
        int ordered = 0, masters = 0;
        if (sh2trih(model, &slaves.handle, &ordered, &masters, ier)) return host::kFailed;
        hulparts::free_stack(&slaves.handle);
        slaves.handle = ordered;
        std::vector<int> held;
        int own = 0;
        if (!hulparts::read_words(masters, held, &own))
            for (int h : held) hulparts::free_stack(&h);
        if (j70xijx(&masters, ier)) return host::kFailed;

        std::vector<int> entries;
        if (hulparts::read_words(slaves.handle, entries, ier)) return host::kFailed;
        for (std::size_t k = entries.size(); k-- > 0;) {
            int entry = entries[k], pillar = 0, end1 = 0, end2 = 0;
            if (hulparts::neighbours::gj7pldb(model, &entry, &pillar, &end1, &end2, ier)) return host::kFailed;
            if (pillar != 0 && (entry == end1 || entry == end2)) {
                if (egdpil(&slaves.handle, &entry, ier)) return host::kFailed;
            }
        }
        entries.clear();
        if (hulparts::read_words(slaves.handle, entries, ier)) return host::kFailed;
        for (std::size_t k = entries.size(); k-- > 0;) {
            int entry = entries[k];
            host::Name8 entry_cls;
            if (class_of(model, &entry, &entry_cls, ier)) return host::kFailed;
            std::vector<int> derived;
            if (delete_derived(model, &entry, entry_cls, derived, ier)) return host::kFailed;
            for (int d : derived) {
                if (egdpil(&slaves.handle, &d, ier)) return host::kFailed;
            }
        }
        return host::kOk;
    }

    // Entries before position i recorded in their models, the entry deleted, their handles taken
    // again (0 for one that went with it).
    int delete_entry(int i, int entry, const host::Name8& entry_cls) {
        OwnedStack before, record;
        if (i > 1) {
            if (hulparts::new_stack(4, &before.handle, ier)) return host::kFailed;
            for (int k = 1; k < i; ++k) {
                int w = 0;
                if (hulparts::read_word(slaves.handle, k, &w, ier) || hulparts::push_word(before.handle, w, ier))
                    return host::kFailed;
            }
            const int one = 1;
            if (hulparts::neighbours::sh2mele(model, &one, &before.handle, &record.handle, ier)) return host::kFailed;
        }
        int doomed = entry;
        sh2del(model, &doomed, entry_cls.data(), ier, 8);
        if (*ier) return host::kFailed;
        if (i <= 1) return host::kOk;
        for (int k = 1; k < i; ++k) {
            std::array<int, 4> descriptor{};
            std::array<unsigned char, 16> raw{};
            if (gusrea(&record.handle, &k, raw.data(), ier)) return host::kFailed;
            for (std::size_t w = 0; w < 4; ++w) descriptor[w] = static_cast<int>(host::load_be32(raw.data() + 4 * w));
            const int two = 2;
            int element = 0;
            if (g7mele(model, &two, &element, descriptor.data(), ier)) {
                if (!gone_error(*ier)) return host::kFailed;
                tolerate(ier);
                element = 0;
            }
            if (j70stw2(&slaves.handle, &k, host::handle_word(element).data(), ier)) return host::kFailed;
        }
        return host::kOk;
    }

    int delete_slaves() {
        int size = 0, count = 0;
        if (slaves.handle && gusinf(&slaves.handle, &size, &count, ier)) return host::kFailed;
        for (int i = count; i >= 1; --i) {
            int entry = 0;
            if (hulparts::read_word(slaves.handle, i, &entry, ier)) return host::kFailed;
            if (entry == 0) continue;
            host::Name8 entry_cls;
            if (class_of(model, &entry, &entry_cls, ier)) {
                if (*ier == kClassRead) return host::kFailed;
                tolerate(ier);
                continue;
            }
            bool section = false, hull = false;
            if (!entry_cls.text().empty() && (kind_test("F2PLASEC", entry_cls, &section, ier) ||
                                              (!section && kind_test("F2HUFORM", entry_cls, &hull, ier))))
                return host::kFailed;
            if (entry_cls.text().empty() || section || hull) {
                if (j70stde(&slaves.handle, &i, ier)) return host::kFailed;
                continue;
            }
            if (delete_entry(i, entry, entry_cls)) return host::kFailed;
        }
        return host::kOk;
    }

    int run() {
        const bool plane = of_kind("F2PLNREF", cls);
        int pillar = 0, end1 = 0, end2 = 0;
        if (hulparts::neighbours::gj7pldb(model, &part, &pillar, &end1, &end2, ier)) return host::kFailed;
        if (pillar != 0 && (part == end1 || part == end2)) {
            part = pillar;
            if (class_of(model, &part, &cls, ier)) return host::kFailed;
        }
        if (keep_slaves == 0 && collect(plane)) return host::kFailed;

        std::array<int, 4> descriptor{};
        const int one = 1, two = 2;
        if (g7mele(model, &one, &part, descriptor.data(), ier)) return host::kFailed;
        if (delete_slaves()) return host::kFailed;
        bool present = true;
        if (g7mele(model, &two, &part, descriptor.data(), ier)) {
            if (!gone_error(*ier)) return host::kFailed;
            tolerate(ier);
            present = false;
        }
        if (!present) return host::kOk;
        std::vector<int> derived;
        if (delete_derived(model, &part, cls, derived, ier)) return host::kFailed;
        bool hull = false;
        if (kind_test("F2HUFORM", cls, &hull, ier)) return host::kFailed;
        if (hull) return host::kOk;
        int doomed = part;
        sh2del(model, &doomed, cls.data(), ier, 8);
        return *ier ? host::kFailed : host::kOk;
    }
};

}  // namespace

extern "C" {

int sh2del(const int* model, int* part, const char* cls, int* ier, std::size_t cls_len) {
    *ier = 0;
    Deletion d{model, part, host::Name8(host::CharArg(cls, cls_len).text()), 0, 0, 0, ier};
    if (d.run()) {
        int reported = *ier;
        gueror(&reported);
    }
    return host::kOk;
}

int sh2delm(const int* model, int* part, const char* cls, const int* keep_slaves, int* ier, std::size_t cls_len) {
    *ier = 0;
    const int kept = *part;
    MultipleDeletion d{model, *part, host::Name8(host::CharArg(cls, cls_len).text()), *keep_slaves, ier, {}};
    const int failed = d.run();
    *part = kept;
    return failed ? host::kFailed : host::kOk;
}

int sh2degp(const int* model, const int* element, int* ier) {
    *ier = 0;
    int type = 0, form = 0;
    if (girtps(model, element, &type, &form, ier)) return host::kFailed;
    if (type == kRepresentation) return gweras(model, element, ier);
    if (type == kSolidRepresentation) {
        int word = 0;
        const int zero = 0;
        if (gj7tssi(model, &word, &zero, element, &zero, ier)) return host::kFailed;
        return gieras(model, element, ier);
    }
    return host::kOk;
}

}  // extern "C"
