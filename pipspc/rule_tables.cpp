// The weld, shop-fabrication and pipe-dimension rule tables, each kept once read in a sectioned
// named area of the host, and the lookups in them: PTBTDAT, PTBTINI, PTBSWLD, PTBSFAB, PTBSDIM.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>
#include <tuple>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/standard_tables.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/objects.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;

// The code left in ier when an area to be created is there already. ptbtini passes it on with a
// normal return when it keeps the area, so load_rules counts it as success.
constexpr int kAreaExists = 591;
constexpr int kNotFound = -1;
// Set with a normal return for an unknown mode, and by ptbtini for a table attribute that no rule
// kind has.
constexpr int kBadMode = 5;

// Describes one kind of table and the layout of its area. The area is stored column by column,
// first all the texts and then all the reals. A text takes 10 words and a real 2, and row_words is
// rounded up to whole 40-character elements: a weld row needs 4 x 10 + 2 x 2 = 44 words and gets
// 50.
struct RuleKind {
    const char* table;  // the attribute of the rules
    const char* area;
    const char* cls;  // the project table's class; nullptr: the standard of that name
    int row_words;
    std::vector<const char*> texts, reals;  // columns of the area, in area order
    std::vector<const char*> columns;       // columns as the table is read
};

// The order of texts and reals fixes the offsets that ptbswld computes by hand: WELDTYPE is the
// fourth text column and so starts after 3n elements. A column moved here has to be moved there
// too.
const RuleKind kWeld{"PRJWRULS", "RF0_WELD", "WLDTABLE", 50,
                     {"FABSITE", "ENDS1", "ENDS2", "WELDTYPE"}, {"WALL1", "WALL2"},
                     {"FABSITE", "ENDS1", "ENDS2", "WALL1", "WALL2", "WELDTYPE"}};
const RuleKind kShop{"PRJSRULS", "RF0_SFAB", "SFTABLE", 30, {"SIZE1", "SIZE2", "ENDS"}, {}, {"SIZE1", "SIZE2", "ENDS"}};
// With no class, the table name is looked up as a standard, and ptbtini makes no check of the
// column types.
const RuleKind kDimensions{"PIPEDIM", "RF0_PDIM", nullptr, 30, {"SIZE", "SCH"}, {"OD", "WALL"},
                           {"SIZE", "SCH", "OD", "WALL"}};

const RuleKind* rule_kind(std::string_view table) {
    for (const RuleKind* k : {&kWeld, &kShop, &kDimensions})
        if (host::equal(table, k->table)) return k;
    return nullptr;
}
// The result 0 marks an area of no known kind; ptbtdat then has no row size to check an overflow
// against.
int row_words(std::string_view area) {
    for (const RuleKind* k : {&kWeld, &kShop, &kDimensions})
        if (host::equal(area, k->area)) return k->row_words;
    return 0;
}

// A host array of 40-character elements, released when the scope ends.
class RuleArray {
  public:
    ~RuleArray() { release(); }
    // At least one element is taken, so a table without rows still gets valid storage. The blank
    // fill is what a text reads as when its column is shorter than the table.
    int allocate(int elements, int* ier) {
        const int item = int(pipspc::kTextLen), count = elements > 0 ? elements : 1;
        int offset = 0;
        if (gialcn(host::table_anchor(), &item, &count, &handle_, &offset, ier)) return host::kFailed;
        data_ = host::table_at<char>(host::table_anchor(), offset + 1, pipspc::kTextLen);
        size_ = std::size_t(count) * pipspc::kTextLen;
        std::memset(data_, ' ', size_);
        return host::kOk;
    }
    // Can be called again without harm, since the handle is cleared: ptbtini and load_rules
    // release early and the destructor then finds nothing to do. The host's code goes to scratch
    // and leaves the caller's ier as it was.
    void release() {
        if (handle_ > 0) {
            int scratch = 0;
            giares(&handle_, &scratch);
        }
        handle_ = 0;
        data_ = nullptr;
    }
    // Elements count from 1 over all the text columns, so row r of the second column is element n
    // + r.
    char* text(int element) { return data_ + std::size_t(element - 1) * pipspc::kTextLen; }
    // Real number r (from 1), counted from the start of the array.
    double real(std::size_t r) const { return host::load_be_f64(data_ + (r - 1) * 8); }
    // Numbers are kept in the host's big-endian form, because the bytes of this array go to the
    // area and come back as they are.
    void set_real(std::size_t r, double v) { host::store_be_f64(data_ + (r - 1) * 8, v); }
    char* data() { return data_; }

