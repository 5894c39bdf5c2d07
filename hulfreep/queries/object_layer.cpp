// HULFREEP's use of the host lists and of the object layer's family tests.
#include "hulfreep/queries/object_layer.h"

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"

namespace hulfreep {

void OwnedList::reset() noexcept { free_list(&handle); }

// Only a positive handle reaches gusend. The error goes to a local, so a destructor running on a
// failure path cannot overwrite the ier being reported.
void free_list(int* handle) noexcept {
    if (*handle > 0) {
        int e = 0;
        gusend(handle, &e);
    }
    *handle = 0;
}

// For handle 0 the item size is reported as 0 as well, and gusinf is not called.
int list_count(int handle, int* count, int* ier, int* item_size) {
    *count = 0;
    int size = 0;
    if (handle != 0 && gusinf(&handle, &size, count, ier)) return host::kFailed;
    if (item_size) *item_size = size;
    return host::kOk;
}

// A list of other items than those read would be read past the buffer: it is refused.
static int items_of(int handle, int size, int* n, int* ier) {
    int have = 0;
    if (list_count(handle, n, ier, &have)) return host::kFailed;
    // Handle 0 is exempt because its size comes back as 0, which would not match; it passes as a
    // list of no items.
    if (handle != 0 && have != size) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {have}));
    return host::kOk;
}

int read_handles(int handle, std::vector<int>& out, int* ier) {
    out.clear();
    if (handle == 0) return host::kOk;
    return host::read_handles(handle, out, ier);
}

// List positions count from 1. If a read fails midway, out keeps the names read so far, so callers
// must look at the result first.
int read_names(int handle, std::vector<host::Name8>& out, int* ier) {
    out.clear();
    int n = 0;
    if (items_of(handle, 8, &n, ier)) return host::kFailed;
    for (int i = 1; i <= n; ++i) {
        host::Name8 name;
        if (gusrea(&handle, &i, name.data(), ier)) return host::kFailed;
        out.push_back(name);
    }
    return host::kOk;
}

namespace {

// A new list takes its item size from this call, while an existing one must already have it:
// pushing an 8-byte name onto a list of 4-byte handles is refused before anything is written.
int push_item(int* handle, int size, const void* item, int* ier) {
    if (*handle == 0) {
        if (gusini(&size, handle, ier)) return host::kFailed;
    } else {
        // A caller's list of other items would be filled past the item given.
        int n = 0;
        if (items_of(*handle, size, &n, ier)) return host::kFailed;
    }
    int at = 0;
    return guspus(handle, item, &at, ier);
}

}  // namespace

// A list created here stays in *handle even when the push after it fails, so the caller still has
// to free it.
int push_handle(int* handle, int value, int* ier) {
    const int four = 4;
    if (*handle == 0 && gusini(&four, handle, ier)) return host::kFailed;
    return host::push_handle(*handle, value, ier);
}

int push_name(int* handle, const host::Name8& name, int* ier) { return push_item(handle, 8, name.data(), ier); }

int push_double(int list, double value, int* ier) {
    unsigned char w[8];
    host::store_be_f64(w, value);
    int at = 0;
    return guspus(&list, w, &at, ier);
}

int class_of(const int* model, int object, host::Name8* cls, int* ier) {
    host::Name8 type;
    return gj0erx(model, &object, cls->data(), type.data(), ier, 8, 8);
}

void forget_error(int* ier) noexcept {
    guerjo();
    *ier = 0;
}

// There are three outcomes. A match sets *of; a refusal with kNotOfFamily returns kOk with *of
// false and the error dropped; another error does the same when tolerant, but otherwise returns
// kFailed with *ier kept for the caller.
int of_family(std::string_view family, const host::Name8& name, bool* of, int* ier, bool tolerant) {
    *of = false;
    const int one = 1;
    int position = 0;
    const host::Name8 f(family);
    if (ibipvo(&one, f.data(), name.data(), &position, ier, 8, 8) == host::kOk) {
        *of = true;
        return host::kOk;
    }
    if (!tolerant && *ier != kNotOfFamily) return host::kFailed;
    forget_error(ier);
    return host::kOk;
}

// bracket_ is built before the body runs, so the "IN" label falls inside the routine's bracket.
// The entry should then leave through ok() or fail().
QueryTrace::QueryTrace(std::string_view name, int* ier, bool lower_labels) noexcept
    : bracket_(name, ier), ier_(ier), lower_(lower_labels) {
    label("IN");
}

void QueryTrace::label(std::string_view text) const noexcept {
    host::Name8 word(lower_ ? host::lower(text) : std::string(text));
    ibbdbt(word.data(), word.size());
}

// The label is written before the bracket is told of the outcome, which keeps it inside the
// bracket; fail() follows the same order.
int QueryTrace::ok() noexcept {
    label("OK");
    return bracket_.ok();
}

int QueryTrace::fail() noexcept {
    label("ERR");
    return bracket_.fail();
}

}  // namespace hulfreep
