// Lists of the process set-up for the piping modules: a standard's encoded and decoded values and
// a range of them, the standards and the piping classes, and the sizes that the dimension
// table gives for a size and a rating.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/extract/standard_tables.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/class_labels.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;

// The ier that pclrdsz gives when no PDTABLE object has the wanted name. A table that exists but
// has no row for the size and rating is not an error there: it leaves ier 0 and the list 0.
constexpr int kNoDimensionTable = 20002;
// Size of the identifier buffers handed to gj0rid and gj0puo, and the entry width of the list that
// pclcfn builds. The indent in pclcfn counts on buffer, line and list entry having this one width.
constexpr std::size_t kIdentifierLen = 72;

// The values of a standard's attribute column of a role, handed to *out; ier 1 no such standard,
// 2 no column or no values.
int role_values(const char* standard, const char* attribute, std::size_t standard_len, std::size_t attribute_len,
                std::string_view role, int* out, int* ier) {
    *ier = 0;
    *out = 0;
    // A local bracket, so that each early failure return below switches the document back through
    // the destructor. The other returns call close themselves, so that a refused switch-back is
    // reported in ier.
    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kFailed;
    const Code8 cls("STANDARD"), name(host::CharArg(standard, standard_len).raw()),
        att(host::CharArg(attribute, attribute_len).raw());
    const int one = 1, eight = 8;
    int object = 0;
    if (gtbsui(&one, cls.data(), &eight, name.data(), &object, ier, cls.size(), name.size())) return host::kFailed;
    // Object 0 means that the class has no standard of this name. ier gets its 1 only after close,
    // because close hands the same ier on to the host; the two cases of ier 2 below keep that
    // order as well.
    if (object == 0) {
        if (setup.close(ier)) return host::kFailed;
        *ier = 1;
        return host::kOk;
    }
    OwnedList columns, values;
    if (gtbssa(cls.data(), att.data(), role.data(), columns.out(), ier, cls.size(), att.size(), role.size()))
        return host::kFailed;
    int count = 0;
    // A columns handle of 0 counts as 0 entries, so an attribute without a column for the role and
    // an empty column list both end in ier 2.
    if (pipspc::list_count(columns.get(), &count, ier)) return host::kFailed;
    if (count == 0) {
        if (setup.close(ier)) return host::kFailed;
        *ier = 2;
        return host::kOk;
    }
    Code8 column;
    // When the role gives several columns, the first one is read and the rest are ignored.
    if (pipspc::read_entry(columns.get(), 1, column.data(), column.size(), ier)) return host::kFailed;
    if (gtbrae(&one, &object, att.data(), column.data(), values.out(), ier, att.size(), column.size()))
        return host::kFailed;
    if (pipspc::list_count(values.get(), &count, ier)) return host::kFailed;
    if (count == 0) {
        if (setup.close(ier)) return host::kFailed;
        *ier = 2;
        return host::kOk;
    }
    if (role == "pipe_dec" && att.text() == "PRJWALL") {
        // ptbr2c turns the list of reals into a new list that goes back into values. The old
        // handle has to move to its own owner first: values.out() frees whatever values still
        // holds, which would be the very list being converted.
        OwnedList reals(values.release());
        int width = -int(pipspc::kTextLen);
        Text40 work;
        ptbr2c(reals.ptr(), work.data(), &width, values.out(), work.size());
        if (reals.free(ier)) return host::kFailed;
    }
    // The values are released last. If freeing the columns or switching back fails, *out is still
    // 0 and the destructor of values frees the list, so the caller never gets a handle together
    // with a failure.
    if (columns.free(ier) || setup.close(ier)) return host::kFailed;
    *out = values.release();
    return host::kOk;
}