  private:
    int handle_ = 0;
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

// Wraps ptbtdat for the calls in this file. Operation 0 deletes, 1 creates, 2 reads and 3 writes;
// field 1 is the table name, 2 the row count and 3 the rows. The row count is copied, since
// ptbtdat overwrites it when field 2 is read.
int area_call(std::string_view area, int operation, int field, int rows, void* data, int* ier) {
    const Code8 name(area);
    int count = rows;
    return ptbtdat(name.data(), &operation, &field, &count, data, ier, name.size());
}

// The rules of a kind loaded (keep 1) or reloaded when another table is held, then read back:
// rows and N. False with ier -1 for anything wrong with the table or the area, true only for a
// failed allocation.
int load_rules(const RuleKind& kind, const Text40& name, RuleArray* rows, int* n, int* ier) {
    *n = 0;
    // Problems with the table or area become ier -1 with a normal return, and the rows go back
    // first, so callers must test ier before they use them.
    const auto not_found = [&] {
        rows->release();
        *ier = kNotFound;
        return host::kOk;
    };
    const Code8 table(kind.table);
    // The codes of the inner calls are collected in own, so that only -1 or the code of a failed
    // allocation is put in ier here.
    int own = 0, keep = 1;
    int failed = ptbtini(&keep, table.data(), name.data(), &own, table.size(), name.size());
    if (!failed && own == kAreaExists) {
        Text40 held;
        // An area that was kept may hold another table of the same kind, as there is one area for
        // each kind. The name stored in field 1 decides whether it can be used or has to be
        // rebuilt with keep 2.
        if (area_call(kind.area, 2, 1, 0, held.data(), &own)) return not_found();
        if (held != name) {
            keep = 2;
            failed = ptbtini(&keep, table.data(), name.data(), &own, table.size(), name.size());
        }
    }
    // The code for an existing area is accepted here: it is still set when the first call kept an
    // area that holds the right table.
    if (failed || (own != 0 && own != kAreaExists)) return not_found();
    host::be_i32 count;
    if (area_call(kind.area, 2, 2, 0, &count, &own)) return not_found();
    *n = count;
    // The limit keeps rows times words within an int: for weld rules, at 50 words a row, it is
    // 42949672 rows.
    if (*n < 0 || *n > std::numeric_limits<int>::max() / kind.row_words) return not_found();
    const int per_row = kind.row_words / 10;
    if (rows->allocate(*n * per_row, ier)) return host::kFailed;
    // The count had to be read first, because the length of field 3 follows from it. A table
    // without rows has nothing to read and returns n as 0 with no error.
    if (*n > 0 && area_call(kind.area, 2, 3, *n, rows->data(), &own)) return not_found();
    return host::kOk;
}

// An end type as its 8-character code: as given (mode 1) or through the standard's "PRJENDS".
int end_code(bool convert, std::string_view standard, std::string_view end, Code8* code, int* ier) {
    if (!convert) {
        *code = Code8(end.substr(0, 8));
        return host::kOk;
    }
    // A standard's name counts only in its first eight characters. The host's code stays in ier,
    // and callers test it after a normal return, so an end type that was not converted does not go
    // on to the search.
    const Code8 s(standard.substr(0, std::min<std::size_t>(8, standard.size()))), att("PRJENDS");
    const int zero = 0;
    const double none = 0;
    return pcld2e(s.data(), att.data(), &zero, &none, end.data(), code->data(), ier, s.size(), att.size(), end.size(),
                  code->size());
}

}  // namespace

