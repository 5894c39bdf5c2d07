// Property values of database rows: written as the row's long field, read back as texts,
// described, counted, listed, deleted and checked against the row's attribute instance.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/propmem/propmem.h"
#include "host/propmem/zones.h"
#include "host/strings/strings.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdsqlcor/field_widths.h"

namespace {

using host::dmtrace::Block;
using pdhostif::Frame;

// These are the codes a caller sees in ier. Note that 16612 plays two parts: GPIQPP turns it into
// a count of 0, and GPICVV reports that count as 16612 again.
constexpr int kNoValues = 16607, kNoCopy = 16608, kNoTables = 16609, kNoCount = 16612, kNotAttribute = 16616,
              kTooFew = 16621, kTooMany = 16623, kNothingToDelete = 16625, kNoInstance = 16639;
constexpr int kStatic = 100;
// A row name has 42 characters. Stored texts lie 255 bytes apart in the work tables and caller's
// texts 512 bytes apart, so the two arrays must not be indexed with the same step.
constexpr std::size_t kRow = 42, kStored = 255, kTextPropertyValues = 512;
using pdsql::width::kName;

const host::Bound<int(const char*, const int*, int*, std::size_t)> dmvwvz{"PDSQLCOR", "DMVWVZ"};
const host::Bound<int(const char*, int*, int*, std::size_t)> dmvrvz{"PDSQLCOR", "DMVRVZ"};
const host::Bound<int(const char*, int*, int*, std::size_t)> dmvdlf{"PDSQLCOR", "DMVDLF"};
const host::Bound<int(const int*, int*, int*, int*)> dmutms{"PDSQLCOR", "DMUTMS"};
const host::Bound<int(const int*, const int*, const char*, const int*, const int*, const int*, char*, int*, int*,
                      std::size_t, std::size_t)>
    dmufov{"PDSQLCOR", "DMUFOV"};

// The work tables of a routine: static ones up to 100 entries, above that tables of exactly n
// entries from the host's dynamic storage, freed when the routine returns.
class WorkTables {
public:
    // sizes: bytes per entry of each table.
    WorkTables(std::initializer_list<std::size_t> sizes, int n, std::vector<char>& statics) {
        std::size_t at = 0;
        // Each table starts where the previous one ends. For sizes 255, 4 and 4 and up to 100
        // entries the offsets are 0, 25500 and 25900, with 26300 bytes in all. Taking at least 100
        // entries also keeps the layout valid for an n of 0 or below.
        for (std::size_t s : sizes) offsets_.push_back(std::exchange(at, at + s * std::size_t(std::max(n, kStatic))));
        if (n <= kStatic) {
            statics.resize(at);
            base_ = statics.data();
            return;
        }
        for (std::size_t s : sizes) {
            // A table the host cannot count in one integer is refused, not wrapped to a small one.
            if (s * std::size_t(n) > std::size_t(std::numeric_limits<int>::max())) {
                ok_ = false;
                return;
            }
            const int bytes = 0, count = int(s * std::size_t(n));
            int index = 0, handle = 0, e = 0;
            // If a later table fails, the handles of the earlier ones are already recorded, so the
            // destructor still frees them.
            if (altes(anchor(), &bytes, &count, &index, &handle, &e)) {
                ok_ = false;
                return;
            }
            handles_.push_back(handle);
            // The index counts from 1 relative to the anchor: index 1 is the anchor itself, index
            // 9 lies 8 bytes behind it.
            tables_.push_back(anchor() + (index - 1));
        }
    }
    // Errors of the release are dropped, because a destructor has no way to report them and the
    // routine's own result is already decided. On the static path there are no handles and nothing
    // happens.
    ~WorkTables() {
        for (int h : handles_) {
            int e = 0;
            detes(&h, &e);
        }
    }
    // A copy would hold the same handles and release them a second time.
    WorkTables(const WorkTables&) = delete;
    WorkTables& operator=(const WorkTables&) = delete;
    bool ok() const { return ok_; }
    template <class T>
    T* at(std::size_t i) {
        // The index i follows the order of the sizes given to the constructor, and T must match
        // that size. Ask ok() first: after a failed allocation the list of tables is shorter than
        // the list of sizes.
        return reinterpret_cast<T*>(base_ ? base_ + offsets_[i] : tables_[i]);
    }

private:
    // The host's tables are placed relative to a base in host storage.
    static char* anchor() {
        // Allocated once and then kept, since the table addresses are computed from it. An address
        // of 0 stops the program, as no table could be placed without the base.
        static char* a = [] {
            const host::A32 p = host::arena_alloc(8);
            if (p == 0) host::trap("pdhostif: no host storage for the work tables");
            return host::ptr_as<char>(p);
        }();
        return a;
    }
    char* base_ = nullptr;
    std::vector<std::size_t> offsets_;
    std::vector<char*> tables_;
    std::vector<int> handles_;
    bool ok_ = true;
};

// Posts the error with the row's name and returns false; callers drop that value through the comma
// operator and return their own failure.
bool no_values(const char* row, int* ier) {
    *ier = host::post_error(kNoValues, {std::string_view(row, kRow)});
    return false;
}

// The stored texts as the caller's texts: formatted in mode 1 or 2, else copied unchanged.
bool texts_out(int mode, int n, const char* stored, const int* types, const int* lengths, const int* indicators,
               char* texts, int* text_lengths, Frame& f, bool convert_types, bool via_crkgeo) {
    if (mode == 1 || mode == 2) {
        // Formatting works on copies because GPIRVV and GPIRVD pass the same array as lengths and
        // text_lengths; the input would otherwise be overwritten by the output. A negative n
        // counts as 0 for the vectors.
        std::vector<int> sql_types(std::size_t(std::max(n, 0))), sql_lengths(sql_types.size());
        for (std::size_t i = 0; i < sql_types.size(); ++i) {
            if (!convert_types) {
                sql_types[i] = types[i];
                sql_lengths[i] = lengths[i];
            } else if (dmutms(&types[i], &sql_types[i], &sql_lengths[i], f.ier())) {
                return false;
            }
        }
        return dmufov(&mode, &n, stored, sql_types.data(), sql_lengths.data(), indicators, texts,
                      text_lengths, f.ier(), kStored, kTextPropertyValues) == 0;
    }
    for (std::size_t i = 0; i < std::size_t(std::max(n, 0)); ++i) {
        char* t = texts + i * kTextPropertyValues;
        // The target is blanked over its full 512 bytes first, so nothing from an earlier use is
        // left behind a copied text of at most 255 bytes.
        std::memset(t, ' ', kTextPropertyValues);
        const int len = int(kStored);
        int moved = 0, e = 0;
        if (crkcop(stored + i * kStored, &len, t, &moved, &e, kStored, kTextPropertyValues)) {
            // The two kinds of callers report a failed copy differently: GPILVR has the copy's own
            // code translated by CRKGEO, the readers of long fields get 16608.
            if (via_crkgeo)
                crkgeo(&e, f.ier());
            else
                *f.ier() = kNoCopy;
            return false;
        }
    }
    return true;
}

constexpr int kNoBlock = 1726, kNoValuesType = 27;

// The property block of an element's reference copied into a zone of its own: the value readers
// bound every read by the zone's size, which a bare address into the data area would not give them.
bool block_zone(const int* ref, int* zone, int* ier) {
    const int kind = kPropertyBlock;
    int index = 0, size = 0;
    // An element without a block and a block without words both give an empty span and so the same
    // error, 1726 with the kind of block as parameter.
    const auto words = adres1(ref, &kind, &index, &size) ? host::model::data_words(index, size)
                                                            : std::span<const host::model::Word>();
    if (words.empty()) {
        *ier = host::post_error(kNoBlock, {}, {kind});
        return false;
    }
    const int zero = 0;
    return dmzcop(zone, &zero, &size, words.data(), ier) == 0;
}

}  // namespace

