// Sections of solids by supports: the segments of a record of the host's polyhedral data.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/kernel/planar_intersections.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/solid_sections.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/element_erasers.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

namespace hm = host::model;
// Six reals of 8 bytes make one segment: three coordinates of the start point, then three of the
// end point.
constexpr int kSegmentBytes = 48;
// Bit 15 of an edge's third half-word. The constant is negative, so widened to int its complement
// is 0x7fff, and the masking below keeps the other 15 bits.
constexpr std::int16_t kEdgeMark = static_cast<std::int16_t>(0x8000);

// The polyhedral block read in its slots of 8 bytes, half-words four to a slot, every index checked
// against the end of the model's data area.
class PolyhedralBlock {
public:
    // The block does not own its memory, and slots counts as far as the end of the data area, not
    // of the block itself. Slots, half-words and words are numbered from 1.
    PolyhedralBlock(hm::Word* first, std::size_t slots) : first_(first), slots_(slots) {}
    bool slot_ok(std::size_t s) const { return s >= 1 && s <= slots_; }
    // Half-words 1 to 4 lie in slot 1 and half-word 5 in slot 2. Zero is refused first because h -
    // 1 would wrap round on the unsigned type.
    bool half_ok(std::size_t h) const { return h >= 1 && slot_ok((h - 1) / 4 + 1); }
    // The accessors do not check their index; callers go through slot_ok or half_ok first.
    // Half-word 6 is read from the second slot at byte 2.
    int half(std::size_t h) const { return hm::get16(first_[(h - 1) / 4], 2 * ((h - 1) % 4)); }
    void set_half(std::size_t h, int v) { hm::set16(first_[(h - 1) / 4], 2 * ((h - 1) % 4), static_cast<std::int16_t>(v)); }
    // Two words of 4 bytes fill a slot, so word 3 is the first half of slot 2.
    int word(std::size_t w) const { return hm::get32(first_[(w - 1) / 2], 4 * ((w - 1) % 2)); }
    double real(std::size_t s) const { return hm::get_real(first_[s - 1]); }
    // The half-word number of place k in a slot: place 1 of slot 2 is half-word 5. A k above 4
    // runs on into the following slots.
    static std::size_t half_of(std::size_t slot, std::size_t k) { return (slot - 1) * 4 + k; }

private:
    hm::Word* first_;
    std::size_t slots_;
};

bool vertex(const PolyhedralBlock& b, int nv, int a, double* xyz) {
    if (a < 1 || a > nv) return false;
    // Vertex 1 takes slots 6 to 8 and vertex 2 slots 9 to 11. The last vertex therefore ends at
    // slot 3 * nv + 5, just before the first record.
    const std::size_t at = 3 * static_cast<std::size_t>(a) + 3;
    if (!b.slot_ok(at + 2)) return false;
    for (std::size_t k = 0; k < 3; ++k) xyz[k] = b.real(at + k);
    return true;
}

