// Project tables of the process set-up found by name, their names listed, sizes tested against a
// standard's range and reals written as texts.
#include <cstdlib>
#include <vector>

#include "host/arena/arena.h"
#include "host/errors/errors.h"
#include "host/extract/standard_tables.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;

// These five characters reach the host without a terminator; their length goes by value after the
// other arguments, as the character arguments in the calls below also do.
const host::Fixed<5> kSetupApplication("SETUP");

// The objects of a class in the application "SETUP" of the current document, the class list
// dropped at once.
int setup_objects(const Code8& cls, OwnedList* objects, int* ier) {
    const int one = 1;
    OwnedList classes;
    if (gj0esx(&one, &one, cls.data(), kSetupApplication.data(), objects->out(), classes.out(), ier, cls.size(),
               kSetupApplication.size()))
        return host::kFailed;
    // The result of dropping the class list is the helper's own result, so objects may already
    // hold a list when a failure is reported.
    return classes.free(ier);
}

// Whether the object's name attributes hold the catalogue name and then the table name.
int names_match(int object, const Text40& catalogue, const Text40& name, bool* match, int* ier) {
    *match = false;
    // One buffer serves both reads: the catalogue has to be compared before the second read puts
    // the table name in its place.
    Text40 value;
    bool found = false;
    if (pipspc::first_text(object, "PRJTNAME", "CATNAME", &value, &found, ier)) return host::kFailed;
    // A missing or different catalogue is an answer and not an error: match is already false, and
    // the second read is saved.
    if (!found || value != catalogue) return host::kOk;
    if (pipspc::first_text(object, "PRJTNAME", "NAME", &value, &found, ier)) return host::kFailed;
    *match = found && value == name;
    return host::kOk;
}

// Every table of the class in the process set-up whose name attributes pass the filter (no
// catalogue: all, by "PRJBNAME"), its name appended to a new list.
int table_names(const Code8& cls, const Text40* catalogue, int* names, int* ier) {
    *names = 0;
    *ier = 0;
    const int one = 1;
    const Code8 kind("PROCESS");
    OwnedList objects, out;
    if (psursd(&one, kind.data(), cls.data(), objects.out(), ier, kind.size(), cls.size())) return host::kFailed;
    // No objects of the class is reported as ier 1 with a normal return and names left at 0, so a
    // caller has to look at ier as well as at the result.
    if (objects.get() <= 0) {
        *ier = 1;
        return host::kOk;
    }
    if (pipspc::new_list(int(pipspc::kTextLen), out.out(), ier)) return host::kFailed;
    int count = 0;
    if (pipspc::list_count(objects.get(), &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        int object = 0;
        if (pipspc::read_integer(objects.get(), i, &object, ier)) return host::kFailed;
        Text40 value;
        bool found = false;
        // With a catalogue, two attributes are read for each object and the catalogue one acts as
        // the filter; without one, a single read gives the name. Both branches leave the name in
        // value and its presence in found for the append below.
        if (catalogue) {
            if (pipspc::first_text(object, "PRJTNAME", "CATNAME", &value, &found, ier)) return host::kFailed;
            if (!found || value != *catalogue) continue;
            if (pipspc::first_text(object, "PRJTNAME", "NAME", &value, &found, ier)) return host::kFailed;
        } else if (pipspc::first_text(object, "PRJBNAME", "NAME", &value, &found, ier)) {
            return host::kFailed;
        }
        // An object without a name is passed over, so the list can be shorter than the object list
        // and its positions do not number the objects.
        if (found && pipspc::append_entry(out.get(), value.data(), value.size(), ier)) return host::kFailed;
    }
    if (objects.free(ier)) return host::kFailed;
    int kept = 0;
    if (pipspc::list_count(out.get(), &kept, ier)) return host::kFailed;
    // Only a filtered search treats an empty result as ier 1 and drops the list. Without a
    // catalogue the empty list itself is handed out, and the caller owns it as it would a filled
    // one.
    if (catalogue && kept == 0) {
        if (out.free(ier)) return host::kFailed;
        *ier = 1;
        return host::kOk;
    }
    *names = out.release();
    return host::kOk;
}

}  // namespace

