// The options texts of a catalogue's part records: for every group of records under a key, the
// values of the attributes that tell its records apart, side by side in each record.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;

// Also reported by pclseto when the catalogue number or its directory cannot be found, not only
// when the files do not open.
constexpr int kNoSourceCatalogue = 20301;
constexpr int kNoTargetCatalogue = 20302;
// The last 8 characters of a key, from offset 24, are used to find the category of the group.
constexpr std::size_t kKeyLen = 32;
constexpr std::size_t kValueLen = 72;
// Room for reading a record's own value, wider than the 40 characters that are finally kept, so
// that cleaning can be done before the cut.
constexpr std::size_t kOwnValueLen = 160;

// The order is fixed by the settings: entry s is switched by item 65 + s, so PARTNAME belongs to
// 65 and WALL to 73.
const char* const kSwitchedKeys[9] = {"PARTNAME", "ENDS", "MATCAT", "MAINCODE", "VNDRCOD",
                                      "APRTCD",   "RATG", "SCH",    "WALL"};

// A catalogue open under this scope, closed when it ends.
class CatalogueFile {
  public:
    // A zero handle means that nothing was opened. The close has its own status, so it does not
    // disturb the error that ended the scope.
    ~CatalogueFile() {
        int ier = 0;
        if (h_) csgcls(&h_, &ier);
    }
    int open(const char* mode, const std::string& first, const std::string& second, int* ier) {
        const host::Fixed<8> m(mode);
        return csgopen(m.data(), first.data(), second.data(), &h_, ier, m.size(), first.size(), second.size());
    }
    const int* handle() const { return &h_; }

  private:
    int h_ = 0;
};

// Frees a list of catalogue records, each record first.
void free_records(int* records) {
    // Errors while freeing stay in this local status, so callers can use the function on a failure
    // path without losing their own ier. A handle of zero or less is ignored.
    int ier = 0, count = 0;
    if (*records <= 0) return;
    pipspc::list_count(*records, &count, &ier);
    for (int i = 1; i <= count; ++i) {
        int r = 0;
        // The list holds only handles, so freeing it alone would leave the records behind.
        if (!pipspc::read_integer(*records, i, &r, &ier)) csgfree(&r, &ier);
    }
    gusend(records, &ier);
    *records = 0;
}

// Turns the name of a setup object into the attribute name used in the records. SPEC001 with key
// SCH becomes PIPESPEC for a pipe and ENDSPEC for other categories, while with RATG a pipe keeps
// SPEC001. An empty answer means that the object has no counterpart and is to be left out.
std::string element_attribute(std::string_view object, std::string_view key, std::string_view category) {
    const bool pipe = host::equal(category, "PIPE");
    if (host::equal(object, "PRTNAME")) return "PARTNAME";
    if (host::equal(object, "PRJMATL")) return host::equal(key, "VNDRCOD") ? "VNDRCODE" : "ELMMATL";
    if (host::equal(object, "SPEC001")) return pipe ? (host::equal(key, "RATG") ? "SPEC001" : "PIPESPEC") : "ENDSPEC";
    if (host::equal(object, "RHPRJAPC")) return "RHAPRTCD";
    if (host::equal(object, "SPEC002") || host::equal(object, "SPEC003") || host::equal(object, "SPEC004")) return {};
    return std::string(host::rtrim(object));
}

// One attribute that may tell records apart. values[r] belongs to record r of the group, and the
// choice and the writing below both depend on this alignment.
struct Transfer {
    Code8 name, key;
    std::vector<Text40> values;  // one per record
};

// Works in place and keeps the length of the string, so callers trim the result themselves.
int cleaned(std::string* text, int* ier) {
    if (pu6rmb(text->data(), ier, text->size())) return host::kFailed;
    return host::kOk;
}

// The size a field's two dimensions give, which a damaged record may make too large for an int.
long long size_of(int first, int second) { return static_cast<long long>(first) * second; }

