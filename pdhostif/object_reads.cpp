// What the host keeps about a stored model or detail, read for the host: its identifiers,
// environment and table, and chosen attribute values of its part and object rows.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/data_areas.h"
#include "host/dmhost/storage_references.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdsqlcor/field_widths.h"

namespace {

// kRead is the size of the value buffer that each column read fills. Where text in it carries a
// 2-byte length, 254 characters remain behind that length, which is the upper bound in
// store_value.
constexpr std::size_t kRead = 256, kName70 = 70, kReference = 256;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kTable;
using pdsql::width::kValue;
constexpr int kNoAreaObjectReads = 16125, kBadKind = 16283;
constexpr int kStoredInDatabase = 2;

using Ida = int(const unsigned char*, const int*, const int*, const char*, const char*, char*, std::int16_t*,
                std::int16_t*, std::int16_t*, char*, int*, std::size_t, std::size_t, std::size_t, std::size_t,
                std::size_t);
// Bound routines are found by module and entry name, which the compiler cannot compare with the
// signature written here. The argument order and the trailing text lengths must therefore be kept
// in step by hand.
const host::Bound<Ida> dmbida{"PDSTREAM", "DMBIDA"};
const host::Bound<int(char*, const char*, int*, std::size_t, std::size_t)> dbc2fv{"QDBFRONT", "DBC2FV"};
using Rdt2 = int(const char*, const char*, const char*, const char*, int*, int*, int*, int*, std::size_t, std::size_t,
                 std::size_t, std::size_t);
using Rdt = int(const char*, const char*, const char*, const char*, int*, int*, int*, std::size_t, std::size_t,
                std::size_t, std::size_t);
const host::Bound<Rdt2> dmgrdt2{"PDQRYOBJ", "DMGRDT2"};
const host::Bound<Rdt> dmgrdt{"PDQRYOBJ", "DMGRDT"};
using Rdm = int(const char*, const char*, const char*, const char*, const int*, const int*, const int*, char*, int*,
                int*, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
const host::Bound<Rdm> dmgrdm{"PDQRYOBJ", "DMGRDM"};

// The descriptor area of a model, its detail or a model of the session, in a host array that is
// given back when the read ends, whatever its outcome.
class DescriptorArea {
public:
    enum Owner { kModel, kDetail, kSessionModel };
    DescriptorArea() = default;
    // The object owns handle_, so a copy would make two destructors give back the same host array.
    DescriptorArea(const DescriptorArea&) = delete;
    DescriptorArea& operator=(const DescriptorArea&) = delete;
    ~DescriptorArea() {
        // The host's code goes into a local, so giving the array back cannot overwrite the ier
        // that the caller is about to report. A handle of 0 means that no array was taken.
        int e = 0;
        if (handle_ != 0) giares(&handle_, &e);
    }

    // False with ier set: 16125 when the host has no area (a failing session-model look-up keeps
    // its own code), else the failing host routine's.
    bool read(Owner owner, const int* model, const int* number, int* ier) {
        // The read has three steps: ask for the size in words, take a host array of that size,
        // then fill it. The owner must be the same in both switches, or the array would be sized
        // for one area and filled from another. For kModel the number is not used.
        int words = 0;
        int r = 0;
        switch (owner) {
        case kModel: r = dmgsda(model, &words, ier); break;
        case kDetail: r = dmgsds(model, number, &words, ier); break;
        case kSessionModel: r = dmgspa(model, number, &words, ier); break;
        }
        // This test must come before the next one, which replaces any code in ier by 16125. Here
        // the session-model look-up leaves with its own code still in place.
        if (owner == kSessionModel && r != 0) return false;
        if (*ier != 0) return *ier = kNoAreaObjectReads, false;
        // A size of zero or less counts as no area even when the host reported no error, so no
        // empty array is asked for.
        if (words <= 0) return *ier = kNoAreaObjectReads, false;
        int index = 0;
        // The array is addressed relative to the table anchor in units of 8 bytes: an index of 3
        // means 24 bytes past the anchor. Once handle_ is set, a failure further down still gives
        // the array back through the destructor.
        if (gialr8(host::table_anchor(), &words, &handle_, &index, ier)) return false;
        area_ = static_cast<unsigned char*>(const_cast<void*>(host::table_anchor())) + 8 * std::ptrdiff_t(index);
        switch (owner) {
        case kModel: r = dmgrda(model, area_, &words, ier); break;
        case kDetail: r = dmgrds(model, number, area_, &words, ier); break;
        case kSessionModel: r = dmgrpa(model, number, area_, &words, ier); break;
        }
        if (r != 0) return false;
        // The filling routine also gets words by address, so the byte length follows the count as
        // it stands after that call: 40 words make 320 bytes. column passes this length on, so it
        // may be called only after read has returned true.
        bytes_ = words * 8;
        return true;
    }

    // The column of the table's row: the environment, its type and length, the value (256 bytes).
    bool column(const char* table, const char* name, char* env, std::int16_t* type, std::int16_t* length,
                char* value, int* ier) const {
        // The routine's nonzero return for failure is turned into false here, with its code left
        // in ier. env is written by the read as well, so it is an output of each column call.
        const int start = 1;
        std::int16_t indicator = 0;
        return dmbida(area_, &start, &bytes_, table, name, env, type, length, &indicator, value, ier, kTable, kTable,
                      kEnv, kRead, kRead) == 0;
    }

private:
    int handle_ = 0;
    unsigned char* area_ = nullptr;
    int bytes_ = 0;
};

const host::Fixed<kTable> kModelTable("VELKA_MODEL"), kDetailTable("VELKA_DETAIL"), kPartTable("PART_LIST");

// The one body of GDROID and GDROID1: the second takes the storage reference of a model also
// for number 0.
int identifiers(bool by_reference, const int* model, const int* kind, const int* number, char* coid_arg,
                char* compid_arg, char* env_arg, char* table_arg, int* ier, std::size_t coid_len,
                std::size_t compid_len, std::size_t env_len, std::size_t table_len) {
    static host::dmtrace::Block block = host::dmtrace::block("GDROID");
    static host::dmtrace::Block block1 = host::dmtrace::block("GDROID1");
    // Both entries share this body, and the frame gets the block of the entry that was called, so
    // the trace shows the right name. The blocks are static and are therefore made once, on the
    // first call.
    pdhostif::Frame f(by_reference ? block1 : block, ier, pdhostif::Frame::kBracketAndTrace, host::Bracket::kNone);
    pdhostif::Out<kId> coid(coid_arg, coid_len), compid(compid_arg, compid_len);
    pdhostif::Out<kEnv> env(env_arg, env_len);
    pdhostif::Out<kTable> table(table_arg, table_len);
    // Kinds other than 1 and 2 have to stop here, because the code below treats whatever is not 2
    // as a model.
    if (*kind != 1 && *kind != 2) return f.fail(kBadKind);
    if (giuchg(model, ier)) return f.fail();

    // A model is looked up by its storage reference when its number is positive, or for any number
    // when GDROID1 asks. A detail, or number 0 through GDROID, falls through to the descriptor
    // area below. On this path model serves only for the giuchg call above.
    if (*kind == 1 && (by_reference || *number > 0)) {
        int numbered = 0, i1 = 0, i2 = 0, i3 = 0, i5 = 0, w[4] = {}, ref_kind = 0, item = 0;
        char name[kName70], reference[kReference];
        // The three look-ups form a chain: the number gives numbered, that gives i1, i2, i3, name
        // and i5, and these give the reference and its kind. The || stops at the first failure, so
        // no step runs on values that an earlier one did not deliver.
        if (ldmdov(number, &numbered, ier) || ldmrmo(&numbered, &i1, &i2, &i3, name, &i5, ier, kName70) ||
            ldmraz(&i1, &i2, &i3, name, &i5, &w[0], &w[1], &w[2], &w[3], &ref_kind, reference, &item, ier, kName70,
                   kReference))
            return f.fail();
        // The fixed layout cut up below is relied on for this reference kind alone; other kinds
        // end with the same code as a missing area.
        if (ref_kind != kStoredInDatabase) return f.fail(kNoAreaObjectReads);
        // The reference holds environment, table and the two identifiers back to back without
        // separators. Each offset is the sum of the widths before it, so a change to one width
        // moves all fields behind it.
        std::memcpy(env.data(), reference, kEnv);
        std::memcpy(table.data(), reference + kEnv, kTable);
        std::memcpy(coid.data(), reference + kEnv + kTable, kId);
        std::memcpy(compid.data(), reference + kEnv + kTable + kId, kId);
        return f.ok();
    }

    DescriptorArea area;
    const bool detail = *kind == 2;
    // A model that arrives here came through GDROID with a number of 0 or less, so the model's own
    // area is read and the number plays no part.
    if (!area.read(detail ? DescriptorArea::kDetail : DescriptorArea::kModel, model, number, ier)) return f.fail();
    const host::Fixed<kTable>& object = detail ? kDetailTable : kModelTable;
    // The table name is the constant used for the column look-ups, not something read from the
    // area.
    std::memcpy(table.data(), object.data(), kTable);
    char value[kRead];
    std::int16_t type = 0, length = 0;
    // The Fixed that holds the column name is a temporary. It lives until the whole call
    // expression ends, so the pointer from data() is valid during the read but must not be kept.
    if (!area.column(object.data(), host::Fixed<kTable>("$COID").data(), env.data(), &type, &length, value, ier))
        return f.fail();
    std::memcpy(coid.data(), value, kId);
    // This second read fills env, type, length and value again, so the first identifier has to be
    // copied out before it.
    if (!area.column(object.data(), host::Fixed<kTable>("$COMPID").data(), env.data(), &type, &length, value, ier))
        return f.fail();
    std::memcpy(compid.data(), value, kId);
    return f.ok();
}

// A value read from a descriptor area into its 512-character entry.
bool store_value(std::int16_t type, std::int16_t length, const char* value, char* entry, int* ier) {
    // Blanking first means that a short or empty value leaves a blank-filled entry rather than
    // leftover bytes.
    std::memset(entry, ' ', kValue);
    if (type == 448 || type == 449) {
        // The text behind its 2-byte length, no longer than the column nor than the value read.
        const int own = std::int16_t(host::load_be16(value));
        // The smaller of the text's own length and the column length counts, held between 0 and
        // 254. An own length of 12 in a column of 40 gives 12; 300 in a column of 300 gives 254; a
        // negative length gives 0.
        const int n = std::clamp(std::min<int>(own, length), 0, int(kRead) - 2);
        char text[kRead];
        // The copy gets the limited length in front, so the converter never sees the larger one
        // that the value may have carried. With 12 characters it is handed 14 bytes.
        host::store_be16(text, std::uint16_t(n));
        std::memcpy(text + 2, value + 2, std::size_t(n));
        int status = 0;
        if (dbc2fv(entry, text, &status, kValue, std::size_t(n) + 2) != 0) return *ier = status, false;
        return true;
    }
    // Other types as raw bytes: no more than the value read holds.
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max<int>(length, 0)), kRead);
    // A negative length has become 0 by now and leaves the entry blank. At most 256 bytes are
    // copied into the 512 of the entry.
    std::memcpy(entry, value, n);
    return true;
}

