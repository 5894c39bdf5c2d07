// Lists of handles: 4-byte big-endian words.
#include "host/lists/handle_lists.h"

#include <cstdint>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/lists/storage.h"
#include "host/lists/lists.h"

namespace host {

namespace {

// Refuses a list whose entries are not 4 bytes, before a 4-byte word is copied in or out of it.
int of_words(int list, int* ier) {
    // Moves integers in and out of host lists as four big-endian bytes, with one pair of functions
    // doing the conversion both ways. The entry size is checked before pushing or popping, because
    // those copy as many bytes as the list's entry size and would run past a four-byte buffer.
    // Each failing step leaves its code in ier, and the functions here just return kFailed.
    int size = 0, count = 0;
    if (gusinf(&list, &size, &count, ier)) return kFailed;
    if (size != 4) return refuse(ier, err::kBadLength, {size});
    return kOk;
}

}  // namespace

std::array<unsigned char, 4> handle_word(int handle) noexcept {
    std::array<unsigned char, 4> w;
    // Handle 258 is stored as the bytes 0, 0, 1, 2. Negative values keep their bits through the
    // unsigned cast, and handle_of restores them.
    store_be32(w.data(), static_cast<std::uint32_t>(handle));
    return w;
}

int handle_of(const void* word) noexcept { return static_cast<std::int32_t>(load_be32(word)); }

int push_handle(int list, int handle, int* ier, int* position) {
    const auto w = handle_word(handle);
    int at = 0;
    if (of_words(list, ier) || guspus(&list, w.data(), &at, ier)) return kFailed;
    if (position) *position = at;
    return kOk;
}

int read_handle(int list, int position, int* handle, int* ier) {
    unsigned char w[4]{};
    // No call to of_words is needed: list_read refuses a list whose entry size differs from the
    // size passed.
    if (list_read(list, position, w, sizeof w, ier)) return kFailed;
    *handle = handle_of(w);
    return kOk;
}

int read_handles(int list, std::vector<int>& out, int* ier) {
    out.clear();
    int size = 0, count = 0;
    if (gusinf(&list, &size, &count, ier)) return kFailed;
    if (size != 4) return refuse(ier, err::kBadLength, {size});
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        int h = 0;
        // The part already read is dropped, so a caller gets the whole list or an empty one.
        if (read_handle(list, i, &h, ier)) return out.clear(), kFailed;
        out.push_back(h);
    }
    return kOk;
}

int pop_handle(int list, int* handle, int* empty, int* ier) {
    unsigned char w[4]{};
    if (of_words(list, ier) || guspop(&list, w, empty, ier)) return kFailed;
    // On an empty list w was not filled, so handle keeps the caller's value.
    if (!*empty) *handle = handle_of(w);
    return kOk;
}

int new_handle_list(const std::vector<int>& handles, int* list, int* ier) {
    const int four = 4;
    *list = 0;
    if (gusini(&four, list, ier)) return kFailed;
    for (int h : handles) {
        if (push_handle(*list, h, ier)) {
            // The list is released with its own status variable, so ier still holds the reason the
            // push failed.
            int scratch = 0;
            gusend(list, &scratch);
            *list = 0;
            return kFailed;
        }
    }
    return kOk;
}

}  // namespace host