// The value of a transfer attribute for a record: from the source record, or else its own.
int transfer_value(int source, int own, const Transfer& t, Text40* value, int* ier) {
    *value = Text40();
    int first = 0, second = 0, status = 0, integer = 0;
    double real = 0;
    const int as_text = 1;
    {
        int e = 0;
        // The size is checked before the value is read, because value has room for 40 characters
        // only. If either call fails, the value ends up blank and the record's own is tried next.
        if (!csggetn(&source, t.name.data(), t.key.data(), &first, &second, &status, &e, 8, 8) &&
            size_of(first, second) <= 40 &&
            csggetv(&source, t.name.data(), t.key.data(), &as_text, value->data(), &integer, &real, &status, &e, 8, 8,
                    value->size()))
            *value = Text40();
        if (e) gj0rjo();
    }
    // A value in the source catalogue takes precedence over the record's own.
    if (!value->text().empty()) return host::kOk;
    int e = 0;
    // A missing, empty or oversized attribute is not an error: the value stays blank and the
    // record takes part without it.
    if (csggetn(&own, t.name.data(), t.key.data(), &first, &second, &status, &e, 8, 8) || first <= 0 ||
        size_of(first, second) > static_cast<long long>(kOwnValueLen)) {
        if (e) gj0rjo();
        return host::kOk;
    }
    char type[8];
    int count = 0;
    if (gj0art(t.name.data(), t.key.data(), type, &count, ier, 8, 8, sizeof type)) return host::kFailed;
    std::string text(kOwnValueLen, ' ');
    // Numbers are read as numbers and then formatted, so equal values give equal texts when the
    // records are compared.
    if (type[0] == 'R') {
        const int kind = 3;
        if (csggetv(&own, t.name.data(), t.key.data(), &kind, text.data(), &integer, &real, &status, &e, 8, 8, 8))
            gj0rjo();
        // Width 8 with 4 decimals: 0.237 becomes 0.2370 with two leading blanks.
        const host::Fixed<6> format("(F8.4)");
        // The buffer was also handed to the read, so it is blanked again before the number is
        // written into it.
        text.assign(kOwnValueLen, ' ');
        if (pu6r2c(&real, format.data(), text.data(), ier, format.size(), text.size())) return host::kFailed;
    } else if (type[0] == 'I') {
        const int kind = 2;
        if (csggetv(&own, t.name.data(), t.key.data(), &kind, text.data(), &integer, &real, &status, &e, 8, 8, 8))
            gj0rjo();
        text.assign(kOwnValueLen, ' ');
        if (pu6i2c(&integer, text.data(), ier, text.size())) return host::kFailed;
    } else if (csggetv(&own, t.name.data(), t.key.data(), &as_text, text.data(), &integer, &real, &status, &e, 8, 8,
                       text.size())) {
        gj0rjo();
        text.assign(kOwnValueLen, ' ');
    }
    // Cleaning comes before the cut to 40 characters, so that it works on the whole text.
    if (cleaned(&text, ier)) return host::kFailed;
    *value = Text40(std::string_view(text).substr(0, 40));
    return host::kOk;
}

// The transfer attributes that tell the records apart, in their order.
int distinguishing(const std::vector<Transfer>& transfers, int records, std::vector<std::size_t>* chosen, int* ier) {
    chosen->clear();
    // A single record has nothing to be compared with. It is described by its part name if that
    // has text, otherwise by its ENDS attribute, even a blank one.
    if (records == 1) {
        for (const char* want : {"PARTNAME", "ENDS"})
            for (std::size_t i = 0; i < transfers.size(); ++i)
                if (host::equal(transfers[i].key.raw(), want) &&
                    (!host::equal(want, "PARTNAME") || !transfers[i].values[0].text().empty())) {
                    chosen->push_back(i);
                    return host::kOk;
                }
        return host::kOk;
    }
    const int read = 2;
    int master = 0;
    const int master_item = 64;
    // Item 64 is the master switch: at 1 the nine single switches decide which attributes are
    // used, otherwise the values themselves do.
    if (pladata(&read, &master_item, &master, nullptr, ier, 0)) return host::kFailed;
    std::vector<std::string> enabled;
    if (master == 1)
        for (int s = 0; s < 9; ++s) {
            int on = 0;
            const int item = 65 + s;
            if (pladata(&read, &item, &on, nullptr, ier, 0)) return host::kFailed;
            if (on) enabled.emplace_back(kSwitchedKeys[s]);
        }
    for (std::size_t i = 0; i < transfers.size(); ++i) {
        const auto& v = transfers[i].values;
        // With the switches in force, an attribute is taken if it is enabled and at least one
        // record has text for it, even when all its values are the same.
        if (master == 1) {
            const bool on = std::any_of(enabled.begin(), enabled.end(),
                                        [&](const std::string& k) { return host::equal(transfers[i].key.raw(), k); });
            if (on && std::any_of(v.begin(), v.end(), [](const Text40& t) { return !t.text().empty(); }))
                chosen->push_back(i);
        } else if (std::any_of(v.begin(), v.end(), [&](const Text40& t) { return t != v.front(); })) {
            // Without the switches, one value that differs from the first record's is enough: 40,
            // 40, 80 is chosen, while 40, 40 tells nothing apart and is dropped.
            chosen->push_back(i);
        }
    }
    return host::kOk;
}