extern "C" {

int ptbtdat(const char* area, const int* operation, const int* field, int* rows, void* data, int* ier,
            std::size_t area_len) {
    // The word counts of the three fields; a deletion passes them as they were.
    static std::array<int, 3> descriptor{10, 1, 1};
    const Code8 name(host::CharArg(area, area_len).raw());
    if (*operation != 0) {
        // A row count whose field would not fit the descriptor is refused, not wrapped round.
        const int words = row_words(name.raw());
        if (words > 0 && *rows > std::numeric_limits<int>::max() / words)
            return host::fail(ier, host::post_error(host::err::kBadLength, {}, {*rows}));
        // Field 3 is measured in words: 12 weld rows make 600. Calls that only touch the name or
        // the count may pass 0 rows when they read.
        descriptor[2] = *rows * words;
    }
    const int three = 3;
    if (pu3xxaa(name.data(), &three, descriptor.data(), operation, field, data, ier, name.size()))
        return host::kFailed;
    // The count arrives in the host's byte order and is handed to the caller as a native integer,
    // besides the raw form left in data.
    if (*operation == 2 && *field == 2) *rows = static_cast<int>(host::load_be32(data));
    return host::kOk;
}

// Reads the table into lists while the process set-up is open, closes it, lays the columns out in
// one array and only then creates and fills the area. With keep 1 an existing area is left alone
// whatever table it holds; any other value replaces it.
int ptbtini(const int* keep, const char* table, const char* name, int* ier, std::size_t table_len,
            std::size_t name_len) {
    *ier = 0;
    const RuleKind* kind = rule_kind(host::CharArg(table, table_len).raw());
    if (!kind) {
        *ier = kBadMode;
        return host::kOk;
    }
    const Text40 table_name(host::CharArg(name, name_len).raw());
    const Code8 area(kind->area);
    // Probe: create an empty area, which tells whether one exists, and take it away again.
    int none = 0;
    if (area_call(kind->area, 1, 2, 0, &none, ier)) {
        // Only the code for an existing area is expected from the probe; any other one is a real
        // failure.
        if (*ier != kAreaExists) return host::kFailed;
        if (*keep == 1) return host::kOk;
        // The old area goes and an empty one takes its place, so that both paths reach the
        // deletion below with an area to delete.
        if (area_call(kind->area, 0, 2, 0, &none, ier) || area_call(kind->area, 1, 2, 0, &none, ier))
            return host::kFailed;
    }
    if (area_call(kind->area, 0, 2, 0, &none, ier)) return host::kFailed;

    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kFailed;
    const int one = 1;
    int object = 0;
    if (kind->cls) {
        const Code8 cls(kind->cls);
        if (ptbsnam(cls.data(), table_name.data(), &object, ier, cls.size(), table_name.size())) return host::kFailed;
        // ptbsnam returns normally when it finds nothing, so the zero object has to be turned into
        // a failure here.
        if (object == 0) return host::fail(ier, kNotFound);
        const Code8 att(kind->table), app("SETUP");
        // Has to come before the type checks, which ask about the columns of the class prepared
        // here.
        if (gj0pig(cls.data(), att.data(), app.data(), ier, cls.size(), att.size(), app.size())) return host::kFailed;
    } else {
        const Code8 cls("STANDARD"), standard(table_name.raw());
        const int eight = 8;
        if (gtbsui(&one, cls.data(), &eight, standard.data(), &object, ier, cls.size(), standard.size()))
            return host::kFailed;
        if (object == 0) return host::fail(ier, kNotFound);
    }
    std::vector<OwnedList> columns(kind->columns.size());
    const Code8 att(kind->table);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Code8 col(kind->columns[c]);
        if (gtbrae(&one, &object, att.data(), col.data(), columns[c].out(), ier, att.size(), col.size()))
            return host::kFailed;
    }
    const auto column_of = [&](const char* name) -> const OwnedList& {
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (std::string_view(kind->columns[c]) == name) return columns[c];
        // Not reached with the three kinds above: each name in texts and reals is also in columns.
        return columns[0];
    };
    // A column of another type than the area keeps would go in as its bytes: refused. The types
    // are those of the class prepared above; a column the table lacks gives no list.
    const auto check_type = [&](const char* name, char want) {
        if (!kind->cls || column_of(name).get() == 0) return host::kOk;
        const Code8 col(name);
        Code8 type;
        int count = 0;
        if (gj0art(att.data(), col.data(), type.data(), &count, ier, att.size(), col.size(),
                   type.size()))
            return host::kFailed;
        if (type.raw().front() == want) return host::kOk;
        return host::fail(ier, host::post_error(host::objects::err::kBadValue, {col.text()}));
    };
    for (const char* name : kind->texts)
        if (check_type(name, 'C')) return host::kFailed;
    for (const char* name : kind->reals)
        if (check_type(name, 'R')) return host::kFailed;
    int n = 0;
    // The first column sets the number of rows; longer columns are cut to it and shorter ones
    // filled up. From here on only the lists are read, so the set-up can be closed.
    if (pipspc::list_count(columns[0].get(), &n, ier) || setup.close(ier)) return host::kFailed;
    RuleArray rows;
    if (rows.allocate(n * (kind->row_words / 10), ier)) return host::kFailed;
    int element = 0;
    for (const char* name : kind->texts) {
        const int list = column_of(name).get();
        int count = 0;
        if (pipspc::list_count(list, &count, ier)) return host::kFailed;
        // The element number advances for missing entries too, otherwise the columns behind a
        // short one would all shift.
        for (int r = 1; r <= n; ++r, ++element)
            if (r <= count && pipspc::read_entry(list, r, rows.text(element + 1), pipspc::kTextLen, ier))
                return host::kFailed;
    }
    // The reals follow the last text, five to an element of 40 bytes: with 3 weld rows the texts
    // fill 12 elements, so 60 reals are skipped and the first wall is number 61.
    std::size_t real = std::size_t(element) * (pipspc::kTextLen / 8);
    for (const char* name : kind->reals) {
        const int list = column_of(name).get();
        int count = 0;
        if (pipspc::list_count(list, &count, ier)) return host::kFailed;
        for (int r = 1; r <= n; ++r) {
            // A missing real is written as 0 on purpose: the blanks from the allocation would not
            // read back as zero.
            double v = 0;
            if (r <= count && pipspc::read_real(list, r, &v, ier)) return host::kFailed;
            rows.set_real(++real, v);
        }
    }
    host::be_i32 count(n);
    if (area_call(kind->area, 1, 2, n, &none, ier)) return host::kFailed;
    if (area_call(kind->area, 3, 1, n, const_cast<char*>(table_name.data()), ier) ||
        area_call(kind->area, 3, 2, n, &count, ier) ||
        (n > 0 && area_call(kind->area, 3, 3, n, rows.data(), ier))) {
        // A half-written area would pass for the table: none is left.
        const host::KeptError kept;
        // The deletion reports here, so ier still tells why the write failed.
        int scratch = 0;
        area_call(kind->area, 0, 2, n, &none, &scratch);
        return host::kFailed;
    }
    rows.release();
    for (OwnedList& c : columns)
        if (c.free(ier)) return host::kFailed;
    return host::kOk;
}