extern "C" {

// Walks the objects in host order and stops at the first whose "PRJBNAME" name equals the wanted
// one, so of two tables with one name the earlier is returned. No match is told by object 0 with a
// normal return; ptbtini relies on this and makes its own code of it.
int ptbsnam(const char* cls, const char* name, int* object, int* ier, std::size_t cls_len, std::size_t name_len) {
    *object = 0;
    *ier = 0;
    const Code8 c(host::CharArg(cls, cls_len).raw());
    const Text40 wanted(host::CharArg(name, name_len).raw());
    OwnedList objects;
    if (setup_objects(c, &objects, ier)) return host::kFailed;
    int count = 0;
    if (pipspc::list_count(objects.get(), &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        int candidate = 0;
        if (pipspc::read_integer(objects.get(), i, &candidate, ier)) return host::kFailed;
        Text40 value;
        bool found = false;
        if (pipspc::first_text(candidate, "PRJBNAME", "NAME", &value, &found, ier)) return host::kFailed;
        if (found && value == wanted) {
            *object = candidate;
            break;
        }
    }
    return objects.free(ier);
}

// Works as ptbsnam does, but catalogue and name must both match on the same object, and a search
// without a match also sets ier to 1.
int ptbsnm2(const char* cls, const char* catalogue, const char* name, int* object, int* ier, std::size_t cls_len,
            std::size_t catalogue_len, std::size_t name_len) {
    *object = 0;
    *ier = 0;
    const Code8 c(host::CharArg(cls, cls_len).raw());
    const Text40 cat(host::CharArg(catalogue, catalogue_len).raw()), wanted(host::CharArg(name, name_len).raw());
    OwnedList objects;
    if (setup_objects(c, &objects, ier)) return host::kFailed;
    int count = 0;
    if (pipspc::list_count(objects.get(), &count, ier)) return host::kFailed;
    for (int i = 1; i <= count && *object == 0; ++i) {
        int candidate = 0;
        bool match = false;
        if (pipspc::read_integer(objects.get(), i, &candidate, ier) ||
            names_match(candidate, cat, wanted, &match, ier))
            return host::kFailed;
        if (match) *object = candidate;
    }
    if (objects.free(ier)) return host::kFailed;
    if (*object == 0) *ier = 1;
    return host::kOk;
}

// No length comes with cls, so exactly eight characters are read from it; a shorter class name has
// to be blank-filled by the caller.
int ptbtnam(const char* cls, int* names, int* ier) {
    return table_names(Code8(std::string_view(cls, 8)), nullptr, names, ier);
}

int ptbtnm2(const char* cls, const char* catalogue, int* names, int* ier, std::size_t catalogue_len) {
    const Text40 cat(host::CharArg(catalogue, catalogue_len).raw());
    return table_names(Code8(std::string_view(cls, 8)), &cat, names, ier);
}

// Answers 1 if the size lies in the range and 0 if not. The order is that of the standard's own
// "ENC_SIZE" column, not of numbers or letters. Blank bounds are filled with the first and last
// code, which are written back to the caller.
int ptbprjs(const char* standard, char* lower, char* upper, const char* size, std::size_t standard_len,
            std::size_t lower_len, std::size_t upper_len, std::size_t size_len) {
    const Code8 s(host::CharArg(size, size_len).raw());
    Code8 low(host::CharArg(lower, lower_len).raw()), high(host::CharArg(upper, upper_len).raw());
    if (s == low || s == high) return 1;
    // The size already differs from both bounds here, so a range of one single code cannot contain
    // it and the standard need not be read.
    if (low == high && !low.text().empty()) return 0;
    // The error code stays local: a standard that is missing or cannot be read gives 0, the same
    // answer as a size outside the range.
    int ier = 0, length = 0, object = 0;
    const Code8 name(host::CharArg(standard, standard_len).raw()), cls("STANDARD");
    const int one = 1;
    if (pu6lch(name.data(), &length, &ier, name.size())) return 0;
    if (gtbsui(&one, cls.data(), &length, name.data(), &object, &ier, cls.size(), name.size()) || object == 0)
        return 0;
    OwnedList codes;
    const Code8 att("PRJSIZE"), col("ENC_SIZE");
    if (gtbrae(&one, &object, att.data(), col.data(), codes.out(), &ier, att.size(), col.size()) ||
        codes.get() <= 0)
        return 0;
    int count = 0, address = 0, width = 0, entries = 0;
    if (egpilc(codes.ptr(), &count, &address, &ier) || count < 1) return 0;
    if (gusinf(codes.ptr(), &width, &entries, &ier) || width < 1) return 0;
    const char* base = host::ptr_as<const char>(static_cast<host::A32>(address));
    const auto code = [&](int i) {
        // Entries lie width bytes apart and only their first eight count: with a width of 40,
        // entry 3 starts at byte 80. A narrower entry is taken at its own width, so the next one
        // is not read into it.
        return Code8(std::string_view(base + std::size_t(i - 1) * std::size_t(width), std::min(width, 8)));
    };
    if (low.text().empty()) {
        low = code(1);
        host::CharOut(lower, lower_len).assign(low.raw());
    }
    if (high.text().empty()) {
        high = code(count);
        host::CharOut(upper, upper_len).assign(high.raw());
    }
    int from = 0;
    for (int i = 1; i <= count && from == 0; ++i)
        if (code(i) == low) from = i;
    // A lower bound that the standard does not list, or that is its last code, leaves nothing to
    // scan.
    if (from == 0 || from == count) return 0;
    // With the codes 1, 2, 3, 4 and the range 2 to 4, from is 2; size 3 is met at once and gives
    // 1, while size 1 is not met before the upper bound and gives 0.
    for (int i = from + 1; i <= count; ++i) {
        const Code8 c = code(i);
        if (c == s) return 1;
        if (c == high) return 0;
    }
    return 0;
}

// The sign of width is dropped and the result handed back, so -16 becomes 16 and is the entry
// width of the new list. The return value is 0 on every path; texts tells whether a list was made.
int ptbr2c(const int* reals, char* text, int* width, int* texts, std::size_t text_len) {
    *texts = 0;
    *width = std::abs(*width);
    int ier = 0;
    if (pipspc::new_list(*width, texts, &ier)) return 0;
    int count = 0;
    if (pipspc::list_count(*reals, &count, &ier)) return 0;
    // This Fortran format asks for sixteen characters with four decimals: 12.5 becomes 12.5000
    // behind nine blanks.
    const host::Fixed<7> format("(F16.4)");
    for (int i = 1; i <= count; ++i) {
        double value = 0;
        // A real that cannot be read is left out and the loop goes on, so the texts can be fewer
        // than the reals.
        if (pipspc::read_real(*reals, i, &value, &ier)) continue;
        host::pad(text, text_len);
        int status = 0;
        pu6r2c(&value, format.data(), text, &status, format.size(), text_len);
        pipspc::append_entry(*texts, text, text_len, &ier);
    }
    return 0;
}

}  // extern "C"