// Works in two passes: it first collects the values of all records, then picks the attributes and
// writes the texts, since the choice depends on the whole group. Status -1 means an empty group
// and -2 a part that the source catalogue lacks. Both are found before the first text is written,
// so the group is then unchanged.
int generate(int source, const Code8& category, int records, int* status, int* ier) {
    int count = 0;
    if (pipspc::list_count(records, &count, ier)) return host::kFailed;
    if (count == 0) {
        *status = -1;
        return host::kOk;
    }
    std::vector<Transfer> transfers;
    {
        OwnedList names, keys, values;
        const int first = 0;
        // The lists are filled even if the call fails partway, so the result is kept and judged
        // only after the nested lists have been freed.
        const int failed = pclatro(&first, category.data(), names.out(), keys.out(), values.out(), ier, category.size());
        // The value lists are not used: freed with the list that holds them, also when it failed.
        {
            int e = 0;
            if (values.get() > 0) ibapil(values.ptr(), &e);
            // The list is gone after the call above, so the owner must let go of the handle or it
            // would be freed twice.
            values.release();
        }
        if (failed) return host::kFailed;
        int n = 0;
        if (pipspc::list_count(names.get(), &n, ier)) return host::kFailed;
        for (int i = 1; i <= n; ++i) {
            Transfer t;
            // Names and keys run in parallel: entry i of both describes the same attribute.
            if (pipspc::read_entry(names.get(), i, t.name.data(), 8, ier) ||
                pipspc::read_entry(keys.get(), i, t.key.data(), 8, ier))
                return host::kFailed;
            transfers.push_back(std::move(t));
        }
    }
    std::vector<int> handles;
    for (int i = 1; i <= count; ++i) {
        int own = 0;
        if (pipspc::read_integer(records, i, &own, ier)) return host::kFailed;
        handles.push_back(own);
        Text40 part;
        int integer = 0, st = 0, e = 0;
        double real = 0;
        const int as_text = 1;
        // The part number links the two catalogues: it is read from the target record and used to
        // fetch the source record.
        if (csggetv(&own, "PARTNUM ", "PARTNO  ", &as_text, part.data(), &integer, &real, &st, &e, 8, 8, part.size()))
            gj0rjo();
        int source_record = 0;
        if (csgget(&source, part.data(), &source_record, &st, ier, part.size())) return host::kFailed;
        if (source_record == 0) {
            *status = -2;
            return host::kOk;
        }
        // Each attribute gets exactly one value per record, blank if need be, which keeps the
        // values in step with the handles.
        for (Transfer& t : transfers) {
            Text40 value;
            if (transfer_value(source_record, own, t, &value, ier)) {
                // The source record is released with a separate status, so that ier still tells
                // why the value could not be read.
                csgfree(&source_record, &e);
                return host::kFailed;
            }
            t.values.push_back(value);
        }
        if (csgfree(&source_record, ier)) return host::kFailed;
    }
    std::vector<std::size_t> chosen;
    if (distinguishing(transfers, count, &chosen, ier)) return host::kFailed;
    for (std::size_t r = 0; r < handles.size(); ++r) {
        std::string text(40, ' ');
        std::size_t at = 0;
        for (std::size_t i : chosen) {
            std::string value(transfers[i].values[r].raw());
            if (cleaned(&value, ier)) return host::kFailed;
            const std::size_t length = host::rtrim(value).size();
            // A value that does not fit is skipped whole, never cut, and a shorter one after it
            // may still find room. With the next position at 12, a value of 28 characters fills
            // the text exactly and one of 29 is left out.
            if (length == 0 || at + length > 40) continue;
            std::copy_n(value.begin(), length, text.begin() + long(at));
            // The extra one leaves a blank between values: ELBOW at 0 puts the next value at 6.
            at += length + 1;
        }
        // When no value was placed, the text is the category, 8 characters plus 32 blanks to make
        // up the 40 that are written.
        if (at == 0) text = std::string(category.raw()) + std::string(32, ' ');
        if (csgreplv(&handles[r], "TYPEOPTS", "OPTIONS ", text.data(), ier, 8, 8, 40)) return host::kFailed;
    }
    return host::kOk;
}