// Finds the weld type of the first rule that fits site, ends and walls. Two positive walls are
// both replaced by the smaller in the caller's own array, so 8.0 and 6.3 come back as 6.3 twice;
// if either is not positive, both stay and each is tested by itself.
int ptbswld(const int* mode, const char* standards, const char* weld_table, const char* site, const char* ends,
            double* walls, char* weld_type, int* ier, std::size_t standards_len, std::size_t weld_table_len,
            std::size_t site_len, std::size_t ends_len, std::size_t weld_type_len) {
    // The thinner wall decides.
    if (walls[0] > 0 && walls[1] > 0) walls[0] = walls[1] = std::min(walls[0], walls[1]);
    *ier = 0;
    host::CharOut(weld_type, weld_type_len).clear();
    const int model = 1;
    double curve = 0, tolerance = 0, infinity = 0, sag = 0, distance = 0;
    if (girtol(&model, &curve, &tolerance, &infinity, &sag, &distance, ier)) return host::kFailed;
    if (*mode != 1 && *mode != 2) {
        *ier = kBadMode;
        return host::kOk;
    }
    std::array<Code8, 2> code;
    for (std::size_t i = 0; i < 2; ++i) {
        // Both standards and ends are arrays of two texts laid end to end, and the length passed
        // is that of one element.
        const std::string_view standard(standards + i * standards_len, standards_len);
        const std::string_view end(ends + i * ends_len, ends_len);
        if (end_code(*mode == 2, standard, end, &code[i], ier)) return host::kFailed;
        if (*ier != 0) return host::kOk;
    }
    RuleArray rows;
    int n = 0;
    if (load_rules(kWeld, Text40(host::CharArg(weld_table, weld_table_len).raw()), &rows, &n, ier))
        return host::kFailed;
    if (*ier != 0) return host::kOk;
    const Text40 fabsite(host::CharArg(site, site_len).raw());
    const std::size_t nn = std::size_t(n);
    for (int r = 1; r <= n; ++r) {
        // Site, first end and second end are the first three text columns. The site is compared
        // over all 40 characters, the ends only over the eight of a code.
        const std::string_view row_site(rows.text(r), 40), end1(rows.text(n + r), 8), end2(rows.text(2 * n + r), 8);
        if (row_site != fabsite.raw()) continue;
        // The two ends of a weld have no order, so a rule for A and B also serves B and A.
        const bool ends_match = (end1 == code[0].raw() && end2 == code[1].raw()) ||
                                (end1 == code[1].raw() && end2 == code[0].raw());
        if (!ends_match) continue;
        // The four text columns take 20n reals, so WALL1 starts behind them and WALL2 another n
        // later. The tolerance widens the range on both sides: a rule from 5 to 10 with tolerance
        // 0.01 takes walls from 4.99 to 10.01.
        const double low = rows.real(20 * nn + std::size_t(r)) - tolerance;
        const double high = rows.real(21 * nn + std::size_t(r)) + tolerance;
        if (walls[0] < low || walls[0] > high || walls[1] < low || walls[1] > high) continue;
        host::CharOut(weld_type, weld_type_len).assign(std::string_view(rows.text(3 * n + r), 40));
        return host::kOk;
    }
    if (*ier <= 0) *ier = kNotFound;
    return host::kOk;
}

