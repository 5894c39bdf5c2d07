// The piping standards of the parts in a view, read once per piping extraction call: per
// standard its end dimensions and end symbols in the project's codes, and their lookups.
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/extract/standard_tables.h"
#include "host/lists/lists.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace {

constexpr int kStandardMissing = 36110;   // no project setup; no end for the kind and size
constexpr int kTranslationMissing = 33050;
constexpr int kStandardReadFailed = 36220;  // I1 the host's code
constexpr int kStandardHostCodeLimit = 20000;
constexpr std::size_t kCode = 40;

using Code = host::Fixed<kCode>;

// Lists released with the error action off, whatever the path.
class StandardLists {
  public:
    StandardLists() = default;
    StandardLists(const StandardLists&) = delete;
    StandardLists& operator=(const StandardLists&) = delete;
    ~StandardLists() { release_all(); }
    int& add() { return handles_.emplace_back(0); }
    void release_all() {
        const int off = 0;
        int previous = 0, ignored = 0, own = 0;
        gueact(&off, &previous);
        for (int& h : handles_)
            if (h != 0) gusend(&h, &own), h = 0;
        gueact(&previous, &ignored);
        handles_.clear();
    }

  private:
    std::deque<int> handles_;  // references to its slots stay valid as it grows
};

// One column of a standard's table: present or not, its texts or reals.
struct StandardColumn {
    bool present = false;
    std::vector<Code> texts;
    std::vector<double> reals;
    Code text(std::size_t row) const { return row < texts.size() ? texts[row] : Code(); }
    double real(std::size_t row) const { return row < reals.size() ? reals[row] : 0.0; }
};

// Reads a column through the tables into values of Word; false with ier set on failure.
template <class Word>
bool read_standard_column(const int* model, int object, std::string_view table, std::string_view column,
                          StandardLists& lists, StandardColumn* out, int* ier) {
    const host::Fixed<8> att(table), col(column);
    int& list = lists.add();
    if (gtbrae(model, &object, att.data(), col.data(), &list, ier, att.size(), col.size())) return false;
    out->present = list != 0;
    int width = 0, count = 0;
    if (list != 0 && gusinf(&list, &width, &count, ier)) return false;
    for (int i = 1; i <= count; ++i) {
        Word w{};
        if (gusrea(&list, &i, &w, ier)) return false;
        if constexpr (std::is_same_v<Word, Code>)
            out->texts.push_back(w);
        else
            out->reals.push_back(w);
    }
    return true;
}

// A project translation table: the project's codes (first column) by the standard's (second).
struct Translation {
    StandardColumn project, standard;
    Code apply(const Code& code) const {
        const std::string_view key = code.raw().substr(0, 8);
        if (key.find_first_not_of(' ') == std::string_view::npos) return code;
        for (std::size_t r = 0; r < standard.texts.size(); ++r)
            if (standard.texts[r].raw().substr(0, 8) == key) return project.text(r);
        return code;
    }
};

void clear_standard_record(plntextr::ErrorRecord* rec) {
    rec->nint = rec->nreal = rec->ntext = 0;
    rec->ltext[0] = 0;
    std::memset(rec->text[0], ' ', plntextr::kTextLen);
}

int report_standard_error(const int* model, int* ier, const char* routine, plntextr::ErrorRecord& rec, bool stands) {
    const host::Fixed<8> name(routine);
    auto* service = stands ? g6auerr : o6error;
    return service(model, ier, name.data(), &rec.nint, rec.ipar, &rec.nreal, rec.rpar, &rec.ntext, rec.ltext,
                   &rec.text[0][0], name.size(), plntextr::kTextLen);
}

