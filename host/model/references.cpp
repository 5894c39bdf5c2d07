// The element references a record holds, as this store lays its records out: whatever moves
// elements to other numbers (copies, reads of a library's detail) renumbers them here.
#include <algorithm>

#include "host/model/annotation_data.h"
#include "host/model/model.h"

namespace host::model {
namespace {

// A reference kept in four bytes of a word.
bool renumber_at(Word& w, int byte, const ReferenceMap& f) {
    std::int32_t e = get32(w, byte);
    if (e == 0) return true;  // no element
    if (!f(e)) return false;
    set32(w, byte, e);
    return true;
}

// The member list of a set or composite curve: its count at word `at`, one member a word after.
bool renumber_members(std::span<Word> b, std::size_t at, const ReferenceMap& f) {
    if (!member_list_fits(b, at)) return false;
    for (Word& w : b.subspan(at + 1, static_cast<std::size_t>(get32(b[at], 0))))
        if (!renumber_at(w, 0, f)) return false;
    return true;
}

}  // namespace

bool renumber_references(Word* rec, const ReferenceMap& f) {
    const Header h = header(rec);
    if (!renumber_at(rec[2], 0, f) || !renumber_at(rec[2], 4, f)) return false;
    const std::span<Word> b = block(rec);
    const auto at = [&](std::size_t word, int byte) { return word >= b.size() || renumber_at(b[word], byte, f); };
    switch (h.type) {
        case kind::kSymbol: return at(2, 0);
        case kind::kSymbolOccurrence:
        case kind::kSpaceDitto:
        case kind::kShapePattern: return at(0, 0);
        case kind::kDrawDitto: return at(0, 0) && at(0, 4);
        case kind::kShape: return at(3, 0);
        case kind::kView: return at(0, 0) && at(0, 4) && at(10, 0);
        case kind::kPlane: return h.form != kind::kBplaneForm || at(9, 4);
        case kind::kCompositeCurve: return renumber_members(b, 0, f);
        case kind::kAnnotation: return h.form != kind::kDimensionSetForm || renumber_members(b, 1, f);
        case kind::kAnnotationData: {
            // The parents a dimension measures are inside its components.
            AnnotationData a;
            if (!decode(b, a)) return false;
            if (a.parents.empty()) return true;
            for (Parent& p : a.parents)
                if (p.elem != 0 && !f(p.elem)) return false;
            const std::vector<Word> w = encode(a);
            if (w.size() != b.size()) return false;
            std::copy(w.begin(), w.end(), b.begin());
            return true;
        }
        default: return true;
    }
}

}  // namespace host::model