// The names of a stored object checked and its environment made current.
bool object_named(const pdhostif::In<kEnv>& env, const pdhostif::In<kTable>& table, int* ier) {
    // The order matters: gdienv runs only after both names are accepted, so a refused name does
    // not switch the environment.
    return pdhostif::name_accepted(env.data(), int(kEnv), ier) &&
           pdhostif::name_accepted(table.data(), int(kTable), ier) && gdienv(env.data(), ier, kEnv) == 0;
}

// The one body of GDRDSI and GDRDSI2: last is null for the first.
int stored_size(bool three, const char* coid_arg, const char* compid_arg, const char* env_arg, const char* table_arg,
                int* steps, int* greatest, int* last, int* ier, std::size_t coid_len, std::size_t compid_len,
                std::size_t env_len, std::size_t table_len) {
    static host::dmtrace::Block block = host::dmtrace::block("GDRDSI");
    static host::dmtrace::Block block2 = host::dmtrace::block("GDRDSI2");
    pdhostif::Frame f(three ? block2 : block, ier, pdhostif::Frame::kBracketAndTrace, host::Bracket::kNone);
    const pdhostif::In<kId> coid(coid_arg, coid_len), compid(compid_arg, compid_len);
    const pdhostif::In<kEnv> env(env_arg, env_len);
    const pdhostif::In<kTable> table(table_arg, table_len);
    if (!object_named(env, table, ier)) return f.fail();
    // last goes to DMGRDT2 alone. For GDRDSI it is null, and the other branch does not touch it.
    const int r = three ? dmgrdt2(coid.data(), compid.data(), env.data(), table.data(), steps, greatest, last, ier, kId,
                                  kId, kEnv, kTable)
                        : dmgrdt(coid.data(), compid.data(), env.data(), table.data(), steps, greatest, ier, kId, kId,
                                 kEnv, kTable);
    if (r) return f.fail();
    return f.ok();
}

}  // namespace

