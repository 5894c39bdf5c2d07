// The pile of kernel error records, their attributes, and the drawing of their geometry.
#include "host/kernel/error_records.h"

#include <cstring>
#include <iterator>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

namespace host::kernel {
namespace {

// The two vectors run in parallel, one flag for each record. A dropped record keeps its slot, so
// the numbers already given to callers stay valid until the pile is reset.
struct Pile {
    std::vector<ErrorRecord> records;
    std::vector<bool> dropped;
    std::size_t cursor = 0;  // records taken so far
};
// One pile shared by all the routines here, made on first use; it carries no lock.
Pile& pile() {
    static Pile p;
    return p;
}
// Cuts the name to 8 characters and strips the trailing blanks, so map keys must be stored without
// padding to be found.
std::string name_of(const char* s, std::size_t len) { return std::string(host::rtrim({s, std::min<std::size_t>(len, 8)})); }

// Turns a caller's 1-based number into a record, or null when it is out of range or dropped. The
// lower bound is tested first, since a negative number cast to size_t would turn huge. The pointer
// is good only until the next push or reset.
ErrorRecord* record_arg(int r) {
    Pile& p = pile();
    if (r < 1 || static_cast<std::size_t>(r) > p.records.size() || p.dropped[std::size_t(r) - 1]) return nullptr;
    return &p.records[std::size_t(r) - 1];
}

}  // namespace

// Both pushes belong together: record_arg and the walk index the flags by the record's position.
void push_error_record(ErrorRecord r) {
    pile().records.push_back(std::move(r));
    pile().dropped.push_back(false);
}
// Replacing the whole pile also puts the walk back to the start, and record numbers begin again at
// 1.
void reset_error_records() noexcept { pile() = Pile{}; }
std::size_t error_records_left() noexcept {
    std::size_t n = 0;
    for (bool d : pile().dropped) n += d ? 0 : 1;
    return n;
}

}  // namespace host::kernel

using namespace host::kernel;