// The two digits of the mode are separate choices: the first says whether the end type is a code
// already (1) or is converted through the standard (2), the second whether the sizes go out as
// codes (1) or as converted texts (2). Both outputs are cleared first, so they are blank when no
// rule fits.
int ptbsfab(const int* mode, const char* standard, const char* shop_table, const char* end_type, char* smallest,
            char* largest, int* ier, std::size_t standard_len, std::size_t shop_table_len, std::size_t end_type_len,
            std::size_t smallest_len, std::size_t largest_len) {
    *ier = 0;
    host::CharOut(smallest, smallest_len).clear();
    host::CharOut(largest, largest_len).clear();
    const int m = *mode;
    if (m != 11 && m != 12 && m != 21 && m != 22) {
        *ier = kBadMode;
        return host::kOk;
    }
    const std::string_view std_name = host::CharArg(standard, standard_len).raw();
    Code8 code;
    if (end_code(m >= 21, std_name, host::CharArg(end_type, end_type_len).raw(), &code, ier)) return host::kFailed;
    if (*ier != 0) return host::kOk;
    RuleArray rows;
    int n = 0;
    if (load_rules(kShop, Text40(host::CharArg(shop_table, shop_table_len).raw()), &rows, &n, ier))
        return host::kFailed;
    if (*ier != 0) return host::kOk;
    for (int r = 1; r <= n; ++r) {
        // The end code is the third text column, and the first row with it decides; later rows for
        // the same end are not looked at.
        if (std::string_view(rows.text(2 * n + r), 8) != code.raw()) continue;
        const std::string_view size1(rows.text(r), 8), size2(rows.text(n + r), 8);
        if (m == 11 || m == 21) {
            host::CharOut(smallest, smallest_len).assign(size1);
            host::CharOut(largest, largest_len).assign(size2);
            return host::kOk;
        }
        const Code8 s(std_name.substr(0, std::min<std::size_t>(8, std_name.size()))), att("PRJSIZE");
        // Smallest is converted and stored before largest, so a code from the second conversion
        // returns with smallest already filled.
        for (auto [size, out, out_len] : {std::tuple{size1, smallest, smallest_len}, {size2, largest, largest_len}}) {
            int ivalue = 0;
            double rvalue = 0;
            Text40 value;
            char type = ' ';
            if (pcle2d(s.data(), att.data(), size.data(), &ivalue, &rvalue, value.data(), &type, ier, s.size(),
                       att.size(), size.size(), value.size(), 1))
                return host::kFailed;
            if (*ier == 3) *ier = 4;
            if (*ier != 0) return host::kOk;
            host::CharOut(out, out_len).assign(value.raw());
        }
        return host::kOk;
    }
    *ier = kNotFound;
    return host::kOk;
}