// The tables of one standard into its record; true on a host failure (ier set), and ier
// 33050 with true when a translation column is missing.
bool read_one_standard(const int* model, plntextr::StandardRecord* record, bool* missing, int* ier) {
    *missing = false;
    StandardLists lists;
    int standard = 0;
    const host::Fixed<8> cls("STANDARD");
    const int length = static_cast<int>(kCode);
    if (gtbsui(model, cls.data(), &length, record->name, &standard, ier, cls.size(), kCode)) return true;
    if (standard == 0) return false;
    const host::Fixed<8> enddim("ENDDIM"), setup("SETUP");
    if (gj0pig(cls.data(), enddim.data(), setup.data(), ier, cls.size(), enddim.size(), setup.size())) return true;
    StandardColumn ends, ratings, sizes, diameters, thicknesses, offsets, symnames, symends, vwtrue, vwrolled;
    if (!read_standard_column<Code>(model, standard, "ENDDIM", "ENDS", lists, &ends, ier)) return true;
    if (!ends.present) return false;
    if (!read_standard_column<Code>(model, standard, "ENDDIM", "RATG", lists, &ratings, ier) ||
        !read_standard_column<Code>(model, standard, "ENDDIM", "SIZE", lists, &sizes, ier) ||
        !read_standard_column<host::be_f64>(model, standard, "ENDDIM", "END_DIAM", lists, &diameters, ier) ||
        !read_standard_column<host::be_f64>(model, standard, "ENDDIM", "END_THK", lists, &thicknesses, ier) ||
        !read_standard_column<host::be_f64>(model, standard, "ENDDIM", "END_OFF", lists, &offsets, ier) ||
        !read_standard_column<Code>(model, standard, "PRJSLDWG", "SYMNAME", lists, &symnames, ier))
        return true;
    if (!symnames.present) return false;
    if (!read_standard_column<Code>(model, standard, "PRJSLDWG", "ENDS", lists, &symends, ier) ||
        !read_standard_column<Code>(model, standard, "PRJSLDWG", "VWTRUE", lists, &vwtrue, ier) ||
        !read_standard_column<Code>(model, standard, "PRJSLDWG", "VWROLLED", lists, &vwrolled, ier))
        return true;
    Translation translation[3];
    const char* tables[3] = {"PRJENDS", "PRJRATNG", "PRJSIZE"};
    for (int t = 0; t < 3; ++t) {
        const host::Fixed<8> table(tables[t]);
        char c1[8], c2[8];
        if (pu2g2a(table.data(), c1, c2, ier, table.size(), sizeof c1, sizeof c2) ||
            !read_standard_column<Code>(model, standard, tables[t], {c1, 8}, lists, &translation[t].project, ier) ||
            !read_standard_column<Code>(model, standard, tables[t], {c2, 8}, lists, &translation[t].standard, ier))
            return true;
        if (!translation[t].project.present || !translation[t].standard.present) *missing = true;
    }
    if (*missing) return host::fail(ier, kTranslationMissing) != 0;
    int endlist = 0, symlist = 0, at = 0;
    const int end_size = sizeof(plntextr::EndRecord), symbol_size = sizeof(plntextr::EndSymbolRecord);
    int& ends_table = lists.add();
    int& symbols_table = lists.add();
    if (gusini(&end_size, &ends_table, ier)) return true;
    for (std::size_t j = 0; j < ends.texts.size(); ++j) {
        plntextr::EndRecord r{};
        std::memcpy(r.end, translation[0].apply(ends.text(j)).data(), kCode);
        std::memcpy(r.rating, translation[1].apply(ratings.text(j)).data(), kCode);
        std::memcpy(r.size, translation[2].apply(sizes.text(j)).data(), kCode);
        r.diameter = diameters.real(j);
        r.thickness = thicknesses.real(j);
        r.offset = offsets.real(j);
        if (guspus(&ends_table, &r, &at, ier)) return true;
    }
    if (gusini(&symbol_size, &symbols_table, ier)) return true;
    for (std::size_t j = 0; j < symnames.texts.size(); ++j) {
        plntextr::EndSymbolRecord r{};
        std::memcpy(r.symname, symnames.text(j).data(), kCode);
        std::memcpy(r.end, translation[0].apply(symends.text(j)).data(), kCode);
        std::memcpy(r.vwtrue, vwtrue.text(j).data(), kCode);
        std::memcpy(r.vwrolled, vwrolled.text(j).data(), kCode);
        if (guspus(&symbols_table, &r, &at, ier)) return true;
    }
    // The two tables are the record's now.
    std::swap(endlist, ends_table);
    std::swap(symlist, symbols_table);
    record->ends = endlist;
    record->symbols = symlist;
    return false;
}