// The segments of record n: every edge of its groups marked and pushed; false with ier set. The
// record is walked once to check it before anything is changed, so that a damaged one leaves the
// marks and the stack as they were. Sub-records lie within their record and groups within their
// sub-record, so the work stays within the record's own length.
bool record_segments(PolyhedralBlock& b, int n, int* segments, int* ier) {
    // The comma posts the error, stores its code in ier and yields false, so each check can return
    // damaged() directly.
    auto damaged = [&] { return *ier = host::post_error(hm::err::kBadValue, {}, {n}), false; };
    if (n < 1 || !b.slot_ok(2)) return damaged();
    // Word 3 lies in slot 2, which is why slot 2 was checked first. It gives the slot, counted
    // from 1, where the edge table starts.
    const int nv = b.half(1), ne = b.half(3), p = b.word(3);
    if (nv < 0 || ne < 0 || p < 1) return damaged();
    // An edge is three half-words packed without regard to slots: its two vertex numbers, then the
    // half-word with the mark. Edge 2 is at places 4 to 6 counted from slot p, so it crosses into
    // the next slot.
    auto edge_half = [&](int e, int k) { return PolyhedralBlock::half_of(std::size_t(p), 3 * std::size_t(e) - 3 + k); };
    // Places rise with the edge number, so checking the last half-word of the last edge covers the
    // whole table.
    if (ne > 0 && !b.half_ok(edge_half(ne, 3))) return damaged();
    std::size_t s = 3 * static_cast<std::size_t>(nv) + 6;
    // Records have no index: the first half-word of each gives its length in slots, and the walk
    // steps over n - 1 of them. A length below 1 would not move the walk forward.
    for (int i = 1; i < n; ++i) {
        if (!b.slot_ok(s) || b.half(PolyhedralBlock::half_of(s, 1)) < 1) return damaged();
        s += static_cast<std::size_t>(b.half(PolyhedralBlock::half_of(s, 1)));
    }
    if (!b.slot_ok(s) || b.half(PolyhedralBlock::half_of(s, 1)) < 1) return damaged();
    // First slot after the record; sub-records may reach up to it but not past it.
    const std::size_t record_end = s + static_cast<std::size_t>(b.half(PolyhedralBlock::half_of(s, 1)));
    const int subs = b.half(PolyhedralBlock::half_of(s, 2));
    // The first pass makes the checks and leaves by the continue before any write or push. The
    // second walks the same path again and does the work. The marks lie in a half-word the checks
    // do not read.
    for (const bool apply : {false, true}) {
        // Marks left from an earlier record are cleared on the whole edge table, so that
        // afterwards the marked edges are those of record n.
        if (apply)
            for (int e = 1; e <= ne; ++e) b.set_half(edge_half(e, 3), b.half(edge_half(e, 3)) & ~kEdgeMark & 0xffff);
        // The record's own header takes two slots. A sub-record count of zero or less ends the
        // walk with success and no segments.
        std::size_t r = s + 2;
        for (int j = 0; j < subs; ++j) {
            if (r >= record_end || !b.slot_ok(r) || b.half(PolyhedralBlock::half_of(r, 1)) < 1) return damaged();
            const std::size_t sub_end = r + static_cast<std::size_t>(b.half(PolyhedralBlock::half_of(r, 1)));
            if (sub_end > record_end) return damaged();
            const std::size_t halves_end = PolyhedralBlock::half_of(sub_end, 1);
            const int groups = b.half(PolyhedralBlock::half_of(r, 2));
            // Place 17 is the first half-word of slot r + 4, so four slots of header precede the
            // groups. A group is its edge count followed by that many edge numbers, packed across
            // slots.
            std::size_t h = PolyhedralBlock::half_of(r, 17);
            for (int g = 0; g < groups; ++g) {
                if (h >= halves_end || !b.half_ok(h)) return damaged();
                const int c = b.half(h++);
                for (int k = 0; k < c; ++k) {
                    if (h >= halves_end || !b.half_ok(h)) return damaged();
                    const int e = b.half(h++);
                    if (e < 1 || e > ne) return damaged();
                    double seg[6];
                    // Both ends are resolved in the checking pass too, so an edge naming a vertex
                    // outside 1 to nv is refused before anything changes.
                    if (!vertex(b, nv, b.half(edge_half(e, 1)), seg) || !vertex(b, nv, b.half(edge_half(e, 2)), seg + 3))
                        return damaged();
                    if (!apply) continue;
                    // An edge named by several groups is marked once in effect but pushed at each
                    // mention. sh2fssi relies on such repeats to recognise inner segments.
                    b.set_half(edge_half(e, 3), b.half(edge_half(e, 3)) | kEdgeMark);
                    const int size = kSegmentBytes;
                    int at = 0;
                    // The stack is created at the first segment, so a handle still 0 means no
                    // segment was found. A handle already set is reused, which lets several
                    // records collect in one stack.
                    if (*segments == 0 && gusini(&size, segments, ier)) return false;
                    if (guspus(segments, seg, &at, ier)) return false;
                }
            }
            r = sub_end;
        }
    }
    return true;
}

constexpr int kBadOption = 500;

