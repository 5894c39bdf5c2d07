// Compound webs made, or one named in the definition brought up to date: the web as a member or a
// flame-burnt plate, the face along its free edge, their filing under their types and their links.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/face_services.h"
#include "host/ship/part_filing.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/record_connections.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/free_parts.h"
#include "hulparts/ops/definition_values.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {
// Named apart: the batches of this module build several files together.
namespace compound {

using hulparts::definition::count_of;
using hulparts::definition::Read;
using hulparts::definition::Text;

// Keys choose a group of entries in the definition: the sides, the part, its plane and the face.
constexpr int kSideKey = 1, kPartKey = 34, kPlaneKey = 40, kFaceKey = 52;
// Field numbers within an entry. Some serve under several keys: kMode is read for the part and for
// the face, kOffset for a side and for the plane.
constexpr int kPartName = 1, kPlaneName = 11, kThickness = 27, kOrientation = 32, kSubPart = 73, kFlangeThickness = 94,
              kFlangeWidth = 95, kStiffening = 171, kStiffeningOffset = 185, kStiffeningAngle = 186, kMode = 196,
              kOffset = 228, kTitle = 229, kSide = 230, kCatalogue = 231, kFaceReference = 234, kSectionName = 31;
// The two modes that label_of can give and this code acts on; they apply separately to the web and
// to the face, so a web and its face may differ.
constexpr int kProfile = 298, kFlameBurnt = 299;
// A part or plane name that stands for nothing in the model.
constexpr int kErrUnresolved = 20015;

const host::Name8 kCompoundClass("F2CMPWEB"), kPlateClass("F2BPLATE"), kRelation("F2CWHAWF"), kLink("LINK"),
    kReplace("REPLACE"), kThicknessGroup("F2THICKN");

// State shared by the steps of one sh2comp call. The pointers are the caller's; the two stacks of
// dependent parts are filled by update_plate_web and freed by sh2comp on success and on failure.
struct Compound {
    const int* model = nullptr;
    const int* pile = nullptr;
    const int* stack = nullptr;
    const int* list1 = nullptr;
    double tolerance = 0;
    // named chooses between updating and making: it is set when the definition names a part, and
    // most steps of sh2comp test it.
    bool named = false, face_wanted = false;
    host::Name8 stiffening, plane_cls;
    int plane = 0, mode = -1;
    // web comes from the named compound or from the step that makes it. existing_face is 0 when
    // the compound has no face yet; face is what sh2cfac gives back.
    int web = 0, existing_face = 0, face = 0;
    int sons = 0, son_classes = 0;  // the web's dependent parts
};

int read(const Compound& c, int key, int entry, int field, Read& v, int* ier) {
    return hulparts::definition::read(c.pile, c.stack, key, entry, field, v, ier);
}

// N must not exceed the length of the text, since N characters are taken without a check.
template <std::size_t N>
host::Fixed<N> first_of(const Text& text) {
    return host::Fixed<N>(std::string_view(text.data(), N));
}

// The mode is stored as text in entry 1 of the key; j70rmod turns it into the number compared with
// kProfile and kFlameBurnt.
int label_of(const Compound& c, int key, int* label, int* ier) {
    Read v;
    const int field = kMode;
    if (read(c, key, 1, kMode, v, ier)) return host::kFailed;
    return j70rmod(&field, v.text.data(), label, ier, v.text.size());
}

// The name of the compound's part when the definition gives exactly one that is not blank.
int compound_named(Compound& c, int* compound, int* ier) {
    int count = 0;
    if (count_of(c.pile, c.stack, kPartKey, 1, kPartName, &count, ier)) return host::kFailed;
    // No name, or several, is no error: named stays false and sh2comp makes a new compound.
    if (count != 1) return host::kOk;
    Read v;
    if (read(c, kPartKey, 1, kPartName, v, ier)) return host::kFailed;
    const host::Fixed<16> name = first_of<16>(v.text);
    if (host::rtrim(v.text.text()).empty()) return host::kOk;
    c.named = true;
    int kind = 0, part = 0;
    if (j70rad0(c.model, name.data(), &kind, &part, ier, name.size())) return host::kFailed;
    // A name that finds nothing is refused instead of being taken as the name of a new compound.
    if (part == 0) return hulparts::set_code(ier, kErrUnresolved), host::kFailed;
    return gj7icw(c.model, &part, compound, &c.web, &c.existing_face, ier);
}

// A face is wanted as soon as one face entry holds exactly one mode; entries without a mode do not
// count.
int face_wanted(Compound& c, int* ier) {
    const int key = kFaceKey;
    int n = 0;
    if (j70xnud(c.pile, c.stack, &key, &n, ier)) return host::kFailed;
    for (int e = 1; e <= n; ++e) {
        int count = 0;
        if (count_of(c.pile, c.stack, kFaceKey, e, kMode, &count, ier)) return host::kFailed;
        if (count == 1) c.face_wanted = true;
    }
    return host::kOk;
}

// The web's name into the definition, 16 characters of it.
int write_web_name(Compound& c, int* ier) {
    host::Fixed<80> name;
    int length = 0;
    if (j70ride(c.model, &c.web, name.data(), &length, ier, name.size())) return host::kFailed;
    Text value;
    // Only the first 16 characters are copied; the rest of the value keeps its initial content.
    std::memcpy(value.data(), name.data(), 16);
    return hulparts::definition::write_value(c.pile, c.stack, kPartKey, kPartName, value, ier);
}

// The temporaries made for the definition's entries go once the member is made; a refused erase
// leaves the work going.
int release_lists(Compound& c, const int* list, int* ier) {
    if (*list == 0) return host::kOk;
    std::vector<int> stacks;
    if (hulparts::read_words(*list, stacks, ier)) return host::kFailed;
    for (std::size_t k = 0; k < stacks.size(); ++k) {
        int s = stacks[k];
        // Zero marks a stack that is absent or was already released, so a second pass over the
        // same list passes over it.
        if (s == 0) continue;
        std::vector<int> made;
        if (hulparts::read_words(s, made, ier)) return host::kFailed;
        for (int e : made)
            if (e != 0 && gieras(c.model, &e, ier)) {
                // The object changes of the refused erase are dropped with its code before the
                // next element is tried.
                gj0rjo();
                *ier = 0;
            }
        if (gusend(&s, ier)) return host::kFailed;
        // The list no longer holds what was freed: no one reads or frees it twice.
        unsigned char none[4] = {0, 0, 0, 0};
        // Stack positions count from 1: the stack at index 0 is word 1 of the list.
        const int position = static_cast<int>(k) + 1;
        if (j70stw2(list, &position, none, ier)) return host::kFailed;
    }
    return host::kOk;
}

// The web's dependent parts: the host pairs each with the plate it depends on.
int dependents(const Compound& c, std::vector<int>& parts, int* ier) {
    // The parts come out in the order of the stack, so part k here goes with word k + 1 of
    // son_classes. Callers rely on this to find each part's class.
    parts.clear();
    int size = 0, count = 0;
    if (c.sons == 0) return host::kOk;
    if (gusinf(&c.sons, &size, &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        std::array<unsigned char, 8> pair{};
        if (gusrea(&c.sons, &i, pair.data(), ier)) return host::kFailed;
        // The first four bytes are the dependent part, stored high byte first: 00 00 01 02 reads
        // as 258. The other four, the plate, are left unread.
        parts.push_back(static_cast<int>(host::load_be32(pair.data())));
    }
    return host::kOk;
}

// Replaces a value in occurrence 1 of the web's thickness group, which must therefore exist. The
// value is untyped: the callers pass a double for F2THICKN and an int for F2OREXTR.
int set_attribute(Compound& c, const char* attribute, const void* value, int* ier) {
    int occurrence = 1;
    return gj0ami(c.model, &c.web, kThicknessGroup.data(), &occurrence, host::Name8(attribute).data(),
                  kReplace.data(), value, ier, 8, 8, 8);
}

int new_plate_web(Compound& c, const int* list1, int* ier) {
    int sub = 0;
    // The number of sub-part values decides the class: none gives F2BPLATE, one or more F2SUBPLA.
    if (count_of(c.pile, c.stack, kPartKey, 1, kSubPart, &sub, ier)) return host::kFailed;
    const host::Name8 cls(sub >= 1 ? "F2SUBPLA" : "F2BPLATE"), blank;
    Read v;
    int occurrence = 0;
    // The order matters: the web must exist before the thickness group is added to it, and the
    // group before set_attribute can replace values in it.
    if (gj0eci(c.model, cls.data(), blank.data(), &c.web, ier, 8, 8) || read(c, kPartKey, 1, kThickness, v, ier) ||
        gj0aii(c.model, &c.web, kThicknessGroup.data(), &occurrence, ier, 8))
        return host::kFailed;
    const int one = 1;
    if (set_attribute(c, "F2THICKN", &v.real, ier) || set_attribute(c, "F2OREXTR", &one, ier) ||
        write_web_name(c, ier))
        return host::kFailed;
    host::Name8 made_cls;
    int limits = 0;
    if (sh2cpla(c.model, c.pile, c.stack, list1, &c.web, made_cls.data(), &limits, ier, made_cls.size()))
        return host::kFailed;
    // The limits stack handed back by sh2cpla is not needed here, but it still has to be freed.
    hulparts::free_stack(&limits);
    return host::kOk;
}

// One side of the web plate brought in line with the definition's side entry.
int update_side(Compound& c, const host::Name8& web_cls, int entry, int limit, int limiting, int* ier) {
    host::Name8 limiting_cls, second;
    int w1 = 0, connection = 0, w2 = 0;
    const int one = 1, zero = 0;
    if (gj0erx(c.model, &limiting, limiting_cls.data(), second.data(), ier, 8, 8) ||
        sh2rscx(c.model, &c.web, &limiting, &one, &w1, &connection, &w2, ier))
        return host::kFailed;
    // Title and offset are compared only when the definition describes this side and the web is
    // really connected to the limiting object; otherwise only the limit is passed on below.
    if (entry != 0 && connection != 0) {
        Read v;
        if (read(c, kSideKey, entry, kTitle, v, ier)) return host::kFailed;
        const host::Name8 wanted = first_of<8>(v.text);
        double code = 0;
        host::Name8 present;
        // The first argument of sh2tit gives the direction: 2 turns the stored code into its word,
        // 1 turns a word into its code.
        const int to_word = 2, to_code = 1;
        if (sh2rcnxa(c.model, &connection, limiting_cls.data(), &c.web, web_cls.data(), "F2LICOTY", &code, ier, 8, 8,
                     8) ||
            sh2tit(&to_word, &code, present.data(), ier, present.size()))
            return host::kFailed;
        // Words are compared, not codes, and nothing is written when they agree.
        if (present != wanted) {
            host::Name8 word = wanted;
            if (sh2tit(&to_code, &code, word.data(), ier, word.size()) ||
                sh2ccnxa(c.model, &connection, limiting_cls.data(), &c.web, web_cls.data(), "F2LICOTY", &code, ier, 8,
                         8, 8))
                return host::kFailed;
            // The web's dependent parts that meet the same limiting object get the same new code,
            // so their ends stay in line with the web's.
            std::vector<int> sons;
            if (dependents(c, sons, ier)) return host::kFailed;
            for (std::size_t k = 0; k < sons.size(); ++k) {
                host::Name8 son_cls;
                const int at = static_cast<int>(k) + 1;
                int s1 = 0, joined = 0, s2 = 0;
                if (gusrea(&c.son_classes, &at, son_cls.data(), ier) ||
                    sh2rscx(c.model, &sons[k], &limiting, &zero, &s1, &joined, &s2, ier))
                    return host::kFailed;
                // A zero connection means that this part does not touch the limiting object, and
                // it is left alone.
                if (joined != 0 && sh2ccnxa(c.model, &joined, limiting_cls.data(), &sons[k], son_cls.data(), "F2LICOTY",
                                            &code, ier, 8, 8, 8))
                    return host::kFailed;
            }
        }
        double offset = 0;
        if (read(c, kSideKey, entry, kOffset, v, ier) ||
            sh2rcnxa(c.model, &connection, limiting_cls.data(), &c.web, web_cls.data(), "F2LOPOOF", &offset, ier, 8, 8,
                     8))
            return host::kFailed;
        // Small differences are ignored: with a tolerance of 0.1, a stored 50 stays for a wanted
        // 50.05 and is replaced for 50.3.
        if (std::fabs(v.real - offset) > c.tolerance &&
            sh2ccnxa(c.model, &connection, limiting_cls.data(), &c.web, web_cls.data(), "F2LOPOOF", &v.real, ier, 8, 8,
                     8))
            return host::kFailed;
    }
    int flag = 0, words[5] = {}, moved = 0;
    // Runs for every side, even one without an entry or a connection; the words it gives back are
    // not used.
    return gj7mlim(c.model, &c.web, web_cls.data(), &limiting, limiting_cls.data(), &limit, &flag, &words[0],
                   &words[1], &words[2], &words[3], &words[4], &moved, ier, 8, 8);
}

// Brings the web's own values up to date first, then its sides, then the supports of its dependent
// parts, then the graphics, and last the dependents themselves. The stacks of dependents are read
// at the start because update_side needs them.
int update_plate_web(Compound& c, int* ier) {
    host::Name8 web_cls, second;
    double thickness = 0;
    int orientation = 0;
    const host::Name8 blank;
    if (j70rson(c.model, &c.web, blank.data(), &c.sons, &c.son_classes, ier, 8) ||
        gj0erx(c.model, &c.web, web_cls.data(), second.data(), ier, 8, 8) ||
        f2rthk(c.model, &c.web, web_cls.data(), &thickness, &orientation, ier, 8))
        return host::kFailed;
    Read t, o;
    if (read(c, kPartKey, 1, kThickness, t, ier) || read(c, kPartKey, 1, kOrientation, o, ier)) return host::kFailed;
    // Thickness is rewritten only beyond the tolerance, orientation on any difference, so an
    // unchanged definition writes neither.
    if (std::fabs(t.real - thickness) > c.tolerance && set_attribute(c, "F2THICKN", &t.real, ier)) return host::kFailed;
    if (o.integer != orientation && set_attribute(c, "F2OREXTR", &o.integer, ier)) return host::kFailed;
    // The host gives the limiting object of each side first, then the side's edge (unread).
    int n = 0, limiting = 0, edges = 0, limits = 0;
    if (gj7rc2(c.model, &c.web, web_cls.data(), &n, &limiting, &edges, ier, 8)) return host::kFailed;
    // Serves while the three stacks are held; after they are freed below, failures return
    // directly.
    auto fail = [&] {
        for (int* s : {&limiting, &edges, &limits}) hulparts::free_stack(s);
        return host::kFailed;
    };
    if (hulparts::free_parts::sh2xrct(c.model, c.pile, c.list1, &limits, ier)) return fail();
    // Turns the order of the entries into the order of the sides: if entry 1 describes side 3,
    // side_entry[2] becomes 1. A side no entry describes keeps 0, and a side number outside 1 to 4
    // is ignored.
    std::array<int, 4> side_entry{};
    for (int e = 1; e <= n; ++e) {
        Read v;
        if (read(c, kSideKey, e, kSide, v, ier)) return fail();
        if (v.integer >= 1 && v.integer <= 4) side_entry[std::size_t(v.integer - 1)] = e;
    }
    std::vector<int> objects, elements;
    if (hulparts::read_words(limiting, objects, ier) || hulparts::read_words(limits, elements, ier)) return fail();
    for (int s = 1; s <= n; ++s) {
        const std::size_t k = std::size_t(s - 1);
        // Sides past the fourth get entry 0, which leaves their title and offset as they are. A
        // limit or limiting object missing from its list is passed as 0 too.
        const int entry = k < side_entry.size() ? side_entry[k] : 0;
        const int limit = k < elements.size() ? elements[k] : 0;
        const int object = k < objects.size() ? objects[k] : 0;
        if (update_side(c, web_cls, entry, limit, object, ier)) return fail();
    }
    for (int* st : {&limiting, &edges, &limits}) hulparts::free_stack(st);

    std::vector<int> sons;
    if (dependents(c, sons, ier)) return host::kFailed;
    // The plane's name and offset matter only to dependent parts, so they are not read for a web
    // without any.
    if (!sons.empty()) {
        Read name, offset;
        if (read(c, kPlaneKey, 1, kPlaneName, name, ier) || read(c, kPlaneKey, 1, kOffset, offset, ier))
            return host::kFailed;
        const host::Fixed<16> plane_name = first_of<16>(name.text);
        for (int son : sons) {
            int support = 0, word = 0;
            double at = 0;
            const int zero = 0;
            host::Fixed<80> support_name;
            int length = 0;
            if (gj7rsup2(c.model, &son, &zero, &support, &at, &word, ier) ||
                j70ride(c.model, &support, support_name.data(), &length, ier, support_name.size()))
                return host::kFailed;
            // Offsets are compared as stored: the part moves for any change.
            if (std::string_view(support_name.data(), 16) != std::string_view(plane_name.data(), 16) ||
                at != offset.real) {
                // The new support is c.plane, which sh2comp found from this same plane name, so
                // name and element agree.
                if (sh2msup(c.model, &son, &c.plane, &offset.real, &zero, ier)) return host::kFailed;
            }
        }
    }
    const int zero = 0, one = 1;
    const host::Name8 graphics("F2PLAGRR"), word;
    // The web's graphics are redone before and after gj7ustho, and the dependents are updated only
    // after the second pass.
    if (gj7pgr(c.model, &c.web, web_cls.data(), &zero, &one, graphics.data(), ier, 8, 8) ||
        gj7ustho(c.model, &c.web, web_cls.data(), &zero, word.data(), ier, 8, 8) ||
        gj7pgr(c.model, &c.web, web_cls.data(), &zero, &one, graphics.data(), ier, 8, 8))
        return host::kFailed;
    for (std::size_t k = 0; k < sons.size(); ++k) {
        host::Name8 son_cls;
        const int at = static_cast<int>(k) + 1;
        int son = sons[k];
        // The class of a part is at the same position in son_classes as the part in sons, counted
        // from 1.
        if (gusrea(&c.son_classes, &at, son_cls.data(), ier) || sh2updt(c.model, &son, son_cls.data(), ier, 8))
            return host::kFailed;
    }
    return host::kOk;
}

// Makes the face or reworks the existing one, which is handed to sh2cfac as 0 when there is none.
// The web, the plane's class and the stiffening type must be known before. The mode goes back to
// sh2comp, which needs it to file the face.
int make_face(Compound& c, int* mode, int* ier) {
    int& face_mode = *mode;
    Read offset, angle, end1, end2, catalogue, reference, section, thickness, width;
    // The titles of the two ends of the face come from side entries 1 and 3.
    if (label_of(c, kFaceKey, &face_mode, ier) || read(c, kFaceKey, 1, kStiffeningOffset, offset, ier) ||
        read(c, kFaceKey, 1, kStiffeningAngle, angle, ier) || read(c, kSideKey, 1, kTitle, end1, ier) ||
        read(c, kSideKey, 3, kTitle, end2, ier))
        return host::kFailed;
    // Catalogue, reference and section name are read for a profile only; in the other modes
    // sh2cfac gets their initial values.
    if (face_mode == kProfile &&
        (read(c, kFaceKey, 1, kCatalogue, catalogue, ier) || read(c, kFaceKey, 1, kFaceReference, reference, ier) ||
         read(c, kFaceKey, 1, kSectionName, section, ier)))
        return host::kFailed;
    if (read(c, kFaceKey, 1, kFlangeThickness, thickness, ier) || read(c, kFaceKey, 1, kFlangeWidth, width, ier))
        return host::kFailed;
    const host::Name8 w1 = first_of<8>(end1.text), w2 = first_of<8>(end2.text), cat = first_of<8>(catalogue.text);
    const host::Fixed<16> ref = first_of<16>(reference.text);
    const host::Fixed<24> name = first_of<24>(section.text);
    if (sh2cfac(c.model, c.stiffening.data(), &c.web, c.plane_cls.data(), w1.data(), w2.data(), &offset.real,
                &angle.real, &face_mode, cat.data(), ref.data(), name.data(), &thickness.real, &width.real,
                &c.existing_face, &c.face, ier, 8, 8, 8, 8, 8, 16, 24))
        return host::kFailed;
    return host::kOk;
}

}  // namespace compound
}  // namespace

