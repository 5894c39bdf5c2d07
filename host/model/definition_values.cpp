// Definition values of elements, the elements made from them again, and duplicates into the
// current model.
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/kernel/parametric_solids.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"

using namespace host::model;

namespace {

// These two kinds are read piece by piece, since their length depends on the data; the other kinds
// with definition values are a fixed count of reals.
bool curve_like(int type) { return type == kind::kCurve || type == kind::kDrawCurve; }

// The record giwcrv takes for a curve block: the same slots, with the 16-bit fields in the
// machine's order and the reals as machine doubles. The free slots at the end of each piece are
// passed as zero.
bool curve_record_of_block(std::span<const Word> b, int type, std::vector<double>& out) {
    // A space curve has three coordinates per coefficient, a drawing curve two; the piece length
    // checked below depends on it.
    const std::size_t dims = type == kind::kCurve ? 3 : 2;
    // Zeroing every slot first is what makes the free slots, and the unused bytes of slots that
    // hold only 16-bit fields, come out as zero.
    out.assign(b.size(), 0.0);
    if (b.size() < 4) return false;
    auto put16 = [&](std::size_t slot, std::size_t byte, std::int16_t v) {
        // Copies the integer's bytes into the slot, without converting it to a double: a slot with
        // 16-bit fields is not a number to the reader.
        std::memcpy(reinterpret_cast<unsigned char*>(&out[slot]) + byte, &v, sizeof v);
    };
    put16(0, 0, get16(b[0], 0));
    put16(0, 2, get16(b[0], 2));
    out[1] = get_real(b[1]);
    out[2] = get_real(b[2]);
    const int pieces = get16(b[3], 0);
    put16(3, 0, static_cast<std::int16_t>(pieces));
    std::size_t at = 4;
    for (int j = 0; j < pieces; ++j) {
        if (at >= b.size()) return false;
        const int length = get16(b[at], 0), order = get16(b[at], 2);
        // A piece is one header slot, dims * order coefficients and dims free slots. For a space
        // curve of order 4 that is 1 + 12 + 3 = 16, for a drawing curve 1 + 8 + 2 = 11. Any other
        // length, or one that runs past the block, refuses the whole curve, so the reads below
        // stay inside b.
        if (order < 1 || length != static_cast<int>(dims) * order + static_cast<int>(dims) + 1 ||
            at + static_cast<std::size_t>(length) > b.size())
            return false;
        put16(at, 0, static_cast<std::int16_t>(length));
        put16(at, 2, static_cast<std::int16_t>(order));
        for (std::size_t k = 1; k <= dims * static_cast<std::size_t>(order); ++k) out[at + k] = get_real(b[at + k]);
        at += static_cast<std::size_t>(length);
    }
    // Words after the last piece are not refused: out keeps the block's size and those slots stay
    // zero.
    return true;
}

// The definition values of a live element; false for a kind that has none.
bool definition_values_of(const Word* r, std::vector<double>& out) {
    const Header h = header(r);
    const auto b = block(r);
    if (curve_like(h.type)) return curve_record_of_block(b, h.type, out);
    // The count doubles as the test of the kind: 0 means no definition values. A block longer than
    // its count is cut to it, a shorter one refused.
    const std::size_t want = h.type == kind::kLine ? 8 : h.type == kind::kPlane ? 9 : h.type == kind::kCircle ? 15 : 0;
    if (want == 0 || b.size() < want) return false;
    out.resize(want);
    for (std::size_t k = 0; k < want; ++k) out[k] = get_real(b[k]);
    return true;
}

// Needed ahead of range tests such as those in giwln: a comparison with NaN is false, so a NaN
// direction would pass the test of its length.
bool all_finite(const double* v, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}

// The references of a face (its basis and boundary curves) and of a skin (its faces), which the
// store's general renumbering leaves alone.
bool renumber_face_or_skin(Word* rec, const ReferenceMap& map) {
    const Header h = header(rec);
    const std::span<Word> b = block(rec);
    if ((h.type != kind::kFace && h.type != kind::kSkin) || b.empty()) return true;
    // A face keeps its basis in the first half of word 0 and its count in the second; a skin has
    // its count in the first half.
    const std::int32_t count = get32(b[0], h.type == kind::kFace ? 4 : 0);
    // Word 0 is not a member, so count may be at most size - 1: a block of 4 words holds up to 3
    // references.
    if (count < 0 || static_cast<std::size_t>(count) >= b.size()) return false;
    auto at = [&](std::size_t word) {
        std::int32_t ref = get32(b[word], 0);
        if (ref != 0 && !map(ref)) return false;
        // Only the first four bytes are rewritten, so what the second half holds, such as a skin
        // face's sense or a face's count, survives.
        set32(b[word], 0, ref);
        return true;
    };
    // Only for a face: word 0 of a skin holds the count there, which must not be renumbered.
    if (h.type == kind::kFace && !at(0)) return false;
    for (std::size_t k = 1; k <= static_cast<std::size_t>(count); ++k)
        if (!at(k)) return false;
    return true;
}

// Copies an element of one model into another with the elements its block refers to (geometry
// only: workspaces, sets and other structure records are left as they are), once each.
struct DuplicateWalk {
    const Model& from;
    Model& to;
    std::map<int, int> copies;               // source -> copy
    std::vector<std::pair<int, int>> order;  // in the order the pairs are handed out
    int depth = 0;