// Error 500 for an option outside 0..2, with the parameters the callers read back.
bool refuse_option(int option, const char* text, int* ier) {
    // True means refused, in line with the other helpers here that return true on failure.
    if (option >= 0 && option <= 2) return false;
    std::string padded(text);
    // The text is brought to exactly 80 characters, filled with blanks or cut.
    padded.resize(80, ' ');
    *ier = host::post_error(kBadOption, {padded}, {3, option, 0, 2});
    return true;
}

// The solid modeller's setting at 1 while a section is computed, put back on every path.
class ModellerSetting {
public:
    // Construction changes nothing; set() must be called. The model pointer is kept, so what it
    // points to must outlive this object.
    explicit ModellerSetting(const int* model) : model_(model) {}
    bool set(int* ier) {
        // When the old value cannot be read, or the new one not set, changed_ stays false and the
        // destructor leaves the setting alone.
        if (girbrp(model_, &saved_, ier)) return true;
        const int one = 1;
        if (gicbrp(model_, &one, ier)) return true;
        changed_ = true;
        return false;
    }
    ~ModellerSetting() {
        int scratch = 0;
        // The restoring call reports into a scratch code, so it cannot overwrite the error the
        // function is returning.
        if (changed_) gicbrp(model_, &saved_, &scratch);
    }
    // A copy would put the setting back a second time, possibly while the original still needs it.
    ModellerSetting(const ModellerSetting&) = delete;
    ModellerSetting& operator=(const ModellerSetting&) = delete;

private:
    const int* model_;
    int saved_ = 0;
    bool changed_ = false;
};

// Returns the element's type, or -1 with ier set; callers test for a negative value. The form is 0
// if the call fails before filling it.
int element_type(const int* model, int elem, int* form, int* ier) {
    int type = 0;
    *form = 0;
    if (girtps(model, &elem, &type, form, ier)) return -1;
    return type;
}

// A "no section" answer of the section operator: 3999 with its own message.
bool no_section(int ier) {
    if (ier != kNoSection) return false;
    // The code alone does not settle it: the message must also match. Both texts are brought to 35
    // characters, so trailing blanks make no difference and anything beyond is ignored.
    std::string text = host::error_message(kNoSection);
    text.resize(35, ' ');
    std::string want = "NO INTERSECTION";
    want.resize(35, ' ');
    return text == want;
}

// Erases a section result with the geometry only it holds: a face with its plane and sides, a
// composite curve with its members.
bool erase_result(const int* model, int elem, int* ier) {
    hm::Model* m = hm::slot(*model);
    // The parts are read before the element is erased, since afterwards its record can no longer
    // name them. Without a model the list stays empty and the element alone is erased.
    std::vector<int> parts;
    if (m && hm::is_kind(*m, elem, hulgmt::type::kFace)) {
        int basis = 0;
        if (hm::face_parts(*m, elem, basis, parts)) parts.insert(parts.begin(), basis);
        if (soxeff(&elem, ier)) return true;
    } else {
        if (m && hm::is_kind(*m, elem, hulgmt::type::kComposite)) {
            const auto b = hm::block(hm::record(*m, elem));
            // The first word holds the member count and the words after it one member each: a
            // count of 3 reads b[1] to b[3]. A negative count gives no members, and the loop also
            // stops at the end of the block.
            const std::size_t n = b.empty() ? 0 : std::size_t(std::max(0, hm::get32(b[0], 0)));
            for (std::size_t k = 1; k <= n && k < b.size(); ++k) parts.push_back(hm::get32(b[k], 0));
        }
        if (gieras(model, &elem, ier)) return true;
    }
    // Once the element is gone its parts can no longer be found: each goes, whatever the others do.
    bool failed = false;
    // After the first failure later codes go to scratch, so ier keeps the first one.
    int scratch = 0;
    for (int e : parts)
        if (e && gieras(model, &e, failed ? &scratch : ier)) failed = true;
    return failed;
}

bool push_handle(int* stack, int elem, int* ier) {
    const int four = hulgmt::kHandleBytes;
    int at = 0;
    // A handle of 0 stands for a stack not yet made, created here with the entry size of a handle.
    // A result list that never receives an element thus stays 0.
    if (*stack == 0 && gusini(&four, stack, ier)) return true;
    return host::push_handle(*stack, elem, ier, &at) != 0;
}

