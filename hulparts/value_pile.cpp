// The entries of value piles and the words of record sets, on host stacks.
#include "hulparts/value_pile.h"

#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "hulparts/ship_errors.h"

namespace hulparts {

int Entry::field() const { return static_cast<std::int32_t>(host::load_be32(bytes.data())); }
void Entry::set_field(int f) { host::store_be32(bytes.data(), static_cast<std::uint32_t>(f)); }
std::string_view Entry::text() const { return {reinterpret_cast<const char*>(bytes.data() + 4), kValueLen}; }
void Entry::set_text(std::string_view s) { host::copy_out(s, reinterpret_cast<char*>(bytes.data() + 4), kValueLen); }
std::int32_t Entry::integer() const { return static_cast<std::int32_t>(host::load_be32(bytes.data() + 4)); }
void Entry::set_integer(std::int32_t v) { host::store_be32(bytes.data() + 4, static_cast<std::uint32_t>(v)); }
double Entry::real() const { return host::load_be_f64(bytes.data() + 4); }
void Entry::set_real(double v) { host::store_be_f64(bytes.data() + 4, v); }

// The host copies a stack's own item size in and out: a stack of other items than the buffer is
// refused before it can be read past or written past.
int of_items(int stack, int item_size, int* ier) {
    int size = 0, count = 0;
    if (gusinf(&stack, &size, &count, ier)) return host::kFailed;
    if (size != item_size) {
        set_code(ier, kErrBadRequest);
        return host::kFailed;
    }
    return host::kOk;
}

int new_stack(int item_size, int* handle, int* ier) { return gusini(&item_size, handle, ier); }

int push_entry(int pile, const Entry& e, int* ier) {
    if (of_items(pile, kEntryLen, ier)) return host::kFailed;
    int at = 0;
    return guspus(&pile, e.bytes.data(), &at, ier);
}

int read_entry(int pile, int i, Entry& e, int* ier) {
    if (of_items(pile, kEntryLen, ier)) return host::kFailed;
    return gusrea(&pile, &i, e.bytes.data(), ier);
}

int push_word(int stack, int value, int* ier) {
    if (of_items(stack, 4, ier)) return host::kFailed;
    return host::push_handle(stack, value, ier);
}

int read_word(int stack, int i, int* value, int* ier) {
    if (of_items(stack, 4, ier)) return host::kFailed;
    return host::read_handle(stack, i, value, ier);
}

int stack_info(int stack, int* size, int* count, int* ier) { return gusinf(&stack, size, count, ier); }

int read_words(int stack, std::vector<int>& out, int* ier) {
    out.clear();
    if (stack == 0) return host::kOk;
    int size = 0, n = 0;
    if (stack_info(stack, &size, &n, ier)) return host::kFailed;
    out.resize(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        if (read_word(stack, i, &out[static_cast<std::size_t>(i - 1)], ier)) return host::kFailed;
    return host::kOk;
}

void free_stack(int* handle) {
    if (*handle != 0) {
        int ignored = 0;
        gusend(handle, &ignored);
    }
    *handle = 0;
}

void free_stack_of_stacks(int* handle) {
    int ignored = 0;
    std::vector<int> held;
    // A read refused is tried once more: the stacks it holds are reachable from nowhere else.
    if (!read_words(*handle, held, &ignored) || !read_words(*handle, held, &ignored))
        for (int h : held) free_stack(&h);
    free_stack(handle);
}

void erase_elements_of(const int* model, int* handle) {
    int ignored = 0;
    std::vector<int> held;
    // A read refused is tried once more: what the stack holds is reachable from nowhere else.
    if (!read_words(*handle, held, &ignored) || !read_words(*handle, held, &ignored))
        for (int e : held)
            if (e > 0) gieras(model, &e, &ignored);
    free_stack(handle);
}

int point_coordinates(const int* model, int point, std::array<double, 3>& xyz, int* ier) {
    unsigned char w[24];
    const int three = 3;
    if (girmat(model, &point, &three, w, ier)) return host::kFailed;
    for (std::size_t i = 0; i < 3; ++i) xyz[i] = host::load_be_f64(w + 8 * i);
    return host::kOk;
}

}  // namespace hulparts