// Finds outside diameter and wall for a size and schedule, given as codes (mode 1) or converted
// through the standard (mode 2). Both results are 0 unless a row matches.
int ptbsdim(const int* mode, const char* standard, const char* size, const char* schedule, double* outside,
            double* wall, int* ier, std::size_t standard_len, std::size_t size_len, std::size_t schedule_len) {
    *ier = 0;
    *outside = *wall = 0.0;
    Code8 size_code, schedule_code;
    const std::string_view std_name = host::CharArg(standard, standard_len).raw();
    const std::string_view sz = host::CharArg(size, size_len).raw(), sch = host::CharArg(schedule, schedule_len).raw();
    {
        // The set-up is needed only for the conversion and is closed before the rules are loaded,
        // as ptbtini opens one of its own.
        pipspc::ProcessSetup setup;
        if (setup.open(ier)) return host::kFailed;
        if (*mode == 1) {
            size_code = Code8(sz.substr(0, std::min<std::size_t>(8, sz.size())));
            schedule_code = Code8(sch.substr(0, std::min<std::size_t>(8, sch.size())));
        } else if (*mode == 2) {
            const Code8 s(std_name.substr(0, std::min<std::size_t>(8, std_name.size())));
            const int zero = 0;
            const double none = 0;
            for (auto [value, att, out] : {std::tuple{sz, "PRJSIZE", &size_code}, {sch, "PRJSCH", &schedule_code}}) {
                // A blank size or schedule is not sent for conversion; its code stays as
                // constructed and is compared with the rows like that.
                if (host::rtrim(value).empty()) continue;
                const Code8 a(att);
                if (pcld2e(s.data(), a.data(), &zero, &none, value.data(), out->data(), ier, s.size(), a.size(),
                           value.size(), out->size()))
                    return host::kFailed;
                if (*ier != 0) return host::kOk;
            }
        } else {
            *ier = kBadMode;
            return host::kOk;
        }
        if (setup.close(ier)) return host::kFailed;
    }
    RuleArray rows;
    int n = 0;
    // The standard's name is itself the table name here, so the area is reloaded whenever another
    // standard is asked for.
    if (load_rules(kDimensions, Text40(std_name), &rows, &n, ier)) return host::kFailed;
    if (*ier != 0) return host::kOk;
    const std::size_t nn = std::size_t(n);
    for (int r = 1; r <= n; ++r) {
        // The column has 40 characters and the code 8, and string views of different lengths never
        // compare equal, so host::equal does the comparison. With n = 4, row 2 then finds its
        // diameter at real 10 x 4 + 2 = 42 and its wall at 46.
        if (!host::equal(std::string_view(rows.text(r), 40), size_code.raw()) ||
            !host::equal(std::string_view(rows.text(n + r), 40), schedule_code.raw()))
            continue;
        *outside = rows.real(10 * nn + std::size_t(r));
        *wall = rows.real(11 * nn + std::size_t(r));
        return host::kOk;
    }
    *ier = kNotFound;
    return host::kOk;
}

}  // extern "C"