// A skin made for a section curve goes on the skins; when it cannot, it is erased, unless it is
// the given skin support itself.
bool push_skin(const int* model, int* skins, int skin, int support, int* ier) {
    // A skin of 0 means none was made and counts as success.
    if (!skin || !push_handle(skins, skin, ier)) return false;
    if (skin != support) hulgmt::erase_quietly(*model, skin);
    return true;
}

// The section of the solid by a plane (support type 4).
bool plane_section(const int* model, int solid, const int* plane, int option, int* curves, int* skins, int* ier) {
    hulgmt::OwnedStack results;
    if (gbssac(model, &solid, plane, results.out(), ier)) {
        // An empty section is a valid answer: the code is cleared and both result handles stay 0.
        // Other errors go back to the caller.
        if (!no_section(*ier)) return true;
        *ier = 0;
        gj0rjo();
        return false;
    }
    std::vector<int> elems;
    // The section's own elements that no result holds yet go on a failure.
    auto dropped = [&] {
        // The clean-up has its own error code so that the failure that led to it stays in ier. It
        // returns true so that it can stand directly in a return statement.
        int scratch = 0;
        for (int e : elems) erase_result(model, e, &scratch);
        return true;
    };
    if (results.entries(elems, ier)) {
        // The list is read again to find what to erase; the first failure is the one returned.
        int scratch = 0;
        elems.clear();
        if (results.entries(elems, &scratch)) elems.clear();
        return dropped();
    }
    hulgmt::OwnedStack pieces;
    // The results are sorted by type: faces go to the skins, or are erased under option 0, and the
    // rest is gathered in pieces to be made into curves.
    for (int e : elems) {
        int form = 0;
        const int type = element_type(model, e, &form, ier);
        if (type < 0) return dropped();
        if (type == hulgmt::type::kFace) {
            if (option != 0) {
                if (push_handle(skins, e, ier)) return dropped();
            } else if (erase_result(model, e, ier)) {
                return dropped();
            }
        } else if (push_handle(pieces.out(), e, ier)) {
            return dropped();
        }
    }
    // The section gave faces alone or nothing, so there are no curves to build and *curves stays
    // 0.
    if (pieces.handle() == 0) return false;
    // Option 1 asks for no curves: the pieces go to gisras and *curves stays 0. The clean-up after
    // && runs only if the call failed, and its true is then the result.
    if (option == 1) {
        const int one = 1;
        return gisras(model, pieces.get(), &one, ier) != 0 && dropped();
    }
    return sh2fct(model, pieces.get(), curves, ier) != 0 && dropped();
}

// The section of the working solid by a surface, face or skin (support types 5, 6, 13).
bool support_section(const int* model, int solid, int support, int support_type, int option, int* curves, int* skins,
                     int* ier) {
    // The support is first turned into a mesh that the solid operator can combine with the solid.
    // It is held as a temporary because it is needed only within this function.
    hulgmt::Temporary mesh(*model);
    if (sh2cpol(model, &support, mesh.out(), ier)) return true;
    const int kind = 4;
    if (giwbop(model, &kind, mesh.ptr(), &solid, ier)) {
        // Solids that do not meet give an empty section, not an error.
        if (*ier != kSolidsApart) return true;
        *ier = 0;
        gj0rjo();
        return false;
    }
    hulgmt::OwnedStack related;
    const int relation = 2;
    // When the result cannot be listed, it is looked for again to go with the working solid.
    auto drop_combined = [&] {
        // A second stack and a scratch code are used, since the first listing may have failed half
        // way and ier must keep its cause.
        int scratch = 0;
        hulgmt::OwnedStack again;
        std::vector<int> left;
        if (!gircas(model, &solid, &relation, again.out(), &scratch) && !again.entries(left, &scratch))
            for (int e : left) hulgmt::erase_quietly(*model, e);
        return true;
    };
    if (gircas(model, &solid, &relation, related.out(), ier)) return drop_combined();
    std::vector<int> found;
    if (related.entries(found, ier)) return drop_combined();
    // Nothing related to the working solid means no section: success with both handles 0.
    if (found.empty()) return false;
    // The combined result is the routine's own: erased with the working solid.
    hulgmt::Temporary result(*model);
    *result.out() = found.front();
    if (sh2fssi(model, result.ptr(), &solid, curves, ier)) return true;
    // Option 0 wants the curves alone. The other options go on to make a skin from each curve on
    // the support.
    if (option == 0) return false;
    std::vector<int> sections;
    if (hulgmt::stack_entries(*curves, sections, ier)) return true;
    const int mode = support_type == hulgmt::type::kSkin ? 1 : 0, one = 1;
    for (int c : sections) {
        int skin = 0;
        if (sh2wfsk(model, &support, &one, &c, &mode, &skin, ier)) return true;
        // push_skin is given the support because sh2wfsk may hand back the skin support itself,
        // which must not be erased.
        if (push_skin(model, skins, skin, support, ier)) return true;
    }
    if (option == 1) return gisras(model, curves, &one, ier) != 0;
    return false;
}