// Goes through the target catalogue key by key, rebuilding the options of each group from the
// source catalogue and writing the group back.
int walk(const std::string& directory, int number, int* ier) {
    std::string names[4];
    // The first two kinds name the pair of source files, the last two the pair of target files, in
    // the order the two opens below use them.
    const int kinds[4] = {1, 2, 5, 6};
    for (int i = 0; i < 4; ++i) {
        host::Fixed<8> n;
        if (pu3catn(&kinds[i], &number, n.data(), ier, n.size())) return host::kFailed;
        names[i] = directory + "/" + std::string(n.text());
    }
    CatalogueFile source, target;
    if (source.open("r", names[0], names[1], ier)) return host::fail(ier, kNoSourceCatalogue);
    // The target is opened for update since its groups are written back; the source is only read.
    // If this open fails, the source is closed on leaving the scope.
    if (target.open("r+b", names[2], names[3], ier)) return host::fail(ier, kNoTargetCatalogue);
    host::Fixed<kKeyLen> key;
    for (;;) {
        host::Fixed<kKeyLen> next;
        int status = 0;
        if (cspgtnky(target.handle(), key.data(), next.data(), &status, ier, key.size(), next.size()))
            return host::kFailed;
        if (status == 1) break;
        // The key moves on before anything can skip the group; otherwise the continue below would
        // ask for the same key again and the loop would not end.
        key = next;
        int records = 0;
        if (csggetm(target.handle(), key.data(), &records, &status, ier, key.size())) {
            free_records(&records);
            return host::kFailed;
        }
        // A group that cannot be fetched or has no records is passed over, and the walk goes on
        // with the next key.
        if (status != 0 || records == 0) {
            free_records(&records);
            continue;
        }
        Code8 category;
        const int one = 1;
        if (pu3pcat(&one, key.data() + 24, category.data(), ier, 8, category.size())) {
            free_records(&records);
            return host::kFailed;
        }
        int group = 0;
        // The result is deliberately not tested: a group without options does not stop the walk,
        // and its status is not passed on.
        pclgeno(source.handle(), category.data(), &records, &group, category.size());
        // The group is written back whatever became of it.
        const int written = csgputip(target.handle(), key.data(), &records, ier, key.size());
        // Freed before the write status is tested, so both outcomes release the records.
        free_records(&records);
        if (written) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

// Gathers the attributes and values of all PSPEC objects selected by QRY_DATA into two parallel
// lists. An object with three attributes appears three times in the first list, once beside each
// value. On success the caller owns both lists; on failure they stay with their owners here.
int pclgat(int* objects, int* values, int* ier) {
    *ier = 0;
    OwnedList names, texts, specs;
    if (pipspc::new_list(int(kValueLen), texts.out(), ier) || pipspc::new_list(8, names.out(), ier))
        return host::kFailed;
    const Code8 cls("PSPEC"), selector("QRY_DATA"), setup("SETUP");
    if (gtbsas(cls.data(), selector.data(), specs.out(), ier, 8, 8)) return host::kFailed;
    int count = 0;
    if (pipspc::list_count(specs.get(), &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        Code8 object;
        OwnedList attributes;
        if (pipspc::read_entry(specs.get(), i, object.data(), 8, ier) ||
            gj0pig(cls.data(), object.data(), setup.data(), ier, 8, 8, 8) ||
            gj0asa(object.data(), attributes.out(), ier, 8))
            return host::kFailed;
        int n = 0;
        if (pipspc::list_count(attributes.get(), &n, ier)) return host::kFailed;
        for (int a = 1; a <= n; ++a) {
            Code8 attribute;
            char value[kValueLen];
            // Both values are read before either is appended, so a failed read cannot leave one
            // list longer than the other.
            if (pipspc::read_entry(attributes.get(), a, attribute.data(), 8, ier) ||
                gj0aua(object.data(), attribute.data(), value, ier, 8, 8, sizeof value) ||
                pipspc::append_entry(names.get(), object.data(), 8, ier) ||
                pipspc::append_entry(texts.get(), value, sizeof value, ier))
                return host::kFailed;
        }
        if (attributes.free(ier)) return host::kFailed;
    }
    if (specs.free(ier)) return host::kFailed;
    *objects = names.release();
    *values = texts.release();
    return host::kOk;
}

// Turns the setup's attribute values into names and keys for one category, with an empty value
// list for each pair. The three lists are created directly in the caller's variables, so the
// caller must free them even after a failure.
int pclatro(const int* /*first*/, const char* category, int* names, int* keys, int* value_lists, int* ier,
            std::size_t category_len) {
    *ier = 0;
    *names = *keys = *value_lists = 0;
    OwnedList objects, values;
    // A failure without a positive status is passed on as success with all three handles zero.
    if (pclgat(objects.out(), values.out(), ier)) return *ier > 0 ? host::kFailed : host::kOk;
    if (pipspc::new_list(8, names, ier) || pipspc::new_list(8, keys, ier) || pipspc::new_list(4, value_lists, ier))
        return host::kFailed;
    const Code8 cat(std::string_view(category, category_len)), cls("PSPEC"), setup("SETUP");
    int count = 0;
    if (pipspc::list_count(objects.get(), &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        Code8 object, key;
        char value[kValueLen];
        if (pipspc::read_entry(objects.get(), i, object.data(), 8, ier) ||
            pipspc::read_entry(values.get(), i, value, sizeof value, ier) ||
            gj0pig(cls.data(), object.data(), setup.data(), ier, 8, 8, 8) ||
            gj0aka(object.data(), value, key.data(), ier, 8, sizeof value, 8))
            return host::kFailed;
        const std::string name = element_attribute(object.raw(), key.raw(), cat.raw());
        // Skipped before anything is appended, so names, keys and value lists stay aligned.
        if (name.empty()) continue;
        const Code8 n(name);
        int list = 0;
        if (pipspc::new_list(40, &list, ier)) return host::kFailed;
        if (pipspc::append_entry(*names, n.data(), 8, ier) || pipspc::append_entry(*keys, key.data(), 8, ier) ||
            pipspc::append_integer(*value_lists, list, ier)) {
            // The new list belongs to value_lists only once it has been appended, so until then it
            // has to be freed here.
            int e = 0;
            gusend(&list, &e);
            return host::kFailed;
        }
    }
    return host::kOk;
}

// Status carries both kinds of result: a positive value is an error and makes the call fail, while
// a negative one describes the group and returns normally.
int pclgeno(const int* source, const char* category, const int* records, int* status, std::size_t category_len) {
    *status = 0;
    int ier = 0;
    if (generate(*source, Code8(std::string_view(category, category_len)), *records, status, &ier) && ier > 0)
        *status = ier;
    return *status > 0 ? host::kFailed : host::kOk;
}

int pclseto(int* ier) {
    *ier = 0;
    int number = 0;
    const int read = 2, item = 30;
    // Item 30 of the settings is the catalogue number from which the four file names are formed.
    if (pladata(&read, &item, &number, nullptr, ier, 0)) return host::fail(ier, kNoSourceCatalogue);
    pipspc::OwnedList directories, areas, third;
    const host::Fixed<8> pro("PRO"), setup("SETUP"), kind("CATALOG"), blank;
    if (gj0frd(pro.data(), setup.data(), kind.data(), blank.data(), directories.out(), areas.out(), third.out(), ier, 8,
               8, 8, 8))
        return host::kFailed;
    int found = 0;
    if (pipspc::list_count(areas.get(), &found, ier)) return host::kFailed;
    // Without a catalogue area there is no directory to look in, which is reported like a missing
    // source catalogue.
    if (found == 0) return host::fail(ier, kNoSourceCatalogue);
    host::Fixed<80> directory;
    // Only the first directory found is used, even if there are several.
    if (pipspc::read_entry(directories.get(), 1, directory.data(), directory.size(), ier)) return host::kFailed;
    walk(std::string(directory.text()), number, ier);
    // The result of the walk is taken from ier rather than from its return value.
    return *ier != 0 ? host::kFailed : host::kOk;
}

}  // extern "C"
