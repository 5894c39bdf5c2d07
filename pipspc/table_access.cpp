// The table readers' common access to host lists, columns and the process set-up.
#include "pipspc/table_access.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "host/extract/standard_tables.h"
#include "host/objects/class_labels.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "host/extract/standard_tables.h"
#include "pipspc/pipspc.h"

namespace pipspc {

// Leaves the owner empty, so a second call does nothing. Handles of 0 or less never reach the
// host.
void OwnedList::reset() {
    if (h_ > 0) {
        int scratch = 0;
        gusend(&h_, &scratch);
    }
    h_ = 0;
}

int OwnedList::free(int* ier) {
    if (h_ <= 0) {
        h_ = 0;
        return host::kOk;
    }
    const int h = h_;
    // Cleared before the host is asked, so that the destructor does not try the same handle again
    // after a refusal. With nothing held, ier is not touched.
    h_ = 0;
    return gusend(&h, ier);
}

int list_count(int list, int* count, int* ier) {
    *count = 0;
    if (list <= 0) return host::kOk;
    int size = 0;
    return gusinf(&list, &size, count, ier);
}

// gusrea writes a whole entry of the list's width whatever n is, so the entry is read into a
// buffer of that width and then fitted into out. A 4-byte entry read into 8 bytes gets four blanks
// behind it; a 40-byte entry read into 8 bytes keeps its first 8.
int read_entry(int list, int i, char* out, std::size_t n, int* ier) {
    int size = 0, count = 0;
    if (gusinf(&list, &size, &count, ier)) return host::kFailed;
    std::vector<char> entry(std::size_t(std::max(size, 0)));
    if (gusrea(&list, &i, entry.data(), ier)) return host::kFailed;
    host::pad(out, n);
    std::memcpy(out, entry.data(), std::min(n, entry.size()));
    return host::kOk;
}

int read_integer(int list, int i, int* value, int* ier) {
    unsigned char word[4] = {};
    // The list must have entries of 4 bytes, stored with the high byte first: 00 00 01 02 is 258.
    // A narrower entry would be filled up with blanks, and those would become part of the number.
    if (read_entry(list, i, reinterpret_cast<char*>(word), sizeof word, ier)) return host::kFailed;
    *value = static_cast<int>(host::load_be32(word));
    return host::kOk;
}

int read_real(int list, int i, double* value, int* ier) {
    unsigned char word[8] = {};
    // The same rule as for integers, with entries of 8 bytes.
    if (read_entry(list, i, reinterpret_cast<char*>(word), sizeof word, ier)) return host::kFailed;
    *value = host::load_be_f64(word);
    return host::kOk;
}

int append_entry(int list, const char* bytes, std::size_t n, int* ier) {
    int size = 0, count = 0;
    if (gusinf(&list, &size, &count, ier)) return host::kFailed;
    // guspus takes an entry of the list's full width, so the bytes go through a buffer of that
    // width; its blanks pad a shorter value.
    std::vector<char> entry(std::size_t(std::max(size, 0)), ' ');
    std::memcpy(entry.data(), bytes, std::min(n, entry.size()));
    int at = 0;
    return guspus(&list, entry.data(), &at, ier);
}

int append_integer(int list, int value, int* ier) {
    unsigned char word[4];
    // The counterpart of read_integer, in the same byte order. The list should be made with
    // new_list(4, ...), as a wider entry would get blanks behind the number.
    host::store_be32(word, static_cast<std::uint32_t>(value));
    return append_entry(list, reinterpret_cast<const char*>(word), sizeof word, ier);
}

int new_list(int width, int* list, int* ier) {
    *list = 0;
    // A failed call sets the handle back to 0, whatever gusini left there. An OwnedList that
    // passed its out() then has nothing to free.
    if (gusini(&width, list, ier)) {
        *list = 0;
        return host::kFailed;
    }
    return host::kOk;
}

int first_text(int object, std::string_view attribute, std::string_view column, Text40* value, bool* found,
               int* ier) {
    *found = false;
    *value = Text40();
    const int one = 1;
    const Code8 a(attribute), c(column);
    OwnedList list;
    if (gtbrae(&one, &object, a.data(), c.data(), list.out(), ier, a.size(), c.size())) return host::kFailed;
    int count = 0;
    if (list_count(list.get(), &count, ier)) return host::kFailed;
    // Covers both a missing list and an empty one. This is a success with found false and the
    // value blank, so the caller has to test found.
    if (count < 1) return list.free(ier);
    if (read_entry(list.get(), 1, value->data(), value->size(), ier)) return host::kFailed;
    *found = true;
    return list.free(ier);
}

int object_by_name(std::string_view cls, std::string_view name, int* object, int* ier) {
    *object = 0;
    const Code8 c(cls), n(name.substr(0, std::min<std::size_t>(8, name.size())));
    int length = 0;
    const int one = 1;
    // The search gets the length without trailing blanks: a name ABC in its field of 8 is looked
    // up with length 3. A name of more than 8 characters has been cut before that.
    if (pu6lch(n.data(), &length, ier, n.size())) return host::kFailed;
    return gtbsui(&one, c.data(), &length, n.data(), object, ier, c.size(), n.size());
}

// List i belongs to the i-th name given. The vector gets its full size at once because an
// OwnedList can be neither copied nor moved into place. When a column fails, the lists obtained so
// far stay in *lists and are freed with it.
int read_columns(int object, std::string_view attribute, std::initializer_list<const char*> columns,
                 std::vector<OwnedList>* lists, int* ier) {
    *lists = std::vector<OwnedList>(columns.size());
    const Code8 a(attribute);
    const int one = 1;
    std::size_t i = 0;
    for (const char* name : columns) {
        const Code8 c(name);
        if (gtbrae(&one, &object, a.data(), c.data(), (*lists)[i++].out(), ier, a.size(), c.size()))
            return host::kFailed;
    }
    return host::kOk;
}

int value_code(int mode, std::string_view standard, std::string_view attribute, std::string_view value, Code8* code,
               int* ier) {
    *code = Code8();
    // Tested before the mode, so a blank value is accepted with any mode, even one that would
    // otherwise give ier 5.
    if (host::rtrim(value).empty()) return host::kOk;
    if (mode == 1) {
        *code = Code8(value.substr(0, std::min<std::size_t>(8, value.size())));
        return host::kOk;
    }
    if (mode != 2) {
        *ier = 5;
        return host::kOk;
    }
    const Code8 s(standard.substr(0, std::min<std::size_t>(8, standard.size()))), a(attribute);
    // The integer and real keys are passed as 0, so the value counts through its text. design_code
    // is the variant that also fills the number keys.
    const int zero = 0;
    const double none = 0;
    return pcld2e(s.data(), a.data(), &zero, &none, value.data(), code->data(), ier, s.size(), a.size(), value.size(),
                  code->size());
}

int narrow_rows(int object, std::string_view attribute, std::string_view column, const Text40& key,
                bool all_rows, std::vector<int>* rows, int* ier) {
    const int one = 1, key_len = int(key.size());
    const Code8 a(attribute), c(column);
    OwnedList found, second;
    if (gtbsae(&one, &object, a.data(), c.data(), key.data(), &key_len, found.out(), second.out(), ier, a.size(),
               c.size(), key.size()))
        return host::kFailed;
    int count = 0;
    if (list_count(found.get(), &count, ier)) return host::kFailed;
    // The selection is copied and sorted for the binary search, so the caller's rows may be in any
    // order. With rows 7, 2 and found rows 2, 5, 7 the result is 2, 7. *rows is replaced only
    // after every found row has been read, so a failed read leaves it as it was.
    std::vector<int> kept, sorted(*rows);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 1; i <= count; ++i) {
        int row = 0;
        if (read_integer(found.get(), i, &row, ier)) return host::kFailed;
        if (all_rows || std::binary_search(sorted.begin(), sorted.end(), row)) kept.push_back(row);
    }
    *rows = std::move(kept);
    if (found.free(ier)) return host::kFailed;
    return second.free(ier);
}