extern "C" {

int gdrdsi(const char* coid, const char* compid, const char* env, const char* table, int* steps, int* greatest,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len) {
    return stored_size(false, coid, compid, env, table, steps, greatest, nullptr, ier, coid_len, compid_len, env_len,
                       table_len);
}

int gdrdsi2(const char* coid, const char* compid, const char* env, const char* table, int* steps, int* greatest,
            int* last, int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t env_len,
            std::size_t table_len) {
    return stored_size(true, coid, compid, env, table, steps, greatest, last, ier, coid_len, compid_len, env_len,
                       table_len);
}

int gdroid(const int* model, const int* kind, const int* number, char* coid, char* compid, char* env, char* table,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len) {
    return identifiers(false, model, kind, number, coid, compid, env, table, ier, coid_len, compid_len, env_len,
                       table_len);
}

int gdroid1(const int* model, const int* kind, const int* number, char* coid, char* compid, char* env, char* table,
            int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len) {
    return identifiers(true, model, kind, number, coid, compid, env, table, ier, coid_len, compid_len, env_len,
                       table_len);
}

int gdrval(const int* model, const int* kind, const int* number, const int* parts, const int* objects,
           const char* names, char* env_arg, char* part_table, char* object_table, char* values, int* ier,
           std::size_t names_len, std::size_t env_len, std::size_t part_table_len, std::size_t object_table_len,
           std::size_t values_len) {
    static host::dmtrace::Block block = host::dmtrace::block("GDRVAL");
    pdhostif::Frame f(block, ier, pdhostif::Frame::kBracketAndTrace, host::Bracket::kNone);
    pdhostif::Out<kEnv> env(env_arg, env_len);
    // Negative counts are taken as 0, so with both at or below zero no column is read, though the
    // area is still fetched and the table names are set.
    const int p = std::max(*parts, 0), o = std::max(*objects, 0);
    // The text lengths handed in are those of one array element, so they serve as the step from
    // one name or value to the next.
    const std::size_t value_width = values_len, name_width = names_len;
    // All values are blanked before the first check, so the caller finds blanks, not old contents,
    // when the kind is refused or a later read fails.
    for (int i = 0; i < p + o; ++i) std::memset(values + std::size_t(i) * value_width, ' ', value_width);
    if (*kind != 1 && *kind != 2) return f.fail(kBadKind);
    if (giuchg(model, ier)) return f.fail();
    DescriptorArea area;
    // The number matters only for a model: kind 1 with number 5 reads a session model, kind 1 with
    // number 0 the model itself. Kind 2 reads the detail whatever the number is.
    const DescriptorArea::Owner owner = *kind == 2 ? DescriptorArea::kDetail
                                        : *number > 0 ? DescriptorArea::kSessionModel
                                                      : DescriptorArea::kModel;
    if (!area.read(owner, model, number, ier)) return f.fail();
    const host::Fixed<kTable>& object = *kind == 2 ? kDetailTable : kModelTable;
    host::copy_out(kPartTable.raw(), part_table, part_table_len);
    host::copy_out(object.raw(), object_table, object_table_len);
    // Names and values run in parallel, part columns first. With 2 parts and 3 objects, entries 0
    // and 1 come from PART_LIST and entries 2 to 4 from the model or detail table.
    for (int i = 0; i < p + o; ++i) {
        const pdhostif::In<kTable> name(names + std::size_t(i) * name_width, name_width);
        char value[kRead], entry[kValue];
        std::int16_t type = 0, length = 0;
        // The first failing column ends the call: entries before it keep their values and those
        // from it on stay blank. Each read writes env again, so the last one made decides what it
        // holds.
        if (!area.column(i < p ? kPartTable.data() : object.data(), name.data(), env.data(), &type, &length, value,
                         ier) ||
            !store_value(type, length, value, entry, ier))
            return f.fail();
        host::copy_out(std::string_view(entry, kValue), values + std::size_t(i) * value_width, value_width);
    }
    return f.ok();
}

int gdrdoc(const char* coid_arg, const char* compid_arg, const char* env_arg, const char* table_arg, const int* first,
           const int* maximum, const int* line_length, char* lines, int* count, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t lines_len) {
    static host::dmtrace::Block block = host::dmtrace::block("GDRDOC");
    pdhostif::Frame f(block, ier, pdhostif::Frame::kBracketAndTrace, host::Bracket::kNone);
    const pdhostif::In<kId> coid(coid_arg, coid_len), compid(compid_arg, compid_len);
    const pdhostif::In<kEnv> env(env_arg, env_len);
    const pdhostif::In<kTable> table(table_arg, table_len);
    // The names are checked and the environment switched before the read, as for the size queries,
    // because the routine below gets the names as they are.
    if (!object_named(env, table, ier)) return f.fail();
    // The caller's buffer goes on with its own length, so that the read stays inside it.
    if (dmgrdm(coid.data(), compid.data(), env.data(), table.data(), first, maximum, line_length, lines, count, ier,
               kId, kId, kEnv, kTable, lines_len))
        return f.fail();
    return f.ok();
}

}  // extern "C"
