// Groups of the structure readers on the caller's record lists.
#include "hulparts/update/record_groups.h"

#include <algorithm>
#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/value_pile.h"

namespace hulparts {

namespace {

// Writes groups onto up to six lists of the caller, where a handle of 0 marks a list that is not
// wanted. The first three lists get plain words, and the last three get handles of new stacks that
// hold the group's own contents. An open call starts a group and remembers its stacks, text, real
// and integer then add fields to the value stack, and take_back undoes the latest group. The free
// functions at the end fetch offsets, class tests and texts for the readers.
constexpr int kCollectedRecordGroups = 300;

}  // namespace

// An unwanted list gives handle 0 and success, so callers need no test of their own. Once pushed,
// the new stack is reached through the caller's list; if the push fails it is freed here, as
// nothing else would hold it.
int RecordLists::push_new_stack(int list, int size, int* made, int* ier) {
    *made = 0;
    if (lists_[static_cast<std::size_t>(list)] == 0) return host::kOk;
    int s = 0;
    if (new_stack(size, &s, ier)) return host::kFailed;
    if (push_word(lists_[static_cast<std::size_t>(list)], s, ier)) {
        free_stack(&s);
        return host::kFailed;
    }
    *made = s;
    return host::kOk;
}

// Fills the element lists and the first two lists even when no keys are wanted; only the key and
// the value stack depend on the key list.
int RecordLists::open(int key, int* ier) {
    values_ = elements_ = seconds_ = 0;
    if (push_new_stack(4, 4, &elements_, ier) || push_new_stack(5, 4, &seconds_, ier)) return host::kFailed;
    if (lists_[0] && push_word(lists_[0], 0, ier)) return host::kFailed;
    if (lists_[1] && push_word(lists_[1], kCollectedRecordGroups, ier)) return host::kFailed;
    if (!keys_wanted()) return host::kOk;
    if (push_word(lists_[2], key, ier)) return host::kFailed;
    int made = 0;
    if (lists_[3] && push_new_stack(3, kEntryLen, &made, ier)) return host::kFailed;
    // Stays 0 without a value list, which turns the later field writes into successful no-ops.
    values_ = made;
    return host::kOk;
}

int RecordLists::open_keyed(int key, int* ier) {
    values_ = elements_ = seconds_ = 0;
    // Unlike open, nothing is pushed on any list without a key list.
    if (!keys_wanted()) return host::kOk;
    if (push_word(lists_[2], key, ier)) return host::kFailed;
    if (push_new_stack(3, kEntryLen, &values_, ier)) return host::kFailed;
    if (lists_[1] && push_word(lists_[1], kCollectedRecordGroups, ier)) return host::kFailed;
    if (lists_[0] && push_word(lists_[0], 0, ier)) return host::kFailed;
    return push_new_stack(4, 4, &elements_, ier) || push_new_stack(5, 4, &seconds_, ier);
}

int RecordLists::open_without_lists(int key, int* ier) {
    // elements_ and seconds_ stay 0 in this form, as lists 4 and 5 get no entry.
    values_ = elements_ = seconds_ = 0;
    if (!keys_wanted()) return host::kOk;
    if (lists_[0] && push_word(lists_[0], 0, ier)) return host::kFailed;
    if (lists_[1] && push_word(lists_[1], kCollectedRecordGroups, ier)) return host::kFailed;
    if (push_word(lists_[2], key, ier)) return host::kFailed;
    return push_new_stack(3, kEntryLen, &values_, ier);
}

int RecordLists::entry(int field, const unsigned char* value, std::size_t length, int* ier) {
    if (values_ == 0) return host::kOk;
    Entry e;
    // Blanks fill what a short value leaves: an integer takes the four bytes after the field
    // number, and the rest stays blank.
    e.bytes.fill(' ');
    e.set_field(field);
    // A value longer than kValueLen is cut, so it cannot run past its slot.
    std::memcpy(e.bytes.data() + 4, value, std::min(length, kValueLen));
    return push_entry(values_, e, ier);
}

int RecordLists::text(int field, std::string_view value, int* ier) {
    unsigned char slot[kValueLen];
    // Going through a full-width slot lets entry copy kValueLen bytes without reading beyond the
    // end of a short text.
    host::copy_out(value, reinterpret_cast<char*>(slot), kValueLen);
    return entry(field, slot, kValueLen, ier);
}

int RecordLists::real(int field, double value, int* ier) {
    unsigned char slot[8];
    host::store_be_f64(slot, value);
    return entry(field, slot, sizeof slot, ier);
}

int RecordLists::integer(int field, int value, int* ier) {
    unsigned char slot[4];
    // The cast keeps the bit pattern of a negative value, so -1 is stored as four bytes of FF.
    host::store_be32(slot, static_cast<std::uint32_t>(value));
    return entry(field, slot, sizeof slot, ier);
}

int RecordLists::value_count(int* count, int* ier) const {
    *count = 0;
    if (values_ == 0) return host::kOk;
    int size = 0;
    return stack_info(values_, &size, count, ier);
}

int RecordLists::take_back(int* ier) {
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        if (lists_[i] == 0) continue;
        int size = 0, n = 0;
        if (stack_info(lists_[i], &size, &n, ier)) return host::kFailed;
        if (n == 0) continue;
        unsigned char w[4];
        int empty = 0;
        if (guspop(&lists_[i], w, &empty, ier)) return host::kFailed;
        // From index 3 on, the popped word is the handle of an inner stack, which must be freed
        // here because its last reference has just left the list.
        if (i >= 3) {
            int held = static_cast<int>(host::load_be32(w));
            free_stack(&held);
        }
    }
    // The handles now name freed stacks, so they are cleared, and fields written before the next
    // open go nowhere.
    values_ = elements_ = seconds_ = 0;
    return host::kOk;
}

