// Sections of solids by supports: the segments of a record of the host's polyhedral data.
#include <cstdint>
#include <vector>

#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "hulgmt/hulgmt.h"

namespace {

namespace hm = host::model;
constexpr int kSegmentBytes = 48;
constexpr std::int16_t kEdgeMark = static_cast<std::int16_t>(0x8000);

// The polyhedral block read in its slots of 8 bytes, half-words four to a slot, every index checked
// against the end of the model's data area.
class PolyhedralBlock {
public:
    PolyhedralBlock(hm::Word* first, std::size_t slots) : first_(first), slots_(slots) {}
    bool slot_ok(std::size_t s) const { return s >= 1 && s <= slots_; }
    bool half_ok(std::size_t h) const { return h >= 1 && slot_ok((h - 1) / 4 + 1); }
    int half(std::size_t h) const { return hm::get16(first_[(h - 1) / 4], 2 * ((h - 1) % 4)); }
    void set_half(std::size_t h, int v) { hm::set16(first_[(h - 1) / 4], 2 * ((h - 1) % 4), static_cast<std::int16_t>(v)); }
    int word(std::size_t w) const { return hm::get32(first_[(w - 1) / 2], 4 * ((w - 1) % 2)); }
    double real(std::size_t s) const { return hm::get_real(first_[s - 1]); }
    static std::size_t half_of(std::size_t slot, std::size_t k) { return (slot - 1) * 4 + k; }

private:
    hm::Word* first_;
    std::size_t slots_;
};

bool vertex(const PolyhedralBlock& b, int nv, int a, double* xyz) {
    if (a < 1 || a > nv) return false;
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
    auto damaged = [&] { return *ier = host::post_error(hm::err::kBadValue, {}, {n}), false; };
    if (n < 1 || !b.slot_ok(2)) return damaged();
    const int nv = b.half(1), ne = b.half(3), p = b.word(3);
    if (nv < 0 || ne < 0 || p < 1) return damaged();
    auto edge_half = [&](int e, int k) { return PolyhedralBlock::half_of(std::size_t(p), 3 * std::size_t(e) - 3 + k); };
    if (ne > 0 && !b.half_ok(edge_half(ne, 3))) return damaged();
    std::size_t s = 3 * static_cast<std::size_t>(nv) + 6;
    for (int i = 1; i < n; ++i) {
        if (!b.slot_ok(s) || b.half(PolyhedralBlock::half_of(s, 1)) < 1) return damaged();
        s += static_cast<std::size_t>(b.half(PolyhedralBlock::half_of(s, 1)));
    }
    if (!b.slot_ok(s) || b.half(PolyhedralBlock::half_of(s, 1)) < 1) return damaged();
    const std::size_t record_end = s + static_cast<std::size_t>(b.half(PolyhedralBlock::half_of(s, 1)));
    const int subs = b.half(PolyhedralBlock::half_of(s, 2));
    for (const bool apply : {false, true}) {
        if (apply)
            for (int e = 1; e <= ne; ++e) b.set_half(edge_half(e, 3), b.half(edge_half(e, 3)) & ~kEdgeMark & 0xffff);
        std::size_t r = s + 2;
        for (int j = 0; j < subs; ++j) {
            if (r >= record_end || !b.slot_ok(r) || b.half(PolyhedralBlock::half_of(r, 1)) < 1) return damaged();
            const std::size_t sub_end = r + static_cast<std::size_t>(b.half(PolyhedralBlock::half_of(r, 1)));
            if (sub_end > record_end) return damaged();
            const std::size_t halves_end = PolyhedralBlock::half_of(sub_end, 1);
            const int groups = b.half(PolyhedralBlock::half_of(r, 2));
            std::size_t h = PolyhedralBlock::half_of(r, 17);
            for (int g = 0; g < groups; ++g) {
                if (h >= halves_end || !b.half_ok(h)) return damaged();
                const int c = b.half(h++);
                for (int k = 0; k < c; ++k) {
                    if (h >= halves_end || !b.half_ok(h)) return damaged();
                    const int e = b.half(h++);
                    if (e < 1 || e > ne) return damaged();
                    double seg[6];
                    if (!vertex(b, nv, b.half(edge_half(e, 1)), seg) || !vertex(b, nv, b.half(edge_half(e, 2)), seg + 3))
                        return damaged();
                    if (!apply) continue;
                    b.set_half(edge_half(e, 3), b.half(edge_half(e, 3)) | kEdgeMark);
                    const int size = kSegmentBytes;
                    int at = 0;
                    if (*segments == 0 && gusini(&size, segments, ier)) return false;
                    if (guspus(segments, seg, &at, ier)) return false;
                }
            }
            r = sub_end;
        }
    }
    return true;
}

}  // namespace

extern "C" {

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
    if (first < begin || first >= end) return *ier = host::post_error(hm::err::kBadValue, {}, {*n}), 1;
    PolyhedralBlock block(first, static_cast<std::size_t>(end - first));
    return record_segments(block, *n, segments, ier) ? 0 : 1;
}

}  // extern "C"