bool same_code(const char* a, const Code& b) { return std::memcmp(a, b.data(), kCode) == 0; }
bool blank_code(const char* a) { return std::string_view(a, kCode).find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

extern "C" int rtendtb(const int* model, const int* names, int* table, int* ier) {
    *ier = 0;
    *table = 0;
    plntextr::ErrorRecord rec;
    clear_standard_record(&rec);
    if (*names == 0) return host::kOk;
    int setup = 0;
    {
        StandardLists lists;
        int& list1 = lists.add();
        int& list2 = lists.add();
        const host::Fixed<8> blank(""), pro("PRO"), kind("SETUP");
        if (gj0slm(model, blank.data(), pro.data(), blank.data(), kind.data(), &list1, &list2, ier, 8, 8, 8, 8))
            return host::kFailed;
        int width = 0, count = 0;
        if (gusinf(&list1, &width, &count, ier)) return host::kFailed;
        if (count == 0) return host::fail(ier, kStandardMissing);
        host::be_i32 first;
        const int one = 1;
        if (gusrea(&list1, &one, &first, ier)) return host::kFailed;
        setup = first;
    }
    int previous = 0, own = 0;
    if (gj0eox(model, &setup, &previous, ier)) return host::kFailed;
    // The previous context comes back on every path.
    struct ContextBack {
        const int* model;
        int* previous;
        ~ContextBack() {
            int scratch = 0, ignored = 0;
            if (*previous != 0) gj0eox(model, previous, &ignored, &scratch);
        }
    } back{model, &previous};
    const int record_size = sizeof(plntextr::StandardRecord);
    if (gusini(&record_size, table, ier)) return host::kFailed;
    // A table that could not be finished goes again, with the lists its records hold: the caller's
    // handle names no half-built table.
    auto drop_table = [&]() {
        int width = 0, count = 0, scratch = 0;
        if (gusinf(table, &width, &count, &scratch) == 0)
            for (int i = 1; i <= count; ++i) {
                plntextr::StandardRecord r{};
                if (gusrea(table, &i, &r, &scratch)) break;
                for (host::be_i32* h : {&r.ends, &r.symbols}) {
                    int handle = *h;
                    if (handle != 0) gusend(&handle, &scratch);
                }
            }
        gusend(table, &scratch);
        *table = 0;
        return host::kFailed;
    };
    int width = 0, count = 0;
    if (gusinf(names, &width, &count, ier)) return drop_table();
    for (int i = 1; i <= count; ++i) {
        plntextr::StandardRecord record{};
        if (gusrea(names, &i, record.name, ier)) return drop_table();
        bool missing = false;
        if (read_one_standard(model, &record, &missing, ier)) {
            clear_standard_record(&rec);
            if (!missing) {
                gj0rjo();
                if (*ier < kStandardHostCodeLimit) {
                    rec.nint = 1;
                    rec.ipar[0] = *ier;
                    *ier = kStandardReadFailed;
                }
            }
            if (report_standard_error(model, ier, "rtendtb", rec, true)) return drop_table();
            *ier = 0;
        }
        int at = 0;
        if (guspus(table, &record, &at, ier)) {
            for (host::be_i32* h : {&record.ends, &record.symbols}) {
                int handle = *h;
                if (handle != 0) gusend(&handle, &own);
            }
            return drop_table();
        }
    }
    return host::succeed(ier);
}

extern "C" int rtstdrd(const int* model, const int* objects, int* table, int* ier) {
    *ier = 0;
    *table = 0;
    plntextr::ErrorRecord rec;
    clear_standard_record(&rec);
    int err = 0;
    StandardLists lists;
    int& names = lists.add();
    const int forty = static_cast<int>(kCode);
    bool failed = gusini(&forty, &names, &err) != 0;
    int count = 0, width = 0;
    if (!failed && *objects != 0) failed = gusinf(objects, &width, &count, &err) != 0;
    for (int i = 1; !failed && i <= count; ++i) {
        plntextr::ObjectRecord o{};
        if ((failed = gusrea(objects, &i, &o, &err) != 0)) break;
        if (o.xflag != 1 || !plntextr::is_subtype({o.objtype, 8}, "PIPEPART")) continue;
        int obj = o.obj, catalogue = 0;
        if ((failed = gj0rrr(model, &obj, o.objtype, &catalogue, &err, 8) != 0)) break;
        StandardColumn standard;
        if ((failed = !read_standard_column<Code>(model, catalogue, "STANDATA", "STANDARD", lists, &standard, &err)))
            break;
        if (standard.texts.empty()) continue;
        int position = 0;
        const int first = 1, eight = 8;
        const host::Fixed<1> kind("C");
        if ((failed = rtstkfi(&names, kind.data(), &first, &eight, standard.texts[0].data(), &position, &err,
                              kind.size()) != 0))
            break;
        int at = 0;
        if (position == 0 && (failed = guspus(&names, standard.texts[0].data(), &at, &err) != 0)) break;
    }
    if (!failed) failed = rtendtb(model, &names, table, &err) != 0;
    lists.release_all();
    if (!failed) return host::succeed(ier);
    *ier = err;
    report_standard_error(model, ier, "rtstdrd", rec, false);
    return host::kFailed;
}

extern "C" int rtedmfi(const int* ends, const char* end, const char* rating, const char* size, double* diameter,
                       double* thickness, double* offset, int* ier, std::size_t end_len, std::size_t rating_len,
                       std::size_t size_len) {
    *diameter = *thickness = *offset = 0;
    *ier = 0;
    if (*ends == 0) return host::fail(ier, kStandardMissing);
    const Code e(host::CharArg(end, end_len).raw()), r(host::CharArg(rating, rating_len).raw()),
        s(host::CharArg(size, size_len).raw());
    int width = 0, count = 0;
    if (gusinf(ends, &width, &count, ier)) return host::kFailed;
    plntextr::EndRecord found{}, fallback{};
    bool have_fallback = false;
    for (int i = 1; i <= count; ++i) {
        if (gusrea(ends, &i, &found, ier)) return host::kFailed;
        if (!same_code(found.end, e) || !same_code(found.size, s)) continue;
        if (same_code(found.rating, r)) {
            fallback = found;
            have_fallback = true;
            break;
        }
        if (blank_code(found.rating)) {
            fallback = found;
            have_fallback = true;
        }
    }
    if (!have_fallback) return host::fail(ier, kStandardMissing);
    *diameter = fallback.diameter;
    *thickness = fallback.thickness;
    *offset = fallback.offset;
    return host::succeed(ier);
}

extern "C" int rtesmfi(const int* symbols, const char* symname, const char* end, const int* cls, char* symbol,
                       int* ier, std::size_t symname_len, std::size_t end_len, std::size_t symbol_len) {
    host::CharOut(symbol, symbol_len).clear();
    *ier = 0;
    if (*symbols == 0) return host::kOk;
    const Code name(host::CharArg(symname, symname_len).raw()), e(host::CharArg(end, end_len).raw());
    int width = 0, count = 0;
    if (gusinf(symbols, &width, &count, ier)) return host::kFailed;
    std::string name_default, end_default;
    bool have_name = false, have_end = false;
    for (int i = 1; i <= count; ++i) {
        plntextr::EndSymbolRecord r{};
        if (gusrea(symbols, &i, &r, ier)) return host::kFailed;
        const std::string here(*cls == 2 ? r.vwtrue : r.vwrolled, kCode);
        if (same_code(r.symname, name) && same_code(r.end, e)) {
            host::CharOut(symbol, symbol_len).assign(here);
            return host::kOk;
        }
        if (same_code(r.symname, name) && blank_code(r.end)) {
            if (!have_name) name_default = here, have_name = true;
        } else if (blank_code(r.symname) && same_code(r.end, e)) {
            if (!have_name) end_default = here, have_end = true;
        }
    }
    if (have_name)
        host::CharOut(symbol, symbol_len).assign(name_default);
    else if (have_end)
        host::CharOut(symbol, symbol_len).assign(end_default);
    return host::kOk;
}