int plane_offsets(const int* model, int connection, const host::Name8& connection_cls, const int* part,
                  const host::Name8& part_cls, RecordLists& lists, int* ier) {
    auto read = [&](const char* role, double* value) {
        *value = 0;
        // With no connection the value stays 0 and the read succeeds, so the offset field is still
        // written, as 0.0.
        if (!connection) return host::kOk;
        host::SilentErrors quiet;
        return sh2rcnxa(model, &connection, connection_cls.data(), part, part_cls.data(), role, value, ier, 8, 8, 8);
    };
    const bool located = connection_cls.text() == "F2CXLOCS";
    double value = 0;
    if (located) {
        if (read("F2LOREAG", &value)) {
            // A failed F2LOREAG read is tolerated and written as 0, while a failure of the offset
            // read below is returned.
            guerjo();
            value = 0;
        }
        *ier = 0;
        if (lists.real(238, value, ier)) return host::kFailed;
    }
    // A located connection thus gives fields 238 and 237, and another one gives 228 alone.
    if (read(located ? "F2LOREOF" : "F2LOPOOF", &value)) return host::kFailed;
    return lists.real(located ? 237 : 228, value, ier);
}

bool quietly_in_list(const char* names, int count, const host::Name8& cls) {
    host::SilentErrors quiet;
    int position = 0, ier = 0;
    // A failed lookup counts as not in the list, and its error code stays in the local ier, so the
    // caller never sees it.
    if (ibipvo(&count, names, cls.data(), &position, &ier, 8, 8)) {
        guerjo();
        return false;
    }
    return position >= 1 && position <= count;
}

bool quietly_of_kind(const char* kind, const host::Name8& cls) { return quietly_in_list(kind, 1, cls); }

// The text has the fixed width kValueLen; the length that the host reports is not used.
int label_text(int number, std::string* text, int* ier) {
    char buffer[80];
    int length = 0;
    if (j70xlt(&number, buffer, &length, ier, sizeof buffer)) return host::kFailed;
    *text = std::string(buffer, kValueLen);
    return host::kOk;
}

// The result has keep characters, but at most the 80 of the buffer: 16 gives 16, and 100 would
// give 80.
int identifier_text(const int* model, int object, std::size_t keep, std::string* text, int* ier) {
    char buffer[80];
    int length = 0;
    if (j70ride(model, &object, buffer, &length, ier, sizeof buffer)) return host::kFailed;
    *text = std::string(buffer, std::min(keep, sizeof buffer));
    return host::kOk;
}

}  // namespace hulparts