    int copy(int elem, int* out) {
        // A part shared by several parents, or listed twice, gets one copy, and its pair is listed
        // once.
        if (auto it = copies.find(elem); it != copies.end()) return *out = it->second, 0;
        const Word* r = record(from, elem);
        if (!r) return err::kNoSuchElement;
        const Header h = header(r);
        // An element enters copies only after its parts are done, so a ring of references through
        // other elements is not caught above; this limit ends it.
        if (++depth > kGeometryDepth) return err::kModelBroken;
        // Works on its own copy of the record: the source must keep its references, and when both
        // models are the same, adding the parts may move the data r points into.
        std::vector<Word> rec(r, r + kHeaderWords + h.length);
        const std::size_t first_pair = order.size();
        order.emplace_back(elem, 0);
        int code = 0;
        const ReferenceMap map = [&](std::int32_t& ref) {
            const Word* part = record(from, ref);
            if (!part || ref == elem) return true;
            const Header ph = header(part);
            if (is_structure(ph.type, ph.form) || ph.type >= kind::kWorkspace) return true;
            int c = 0;
            // The map can only answer yes or no, so the part's own error code is kept in code for
            // the return below.
            if ((code = copy(ref, &c))) return false;
            ref = c;
            return true;
        };
        const bool ok = renumber_references(rec.data(), map) && renumber_face_or_skin(rec.data(), map);
        --depth;
        // No code means the renumbering itself refused the block, for instance for a count larger
        // than the block.
        if (!ok) return code ? code : err::kModelBroken;
        int made = 0;
        // Parts are added before the element that names them. Only type, form and block are handed
        // over; the source's colour, layer and other header attributes are not.
        if (int e = add_element(to, h.type, h.form, std::span<const Word>(rec).subspan(kHeaderWords), &made)) return e;
        copies[elem] = made;
        // Set by index, as the vector may have been reallocated while the parts were copied.
        order[first_pair].second = made;
        *out = made;
        return 0;
    }
};

}  // namespace

extern "C" {

int girsi2(const int* n, const int* elem, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("GIRSI2")) return host::fail(ier, e);
    // Runs the same conversion as girma2, so the count given here is the most that girma2 accepts.
    return on_element(n, elem, ier, [&](Model&, const Word* r) {
        std::vector<double> v;
        if (!definition_values_of(r, v)) return err::kWrongKind;
        *count = static_cast<int>(v.size());
        return 0;
    });
}