bool solid_section(const int* model, const int* support, const int* element, int option, int* curves, int* skins,
                   int* ier) {
    // Declared first and so destroyed last: the setting is put back after the temporary solid
    // declared below has gone.
    ModellerSetting setting(model);
    if (setting.set(ier)) return true;
    int form = 0;
    const int element_kind = element_type(model, *element, &form, ier);
    if (element_kind < 0) return true;
    hulgmt::Temporary working(*model);
    int solid = *element;
    // An element of type 18 is replaced by what gcwsmp makes of it, held in working. Other
    // elements are used as they are until a copy is needed.
    if (element_kind == 18) {
        if (gcwsmp(model, element, working.out(), ier)) return true;
        solid = working.get();
    }
    const int support_type = element_type(model, *support, &form, ier);
    if (support_type < 0) return true;
    // The plane route takes the solid as it stands, with no duplicate.
    if (support_type == hulgmt::type::kPlane) return plane_section(model, solid, support, option, curves, skins, ier);
    if (support_type != hulgmt::type::kSurface && support_type != hulgmt::type::kFace &&
        support_type != hulgmt::type::kSkin)
        return false;
    // The other route passes its solid to giwbop, so it gets a duplicate and not the caller's
    // element. When gcwsmp has already made a working solid, that one serves.
    if (!working.get()) {
        if (sh2gdup(model, element, working.out(), ier)) return true;
        solid = working.get();
    }
    return support_section(model, solid, *support, support_type, option, curves, skins, ier);
}

// What a failing section leaves to its caller: nothing; its curves and skins are erased, but never
// the given support (a skin support can be its own skin).
void drop_results(const int* model, const int* support, int* curves, int* skins) {
    // The caller's ier already holds the cause of the failure, so errors met while cleaning up are
    // discarded.
    int scratch = 0;
    for (int* stack : {curves, skins}) {
        std::vector<int> elems;
        if (*stack && !hulgmt::stack_entries(*stack, elems, &scratch))
            for (int e : elems)
                if (e != *support) erase_result(model, e, &scratch);
        // The stack itself goes even if its entries could not be listed, and the handle is zeroed
        // so the caller does not keep a dead one.
        if (*stack) gusend(stack, &scratch);
        *stack = 0;
    }
}

bool traced_start(const int* model, const int* option, const char* text, int* curves, int* skins, int* ier) {
    *curves = *skins = 0;
    // The handles are zeroed before anything can fail. A failure from here on therefore leaves 0
    // in both, and the entry points can return without calling drop_results.
    if (giuchg(model, ier)) return true;
    return refuse_option(*option, text, ier);
}

}  // namespace