extern "C" {

int geplvdf() {
    if (int e = host::journal::enter("GEPLVDF")) return e;
    // Looks at what is left on the pile, not at the walk, so it still answers 0 after gefnplf has
    // reached the end.
    return error_records_left() ? 0 : 1;
}

int gerergf(int* count) {
    if (int e = host::journal::enter("GERERGF")) return e;
    *count = static_cast<int>(error_records_left());
    return 0;
}

int gemjerf(const int* mode) {
    if (int e = host::journal::enter("GEMJERF", std::to_string(*mode))) return e;
    // The mode is only checked, not kept. The cursor already stands past the record last returned,
    // so the next gefnplf moves on in either mode.
    return *mode == 1 || *mode == 2 ? 0 : 1;
}

int gefnplf(int* record) {
    *record = 0;
    if (int e = host::journal::enter("GEFNPLF")) return e;
    // The cursor counts the slots passed, so after its increment it equals the 1-based number of
    // the record returned. With three records and the second dropped, successive calls give 1,
    // then 3, then the end code.
    auto& p = pile();
    while (p.cursor < p.records.size() && p.dropped[p.cursor]) ++p.cursor;
    if (p.cursor >= p.records.size()) return 1;
    *record = static_cast<int>(++p.cursor);
    return 0;
}

int gereerf(const int* record, char* type, int* number, std::size_t type_len) {
    if (int e = host::journal::enter("GEREERF")) return e;
    const ErrorRecord* r = record_arg(*record);
    if (!r) return kNoErrorRecord;
    // The field is filled with blanks and has no terminating zero; a type longer than the caller's
    // field is cut to fit.
    std::memset(type, ' ', type_len);
    std::memcpy(type, r->type.data(), std::min(type_len, r->type.size()));
    *number = r->number;
    return 0;
}

int sofier(const int* record, const char* name, const int* type_code, int* attribute, int* size, int* ier,
           std::size_t name_len) {
    *attribute = *size = 0;
    const std::string n = name_of(name, name_len);
    if (int e = host::journal::enter("SOFIER", n)) return host::fail(ier, e);
    const ErrorRecord* r = record_arg(*record);
    if (!r) return host::fail(ier, host::post_error(kNoErrorRecord, {}, {*record}));
    // Type code 4 searches the integers, and any other code searches the streams. The attribute
    // number's sign tells geredof which map it came from.
    if (*type_code == 4) {
        const auto it = r->integers.find(n);
        if (it == r->integers.end()) return host::fail(ier, host::post_error(kNoRecordAttribute, {n}));
        *attribute = 1 + static_cast<int>(std::distance(r->integers.begin(), it));
        *size = 1;
    } else {
        // The number is the negated 1-based place in the map's name order: in a record whose
        // streams are BREP_GR1 and BREP_GR2, the second gets -2. Adding a name to the record's map
        // could shift these numbers.
        const auto it = r->streams.find(n);
        if (it == r->streams.end()) return host::fail(ier, host::post_error(kNoRecordAttribute, {n}));
        *attribute = -1 - static_cast<int>(std::distance(r->streams.begin(), it));
        *size = static_cast<int>(it->second.size());
    }
    return host::succeed(ier);
}

int geredof(const int* record, const int* attribute, void* values, int* ier) {
    if (int e = host::journal::enter("GEREDOF")) return host::fail(ier, e);
    const ErrorRecord* r = record_arg(*record);
    if (!r) return host::fail(ier, host::post_error(kNoErrorRecord, {}, {*record}));
    // Widened: the negation of the most negative attribute would overflow.
    const std::int64_t a = *attribute;
    // Undoes the numbering of sofier: 1 is the first integer, and -2 gives index 2 - 1 = 1, the
    // second stream. An attribute of 0 fits neither branch and is refused.
    if (a > 0 && static_cast<std::size_t>(a) <= r->integers.size()) {
        const std::int32_t v = std::next(r->integers.begin(), a - 1)->second;
        // Exactly four bytes are written, whatever the size of the caller's buffer.
        std::memcpy(values, &v, sizeof v);
    } else if (a < 0 && static_cast<std::size_t>(-a) <= r->streams.size()) {
        const auto& words = std::next(r->streams.begin(), -a - 1)->second;
        // The whole stream is copied with no length passed in, so the caller must first size the
        // buffer from the word count sofier returns.
        std::memcpy(values, words.data(), words.size() * sizeof(host::model::Word));
    } else {
        return host::fail(ier, host::post_error(kNoRecordAttribute, {std::to_string(*attribute)}));
    }
    return host::succeed(ier);
}

int gedeerf(const int* record) {
    if (int e = host::journal::enter("GEDEERF")) return e;
    if (!record_arg(*record)) return kNoErrorRecord;
    // Marked rather than erased, because erasing would renumber the later records and leave the
    // walk's cursor on the wrong one.
    pile().dropped[std::size_t(*record) - 1] = true;
    return 0;
}

int soral2(const int* count, int* handle, int* index, const int*, int* ier) {
    *handle = 0;
    if (int e = host::journal::enter("SORAL2")) return host::fail(ier, e);
    const int reals = 3;
    return altes(host::table_anchor(), &reals, count, index, handle, ier);
}

int dftpt(const int*, const int*, const int* style, const double* xyz, int* elem, int* ier) {
    *elem = 0;
    if (int e = host::journal::enter("DFTPT")) return host::fail(ier, e);
    host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    // The block is the three coordinates as x, y, z, the order in which a point's block is read
    // back when distances are measured.
    const host::model::Word b[3] = {host::model::real_word(xyz[0]), host::model::real_word(xyz[1]),
                                    host::model::real_word(xyz[2])};
    if (int code = host::model::add_element(*m, host::model::kind::kPoint, *style, b, elem))
        return host::model::refuse(ier, code);
    return host::succeed(ier);
}

int dftcrv(const int*, void*, void*, const int* p, const void* second, const void*, int* elem, int* ier) {
    *elem = 0;
    if (int e = host::journal::enter("DFTCRV")) return host::fail(ier, e);
    host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    // Must come before the vector is made: a negative count cast to size_t would ask for an
    // enormous block.
    if (*p < 0) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*p});
    // The second array, whose length the caller gives, is the curve's block.
    std::vector<host::model::Word> b(static_cast<std::size_t>(*p));
    // With a count of 0 the second array is not touched, so the caller need not supply one.
    if (!b.empty()) std::memcpy(b.data(), second, b.size() * sizeof(host::model::Word));
    if (int code = host::model::add_element(*m, host::model::kind::kCurve, 1, b, elem))
        return host::model::refuse(ier, code);
    return host::succeed(ier);
}

int giupla(const int* elem, int* ref, int* ier) {
    *ref = 0;
    if (int e = host::journal::enter("GIUPLA")) return host::fail(ier, e);
    host::model::Model* m = host::model::current_model(ier);
    // The order of the two tests matters: the model is dereferenced only once it is known to be
    // there.
    if (!m || !host::model::element_arg(*m, *elem, ier)) return host::kFailed;
    *ref = *elem;
    return host::succeed(ier);
}

}  // extern "C"