int design_code(const Code8& standard, std::string_view attribute, const Text40& value, Code8* code, int* ier) {
    const Code8 att(attribute);
    const std::string number(host::trim(value.raw()));
    int integer = 0;
    double real = 0;
    if (!number.empty()) {
        char* end = nullptr;
        const double d = std::strtod(number.c_str(), &end);
        // The whole text has to read as a finite number: 150 gives integer 150 and real 150, 2.5
        // gives real 2.5 and integer 0, and 150LB leaves both at 0.
        if (end == number.c_str() + number.size() && std::isfinite(d)) {
            real = d;
            // The range is tested before the cast, because casting a double outside the range of
            // int is undefined.
            if (d >= -2147483648.0 && d <= 2147483647.0 && d == std::floor(d)) integer = static_cast<int>(d);
        }
    }
    return pcld2e(standard.data(), att.data(), &integer, &real, value.data(), code->data(), ier, standard.size(),
                  att.size(), value.size(), code->size());
}

int current_object(std::string_view cls, int* object, int* ier) {
    *object = 0;
    const int one = 1;
    const Code8 c(cls);
    char name[72];
    int length = 0;
    // Each call needs the result of the one before: the name for the class, its length without
    // trailing blanks, then the object with that name. The chain stops at the first failure.
    if (gj0puo(c.data(), name, ier, c.size(), sizeof name) || pu6lch(name, &length, ier, sizeof name) ||
        gtbsui(&one, c.data(), &length, name, object, ier, c.size(), sizeof name))
        return host::kFailed;
    return host::kOk;
}

