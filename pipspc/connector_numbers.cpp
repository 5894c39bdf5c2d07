// Three small numbers per connector of a part, read from the identifier texts of its connector
// objects at fixed columns.
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/extract/piping_tables.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

// Reads three one-digit numbers for connectors 1 to 8 out of the 72-character texts of a part's
// connector objects. The model's PTCNCTR objects are first cut down to those returned for the
// part, and then that list is scanned once per connector number for texts that name it. A
// connector without such a text answers 0 three times. The caller's three arrays must each have
// room for 8 values.
constexpr int kConnectors = 8;
constexpr std::size_t kConnectorTextLen = 72;

// The connector's number as its identifier text writes it in columns 18 to 42.
std::string connector_pattern(int c) { return "CNTRTP=PTCNCTR /CNTRID= " + std::to_string(c); }

// Columns count from 1, so column 52 is text[51], and a single character is converted.
int digit_at(std::string_view text, std::size_t column, int* value, int* ier) {
    const int one = 1;
    return pu6c2i(text.data() + column - 1, &one, value, ier, 1);
}

int read_numbers(int model, const char* part, int* first, int* second, int* third, int* ier) {
    const host::Fixed<8> cls("PTCNCTR");
    int group = 0;
    if (gtbsgr(&model, cls.data(), &group, ier, cls.size())) return host::kFailed;
    pipspc::OwnedList objects, owned, classes;
    if (group > 0) {
        const int two = 2;
        if (gtbwvo(&group, &two, objects.out(), ier)) return host::kFailed;
    }
    if (objects.get() > 0) {
        int count = 0, address = 0;
        if (egpilc(objects.ptr(), &count, &address, ier)) return host::kFailed;
        const char* names = count ? host::ptr_as<const char>(static_cast<host::A32>(address)) : "";
        if (gj0esx(&model, &count, names, part, owned.out(), classes.out(), ier, 8, 8)) return host::kFailed;
    }
    int count = 0;
    if (pipspc::list_count(owned.get(), &count, ier)) return host::kFailed;
    for (int c = 1; c <= kConnectors; ++c) {
        // Set before the scan, so that a connector without an object does not keep what the
        // caller's arrays held.
        first[c - 1] = second[c - 1] = third[c - 1] = 0;
        const std::string pattern = connector_pattern(c);
        for (int i = 1; i <= count; ++i) {
            int object = 0, length = 0;
            host::Fixed<kConnectorTextLen> text;
            pipspc::OwnedList extra;
            if (pipspc::read_integer(owned.get(), i, &object, ier) ||
                gtbrui(&model, &object, text.data(), &length, extra.out(), ier, text.size()) || extra.free(ier))
                return host::kFailed;
            // Columns 18 to 42 are 25 characters: 24 of fixed text and one digit. The comparison
            // is exact, so a connector number of two digits, 26 characters in all, could not match
            // here.
            if (text.raw().substr(17, 25) != pattern) continue;
            // A later connector object of the number overrides an earlier one.
            if (digit_at(text.raw(), 52, &first[c - 1], ier) || digit_at(text.raw(), 62, &second[c - 1], ier))
                return host::kFailed;
            third[c - 1] = 0;
            // Index 64 is column 65. A blank there means that no third number was written, and the
            // 0 set above stands; this also drops the third number of an earlier object.
            if (text.raw()[64] != ' ' && digit_at(text.raw(), 65, &third[c - 1], ier)) return host::kFailed;
        }
    }
    return host::kOk;
}

}  // namespace

extern "C" int pgprpc(const int* model, const char* part, int* first, int* second, int* third, int* ier,
                      std::size_t part_len) {
    *ier = 0;
    const host::Fixed<8> p(std::string_view(part, part_len));
    return read_numbers(*model, p.data(), first, second, third, ier);
}