extern "C" {

// Collects the values in a zone, writes that zone as the row's long field and deletes it. If
// PMICFZ fails the routine ends at once, without a write or a delete.
int gpiwvv(const char* row, const int* n, const char* names, const char* texts, const int* lengths,
           const int* types, const int* indicators, const int* ranges, int* ier, std::size_t, std::size_t names_len,
           std::size_t texts_len) {
    static Block b = host::dmtrace::block("GPIWVV");
    Frame f(b, ier);
    if (!f.project_ok()) return f.fail();
    int zone = 0;
    if (pmicfz(n, names, texts, lengths, types, indicators, ranges, &zone, ier, names_len, texts_len))
        return f.fail();
    const int written = dmvwvz(row, &zone, ier, kRow);
    // The zone goes on every path; the write's error is the one that counts.
    int own = 0;
    // After a failed write the delete gets an error word of its own, so it cannot replace the
    // write's code in ier; after a good write its own failure is reported.
    const int released = dmzdel(&zone, written ? &own : ier);
    return written || released ? f.fail() : f.ok();
}

// Reads the row's zone, unpacks it into work tables and turns the stored texts into the caller's.
// Each text takes 512 bytes in texts whatever length the caller declared, so that array needs n
// times 512 bytes.
int gpirvv(const char* row, int* mode, const int* n, char* names, char* texts, int* lengths, int* types,
           int* indicators, int* ier, std::size_t, std::size_t names_len, std::size_t) {
    static Block b = host::dmtrace::block("GPIRVV");
    Frame f(b, ier);
    // Modes above 2 are set to 0 in the caller's variable, so 5 comes back as 0. A negative mode
    // stays as it is and is treated as a copy like 0.
    if (*mode > 0 && *mode != 1 && *mode != 2) *mode = 0;
    if (!f.project_ok()) return f.fail();
    int zone = 0;
    if (dmvrvz(row, &zone, ier, kRow)) return f.fail();
    // No long field shows as a zone number below 1 without an error from the read, so it has to be
    // tested separately.
    if (zone < 1) return no_values(row, ier), f.fail();
    static std::vector<char> statics;
    WorkTables w({kStored, sizeof(int), sizeof(int)}, *n, statics);
    if (!w.ok()) {
        int own = 0;
        dmzdel(&zone, &own);
        return f.fail(kNoTables);
    }
    // A copy, because PMILFZ gets it by pointer and n must not change. The value found there
    // afterwards decides how many texts are converted.
    int count = *n;
    int own = 0;
    if (pmilfz(&zone, &count, names, w.at<char>(0), lengths, types, indicators, ier, names_len, kStored))
        return dmzdel(&zone, &own), f.fail();
    if (dmzdel(&zone, ier)) return f.fail();
    return texts_out(*mode, count, w.at<char>(0), types, lengths, indicators, texts, lengths, f, true, false) ? f.ok()
                                                                                                     : f.fail();
}

// The same reading as GPIRVV, but the zone comes from the property block of a model element
// instead of a database row. A failure to delete the zone is not reported here, as the copy holds
// nothing that is not also in the model.
int gpirvd(const int* elem, const int* mode, const int* n, char* names, char* texts, int* lengths, int* types,
           int* indicators, int* ier, std::size_t names_len, std::size_t) {
    static Block b = host::dmtrace::block("GPIRVD");
    Frame f(b, ier);
    // Unlike the row read, the caller's mode is left as given.
    const int m = *mode > 2 ? 0 : *mode;
    if (!f.project_ok()) return f.fail();
    int ref = 0, type = 0, form = 0, fourth = 0, zone = 0;
    if (giucnv(elem, &ref, &type, &form, &fourth, ier) || !block_zone(&ref, &zone, ier)) return f.fail();
    static std::vector<char> statics;
    WorkTables w({kStored, sizeof(int), sizeof(int)}, *n, statics);
    int own = 0;
    if (!w.ok()) return dmzdel(&zone, &own), f.fail(kNoTables);
    int count = *n;
    const int read = pmilfz(&zone, &count, names, w.at<char>(0), lengths, types, indicators, ier, names_len, kStored);
    dmzdel(&zone, &own);
    if (read) return f.fail();
    return texts_out(m, count, w.at<char>(0), types, lengths, indicators, texts, lengths, f, true, false) ? f.ok()
                                                                                                   : f.fail();
}

// Describes the values of a model element. A current project is arranged first, then the element
// is resolved and its type tested, and the block is copied to a zone at the end, so a refused
// element costs no zone.
int gpipvd(const int* elem, char* attribute, char* link, int* count, int* second, int* ier,
           std::size_t attribute_len, std::size_t link_len) {
    static Block b = host::dmtrace::block("GPIPVD");
    Frame f(b, ier);
    host::pad(attribute, attribute_len);
    host::pad(link, link_len);
    *count = *second = 0;
    // With no project loaded, the dictionary's current one is made current.
    char project[80], code[8];
    int loaded = 0;
    if (pmmqev(project, code, &loaded, ier, sizeof project, sizeof code)) return f.fail();
    // The steps run in order: ask the dictionary for its project, skip the change if that name is
    // blank, otherwise make it current. PMMWEV updates loaded, which is why the word is tested
    // again below.
    if (loaded == 0 && (dmcqpr(project, ier, sizeof project) ||
                        (!host::rtrim(std::string_view(project, sizeof project)).empty() &&
                         pmmwev(project, code, &loaded, ier, sizeof project, sizeof code))))
        return f.fail();
    // Reached with a blank name or with a project that did not load; the message carries the name,
    // cut at its last non-blank character.
    if (loaded == 0) {
        *ier = host::post_error(pdhostif::kNoProject, {host::rtrim(std::string_view(project, sizeof project))});
        return f.fail();
    }
    int ref = 0, type = 0, form = 0, fourth = 0, subtype = 0;
    if (giucnv(elem, &ref, &type, &form, &fourth, ier) || giuuty(&ref, &type, &subtype, ier)) return f.fail();
    if (type != 94 && type != 78 && type != 79 && type != 1000) {
        *ier = host::post_error(kNoValuesType, {}, {*elem, type, subtype});
        return f.fail();
    }
    int zone = 0;
    if (!block_zone(&ref, &zone, ier)) return f.fail();
    int w1 = 0, w2 = 0, w3 = 0, w4 = 0, own = 0;
    // Attribute, link, count and second are passed on; the four w words are filled because the
    // call requires them, and are then dropped.
    const int described =
        pminfz(&zone, attribute, link, &w1, count, second, &w2, &w3, &w4, ier, attribute_len, link_len);
    dmzdel(&zone, &own);
    return described ? f.fail() : f.ok();
}

int gpipvv(const char* row, char* attribute, char* link, int* count, int* second, int* ier, std::size_t,
           std::size_t attribute_len, std::size_t link_len) {
    static Block b = host::dmtrace::block("GPIPVV");
    Frame f(b, ier);
    host::pad(attribute, attribute_len);
    host::pad(link, link_len);
    *count = *second = 0;
    if (!f.project_ok()) return f.fail();
    int zone = 0;
    if (dmvrvz(row, &zone, ier, kRow)) return f.fail();
    // Separates a row without values from a failed read, with the same 16607 that GPIRVV gives.
    if (zone < 1) return no_values(row, ier), f.fail();
    int w1 = 0, w2 = 0, w3 = 0, w4 = 0;
    return pminfz(&zone, attribute, link, &w1, count, second, &w2, &w3, &w4, ier, attribute_len, link_len)
               ? f.fail()
               : f.ok();
}

int gpidvv(const char* row, int* found, int* ier, std::size_t) {
    static Block b = host::dmtrace::block("GPIDVV");
    Frame f(b, ier);
    *found = 0;
    if (!f.project_ok()) return f.fail();
    return dmvdlf(row, found, ier, kRow) ? f.fail() : f.ok();
}

// Loads the values of a row for one link into the property memory and returns the attribute with
// both counts. GPIIVR and GPIDVR call it first, so that their change applies to this row.
int gpinvr(const char* row, const char* link, char* attribute, int* count, int* values, int* ier, std::size_t,
           std::size_t, std::size_t attribute_len) {
    static Block b = host::dmtrace::block("GPINVR");
    Frame f(b, ier);
    host::pad(attribute, attribute_len);
    *count = *values = 0;
    // The row name is 16 + 26 = 42 characters long, and the name test covers the 26 from offset 16
    // on; the first 16 are passed on untested.
    if (!f.name_ok(row + 16, 26) || !f.name_ok(link, 8) || !f.project_ok()) return f.fail();
    const int zero = 0;
    // Takes the count of ranges, which GPIROL keeps but this routine does not return.
    int work = 0;
    return pminvr(row, link, &zero, attribute, count, &work, values, ier, kRow, 8, attribute_len) ? f.fail()
                                                                                                  : f.ok();
}

int gpiivr(const char* row, const char* link, const char* name, const char* text, int* number, int* ier,
           std::size_t, std::size_t, std::size_t name_len, std::size_t text_len) {
    static Block b = host::dmtrace::block("GPIIVR");
    Frame f(b, ier);
    char attribute[70];
    int count = 0, values = 0;
    // The row's values must be in the memory before PMIIVR, which gets neither row nor link and
    // therefore works on what is loaded.
    if (gpinvr(row, link, attribute, &count, &values, ier, kRow, 8, sizeof attribute)) return f.fail();
    return pmiivr(name, text, number, ier, name_len, text_len) ? f.fail() : f.ok();
}

// Deletes values by their numbers. With n equal to -1 the caller's list is not read and all loaded
// values go; with another n, list is passed on as given.
int gpidvr(const char* row, const char* link, const int* n, const int* list, int* ier, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GPIDVR");
    Frame f(b, ier);
    if (!f.name_ok(link, 8)) return f.fail();
    char attribute[70];
    int count = 0, v = 0;
    if (gpinvr(row, link, attribute, &count, &v, ier, kRow, 8, sizeof attribute)) return f.fail();
    // Tested before n is looked at, so a row without values gives 16625 for a given list too.
    if (v <= 0) return f.fail(kNothingToDelete);
    if (*n != -1) return pmidvr(n, list, ier) ? f.fail() : f.ok();
    static std::vector<char> statics;
    WorkTables w({sizeof(int)}, v, statics);
    if (!w.ok()) return f.fail(kNothingToDelete);
    int* all = w.at<int>(0);
    // The numbers count from 1: three loaded values give the list 1, 2, 3.
    for (int i = 0; i < v; ++i) all[i] = i + 1;
    return pmidvr(&v, all, ier) ? f.fail() : f.ok();
}

// Lists the values of the named attributes for a row and link. The names are tested one by one
// before any table is taken, and the caller's mode is corrected as in GPIRVV.
int gpilvr(int* mode, const int* n, const char* names, const char* row, const char* link, char* texts,
           int* ranges, int* ier, std::size_t names_len, std::size_t row_len, std::size_t link_len, std::size_t) {
    static Block b = host::dmtrace::block("GPILVR");
    Frame f(b, ier);
    if (!f.project_ok()) return f.fail();
    for (int i = 0; i < *n; ++i)
        if (!f.name_ok(names + std::size_t(i) * names_len, int(kName))) return f.fail();
    if (*mode > 0 && *mode != 1 && *mode != 2) *mode = 0;
    static std::vector<char> statics;
    // The fifth table takes the text lengths that formatting produces; they are not returned, but
    // DMUFOV needs room for n of them.
    WorkTables w({kStored, sizeof(int), sizeof(int), sizeof(int), sizeof(int)}, *n, statics);
    if (!w.ok()) return f.fail(kNoTables);
    int* types = w.at<int>(1);
    int* lengths = w.at<int>(2);
    int* indicators = w.at<int>(3);
    if (pmilvr(n, names, row, link, w.at<char>(0), types, lengths, indicators, ranges, ier, names_len, row_len,
               link_len, kStored))
        return f.fail();
    // Types and lengths from PMILVR go to the formatter as they are, without the conversion that
    // values from a zone need.
    if (!texts_out(*mode, *n, w.at<char>(0), types, lengths, indicators, texts, w.at<int>(4), f, false, true))
        return f.fail();
    // The trace level is part of the loop condition, so below level 3 no strings are built.
    // Entries are shown from 1, as in 1/3, 2/3, 3/3.
    for (int i = 0; i < *n && f.level() >= 3; ++i) {
        const std::string of = std::to_string(i + 1) + "/" + std::to_string(*n);
        f.line(3, "<== GPILVR OUT I  ==" + of);
        f.text(3, "<==            VAL==",
               host::rtrim(std::string_view(texts + std::size_t(i) * kTextPropertyValues,
                                            kTextPropertyValues)));
        f.text(3, "<==            RAN==", std::to_string(ranges[i]));
    }
    return f.ok();
}

// Checks proposed values against the attribute instance of a row without writing them. The row
// gives the attribute, attribute and link give the instance, and the instance's own list is filled
// with the caller's texts and handed to PMICVV as a whole.
int gpicvv(const char* row, const int* n, const char* names, const char* texts, int* ier, std::size_t,
           std::size_t names_len, std::size_t texts_len) {
    static Block b = host::dmtrace::block("GPICVV");
    Frame f(b, ier);
    if (*n < 1) return f.fail(kTooFew);
    char attribute[70];
    int c = 0, found = 0;
    if (gpiqpp(row, attribute, &c, &found, ier, kRow, sizeof attribute)) return f.fail();
    if (!found) {
        *ier = host::post_error(kNoInstance, {std::string_view(row + 16, 8)});
        return f.fail();
    }
    // GPIQPP reports an object with no or only some properties as found with count 0; for a check
    // that is an error.
    if (c < 1) return f.fail(kNoCount);
    // The instance under the row's own link: a blank link is refused by the name test.
    char link[8];
    if (gpifpa(row, attribute, link, ier, kRow, sizeof attribute, sizeof link)) return f.fail();
    int a = 0;
    // This load has to come before GPILPA, which names no instance and lists the loaded one. The
    // count a sizes the work tables.
    if (gpinpa(attribute, link, &a, ier, sizeof attribute, sizeof link)) return f.fail();
    // More values than attributes cannot all match, so the call ends before any table is taken.
    if (*n > a) return f.fail(kTooMany);
    static std::vector<char> statics;
    WorkTables w({kName, sizeof(int), sizeof(int), 8, sizeof(int), sizeof(int), kStored}, a, statics);
    if (!w.ok()) return f.fail(kNoTables);
    char* anames = w.at<char>(0);
    int* avalues = w.at<int>(1);
    int* atypes = w.at<int>(2);
    char* units = w.at<char>(3);
    int* alengths = w.at<int>(4);
    int* flags = w.at<int>(5);
    char* vtexts = w.at<char>(6);
    // Passed by pointer to GPILPA, so it is kept apart from a; the loop and the final check use
    // the value found there afterwards.
    int listed = a;
    if (gpilpa(&listed, anames, avalues, atypes, units, ier, kName, 8)) return f.fail();
    int matches = 0;
    for (std::size_t j = 0; j < std::size_t(listed); ++j) {
        // The length is derived from the type: 7 gives 7, and 14 gives 4.
        alengths[j] = atypes[j] < 10 ? atypes[j] : atypes[j] - 10;
        std::memset(vtexts + j * kStored, ' ', kStored);
        // Every attribute starts as not given (-1) with a blank text and is set to 0 when one of
        // the caller's names matches.
        flags[j] = -1;
        for (std::size_t i = 0; i < std::size_t(*n); ++i) {
            // Names are compared over the shorter of the two widths, so a names_len below the
            // attribute width matches on that many leading characters.
            if (std::memcmp(names + i * names_len, anames + j * kName, std::min(names_len, kName)) != 0) continue;
            ++matches;
            // The length is held between 0 and the smaller of the caller's width and 255, so the
            // copy neither reads past the caller's entry nor writes past the slot.
            const int len = std::clamp(alengths[j], 0, int(std::min(texts_len, kStored)));
            crccop(texts + i * texts_len, &len, vtexts + j * kStored, texts_len, kStored);
            flags[j] = 0;
        }
    }
    // Each name that fits no attribute leaves the sum one short: two names with one unknown give
    // 1, which is below 2, and the call ends with 16616.
    if (matches < *n) return f.fail(kNotAttribute);
    const int zero = 0;
    return pmicvv(row, &listed, anames, vtexts, alengths, atypes, flags, &zero, ier, kRow, kName, kStored)
               ? f.fail()
               : f.ok();
}

}  // extern "C"