// The names (first 8 characters of their identifier texts) of the set-up's objects of a class,
// handed to *out; ier 1 when there is none.
int setup_names(std::string_view cls, int* out, int* ier) {
    *ier = 0;
    *out = 0;
    const Code8 kind("PROCESS"), c(cls);
    const int one = 1;
    int first = 0, document = 0, third = 0;
    // There is no ProcessSetup bracket here: the document number that psussm gives is passed to
    // gj0rid with each object instead.
    if (psussm(&one, kind.data(), &first, &document, &third, ier, kind.size())) return host::kFailed;
    OwnedList objects, names;
    if (psursd(&one, kind.data(), c.data(), objects.out(), ier, kind.size(), c.size())) return host::kFailed;
    int count = 0;
    if (pipspc::list_count(objects.get(), &count, ier)) return host::kFailed;
    // An empty class returns kOk with ier 1, so the return value alone does not tell whether *out
    // holds a list. pclstd and pclcls test ier for this and then put up no list.
    if (count == 0) {
        *ier = 1;
        return host::kOk;
    }
    if (pipspc::new_list(8, names.out(), ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        int object = 0, length = 0;
        char identifier[kIdentifierLen];
        if (pipspc::read_integer(objects.get(), i, &object, ier) ||
            gj0rid(&document, &object, identifier, &length, ier, sizeof identifier))
            return host::kFailed;
        // The clamp keeps the view inside the name's 8 characters: a length of 12 gives the first
        // 8, a length of 5 gives those 5, and a negative length counts as 0 instead of becoming a
        // huge size.
        const Code8 name(std::string_view(identifier, std::size_t(std::clamp(length, 0, 8))));
        if (pipspc::append_entry(names.get(), name.data(), name.size(), ier)) return host::kFailed;
    }
    if (objects.free(ier)) return host::kFailed;
    *out = names.release();
    return host::kOk;
}

// The names of a list as lines of 8 characters.
int name_lines(int list, std::vector<char>* lines, int* count, int* ier) {
    if (pipspc::list_count(list, count, ier)) return host::kFailed;
    // One flat run of cells without separators: entry i starts at (i - 1) * 8, so entry 3 begins
    // at offset 16. The block is sized from the list's own count before the entries are read into
    // it.
    lines->assign(std::size_t(*count) * 8, ' ');
    for (int i = 1; i <= *count; ++i)
        if (pipspc::read_entry(list, i, lines->data() + std::size_t(i - 1) * 8, 8, ier)) return host::kFailed;
    return host::kOk;
}

// The rows of the dimension values whose column holds the key (40 characters).
int rows_with(int object, std::string_view column, std::string_view key, std::vector<int>* rows, int* ier) {
    rows->clear();
    const Code8 att("PRJDVALS"), col(column);
    const Text40 k(key);
    // The search is given the full 40 characters as the key's length, so the key takes part with
    // its trailing blanks.
    const int one = 1, length = int(k.size());
    OwnedList found, second;
    if (gtbsae(&one, &object, att.data(), col.data(), k.data(), &length, found.out(), second.out(), ier, att.size(),
               col.size(), k.size()))
        return host::kFailed;
    int count = 0;
    // No match, whether as handle 0 or as an empty list, leaves rows empty and still returns kOk.
    // The second list of gtbsae is not read; its owner frees it.
    if (pipspc::list_count(found.get(), &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        int r = 0;
        if (pipspc::read_integer(found.get(), i, &r, ier)) return host::kFailed;
        rows->push_back(r);
    }
    return host::kOk;
}

// Finds the rows that match both rating and size, then collects their SIZE2, SIZE3 and SIZE4
// values in three text lists; the result is a list of those three handles in that order. With
// rated rows 2, 5, 7 and sized rows 5, 6, 7, rows 5 and 7 remain and each list gets two entries.
// Without a common row *out is not written, so the caller must preset it to 0.
int read_sizes(int table, std::string_view size, std::string_view rating, int* out, int* ier) {
    std::vector<int> rated, sized;
    if (rows_with(table, "RATG", rating, &rated, ier)) return host::kFailed;
    if (rated.empty()) return host::kOk;
    if (rows_with(table, "SIZE1", size, &sized, ier)) return host::kFailed;
    // The second search keeps only rows of the first.
    std::erase_if(sized, [&](int r) { return std::find(rated.begin(), rated.end(), r) == rated.end(); });
    if (sized.empty()) return host::kOk;
    OwnedList result, lists[3], columns[3];
    // Entries of 4 bytes, because the result holds list handles as integers; the three lists it
    // refers to hold 8-character texts.
    if (pipspc::new_list(4, result.out(), ier)) return host::kFailed;
    const char* names[3] = {"SIZE2", "SIZE3", "SIZE4"};
    const Code8 att("PRJDVALS");
    const int one = 1;
    for (int c = 0; c < 3; ++c) {
        const Code8 col(names[c]);
        if (pipspc::new_list(8, lists[c].out(), ier) ||
            gtbrae(&one, &table, att.data(), col.data(), columns[c].out(), ier, att.size(), col.size()))
            return host::kFailed;
    }
    for (int r : sized) {
        for (int c = 0; c < 3; ++c) {
            Text40 value;
            // A column that the table lacks has handle 0 and gives a blank value. The blank is
            // still appended, so that entry n of all three lists belongs to the same row.
            if (columns[c].get() > 0 && pipspc::read_entry(columns[c].get(), r, value.data(), value.size(), ier))
                return host::kFailed;
            if (pipspc::append_entry(lists[c].get(), value.data(), 8, ier)) return host::kFailed;
        }
    }
    for (auto& l : lists) {
        // Between release and append the handle has no owner, so a failed append must free it by
        // hand. The separate e keeps the append's error in ier.
        const int h = l.release();
        if (pipspc::append_integer(result.get(), h, ier)) {
            int e = 0;
            gusend(&h, &e);
            return host::kFailed;
        }
    }
    *out = result.release();
    return host::kOk;
}

}  // namespace

extern "C" {

// Hands out the values of the column with the role pipe_enc. The caller owns the list and must
// look at ier as well as the return value, since ier 1 and 2 come with kOk.
int pclenv(const char* standard, const char* attribute, int* list, int* ier, std::size_t standard_len,
           std::size_t attribute_len) {
    return role_values(standard, attribute, standard_len, attribute_len, "pipe_enc", list, ier);
}

// The same for the role pipe_dec. The conversion of PRJWALL from reals to texts applies to this
// role, so a caller gets wall values as text entries.
int pcldev(const char* standard, const char* attribute, int* list, int* ier, std::size_t standard_len,
           std::size_t attribute_len) {
    return role_values(standard, attribute, standard_len, attribute_len, "pipe_dec", list, ier);
}

// Looks for both ends among the encoded values and copies everything between them, ends included,
// in the order of the standard. The ends may come in either order: with values A, B, C, D, first C
// and last B give positions 3 and 2 and the range B, C.
int pclrng(const char* standard, const char* attribute, const char* first, const char* last, int* list, int* ier,
           std::size_t standard_len, std::size_t attribute_len, std::size_t first_len, std::size_t last_len) {
    *list = 0;
    OwnedList values;
    pclenv(standard, attribute, values.out(), ier, standard_len, attribute_len);
    // ier decides here, not the return value: an unknown standard or an empty column, which pclenv
    // reports with kOk, makes this routine fail.
    if (*ier) return host::kFailed;
    int size = 0, count = 0;
    if (gusinf(values.ptr(), &size, &count, ier)) return host::kFailed;
    // Both ends are brought to the entry width of the list before comparing. With a width of 8, an
    // end given as A becomes A and seven blanks, and a longer one is cut to its first 8
    // characters.
    const std::string want_first = std::string(host::Fixed<80>(std::string_view(first, first_len)).raw().substr(0, std::size_t(size)));
    const std::string want_last = std::string(host::Fixed<80>(std::string_view(last, last_len)).raw().substr(0, std::size_t(size)));
    int at_first = 0, at_last = 0;
    std::string entry(std::size_t(size), ' ');
    // Stops as soon as both ends are found. If a value occurs twice, its first position counts.
    for (int i = 1; i <= count && (at_first == 0 || at_last == 0); ++i) {
        if (pipspc::read_entry(values.get(), i, entry.data(), entry.size(), ier)) return host::kFailed;
        if (at_first == 0 && host::equal(entry, want_first)) at_first = i;
        if (at_last == 0 && host::equal(entry, want_last)) at_last = i;
    }
    // An end that is not among the values is no error: the list stays 0, ier stays 0 and the
    // return is kOk, so callers must be ready for handle 0.
    if (at_first == 0 || at_last == 0) return host::kOk;
    OwnedList range;
    if (pipspc::new_list(size, range.out(), ier)) return host::kFailed;
    for (int i = std::min(at_first, at_last); i <= std::max(at_first, at_last); ++i)
        if (pipspc::read_entry(values.get(), i, entry.data(), entry.size(), ier) ||
            pipspc::append_entry(range.get(), entry.data(), entry.size(), ier))
            return host::kFailed;
    if (values.free(ier)) return host::kFailed;
    *list = range.release();
    return host::kOk;
}

// Shows the names of the standards through pcllst, which gets them both as 8-character lines and
// as the list itself. The list must therefore live until pcllst has returned and is freed after
// it.
int pclstd(const int* mode, const char* owner, const int* panel, const int* list, const int* extra, const int* height,
           int* ier, std::size_t owner_len) {
    OwnedList names;
    if (setup_names("STANDARD", names.out(), ier)) return host::kFailed;
    if (*ier) return host::kOk;
    std::vector<char> lines;
    int count = 0;
    if (name_lines(names.get(), &lines, &count, ier)) return host::kFailed;
    const int columns = -1, width = 8, start = 0, offset = 0;
    pcllst(mode, owner, panel, list, &columns, &count, &width, &start, height, extra, lines.data(), &offset,
           names.ptr(), ier, owner_len, 8);
    if (*ier) return host::kFailed;
    return names.free(ier);
}

// The names of the PSPEC objects, cut to 8 characters as for the standards. The caller frees the
// list; ier 1 with kOk means that there are none.
int pclgcl(int* list, int* ier) { return setup_names("PSPEC", list, ier); }

// Reads the names into the caller's buffer, sorts them there and hands the buffer to pu9lsrc.
// lines must have room for 8 characters per name, and *count must not exceed the entries of the
// list. The buffer stays sorted afterwards while the list keeps its order, so line n and entry n
// need not be the same name.
int pclxxc(const int* mode, const char* owner, const int* panel, const int* list, const int* extra, const int* height,
           const int* names, char* lines, const int* count, int* ier, std::size_t owner_len) {
    for (int i = 1; i <= *count; ++i)
        if (pipspc::read_entry(*names, i, lines + std::size_t(i - 1) * 8, 8, ier)) return host::kFailed;
    std::vector<std::string> sorted;
    // The flat cells cannot be sorted in place as units of 8, so they are cut into strings, sorted
    // by byte value and copied back. Equal names are all kept.
    for (int i = 0; i < *count; ++i) sorted.emplace_back(lines + std::size_t(i) * 8, 8);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < *count; ++i) std::copy_n(sorted[std::size_t(i)].data(), 8, lines + std::size_t(i) * 8);
    const int columns = -1, width = 8, start = 0;
    return pu9lsrc(mode, owner, panel, list, &start, extra, height, count, &columns, &width, lines, ier, owner_len,
                   std::size_t(*count) * 8);
}

int pclcls(const int* mode, const char* owner, const int* panel, const int* list, const int* extra, const int* height,
           int* ier, std::size_t owner_len) {
    OwnedList names;
    if (pclgcl(names.out(), ier)) return host::kFailed;
    if (*ier) return host::kOk;
    int count = 0;
    if (pipspc::list_count(names.get(), &count, ier)) return host::kFailed;
    // The buffer is sized from the same count that pclxxc then reads by, since pclxxc does not
    // check the room itself. The count is at least 1 here, because an empty class has already
    // returned with ier 1.
    std::vector<char> lines(std::size_t(count) * 8, ' ');
    if (pclxxc(mode, owner, panel, list, extra, height, names.ptr(), lines.data(), &count, ier, owner_len))
        return host::kFailed;
    return names.free(ier);
}

// Gives pcla2s a length of 8 for each of the three texts, so a caller has to supply eight
// characters for each, blanks included.
int pcla2g(const char* first, const char* second, const char* third, const int* word, int* ier) {
    return pcla2s(first, second, third, word, ier, 8, 8, 8);
}

// Returns kOk whatever happens; a failure shows in ier alone, and *list is set only at the very
// end. A caller that tests just the return value would take a failure for an empty result.
int pclrdsz(const char* table, const char* size, const char* rating, int* list, int* ier, std::size_t table_len,
            std::size_t size_len, std::size_t rating_len) {
    *ier = 0;
    *list = 0;
    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kOk;
    const Code8 cls("PDTABLE");
    const Text40 name(std::string_view(table, table_len));
    int object = 0;
    if (ptbsnam(cls.data(), name.data(), &object, ier, cls.size(), name.size())) return host::kOk;
    // No explicit close on this way out: the destructor of setup switches back with an ier of its
    // own, so the code set here reaches the caller.
    if (object == 0) {
        *ier = kNoDimensionTable;
        return host::kOk;
    }
    const Code8 s(std::string_view(size, size_len)), r(std::string_view(rating, rating_len));
    int result = 0;
    if (read_sizes(object, s.raw(), r.raw(), &result, ier)) return host::kOk;
    // When the switch-back fails, the finished result is not handed out but goes to ibapil. That
    // call has its own e, so that ier still tells of the switch.
    if (setup.close(ier)) {
        int e = 0;
        ibapil(&result, &e);
        return host::kOk;
    }
    *list = result;
    return host::kOk;
}

// Lists the names of an object's components and, with mode 1, below each the names of its own
// components: A, then its parts indented, then B. Parts of parts are not followed. ier 1 with kOk
// means that the object itself has no components.
int pclcfn(const int* mode, const char* object, int* list, int* ier, std::size_t object_len) {
    *ier = 0;
    *list = 0;
    OwnedList components, names;
    const Code8 o(std::string_view(object, object_len));
    if (gj0pho(o.data(), components.out(), ier, o.size())) return host::kFailed;
    int count = 0;
    if (pipspc::list_count(components.get(), &count, ier)) return host::kFailed;
    if (count == 0) {
        *ier = 1;
        return host::kOk;
    }
    if (pipspc::new_list(int(kIdentifierLen), names.out(), ier)) return host::kFailed;
    // A component's own components follow it, indented by two blanks.
    const auto push = [&](const Code8& component, bool indented) {
        char name[kIdentifierLen];
        if (gj0puo(component.data(), name, ier, component.size(), sizeof name)) return host::kFailed;
        std::string line(kIdentifierLen, ' ');
        // The indent takes two of the 72 characters, so the first 70 of the name are kept and its
        // last two are dropped.
        if (indented) std::copy_n(name, kIdentifierLen - 2, line.begin() + 2);
        else std::copy_n(name, kIdentifierLen, line.begin());
        return pipspc::append_entry(names.get(), line.data(), line.size(), ier);
    };
    for (int i = 1; i <= count; ++i) {
        Code8 component;
        if (pipspc::read_entry(components.get(), i, component.data(), component.size(), ier) || push(component, false))
            return host::kFailed;
        if (*mode != 1) continue;
        OwnedList parts;
        if (gj0pho(component.data(), parts.out(), ier, component.size())) return host::kFailed;
        int n = 0;
        // A component without parts gives 0 here and simply adds no indented lines; ier 1 is kept
        // for the outermost object.
        if (pipspc::list_count(parts.get(), &n, ier)) return host::kFailed;
        for (int j = 1; j <= n; ++j) {
            Code8 part;
            if (pipspc::read_entry(parts.get(), j, part.data(), part.size(), ier) || push(part, true))
                return host::kFailed;
        }
    }
    if (components.free(ier)) return host::kFailed;
    *list = names.release();
    return host::kOk;
}

}  // extern "C"