extern "C" {

int sh2xssm(const int* model, const int* support, const int* element, const int* option, int* curves, int* skins,
            int* ier) {
    host::Bracket bracket("SH2XSSM ", ier);
    if (traced_start(model, option, "option in sh2xssm", curves, skins, ier)) return bracket.fail();
    // On failure solid_section may have left partial results on either stack; they are erased here
    // before the return.
    if (solid_section(model, support, element, *option, curves, skins, ier)) {
        drop_results(model, support, curves, skins);
        return bracket.fail();
    }
    return bracket.ok();
}

int sh2xbss(const int* model, const int* support, const int* element, const int* option, int* curves, int* skins,
            int* ier) {
    host::Bracket bracket("SH2XBSS ", ier);
    if (traced_start(model, option, "option in sh2xbss", curves, skins, ier)) return bracket.fail();
    int form = 0;
    const int type = element_type(model, *element, &form, ier);
    if (type < 0) return bracket.fail();
    if (type == 18 || (type == hulgmt::type::kSolid && form == 1)) {
        // sh2xssm has already dropped its own results when it fails, so the local clean-up is not
        // needed.
        if (sh2xssm(model, support, element, option, curves, skins, ier)) return bracket.fail();
        return bracket.ok();
    }
    int flag = 0;
    const int zero = 0;
    auto fail = [&] {
        drop_results(model, support, curves, skins);
        return bracket.fail();
    };
    if (gsmxk2(model, element, support, &zero, curves, &flag, ier)) return fail();
    std::vector<int> found;
    if (hulgmt::stack_entries(*curves, found, ier)) return fail();
    const int support_type = element_type(model, *support, &form, ier);
    if (support_type < 0) return fail();
    const int mode = support_type == hulgmt::type::kSkin ? 1 : 0, one = 1;
    for (int c : found) {
        // With a skin support, each curve is passed to gscici unless gsmxk2 set its flag; this
        // comes before the skin is built from the curve.
        if (support_type == hulgmt::type::kSkin && flag == 0 && gscici(model, &c, support, ier)) return fail();
        if (*option != 0) {
            int skin = 0;
            if (sh2wfsk(model, support, &one, &c, &mode, &skin, ier)) return fail();
            if (push_skin(model, skins, skin, *support, ier)) return fail();
        }
        // The curve is erased after sh2wfsk has used it: under option 1 it served only to make the
        // skin.
        if (*option == 1 && gieras(model, &c, ier)) return fail();
    }
    return bracket.ok();
}

int sh2cpol(const int* model, const int* support, int* mesh, int* ier) {
    *ier = 0;
    *mesh = 0;
    hulgmt::Tolerances t;
    if (hulgmt::read_tolerances(*model, t, ier)) return 1;
    // gbsexp takes two tolerances in this order: the curve tolerance, then the infinite value.
    const double tolerances[2] = {t.curve, t.infinite};
    hulgmt::Temporary temporary(*model), made(*model);
    static constexpr char kMeshName[] = "MAILLAGE";
    // The name is passed with its length, 8, the array size less the closing zero byte.
    if (gbsexp(model, support, tolerances, kMeshName, temporary.out(), ier, sizeof kMeshName - 1)) return 1;
    // The intermediate element stays a temporary. The final one is held the same way until keep()
    // hands it to the caller, so a failure leaves *mesh at 0.
    if (gbstip(model, temporary.ptr(), made.out(), ier)) return 1;
    *mesh = made.keep();
    return 0;
}

int sh2fssi(const int* model, const int* result, const int* solid, int* curves, int* ier) {
    *ier = 0;
    *curves = 0;
    hulgmt::Tolerances t;
    if (hulgmt::read_tolerances(*model, t, ier)) return 1;
    const void* base = host::table_anchor();
    int descriptor[3] = {0, 0, 0};
    // Declared before sohise fills the descriptor: it holds the address of the handle and reads it
    // on leaving, so each later return frees the table. A handle of 0 has nothing to free.
    struct Release {
        int* handle;
        ~Release() {
            int scratch = 0;
            if (*handle) giares(handle, &scratch);
        }
    } release{&descriptor[0]};
    if (sohise(result, base, descriptor, ier)) return 1;
    std::vector<int> items;
    if (descriptor[2] > 0) {
        // The descriptor gives a place relative to the anchor and a count. The items are copied
        // out, so the sort works on this function's own list.
        const std::int32_t* first = host::table_at<std::int32_t>(base, descriptor[1] + 1, 4);
        items.assign(first, first + descriptor[2]);
        const int one = 1, n = descriptor[2];
        int work = 0;
        sori4(items.data(), &one, &n, &one, &work, &one);
    }
    int reference = 0;
    if (giucnz(solid, &reference, ier)) return 1;
    hulgmt::OwnedStack segments;
    hm::Model* m = hm::slot(*model);
    if (!m) return *ier = host::post_error(hm::err::kBadSlot, {}, {*model}), 1;
    for (int item : items) {
        int x = 0, record = 0, block = 0, index = 0, size = 0;
        // Turns an item into the block that holds it and its record number there, counted from 1.
        if (sorlsv(&reference, &item, &x, &record, &block, ier)) return 1;
        const int code = kDataBlock;
        // The block's place in the model's data area (decale word 17 its base).
        if (!adres1(&block, &code, &index, &size) || hm::data_words(index + hm::decale(17), size).empty())
            return *ier = host::post_error(hm::err::kBadValue, {}, {block}), 1;
        // Places in the data area count from 1, hence the subtraction: index 5 with a base of 100
        // is element 104 of the vector. The one address is passed for all three views of the
        // block.
        hm::Word* at = &m->data[std::size_t(index + hm::decale(17)) - 1];
        if (sh2tpos(model, at, at, at, &record, segments.out(), ier)) return 1;
    }
    std::vector<std::array<double, 6>> all;
    if (segments.handle()) {
        int bytes = 0, n = 0;
        if (gusinf(segments.get(), &bytes, &n, ier)) return 1;
        all.resize(std::size_t(n));
        for (int i = 1; i <= n; ++i)
            if (gusrea(segments.get(), &i, all[std::size_t(i) - 1].data(), ier)) return 1;
    }
    // A segment shared by two polygons of the result lies inside the section, not on its outline.
    std::vector<bool> dropped(all.size(), false);
    // Every segment is compared with all others, including ones already dropped. If segments 1 and
    // 4 coincide, 1 is dropped against 4 and 4 against 1, so neither copy stays on the outline.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < all.size() && !dropped[i]; ++j) {
            if (i == j) continue;
            const int three = 3;
            double d = 0, a = 0, b = 0;
            int status = 0;
            ynoall(&three, all[i].data(), all[j].data(), &d, &a, &b, &status);
            // Overlap alone is not enough: the distance, returned as a square, must also be below
            // the curve tolerance.
            if (status == kSegmentsOverlap && std::sqrt(d) < t.curve) dropped[i] = true;
        }
    hulgmt::OwnedStack lines;
    std::vector<int> made;
    auto erase_made = [&] {
        for (int e : made) hulgmt::erase_quietly(*model, e);
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (dropped[i]) continue;
        const int one = 1;
        int line = 0;
        if (gcwln(model, all[i].data(), &one, all[i].data() + 3, &one, &line, ier)) return erase_made(), 1;
        // The line is noted before the push, so that a failed push still erases it.
        made.push_back(line);
        if (push_handle(lines.out(), line, ier)) return erase_made(), 1;
    }
    // With no segment left there is no outline: success, and *curves stays 0.
    if (lines.handle() == 0) return 0;
    if (sh2fct(model, lines.get(), curves, ier)) return erase_made(), 1;
    return 0;
}

int sh2tpos(const int* model, void* values, void* words, void* halfwords, const int* n, int* segments, int* ier) {
    (void)model;
    (void)words;
    (void)halfwords;  // the same block as values, read here through one view
    *ier = 0;
    hm::Model* m = hm::current_model(ier);
    if (!m) return 1;
    auto* first = static_cast<hm::Word*>(values);
    hm::Word* begin = m->data.data();
    hm::Word* end = begin + m->data.size();
    // The address must lie in the data area of the current model, since the slot count below is
    // the distance from it to the area's end.
    if (first < begin || first >= end) return *ier = host::post_error(hm::err::kBadValue, {}, {*n}), 1;
    PolyhedralBlock block(first, static_cast<std::size_t>(end - first));
    return record_segments(block, *n, segments, ier) ? 0 : 1;
}

}  // extern "C"
