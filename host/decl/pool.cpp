// Declaration pools: loading a root and querying its keys.
#include <algorithm>

#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/decl/pool.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

extern "C" {

// Gives callers with fixed-length character fields access to the declaration store. Loading a pool
// checks that the files were read and the root exists, then marks the root as loaded, and dclple
// reports that mark. The three query functions do not look at the mark, so they work without a
// previous load. They copy keys and values into the caller's arrays, cut to the field width, and
// report through ier or rc.
int dclple(const char* root, int* loaded, int* ier, std::size_t root_len) {
    const host::CharArg r(root, root_len);
    *loaded = 0;
    if (int e = host::journal::enter("DCLPLE", r.text())) return host::fail(ier, e);
    *loaded = host::decl::pool_loaded(r.text()) ? 1 : 0;
    return host::succeed(ier);
}

int dcload(const char* root, int* ier, std::size_t root_len) {
    const host::CharArg r(root, root_len);
    if (int e = host::journal::enter("DCLOAD", r.text())) return host::fail(ier, e);
    // g7alod leaves its mode and value parameters unnamed and unused; they only fill its argument
    // list.
    const int mode = 2;
    int value = 0;
    // g7alod has already reported its error through ier, and returning here leaves the root
    // unmarked.
    if (g7alod(&mode, root, &value, ier, root_len)) return 1;
    host::decl::mark_pool_loaded(r.text());
    return host::succeed(ier);
}

int g7alod(const int*, const char* root, int*, int* ier, std::size_t root_len) {
    const host::CharArg r(root, root_len);
    // Checked before the root, so a root missing because its file could not be read is reported as
    // a file error. One failed file makes the load of every root fail.
    if (const std::string e = host::decl::load_error(); !e.empty())
        return host::fail(ier, host::post_error(host::decl::kFileError, {e}));
    if (!host::decl::has_root(r.text()))
        return host::fail(ier, host::post_error(host::decl::kNoRoot, {r.text()}));
    return host::succeed(ier);
}

int g7aqry(const char* root, const char* key, const char* type, const int*, const int* maxlen,
           const int* maxcount, int* count, char* keys, int* keylens, char* values, int* vallens,
           int* ier, std::size_t root_len, std::size_t key_len, std::size_t type_len,
           std::size_t keys_len, std::size_t values_len) {
    const host::CharArg r(root, root_len), k(key, key_len), t(type, type_len);
    *count = 0;
    if (!host::decl::has_root(r.text()))
        return host::fail(ier, host::post_error(host::decl::kNoRoot, {r.text()}));
    // Characters copied per value: the smaller of the field width and maxlen, with a negative
    // maxlen taken as 0. With width 80 and maxlen 20, 20 characters are copied and the field's
    // other 60 hold padding.
    const std::size_t room = std::min(values_len, static_cast<std::size_t>(std::max(*maxlen, 0)));
    int n = 0;
    for (const auto& d : host::decl::match(r.text(), k.text())) {
        if (n >= *maxcount) break;
        // Skipped before a slot is taken, so declarations of another type do not count towards
        // maxcount.
        if (!host::iequal(d.type, t.text())) continue;
        // Only the first value is returned here; dclqry returns all of them.
        const std::string v = d.values.empty() ? std::string() : d.values.front();
        const auto i = static_cast<std::size_t>(n);
        host::copy_out(d.key, keys + i * keys_len, keys_len);
        keylens[i] = static_cast<int>(std::min(d.key.size(), keys_len));
        // Padded over the full width first, because the copy below covers only room characters.
        host::pad(values + i * values_len, values_len);
        host::copy_out(std::string_view(v).substr(0, std::min(v.size(), room)), values + i * values_len, room);
        vallens[i] = static_cast<int>(std::min(v.size(), room));
        ++n;
    }
    *count = n;
    // With maxcount 0 the arrays may have no element to write, so they are left alone. The count
    // stays 0 in either case.
    if (n == 0 && *maxcount > 0) {
        // Nothing declared: the first value is empty.
        host::pad(values, values_len);
        vallens[0] = 0;
    }
    return host::succeed(ier);
}

int dclxqr(const char* root, const char* key, const int* keylen, const int*, const int*, int*,
           const char* key2, const int* keylen2, int* vallen, char* value, int* rc,
           std::size_t root_len, std::size_t key_len, std::size_t key2_len, std::size_t value_len) {
    const auto key_of = [](const char* k, const int* len, std::size_t field) {
        // The given length is held between 0 and the field's width, so the view never reaches past
        // the field.
        return std::string_view(k, std::min<std::size_t>(static_cast<std::size_t>(std::max(*len, 0)), field));
    };
    const std::string_view k = key_of(key, keylen, key_len);
    host::pad(value, value_len);
    *vallen = 0;
    // Both keys must be the same apart from trailing blanks, otherwise rc is 2. The value was
    // padded and its length zeroed above, so each failure leaves an empty result.
    if (host::rtrim(k) != host::rtrim(key_of(key2, keylen2, key2_len))) return *rc = 2, host::kFailed;
    const auto d = host::decl::find({root, root_len}, k);
    if (!d) return *rc = 1, host::kFailed;
    // A key declared without values still succeeds, with length 0.
    if (!d->values.empty()) {
        host::copy_out(d->values.front(), value, value_len);
        *vallen = static_cast<int>(std::min(d->values.front().size(), value_len));
    }
    *rc = 0;
    return host::kOk;
}

// Fills one row per value, repeating the key, so a key with three values and maxcount 2 gives two
// rows. When nothing matches, or the root is unknown, count is 0 and rc is still 0.
int dclqry(const char* root, const char* key, const int* keylen, const int* kind, const int* maxcount, int* count,
           char* keys, int* keylens, int* vallens, char* values, int* rc, std::size_t root_len, std::size_t key_len,
           std::size_t keys_len, std::size_t values_len) {
    *count = 0;
    const std::string_view k(key, std::min<std::size_t>(static_cast<std::size_t>(std::max(*keylen, 0)), key_len));
    // Values come as text only.
    constexpr int kTextKind = 97;
    if (*kind != kTextKind) return *rc = 2, host::kFailed;
    int n = 0;
    for (const auto& d : host::decl::match({root, root_len}, k)) {
        for (const std::string& v : d.values) {
            // Leaves only the inner loop; for later declarations the same test stops at once, so n
            // never passes maxcount.
            if (n >= *maxcount) break;
            const auto i = static_cast<std::size_t>(n++);
            host::pad(keys + i * keys_len, keys_len);
            host::copy_out(d.key, keys + i * keys_len, keys_len);
            keylens[i] = static_cast<int>(std::min(d.key.size(), keys_len));
            host::pad(values + i * values_len, values_len);
            host::copy_out(v, values + i * values_len, values_len);
            vallens[i] = static_cast<int>(std::min(v.size(), values_len));
        }
    }
    *count = n;
    *rc = 0;
    return host::kOk;
}

}  // extern "C"