// The two lists run in parallel: name i belongs to the value list at entry i of values. The
// handles handed out are still entries of values too, so freeing them here and through values
// would free them twice.
int pick_columns(int names, int values, const std::vector<std::string>& wanted, std::vector<int>* lists, int* ier) {
    lists->assign(wanted.size(), 0);
    if (names <= 0) return host::kOk;
    int n = 0, address = 0;
    if (egpilc(&names, &n, &address, ier)) return host::kFailed;
    // The names are read straight from the list's storage as 8-character cells one after another,
    // hence the step of 8. The list of names must therefore have entries 8 wide and stay alive
    // during the loop.
    const char* at = n ? host::ptr_as<const char>(static_cast<host::A32>(address)) : nullptr;
    for (int i = 1; i <= n; ++i, at += 8) {
        const Code8 column(std::string_view(at, 8));
        for (std::size_t w = 0; w < wanted.size(); ++w)
            if ((*lists)[w] == 0 && column == Code8(wanted[w]) && read_integer(values, i, &(*lists)[w], ier))
                return host::kFailed;
    }
    return host::kOk;
}

void debug_text(std::string_view text) { ibbdbt(text.data(), text.size()); }

int failure_exit(host::Bracket& bracket, std::string_view exit_text, int point, int* ier) {
    // ier and point share one number: ier 3 at point 7 gives 60000307. Points must stay below 100,
    // or they run into the digits of ier.
    int code = 60000000 + 100 * *ier + point;
    const host::Fixed<13> text(exit_text);
    const int n = 13;
    bftier(&code, text.data(), &n, text.size());
    debug_text("ERR");
    const int stands = giufin(ier);
    (void)bracket;
    return stands;
}

// Does nothing after an explicit close or a failed open. The kept error is declared before the
// call, so that it spans the switch-back.
ProcessSetup::~ProcessSetup() {
    if (!open_) return;
    const host::KeptError kept;
    int scratch = 0;
    close(&scratch);
}

int ProcessSetup::open(int* ier, int context) {
    context_ = context;
    const host::Fixed<8> kind("PROCESS");
    int first = 0, third = 0;
    if (psussm(&context_, kind.data(), &first, &document_, &third, ier, kind.size())) return host::kFailed;
    if (gj0eox(&context_, &document_, &previous_, ier)) return host::kFailed;
    // Set only when both host calls have succeeded, so that a failed open leaves nothing for the
    // destructor to undo. The context is stored because close has to pass the same one.
    open_ = true;
    return host::kOk;
}

int ProcessSetup::close_keeping(int* ier) {
    int own = 0;
    // close writes into its own variable, so an outcome such as ier 1 for a missing standard
    // survives a switch-back that works.
    if (close(&own)) return host::fail(ier, own);
    return host::kOk;
}

int ProcessSetup::close(int* ier) {
    if (!open_) return host::kOk;
    // Cleared first, so that a refused switch is not tried again by the destructor.
    open_ = false;
    // The same call as in open with the two documents exchanged: previous_ becomes current and
    // document_ receives the one it replaces.
    return gj0eox(&context_, &previous_, &document_, ier);
}

}  // namespace pipspc