int girma2(const int* n, const int* elem, const int* count, double* values, int* ier) {
    if (int e = host::journal::enter("GIRMA2")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = element_arg(*m, *elem, ier);
    if (!r) return host::kFailed;
    std::vector<double> v;
    if (!definition_values_of(r, v)) return refuse(ier, err::kWrongKind);
    if (*count < 0) return refuse(ier, err::kBadValue, {}, {*count});
    // Values past the element's would be left as the caller's array had them.
    if (static_cast<std::size_t>(*count) > v.size())
        return refuse(ier, err::kShortData, {}, {*elem, static_cast<int>(v.size()), *count});
    // With a count of 0 the values array is not touched.
    if (*count) std::memcpy(values, v.data(), static_cast<std::size_t>(*count) * sizeof(double));
    return host::succeed(ier);
}

int giwln(const int* n, const double* values, int* elem, int* ier) {
    *elem = 0;
    if (int e = host::journal::enter("GIWLN")) return host::fail(ier, e);
    return on_model(n, ier, [&](Model& m) {
        if (!all_finite(values, 8)) return err::kBadValue;
        const double len = std::sqrt(values[2] * values[2] + values[3] * values[3] + values[4] * values[4]);
        // The direction must be a unit vector to within 1e-9 and the start strictly below the end:
        // 0 to 0 is refused.
        if (std::fabs(len - 1.0) > 1e-9 || !(values[0] < values[1])) return err::kBadValue;
        std::vector<Word> b;
        // Same order as girma2 returns, so a line's values can be passed straight back.
        for (int k = 0; k < 8; ++k) b.push_back(real_word(values[k]));
        return add_element(m, kind::kLine, 1, b, elem);
    });
}

int giwpln(const int* n, const double* values, int* elem, int* ier) {
    *elem = 0;
    if (int e = host::journal::enter("GIWPLN")) return host::fail(ier, e);
    return on_model(n, ier, [&](Model& m) {
        if (!all_finite(values, 9)) return err::kBadValue;
        return make_plane(m, plane_axes(std::span<const double, 9>(values, 9)), elem);
    });
}

int gcwccv(const int* n, const int* count, const int* members, int* elem, int* ier) {
    *elem = 0;
    if (int e = host::journal::enter("GCWCCV")) return host::fail(ier, e);
    return on_model(n, ier, [&](Model& m) {
        // Bounds the count before it sizes the block below; the list cannot be longer than the
        // model's number of elements.
        if (*count < 1 || *count > m.elements()) return err::kBadValue;
        std::vector<Word> b(1 + static_cast<std::size_t>(*count), 0);
        set32(b[0], 0, *count);
        for (int i = 0; i < *count; ++i) {
            const Word* r = record(m, members[i]);
            if (!r) return err::kNoSuchElement;
            const int t = header(r).type;
            // The conics are accepted as a range, so this relies on the type numbers from kCircle
            // to kHyperbola staying together. The element is added only after the loop, so a
            // refused member leaves the model unchanged.
            if (t != kind::kLine && t != kind::kCurve && (t < kind::kCircle || t > kind::kHyperbola)) return err::kWrongKind;
            set32(b[1 + static_cast<std::size_t>(i)], 0, members[i]);
        }
        return add_element(m, kind::kCompositeCurve, 1, b, elem);
    });
}

int girenv(int* temporary, int* axis, int* workspace, int* ier) {
    *temporary = *axis = *workspace = 0;
    if (int e = host::journal::enter("GIRENV")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    *temporary = static_cast<int>(m->g(ges::kTempMode));
    // gicaxm keeps the model's own system as 1; callers see it as 0.
    const auto current_axis = m->g(ges::kAxis);
    *axis = current_axis == 1 ? 0 : static_cast<int>(current_axis);
    *workspace = static_cast<int>(m->g(ges::kWorkspace));
    return host::succeed(ier);
}

}  // extern "C"

int gcwdup(const int* n, const int* elem, const int* option, int* stack, int* ier) {
    *stack = 0;
    if (int e = host::journal::enter("GCWDUP")) return host::fail(ier, e);
    if (*option != 0 && *option != 1) return refuse(ier, err::kBadValue, {}, {*option});
    Model* from = model_arg(n, ier);
    if (!from) return host::kFailed;
    Model* to = current_model(ier);
    if (!to) return host::kFailed;
    if (!element_arg(*from, *elem, ier)) return host::kFailed;
    // Taken before the first copy: a failure halfway has already added parts, and each failing
    // path from here on restores this state.
    const Snapshot before(*to);
    DuplicateWalk walk{*from, *to, {}, {}, 0};
    int made = 0;
    std::vector<int> pairs;
    if (int e = walk.copy(*elem, &made)) {
        before.restore(*to);
        return refuse(ier, e, {}, {*elem});
    }
    // A solid of the parametric store is copied with its components and their inputs.
    if (from == to && host::kernel::solids::find(*n, *elem)) {
        std::vector<std::pair<int, int>> components;
        // Inputs go through the same walk, so one already copied is reused.
        const auto input = [&](int source, int* copy) { return walk.copy(source, copy); };
        if (int e = host::kernel::solids::duplicate(*n, *elem, made, input, &components)) {
            before.restore(*to);
            return refuse(ier, e, {}, {*elem});
        }
        // Kept apart until now because copying inputs adds pairs to walk.order too; the components
        // follow those, and the element's own pair stays first.
        walk.order.insert(walk.order.end(), components.begin(), components.end());
    }
    for (auto [source, copy] : walk.order) {
        pairs.push_back(source);
        pairs.push_back(copy);
    }
    // Unlike the failures above, this one returns without refuse, as element_list is given ier
    // itself.
    if (element_list(pairs, stack, ier)) {
        before.restore(*to);
        return host::kFailed;
    }
    return host::succeed(ier);
}
