// Gaps of callout elements, as a record of reals (x and y of both limits, per gap) the element
// owns.
#include "host/drafting/callout_gaps.h"

#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/journal/journal.h"

using namespace host::model;

namespace {

constexpr const char* kGaps = "A10GAPS";
constexpr int kReals = 8;
// A gap is stored as x and y of its first limit, then x and y of its second, so two gaps make 8
// reals.
constexpr int kGapValues = 4;

// Gives true with an empty list when the element has no gap record, and false only when a record
// exists but is not whole groups of four reals. Callers refuse on false, so an unreadable record
// is not overwritten.
bool gap_values(const Model& m, int elem, std::vector<double>* out) {
    out->clear();
    const int r = find_parameter(m, kGaps, elem);
    if (!r) return true;
    const auto b = block(record(m, r));
    // The fit test comes first, since b[1] holds the value code at offset 0 and the value count at
    // offset 4.
    if (!parameter_fits(b) || get32(b[1], 0) != kReals || get32(b[1], 4) % kGapValues != 0) return false;
    out->resize(std::size_t(get32(b[1], 4)));
    read_parameter_values(b, kReals, int(out->size()), out->data());
    return true;
}

// A drafting element that is not a point, or nullptr with ier posted.
Word* gapped_element(Model& m, int elem, int* ier) {
    Word* r = element_arg(m, elem, ier);
    if (!r) return nullptr;
    const int type = header(r).type;
    if (!is_drafting(type) || type == kind::kDrawPoint) {
        refuse(ier, err::kWrongKind, {}, {elem, type});
        return nullptr;
    }
    return r;
}

}  // namespace

extern "C" {

// Reads the stored gaps, appends one and writes the whole list back: an element with one gap goes
// from 4 reals to 8. Both points are checked before the write, so a refused point leaves the
// stored gaps as they were.
int a10ccg(const int* n, const int* element, const int* first, const int* second, int* ier) {
    if (int e = host::journal::enter("A10CCG", std::to_string(*element))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    Word* r = gapped_element(*m, *element, ier);
    if (!r) return host::kFailed;
    std::vector<double> gaps;
    if (!gap_values(*m, *element, &gaps)) return refuse(ier, err::kBadValue, {kGaps}, {*element});
    for (const int* p : {first, second}) {
        const Word* pr = kind_arg(*m, *p, kind::kDrawPoint, 0, ier);
        if (!pr) return host::kFailed;
        // Coordinates are comparable only between elements of one owner, so each limit must share
        // the element's.
        if (header(pr).owner != header(r).owner) return refuse(ier, err::kBadValue, {kGaps}, {*p});
        gaps.push_back(get_real(block(pr)[0]));
        gaps.push_back(get_real(block(pr)[1]));
    }
    if (const int e = set_parameter(*m, kGaps, kReals, int(gaps.size()), gaps.data(), *element)) return refuse(ier, e);
    return host::succeed(ier);
}

int a10mcg(const int* n, const int* element, const int* count, int* ier) {
    if (int e = host::journal::enter("A10MCG", std::to_string(*element))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!gapped_element(*m, *element, ier)) return host::kFailed;
    // Must precede the conversion to size_t below, where a negative count would become huge and
    // keep everything.
    if (*count < 0) return refuse(ier, err::kBadValue, {kGaps}, {*count});
    std::vector<double> gaps;
    if (!gap_values(*m, *element, &gaps)) return refuse(ier, err::kBadValue, {kGaps}, {*element});
    // With 3 gaps stored (12 reals), count 1 keeps the first 4 reals; count 5 would ask for 20 and
    // keeps all 12.
    const std::size_t keep = std::min(gaps.size(), std::size_t(*count) * kGapValues);
    gaps.resize(keep);
    if (const int e = set_parameter(*m, kGaps, kReals, int(gaps.size()), gaps.data(), *element)) return refuse(ier, e);
    return host::succeed(ier);
}

// The count is zeroed before any check, so a failed call still leaves 0 in it.
int a10rcg(const int* n, const int* element, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("A10RCG", std::to_string(*element))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!gapped_element(*m, *element, ier)) return host::kFailed;
    std::vector<double> gaps;
    if (!gap_values(*m, *element, &gaps)) return refuse(ier, err::kBadValue, {kGaps}, {*element});
    *count = int(gaps.size() / kGapValues);
    return host::succeed(ier);
}

}  // extern "C"