extern "C" {

// Makes the compound, or takes the one named in the definition, then handles the web by its mode,
// then the face, then the filing and the links. Only a new profile web uses the context and the
// second list, and compound gives back the compound in either case.
int sh2comp(const int* model, const int* context, const int* pile, const int* stack, const int* list1,
            const int* list2, int* compound, int* ier) {
    using namespace compound;
    *compound = 0;
    *ier = 0;
    Compound c;
    c.model = model;
    c.pile = pile;
    c.stack = stack;
    c.list1 = list1;
    // Failures come through here, so the stacks of dependents are freed whichever step stopped.
    auto fail = [&] {
        if (f2tdbg()) std::printf(">>>   sh2comp sort en erreur :%d\n", *ier);
        hulparts::free_stack(&c.sons);
        hulparts::free_stack(&c.son_classes);
        return hulparts::failed(ier, "SH2COMP ");
    };
    double t[5] = {};
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return fail();
    c.tolerance = t[0];
    // The name must be looked up first, since it settles whether the class object below is created
    // at all.
    if (compound_named(c, compound, ier) || face_wanted(c, ier)) return fail();
    const host::Name8 blank;
    if (!c.named && gj0eci(model, kCompoundClass.data(), blank.data(), compound, ier, 8, 8)) return fail();
    Read v;
    if (read(c, kPartKey, 1, kStiffening, v, ier)) return fail();
    c.stiffening = first_of<8>(v.text);
    if (read(c, kPlaneKey, 1, kPlaneName, v, ier)) return fail();
    const host::Fixed<16> plane_name = first_of<16>(v.text);
    int kind = 0;
    host::Name8 second;
    if (j70rad0(model, plane_name.data(), &kind, &c.plane, ier, plane_name.size())) return fail();
    // The code has to be set before fail runs, because fail prints and reports what ier holds.
    if (c.plane == 0) return hulparts::set_code(ier, kErrUnresolved), fail();
    if (gj0erx(model, &c.plane, c.plane_cls.data(), second.data(), ier, 8, 8) || label_of(c, kPartKey, &c.mode, ier))
        return fail();

    // A named compound that lacks the face its definition asks for only gains that face; its web
    // is not updated in this call, hence the empty branch below.
    const bool face_only = c.named && c.face_wanted && c.existing_face == 0;
    if (face_only) {
    } else if (c.mode == kProfile && !c.named) {
        // The temporaries in both lists may go only after sh2clin has made the member from them,
        // and the name is read back once the web exists.
        if (sh2clin(model, context, pile, stack, list1, list2, &c.web, ier) || release_lists(c, list1, ier) ||
            release_lists(c, list2, ier) || write_web_name(c, ier))
            return fail();
    } else if (c.mode == kProfile) {
        if (sh2com(model, &c.web, pile, stack, ier)) return fail();
    } else if (c.mode == kFlameBurnt && !c.named) {
        if (new_plate_web(c, list1, ier)) return fail();
    } else if (c.mode == kFlameBurnt) {
        if (update_plate_web(c, ier)) return fail();
    }
    // Stays 0 when no face is wanted.
    int face_mode = 0;
    if (c.face_wanted && make_face(c, &face_mode, ier)) return fail();
    int filed = 0;
    // Filing under the stiffening type is for new compounds only; a new flame-burnt web is also
    // filed, under F2WEB.
    if (!c.named && f8lmif(model, c.stiffening.data(), compound, &filed, ier, 8)) return fail();
    if (c.mode == kFlameBurnt && !c.named && f8lmif(model, "F2WEB   ", &c.web, &filed, ier, 8)) return fail();
    // A named compound gave its web through gj7icw, so only a new one needs the link.
    if (!c.named && c.web != 0 &&
        gj0rce(model, compound, kRelation.data(), blank.data(), kLink.data(), &c.web, ier, 8, 8, 8))
        return fail();
    // Only a face that did not exist before is filed and linked; a reworked one would otherwise be
    // linked twice. A profile face is linked without being filed here.
    if (c.face_wanted && c.existing_face == 0) {
        if (face_mode == kFlameBurnt && f8lmif(model, "F2FACE  ", &c.face, &filed, ier, 8)) return fail();
        if (gj0rce(model, compound, kRelation.data(), blank.data(), kLink.data(), &c.face, ier, 8, 8, 8)) return fail();
    }
    hulparts::free_stack(&c.sons);
    hulparts::free_stack(&c.son_classes);
    return host::kOk;
}

}  // extern "C"
