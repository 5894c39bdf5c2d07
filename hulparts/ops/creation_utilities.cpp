// Utilities of part creation: a new plate's limit names brought in line with its limit objects,
// an object without usable graphics cleaned away, and a vector turned about an axis.
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/kernel/curve_ends.h"
#include "host/kernel/frame_transforms.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/part_creation.h"
#include "host/ship/part_refresh.h"
#include "host/ship/ship_services.h"
#include "hulparts/field_tables.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace creation_utilities {
namespace {

// Entry g of key 1 in the record describes one limit, and fields 229 and 82 are read from that
// same entry g: the first finds its object, the second gives the name to replace.
constexpr int kLimitKey = 1, kConnectionWord = 229, kLimitName = 82;
// A rename item is the old name followed by the new one, so kItemChars must stay twice kNameChars:
// the table splits each item at character 16.
constexpr std::size_t kNameChars = 16, kItemChars = 32;
// The angle handed to sh2cori is in radians while gstcla is given degrees: 1.5707963 becomes 90.
constexpr double kDegreesPerRadian = 57.295779513082316;

// A text value of entry g of key 1 (blank when the entry or the value is absent).
int limit_text(const int* pile, const int* stack, int g, int field, host::Fixed<hulparts::kValueLen>& text,
               int* ier) {
    const int one = 1, key = kLimitKey;
    int type = 0, length = 0, integer = 0;
    double real = 0;
    if (j70xrea(pile, stack, &g, &key, &one, &field, &type, text.data(), &length, &real, &integer, ier, text.size()))
        return host::kFailed;
    // A value that is not there is no error here: its code is cleared so that the caller can go on
    // to the next entry.
    if (*ier == hulparts::kErrNotFound) *ier = 0;
    // Only type 3 carries text. Anything else, a missing value included, comes back blank, which
    // is what majl tests for.
    if (type != 3) text = {};
    return host::kOk;
}

// The type letter of a field as its descriptor gives it (the first character of its second word;
// blank for a field outside the dictionary or a descriptor without one).
int type_letter(int field, char* letter, int* ier) {
    *letter = ' ';
    // Guards the index below: field 1 reads element 0 of the descriptor table, and a field of 0 or
    // less would read ahead of it.
    if (field < 1 || field > hulparts::kFields) return host::kOk;
    host::Fixed<hulparts::kDescriptorLen> d(hulparts::kDescriptors[std::size_t(field - 1)]);
    std::array<char, host::ship::kMaxWords * host::ship::kWordLen> words{};
    std::array<int, host::ship::kMaxWords> lengths{};
    const int len = static_cast<int>(d.size());
    int count = 0;
    if (j70xgw(d.data(), &len, words.data(), lengths.data(), &count, ier, d.size(), host::ship::kWordLen))
        return host::kFailed;
    // The words lie in slots of kWordLen characters, so the second word's first character stands
    // at index kWordLen.
    if (count >= 2 && lengths[1] > 0) *letter = words[host::ship::kWordLen];
    return host::kOk;
}

// The rename table in host character arrays: n items of an old and a new name of 16 each.
struct RenameTable {
    // The offset counts whole items of 32 characters from the table anchor, not bytes. With offset
    // 5, item(2) begins 224 bytes after the anchor.
    int handle = 0, offset = 0, filled = 0;
    char* item(int i) const {
        auto* base = static_cast<const unsigned char*>(host::table_anchor());
        return reinterpret_cast<char*>(const_cast<unsigned char*>(base)) +
               kItemChars * (std::size_t(offset) + std::size_t(i));
    }
    // Both views look straight into the table's storage and must not be used after release().
    std::string_view old_name(int i) const { return {item(i), kNameChars}; }
    std::string_view new_name(int i) const { return {item(i) + kNameChars, kNameChars}; }
    // Uses an error word of its own, so the caller's code survives, and zeroes the handle, so a
    // second call or a table never allocated does nothing.
    void release() {
        int scratch = 0;
        if (handle) giares(&handle, &scratch);
        handle = 0;
    }
};

// Rewrites the text values of one entry's value stack that name an old limit.
int rename_in_entry(int values, const RenameTable& table, int* ier) {
    // Every entry is copied to a second stack, renamed where needed, and the original is refilled
    // only if a name changed. The handle stays the same, so the word in the position stack that
    // leads here remains valid.
    int size = 0, count = 0;
    if (gusinf(&values, &size, &count, ier)) return host::kFailed;
    if (count == 0) return host::kOk;
    // An entry is read into a buffer of kEntryLen bytes, so a stack with another item size is
    // refused before any read. An empty stack has already returned, whatever its size.
    if (size != hulparts::kEntryLen) {
        hulparts::set_code(ier, hulparts::kErrBadRequest);
        return host::kFailed;
    }
    hulparts::OwnedStack rewritten;
    if (gusini(&size, &rewritten.handle, ier)) return host::kFailed;
    bool changed = false;
    for (int i = 1; i <= count; ++i) {
        hulparts::Entry e;
        e.bytes.fill(' ');
        if (gusrea(&values, &i, e.bytes.data(), ier)) return host::kFailed;
        char letter = ' ';
        if (type_letter(e.field(), &letter, ier)) return host::kFailed;
        // Only fields whose descriptor gives the letter A take part; a text in another field stays
        // as it is even if it equals an old limit name.
        if (letter == 'A') {
            const std::string_view slot = e.text().substr(0, kNameChars);
            // The first match ends the search, so a text is renamed once at most. With the pairs
            // P1 to P2 and P2 to P1, a text P1 becomes P2 and is not turned back.
            for (int k = 0; k < table.filled; ++k) {
                if (slot != table.old_name(k)) continue;
                e.set_text(table.new_name(k));
                changed = true;
                break;
            }
        }
        int at = 0;
        // Unchanged entries are pushed too: the new stack has to hold the whole list in its old
        // order, as it replaces the original.
        if (guspus(&rewritten.handle, e.bytes.data(), &at, ier)) return host::kFailed;
    }
    if (!changed) return host::kOk;
    // The original is emptied first so that the copied entries take the place of the old ones.
    return gusemp(&values, ier) || j70xcop(&rewritten.handle, &values, ier) ? host::kFailed : host::kOk;
}

int majl(const int* model, const int* pile, const int* stack, const int* limits, RenameTable& table, int* ier) {
    int n = 0;
    if (*limits != 0) {
        int size = 0;
        if (gusinf(limits, &size, &n, ier)) return host::kFailed;
    }
    // One item per limit is enough: the pairing loop takes n steps and adds at most one item in
    // each. Without limits nothing is allocated and filled stays 0.
    if (n > 0) {
        const int item = static_cast<int>(kItemChars);
        if (gialcn(host::table_anchor(), &item, &n, &table.handle, &table.offset, ier)) return host::kFailed;
    }
    if (sh2ctri(pile, stack, ier)) return host::kFailed;
    if (j70dcy("SH2MAJL ", pile, stack, ier, 8)) return host::kFailed;

    // The vector counts from 0 and the host stack from 1, hence the k - 1 wherever an object is
    // fetched.
    std::vector<int> objects;
    for (int k = 1; k <= n; ++k) {
        int o = 0;
        if (hulparts::read_word(*limits, k, &o, ier)) return host::kFailed;
        objects.push_back(o);
    }
    // The first object whose connection word some limit entry carries starts the pairing.
    int k0 = 0, g0 = 0;
    for (int k = 1; k <= n && k0 == 0; ++k) {
        const int o = objects[std::size_t(k - 1)];
        host::Name8 cls, type, word;
        int w1 = 0, w2 = 0;
        if (gj0erx(model, &o, cls.data(), type.data(), ier, cls.size(), type.size()) ||
            gj7rlifo(model, &o, cls.data(), word.data(), &w1, &w2, ier, cls.size(), word.size()))
            return host::kFailed;
        // A blank connection word would match any entry that lacks field 229, since limit_text
        // returns blank for it, and the pairing would start at the wrong place.
        if (word.text().empty()) continue;
        for (int g = 1; g <= n; ++g) {
            host::Fixed<hulparts::kValueLen> t;
            if (limit_text(pile, stack, g, kConnectionWord, t, ier)) return host::kFailed;
            if (t.raw().substr(0, 8) == word.raw()) {
                k0 = k, g0 = g;
                break;
            }
        }
    }
    // One matching pair fixes the whole pairing, as objects and entries are taken to follow each
    // other in the same cyclic order. Without a match nothing is renamed.
    if (k0 != 0) {
        int k = k0;
        for (int step = 0; step < n; ++step) {
            // Both counters wrap round. With n = 4, g0 = 3 and k0 = 2, the entries 3, 4, 1, 2 are
            // paired with the objects 2, 3, 4, 1.
            const int g = (g0 - 1 + step) % n + 1;
            host::Fixed<hulparts::kValueLen> old;
            if (limit_text(pile, stack, g, kLimitName, old, ier)) return host::kFailed;
            if (k > n) k = 1;
            host::Fixed<72> identifier;
            int length = 0;
            const int o = objects[std::size_t(k - 1)];
            if (j70ride(model, &o, identifier.data(), &length, ier, identifier.size())) return host::kFailed;
            // Advanced ahead of the blank test, so an entry that is skipped still uses up its
            // object and the later pairs stay in step.
            ++k;
            // An entry missing from the record has no name to replace: a blank old name would
            // rename every blank text.
            if (old.raw().substr(0, kNameChars).find_first_not_of(' ') == std::string_view::npos) continue;
            std::array<char, kItemChars> work{};
            std::memcpy(work.data(), old.data(), kNameChars);
            // Only the first 16 of the identifier's 72 characters become the new name.
            std::memcpy(work.data() + kNameChars, identifier.data(), kNameChars);
            const int len = static_cast<int>(kItemChars);
            if (gumcop(work.data(), table.item(table.filled), &len, ier)) return host::kFailed;
            // Counted only once the copy has succeeded, so items below filled are complete.
            ++table.filled;
        }
    }
    if (table.filled == 0) return host::kOk;
    int size = 0, positions = 0;
    if (gusinf(pile, &size, &positions, ier)) return host::kFailed;
    // The pile gives just the number of positions; the word at each position of the stack is the
    // handle of a value stack, 0 where there is none.
    for (int p = 1; p <= positions; ++p) {
        int values = 0;
        if (hulparts::read_word(*stack, p, &values, ier)) return host::kFailed;
        if (values != 0 && rename_in_entry(values, table, ier)) return host::kFailed;
    }
    return host::kOk;
}

int cgeo(const int* model, const int* object, int* deleted, hulparts::OwnedStack& related,
         hulparts::OwnedStack& types, hulparts::OwnedStack& geometry, int* ier) {
    host::Name8 cls, type;
    if (gj0erx(model, object, cls.data(), type.data(), ier, cls.size(), type.size())) return host::kFailed;
    const int one = 1;
    if (gj0rse1(model, object, cls.data(), "HAS     ", "HAS_GRPH", &one, "F2PLAGRR", &related.handle, &types.handle,
                ier, cls.size(), 8, 8, 8))
        return host::kFailed;
    // The object counts as empty at the first of four findings: no related stack, a stack without
    // items, no geometry stack for the first related object, or a geometry stack without items.
    bool empty = related.handle == 0;
    if (!empty) {
        int size = 0, count = 0;
        if (gusinf(&related.handle, &size, &count, ier)) return host::kFailed;
        empty = count == 0;
    }
    if (!empty) {
        int first = 0;
        // Only the first related object is looked at; its geometry alone decides.
        if (hulparts::read_word(related.handle, 1, &first, ier) || gj0gsg(model, &first, &geometry.handle, ier))
            return host::kFailed;
        empty = geometry.handle == 0;
        if (!empty) {
            int size = 0, count = 0;
            if (gusinf(&geometry.handle, &size, &count, ier)) return host::kFailed;
            empty = count == 0;
        }
    }
    if (!empty) return host::kOk;
    const int option = 0;
    if (gj0edx(model, object, cls.data(), &option, ier, cls.size())) return host::kFailed;
    *deleted = 1;
    return host::kOk;
}

// The temporary elements of a turn, erased in the order they were made.
struct TurnElements {
    const int* model;
    std::array<int, 6> e{};  // A, B, L1, L2, P0, P1
    int erase(int* ier) {
        // A handle is zeroed once its element is gone, so the destructor takes up only what a
        // failure left behind.
        for (int& h : e) {
            if (h != 0 && gieras(model, &h, ier)) return host::kFailed;
            h = 0;
        }
        return host::kOk;
    }
    ~TurnElements() {
        // The errors of this clean-up go to a scratch word, so the code that caused an early
        // return is kept.
        int scratch = 0;
        for (int h : e)
            if (h != 0) gieras(model, &h, &scratch);
    }
};

int cori(const int* model, const double* a, const double* b, const double* angle, double* v, int* ier) {
    TurnElements t{model};
    // The names are references into the array, so an element is covered by the destructor as soon
    // as a call has filled in its handle.
    auto& [pa, pb, l1, l2, p0, p1] = t.e;
    const double degrees = *angle * kDegreesPerRadian;
    // The vector is turned as a line from a to a + v. With a at the origin, b = (0, 0, 1) and v =
    // (1, 0, 0), a quarter turn about the line from a to b leaves v along the second axis.
    const double q[3] = {a[0] + v[0], a[1] + v[1], a[2] + v[2]};
    const int one = 1, zero = 0;
    int unused = 0, rotation = 0, extra = 0, l3 = 0;
    if (giwpt(model, a, &pa, ier) || giwpt(model, b, &pb, ier) || gcwln(model, a, &one, b, &one, &l1, ier) ||
        gcwln(model, a, &one, q, &one, &l2, ier) ||
        gstcla(model, &l1, &degrees, &zero, &unused, &rotation, &one, ier))
        return host::kFailed;
    // The rotation is an element of its own: it goes once the line is turned.
    const int three = 3;
    const int turned = gsegel(model, &one, &three, &rotation, &l2, &zero, &extra, &l3, ier);
    // Erased before the outcome is looked at, so that it goes on failure as well, and with its own
    // word so that ier still tells why the turn failed.
    int scratch = 0;
    gieras(model, &rotation, &scratch);
    if (turned) return host::kFailed;
    std::array<double, 3> s{}, e{};
    if (gsoill(model, &l3, &zero, &p0, &zero, &p1, ier) || hulparts::point_coordinates(model, p0, s, ier) ||
        hulparts::point_coordinates(model, p1, e, ier))
        return host::kFailed;
    // The difference of the turned ends drops the position and keeps the direction and length.
    // Until here v is untouched, so a failure further up leaves it as given.
    for (std::size_t i = 0; i < 3; ++i) v[i] = e[i] - s[i];
    return t.erase(ier);
}

}  // namespace
}  // namespace creation_utilities

extern "C" {

int sh2majl(const int* model, const int* pile, const int* stack, const int* limits, int* ier) {
    using namespace creation_utilities;
    *ier = 0;
    RenameTable table;
    const int r = majl(model, pile, stack, limits, table, ier);
    // Releasing comes before the error report but does not disturb it, since release() never
    // writes to ier.
    table.release();
    return r ? hulparts::failed(ier, "SH2MAJL ") : host::kOk;
}

int sh2cgeo(const int* model, const int* object, int* deleted, int* ier) {
    using namespace creation_utilities;
    *deleted = 0;
    *ier = 0;
    hulparts::OwnedStack related, types, geometry;
    if (cgeo(model, object, deleted, related, types, geometry, ier)) {
        gilerr(ier);
        return host::kFailed;
    }
    return host::kOk;
}

int sh2cori(const int* model, const double* a, const double* b, const double* angle, double* v, int* ier) {
    using namespace creation_utilities;
    *ier = 0;
    return cori(model, a, b, angle, v, ier);
}

}  // extern "C"
