#pragma once
// What the engine routines share: the error parameter recorded on failure, and lists freed on
// every path.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "host/endian.h"

#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"

namespace skinf::engine {

// Records a code with the routine's text ("SKQSAA;") on the pending error; gives true.
inline int trace(int code, std::string_view text) {
    const int n = static_cast<int>(text.size());
    bftier(&code, text.data(), &n, text.size());
    return 1;
}

// Hands an error word on to the dialogue monitor on a blank line; gives the monitor's error word.
int hand_to_monitor(int code);

// A host list owned by the routine that made it: freed at scope exit unless released.
class OwnedList {
  public:
    OwnedList() = default;
    ~OwnedList() { free(); }
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    int* handle() noexcept { return &h_; }
    int get() const noexcept { return h_; }
    int release() noexcept {
        const int h = h_;
        h_ = 0;
        return h;
    }
    // Frees the list now; gives the freeing's failure (0 when there was nothing to free).
    int free() noexcept {
        int ier = 0;
        if (h_ == 0) return 0;
        const int failed = gusend(&h_, &ier);
        h_ = 0;
        return failed ? ier : 0;
    }

  private:
    int h_ = 0;
};

// An element of the current model that a routine made, dropped at scope exit (erased or
// deleted, by the host routine given) when it is still set; the drop's failure is not reported.
class DroppedElement {
  public:
    using Drop = int (*)(const int* model, const int* elem, int* ier);
    explicit DroppedElement(Drop drop, int element = 0) noexcept : elem(element), drop_(drop) {}
    ~DroppedElement() {
        const int model = 1;
        int dropped = 0;
        if (elem) drop_(&model, &elem, &dropped);
    }
    DroppedElement(const DroppedElement&) = delete;
    DroppedElement& operator=(const DroppedElement&) = delete;

    int elem;  // 0: nothing to drop

  private:
    Drop drop_;
};

// The count of a list; true on failure.
inline int count(int list, int& n, int* ier) {
    int size = 0;
    return gusinf(&list, &size, &n, ier);
}

// The count of a stack of records of `bytes` bytes; true on failure, with ier 4 for a stack of
// another record size, whose records a record buffer could not hold.
inline int count_records(int list, int bytes, int& n, int* ier) {
    int size = 0;
    if (gusinf(&list, &size, &n, ier)) return 1;
    if (size != bytes) return *ier = 4, 1;
    return 0;
}

// Word w (1-based, 32-bit big-endian) of a record.
inline int record_word(const unsigned char* rec, int w) {
    return static_cast<std::int32_t>(host::load_be32(rec + 4 * (w - 1)));
}

// The entry of a list of 4-byte integers, as the host keeps them: a big-endian word.
inline int list_entry(const unsigned char* rec) { return host::handle_of(rec); }

// Pops every record (up to 32 bytes) of a stack into each(record). Silent: the pops and each run
// with the host error action off and their failures are dropped, so that one failure does not
// keep the rest; otherwise a failing pop ends it and gives true (ier).
template <class F>
int drain_records(int stack, bool silent, F each, int* ier) {
    const int off = 0;
    int previous = 0, dropped = 0, empty = 0, size = 0, n = 0;
    unsigned char rec[32] = {};
    // A stack of larger records is not one of these: its records would not fit.
    if (gusinf(&stack, &size, &n, silent ? &dropped : ier)) return silent ? 0 : 1;
    if (size < 1 || size > int(sizeof rec)) return silent ? 0 : (*ier = 4, 1);
    if (silent) gueact(&off, &previous);
    int failed = 0;
    for (;;) {
        if (guspop(&stack, rec, &empty, silent ? &dropped : ier)) {
            failed = silent ? 0 : 1;
            break;
        }
        if (empty) break;
        each(static_cast<const unsigned char*>(rec));
    }
    if (silent) {
        gueact(&previous, &dropped);
        guerjo();
    }
    return failed;
}

}  // namespace skinf::engine
