// Symbolic-variable pools: the registry, the name cache, the timestamps and the pool operations
// in their worker and entry forms.
#include "qdbfront/runtime/pools.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/strings/strings.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"

namespace qdb::pools {

namespace {

// The state shared by all the pool operations: the registry, the name cache and the counter behind
// the timestamps. The variable areas of the pools lie elsewhere, each reached through the storage
// address in its descriptor.
struct Areas {
    Registry reg;
    Cache cache;
    std::uint32_t stamp;
};

// The block is made on the first call and kept for the life of the process. It comes from the host
// arena because offsets are counted from reg.base and addresses are kept as 32-bit host values.
Areas& pool_areas() noexcept {
    static Areas* a = [] {
        const host::A32 p = host::arena_alloc(sizeof(Areas));
        if (p == 0) host::trap("qdbfront: no host storage for the pool registry");
        auto* r = new (host::ptr(p)) Areas;
        // Any mark other than POOL means not initialised, so guarded operations answer 775 until
        // dbsvpi has run.
        std::memcpy(r->reg.mark, "$$$$", 4);
        return r;
    }();
    return *a;
}

// The outcome of an operation: its code and the parameters of the report.
struct Result {
    // 700 is the success code inside this module, so a Result made with {} is a success. worker_rc
    // turns it into 0 for callers.
    int code = 700;
    std::vector<std::string> params;
};

Result fail(int code, std::vector<std::string> params = {}) { return {code, std::move(params)}; }

// Writes 8 bytes: the letters TIME, then a counter in big-endian order. The counter is shared by
// all pools and no clock is read, so a changed stamp shows that a pool was altered but not when.
// The counter wraps after 2^32 stamps.
void new_stamp(char* stamp) {
    std::uint32_t& c = pool_areas().stamp;
    ++c;
    std::memcpy(stamp, "TIME", 4);
    host::store_be32(stamp + 4, c);
}

// The variable area of a pool: a long VARCHAR.
char* area_of(const Descriptor& d) { return d.storage == 0u ? nullptr : static_cast<char*>(host::ptr(d.storage)); }

// One entry of a pool's variable area: the name and the value VARCHARs.
struct Entry {
    // The layout is a 2-byte name length, the name, a 2-byte value length and the value, with no
    // gaps. For a name of 3 and a value of 5 characters, value_vc is at + 5, value at + 7, and
    // size gives 12. The pointer is good only until the area is moved or an entry before it is
    // removed.
    char* at;  // the name's prefix
    int name_len;
    int value_len;
    const char* name() const { return at + 2; }
    char* value_vc() const { return at + 2 + name_len; }
    const char* value() const { return at + 4 + name_len; }
    int size() const { return 4 + name_len + value_len; }
};

// The entries of a pool; false when the area is damaged (lengths leave the used part).
bool entries(const Descriptor& d, std::vector<Entry>& out) {
    out.clear();
    char* a = area_of(d);
    // A pool has no area until its first write, so a missing area is sound only when no variable
    // is counted.
    if (!a) return d.nvars == 0;
    const int len = lvc_prefix(a);
    // The text length leaves out its own 4-byte prefix, whereas allocated counts the whole area
    // with that prefix.
    if (len < 0 || len + 4 > d.allocated) return false;
    int pos = 0;
    for (int k = 0; k < d.nvars; ++k) {
        // Each length is checked before the bytes it governs are read, so a bad prefix cannot lead
        // the walk past the used text. The limits of 64 and 1024 are those that write enforces.
        if (pos + 2 > len) return false;
        const int nl = vc_prefix(a + 4 + pos);
        if (nl < 1 || nl > 64 || pos + 4 + nl > len) return false;
        const int vl = vc_prefix(a + 4 + pos + 2 + nl);
        if (vl < 1 || vl > 1024 || pos + 4 + nl + vl > len) return false;
        out.push_back({a + 4 + pos, nl, vl});
        pos += 4 + nl + vl;
    }
    return true;
}

// The index of the entry whose name equals the given text (trailing blanks ignored, case
// significant); -1 when none.
int find_entry(const std::vector<Entry>& es, std::string_view name) {
    // Builds a VARCHAR of the wanted name, 2 bytes of length and up to 64 of text, because dbc2co
    // compares two VARCHARs. A longer name is cut to 64.
    char wanted[2 + 64];
    std::memset(wanted, ' ', sizeof wanted);
    const std::size_t n = std::min<std::size_t>(name.size(), 64);
    std::memcpy(wanted + 2, name.data(), n);
    vc_set_prefix(wanted, static_cast<int>(n));
    for (std::size_t i = 0; i < es.size(); ++i) {
        int answer = 0;
        dbc2co(es[i].at, wanted, &answer, 2 + static_cast<std::size_t>(es[i].name_len), sizeof wanted);
        if (answer == 0) return static_cast<int>(i);
    }
    return -1;
}

// Blanks the bytes between used and allocated, so that text of removed entries does not stay
// behind the used part. It relies on used being up to date.
void blank_tail(Descriptor& d) {
    if (char* a = area_of(d); a && d.allocated > d.used)
        std::memset(a + d.used, ' ', static_cast<std::size_t>(d.allocated - d.used));
}

// Removes an entry from the area and updates the counts.
void remove_entry(Descriptor& d, const Entry& e) {
    char* a = area_of(d);
    // dbc5de counts positions from 1 within the text, after the 4-byte prefix. With a first entry
    // of 12 bytes, the second one starts at position 13.
    const int pos = static_cast<int>(e.at - (a + 4)) + 1;
    const int n = e.size();
    int code = 0;
    dbc5de(a, &pos, &n, &code);
    d.used = lvc_prefix(a) + 4;
    d.nvars = d.nvars - 1;
    // The entries behind the removed one move down an index, so a fetch scan in progress starts
    // again from the first variable.
    d.current = 0;
}

// Finds the pool number through the cached search of dbsvnp. The name must already hold 27
// characters, since kNameLen is passed whatever the size of the view. On 762, k is set to 0.
Result lookup(std::string_view name, int& k) {
    int notfound = 0;
    dbsvnp(name.data(), &k, &notfound, kNameLen);
    if (notfound) return fail(762, {std::string(name)});
    return {};
}

std::string text(const char* p, int n) { return std::string(p, static_cast<std::size_t>(std::max(n, 0))); }

// ---- The operations -----------------------------------------------------------------------------

Result create(const std::string& name) {
    int k = 0;
    // Here finding the pool is the error: names are unique, and 761 reports a duplicate.
    if (lookup(name, k).code == 700) return fail(761, {name});
    Registry& r = registry();
    if (r.count >= r.capacity) {
        // The table grows five descriptors at a time, so capacity goes 0, 5, 10 and so on. This
        // must come before count is raised, because dbsvpa clears the descriptors beyond count.
        const int cap = r.capacity + 5;
        int ier = 0;
        if (dbsvpa(&cap, &ier)) return fail(771, {name, fmt_i(ier, 4)});
    }
    r.count += 1;
    Descriptor& d = descriptor(r.count);
    // Zeroed fields mean no storage, no handle and no variables. The first write allocates the
    // area.
    std::memset(static_cast<void*>(&d), 0, sizeof d);
    std::memcpy(d.name, name.data(), kNameLen);
    new_stamp(d.stamp);
    // Four dashes mark a pool without a declared type.
    std::memcpy(d.type, "----", 4);
    d.filler = '*';
    return {};
}

Result declare(std::string_view type, const std::string& name) {
    const std::string code = fixed(type, 4);
    int k = 0;
    if (Result r = lookup(name, k); r.code != 700) return r;
    // At most one pool holds each of these two types, so the present holder loses it first. If the
    // holder is the pool being declared, the type is simply set again below. Other codes may be
    // shared by several pools.
    if (code == "GL__" || code == "GLDM")
        for (int i = 1; i <= registry().count; ++i)
            if (std::memcmp(descriptor(i).type, code.data(), 4) == 0) {
                std::memcpy(descriptor(i).type, "----", 4);
                break;
            }
    Descriptor& d = descriptor(k);
    std::memcpy(d.type, code.data(), 4);
    new_stamp(d.stamp);
    // The first cache slot is kept for the GL__ pool. dbsvnp replaces only the other nine, so this
    // entry is not pushed out by later searches.
    if (code == "GL__") {
        cache().numbers[0] = k;
        std::memcpy(cache().names[0], name.data(), kNameLen);
    }
    return {};
}

// Adds a variable or replaces its value. A replaced variable is removed and appended again, so it
// moves to the end of the fetch order. The steps are: check the lengths, find the old entry, make
// room, remove, append, then bring the counts and the stamp up to date.
Result write(const std::string& pool, const char* cident, int lident, const char* cvalue, int lvalue) {
    if (lident < 1 || lident > 64 || lvalue < 1 || lvalue > 1024) {
        std::string p = fmt_i(lvalue, 11) + " ";
        // The name is quoted in the message only when its length is positive, and at most 64
        // characters of it.
        if (lident > 0) p += text(cident, std::min(lident, 64));
        return fail(767, {p});
    }
    int k = 0;
    if (Result r = lookup(pool, k); r.code != 700) return r;
    Descriptor& d = descriptor(k);
    std::vector<Entry> es;
    if (!entries(d, es)) return fail(773);
    const int old = find_entry(es, text(cident, lident));
    // Room is made before the previous entry of the variable is removed, so that a refused
    // growth leaves the pool as it was.
    const int need = lident + lvalue + 4;
    // The old entry's bytes count as free, since it is removed before the new one is appended.
    // Replacing a value by one of the same length therefore needs no growth.
    const int freed = old >= 0 ? es[static_cast<std::size_t>(old)].size() : 0;
    if (d.allocated - (d.used - freed) < need) {
        // Growth is by at least 54 bytes to avoid a reallocation for each small variable. The
        // extra 4 pay for the area's own prefix: a first write with need 100 gets 104 bytes, 4 are
        // used, and 100 remain. A first write with need 12 gets 54.
        const int alloc = d.allocated + std::max(need, 50) + 4;
        int offset = 0, handle = d.handle;
        const int kind = 0;
        // The descriptor is changed only after oralte succeeds. Nothing is copied here, so the
        // existing entries must be carried over by oralte itself when the handle is not 0.
        if (oralte(registry().base, &kind, &alloc, &offset, &handle)) return fail(772, {pool});
        Descriptor& dd = descriptor(k);
        const bool fresh = dd.storage == 0u;
        dd.allocated = alloc;
        dd.handle = handle;
        // The offset counts characters from 1, so offset 1 is the address of base itself.
        dd.storage = host::a32(registry().base) + static_cast<std::uint32_t>(offset - 1);
        // A new area holds no valid length yet. Its prefix must be set before entries reads it,
        // and used starts at 4 to count that prefix.
        if (fresh) {
            lvc_set_prefix(area_of(dd), 0);
            dd.used = 4;
        }
        blank_tail(dd);
        // The area may have moved, so the entry pointers are taken afresh. The index in old still
        // fits because growth keeps the order of the entries.
        if (!entries(dd, es)) return fail(773);
    }
    Descriptor& dd = descriptor(k);
    if (old >= 0) remove_entry(dd, es[static_cast<std::size_t>(old)]);
    char* a = area_of(dd);
    // An empty pool starts over at text length 0, whatever its last removal left.
    if (dd.nvars == 0) {
        lvc_set_prefix(a, 0);
        dd.used = 4;
    }
    if (dd.used > dd.allocated) return fail(773);
    // Each entry piece is appended as the text of a VARCHAR: its own 2-byte length, then it.
    const auto piece = [](const char* p, int n) {
        std::string s(2, ' ');
        vc_set_prefix(s.data(), n);
        s.append(p, static_cast<std::size_t>(n));
        // 1026 holds the longest piece, a value of 1024 characters with its 2-byte length. dbc6ae
        // drops the outer VARCHAR length and appends the text, so the inner length becomes the
        // prefix stored in the area.
        return Varchar(1026, s);
    };
    Varchar n = piece(cident, lident), v = piece(cvalue, lvalue);
    int code = 0;
    dbc6ae(a, n.data(), &code, n.size());
    dbc6ae(a, v.data(), &code, v.size());
    int len = 0;
    dbc5rl(a, &len, &code);
    // The length is read back from the area instead of being summed, so used agrees with the
    // prefix that entries will check.
    dd.used = len + 4;
    dd.nvars = dd.nvars + 1;
    if (dd.used > dd.allocated) return fail(773);
    new_stamp(dd.stamp);
    return {};
}

// Looks a variable up by name without touching the fetch position. A value longer than lmvalu is
// cut and answered with 770, while lrvalu gives the full length: 10 characters read into room for
// 4 copy 4, set lrvalu to 10 and return 770.
Result read(std::string_view pool, const char* cident, int lident, char* cvalue, int lmvalu,
            int* lrvalu, std::size_t cident_len) {
    *lrvalu = 0;
    if (lident < 1 || lident > 64 || lmvalu < 1 || lmvalu > 1024) return fail(767);
    // The blanking waits for the range check because lmvalu gives its size. From here on, a failed
    // read leaves blanks in cvalue.
    std::memset(cvalue, ' ', static_cast<std::size_t>(lmvalu));
    int k = 0;
    if (Result r = lookup(pool, k); r.code != 700) return r;
    const Descriptor& d = descriptor(k);
    if (d.nvars == 0) return fail(768, {std::string(pool)});
    // Variables are read far more often than written: the list of entries keeps its room.
    static std::vector<Entry> es;
    // The static list is refilled by each call, so no Entry taken from it may be kept beyond this
    // one.
    if (!entries(d, es)) return fail(773);
    const int i = find_entry(es, {cident, static_cast<std::size_t>(lident)});
    if (i < 0)
        return fail(769, {text(cident, static_cast<int>(std::min<std::size_t>(cident_len, 64))), std::string(pool)});
    const Entry& e = es[static_cast<std::size_t>(i)];
    *lrvalu = e.value_len;
    std::memcpy(cvalue, e.value(), static_cast<std::size_t>(std::min(e.value_len, lmvalu)));
    return {e.value_len > lmvalu ? 770 : 700, {}};
}

// Returns the variable at the pool's current position and steps forward. The position is stored in
// the descriptor, so all callers scanning the same pool share it. back sets it to the start, and
// so does any removal.
Result fetch(const std::string& pool, char* cident, int* lident, char* cvalue, int lmvalu,
             int* lrvalu, std::size_t cident_len) {
    *lrvalu = 0;
    *lident = 0;
    if (lmvalu < 1 || lmvalu > 1024) return fail(767);
    std::memset(cident, ' ', std::min<std::size_t>(cident_len, 64));
    std::memset(cvalue, ' ', static_cast<std::size_t>(lmvalu));
    int k = 0;
    if (Result r = lookup(pool, k); r.code != 700) return r;
    Descriptor& d = descriptor(k);
    if (d.nvars == 0) return fail(768, {pool});
    // current is the index from 0 of the next entry. With 3 variables the calls use 0, 1 and 2,
    // and the fourth call finds 3 and ends with 774.
    if (d.current >= d.nvars) return fail(774, {pool});
    std::vector<Entry> es;
    if (!entries(d, es)) return fail(773);
    const Entry& e = es[static_cast<std::size_t>(static_cast<int>(d.current))];
    *lident = e.name_len;
    std::memcpy(cident, e.name(), std::min<std::size_t>(static_cast<std::size_t>(e.name_len), cident_len));
    *lrvalu = e.value_len;
    std::memcpy(cvalue, e.value(), static_cast<std::size_t>(std::min(e.value_len, lmvalu)));
    // The step is taken for a cut value too, so after 770 the next call gives the following
    // variable and not the rest of this one.
    d.current = d.current + 1;
    return {e.value_len > lmvalu ? 770 : 700, {}};
}

// Only the position changes. The stamp is left alone because the contents stay the same.
Result back(const std::string& pool) {
    int k = 0;
    if (Result r = lookup(pool, k); r.code != 700) return r;
    Descriptor& d = descriptor(k);
    if (d.nvars == 0) return fail(768, {pool});
    d.current = 0;
    return {};
}

Result erase(const std::string& pool, const char* cident, int lident) {
    if (lident < 1 || lident > 64) return fail(767, {pool, fmt_i(lident, 11)});
    int k = 0;
    if (Result r = lookup(pool, k); r.code != 700) return r;
    Descriptor& d = descriptor(k);
    if (d.nvars == 0) return fail(768, {pool});
    std::vector<Entry> es;
    if (!entries(d, es)) return fail(773);
    const int i = find_entry(es, text(cident, lident));
    if (i < 0) return fail(769, {text(cident, lident), pool});
    remove_entry(d, es[static_cast<std::size_t>(i)]);
    // The tail is blanked after the removal, when used already has its smaller value. The
    // allocated size is kept for later writes.
    blank_tail(d);
    new_stamp(d.stamp);
    return {};
}

// Frees the pool's area and closes the gap in the table, so every pool behind it gets a number one
// lower. Pool numbers and Descriptor references must not be kept across a drop.
Result drop(const std::string& pool) {
    int k = 0;
    if (Result r = lookup(pool, k); r.code != 700) return r;
    Registry& reg = registry();
    // The handle must be released before the descriptor is overwritten, since it is stored only
    // there. A pool never written to has handle 0 and nothing to free.
    if (int h = descriptor(k).handle; h != 0) ordete(&h);
    if (k < reg.count)
        std::memmove(&descriptor(k), &descriptor(k + 1), static_cast<std::size_t>(reg.count - k) * kDescSize);
    reg.count -= 1;
    // The slots after the last pool are cleared, among them the one left over by the move.
    if (reg.capacity > reg.count)
        std::memset(static_cast<void*>(&descriptor(reg.count + 1)), 0, static_cast<std::size_t>(reg.capacity - reg.count) * kDescSize);
    Cache& c = cache();
    for (int s = 0; s < 10; ++s) {
        // The cache must follow the new numbering, or dbsvnp would answer with the wrong pool.
        // After dropping pool 3, a cached 4 becomes 3 and the slot that held 3 is emptied.
        if (c.numbers[s] > k) c.numbers[s] -= 1;
        else if (c.numbers[s] == k) {
            c.numbers[s] = 0;
            std::memset(c.names[s], ' ', kNameLen);
        }
    }
    return {};
}

// Gives the name of the first pool in table order with this type. The output is blanked first, so
// it stays blank when 765 is returned.
Result pool_of_type(std::string_view type, char* nompol, std::size_t nompol_len) {
    std::memset(nompol, ' ', nompol_len);
    const std::string code = fixed(type, 4);
    for (int i = 1; i <= registry().count; ++i)
        if (std::memcmp(descriptor(i).type, code.data(), 4) == 0) {
            put_fixed(nompol, nompol_len, std::string_view(descriptor(i).name, kNameLen));
            return {};
        }
    return fail(765, {fixed(type, 10)});
}

// Chooses the pools to search from the prefix of the name. LOCAL_CITY reads CITY from $LOCAL only,
// GLOBAL_CITY reads CITY from the GL__ pool only, and plain CITY tries $LOCAL first, so a local
// value hides a global one.
Result read_prefixed(const char* cident, int lident, char* cvalue, int lmvalu, int* lrvalu,
                     std::size_t cident_len) {
    *lrvalu = 0;
    const std::string id = text(cident, std::min(lident, static_cast<int>(cident_len)));
    char global[kNameLen];
    Result g = pool_of_type("GL__", global, kNameLen);
    // Having no global pool (765) is not yet an error. It matters only when the name asks for
    // GLOBAL_.
    if (g.code != 700 && g.code != 765) return fail(g.code, {id.substr(0, 64)});
    const bool has_global = g.code == 700;
    const std::string local = name27("$LOCAL");
    std::vector<std::string> search;
    std::string name = id;
    if (id.starts_with("LOCAL_")) {
        name = id.substr(6);
        search = {local};
    } else if (id.starts_with("GLOBAL_")) {
        if (!has_global) return fail(765, {id});
        name = id.substr(7);
        search = {std::string(global, kNameLen)};
    } else {
        search = {local};
        if (has_global) search.emplace_back(global, kNameLen);
    }
    int code = 700;
    for (const std::string& pool : search) {
        code = read(pool, name.data(), static_cast<int>(name.size()), cvalue, lmvalu, lrvalu, name.size()).code;
        // 770 also ends the search: the variable was found, only its value was cut.
        if (code == 700 || code == 770) break;
        // Pool missing, pool empty and variable missing all mean look in the next pool. Any other
        // code stops the search. When no pool has the variable, the code of the last pool tried is
        // returned.
        if (code != 762 && code != 768 && code != 769) return fail(code, {id});
    }
    return {code, {}};
}

// Drops the message parameters and keeps the code, so a cut value reaches the caller as 770.
int worker_rc(const Result& r) { return r.code == 700 ? 0 : r.code; }

// Runs an operation after the registry test.
template <class F>
Result guarded(F f) {
    // The test comes before the operation because descriptor relies on offsets that dbsvpi and
    // dbsvpa set.
    if (!initialised()) return fail(775);
    return f();
}

// ---- Entry forms ----------------------------------------------------------------------------------

// The pool name as the entry forms take it: every blank removed, blank padded to 27, and
// written back into the caller's argument.
std::string normalise(char* nompol, std::size_t len) {
    const int mode = 1, inlen = static_cast<int>(std::min<std::size_t>(len, kNameLen));
    char out[kNameLen];
    int outlen = kNameLen, err = 0;
    crksup(&mode, nompol, &inlen, out, &outlen, &err, len, kNameLen);
    // The caller's argument changes here, so an entry form needs a writable name.
    put_fixed(nompol, len, std::string_view(out, kNameLen));
    return std::string(out, kNameLen);
}

// The report of an entry form in its DBCA, with the adjustment of the number left there.
void report(Dbca* dbca, const char* operation, const char* routine, const Result& r, int from = 0, int to = 0) {
    dberin(dbca, operation, std::strlen(operation));
    // Each parameter takes a block of 80 characters. One blank block is kept even when there are
    // none, so that the pointer passed is valid.
    std::vector<char> params(std::max<std::size_t>(r.params.size(), 1) * 80, ' ');
    for (std::size_t i = 0; i < r.params.size(); ++i) put_fixed(params.data() + 80 * i, 80, r.params[i]);
    const int n = static_cast<int>(r.params.size());
    dberd2(dbca, routine, &r.code, &n, params.data(), std::strlen(routine), 80);
    if (dbca->dbcod == 700) dbca->dbcod = 0;
    if (from != 0 && dbca->dbcod == from) dbca->dbcod = to;
}

// GLOBAL and GLOBAL_DM as the entry forms of declare and query accept them.
bool entry_type(const char* typpol, std::size_t len, std::string& code) {
    const std::string t = fixed(std::string_view(typpol, len), 10);
    if (t == fixed("GLOBAL", 10)) code = "GL__";
    else if (t == fixed("GLOBAL_DM", 10)) code = "GLDM";
    else return false;
    return true;
}

}  // namespace

Registry& registry() noexcept { return pool_areas().reg; }
Cache& cache() noexcept { return pool_areas().cache; }
bool initialised() noexcept { return std::memcmp(registry().mark, "POOL", 4) == 0; }

// Pool numbers count from 1 and are not checked here. The table offset is added to base on each
// call because dbsvpa can move the table, so a reference taken before a growth must not be used
// after it.
Descriptor& descriptor(int k) noexcept {
    char* const base = registry().base;  // the area runs on past the registry's own words
    auto* table = reinterpret_cast<Descriptor*>(base + registry().off_chars - 1);
    return table[k - 1];
}

// Searches the table directly, without using or filling the cache. The view must be exactly 27
// characters long to match.
int find_exact(std::string_view name) noexcept {
    for (int i = 1; i <= registry().count; ++i)
        if (std::string_view(descriptor(i).name, kNameLen) == name) return i;
    return 0;
}

std::string name27(std::string_view s) { return fixed(s, kNameLen); }

namespace {
// The pool's name cut or blank padded to 27 on the stack. A name of no characters may come
// without an address, as it may to name27.
void name27_at(char (&out)[kNameLen], const char* nompol, std::size_t len) noexcept {
    put_fixed(out, kNameLen, {len ? nompol : "", len});
}
}  // namespace

}  // namespace qdb::pools

using namespace qdb;
using namespace qdb::pools;

extern "C" {

int dbsvti(char* stamp, size_t) {
    new_stamp(stamp);
    return 0;
}

int dbsvnp(const char* nompol, int* number, int* notfound, size_t nompol_len) {
    // Every pool operation looks its pool up here: the name is made on the stack.
    char name[kNameLen];
    name27_at(name, nompol, nompol_len);
    *notfound = 0;
    Cache& c = cache();
    // A number of 0 marks an empty slot. The hits can be trusted without checking the table
    // because drop renumbers the cache along with it.
    for (int s = 0; s < 10; ++s)
        if (c.numbers[s] != 0 && std::memcmp(c.names[s], name, kNameLen) == 0) {
            *number = c.numbers[s];
            return 0;
        }
    for (int i = 1; i <= registry().count; ++i)
        if (std::memcmp(descriptor(i).name, name, kNameLen) == 0) {
            *number = i;
            // Slots 2 to 10 are filled in turn and slot 1 is left to the GL__ pool. With next at
            // 10 the last slot is written and next returns to 2. A value out of range also starts
            // at 2.
            const int slot = c.next < 2 || c.next > 10 ? 2 : c.next;
            std::memcpy(c.names[slot - 1], name, kNameLen);
            c.numbers[slot - 1] = i;
            c.next = slot == 10 ? 2 : slot + 1;
            return 0;
        }
    *notfound = 1;
    *number = 0;
    return 0;
}

int dbsvpi() {
    Registry& r = registry();
    // The table must be freed before its handle is zeroed below. The variable areas are not freed
    // here, so live pools have to be dropped first, as dbsvpe does.
    if (r.handle != 0) ordete(&r.handle);
    std::memcpy(r.mark, "POOL", 4);
    r.off_words = r.off_chars = r.handle = r.length = r.capacity = r.count = 0;
    Cache& c = cache();
    for (int s = 0; s < 10; ++s) {
        std::memset(c.names[s], ' ', kNameLen);
        c.numbers[s] = 0;
    }
    c.next = 2;
    return 0;
}

int dbsvpe() {
    if (initialised()) {
        const int n = registry().count;
        // The count falls with each drop, so the bound is taken once beforehand. Dropping the last
        // pool each time means no descriptors have to be moved.
        for (int i = 0; i < n; ++i) {
            int rc = 0;
            dbswdr(descriptor(registry().count).name, &rc, kNameLen);
        }
    }
    return dbsvpi();
}

// Grows the descriptor table and never shrinks it. ier is 4 before initialisation, 2 when the
// capacity does not exceed the pools present, 3 when storage is refused, and 1 when the table is
// already large enough, which counts as success.
int dbsvpa(const int* capacity, int* ier) {
    Registry& r = registry();
    if (!initialised()) return *ier = 4, 1;
    if (*capacity <= r.count) return *ier = 2, 1;
    if (*capacity <= r.capacity) return *ier = 1, 0;
    // A descriptor is 68 bytes, or 17 words of 4, so a capacity of 5 asks for 85 words.
    const int kind = 2, words = 17 * *capacity;
    int offset = 0, handle = r.handle;
    if (oralte(r.base, &kind, &words, &offset, &handle)) return *ier = 3, 1;
    r.off_words = offset;
    // Both offsets count from 1: word 1 is character 1, and word 5 is character 17.
    r.off_chars = 4 * offset - 3;
    r.handle = handle;
    r.length = words;
    r.capacity = *capacity;
    // Only the slots beyond count are cleared. The descriptors in use must come through the
    // reallocation unchanged.
    std::memset(static_cast<void*>(&descriptor(r.count + 1)), 0, static_cast<size_t>(r.capacity - r.count) * kDescSize);
    *ier = 0;
    return 0;
}

// ---- Worker forms ---------------------------------------------------------------------------------

int dbswcr(const char* nompol, int* rc, size_t len) {
    // Worker forms work on a padded copy and leave the caller's name as it is. Unlike the entry
    // forms they remove no inner blanks and accept names starting with $.
    const std::string name = name27({nompol, len});
    *rc = worker_rc(guarded([&] { return create(name); }));
    return 0;
}
int dbswdc(const char* typpol, const char* nompol, int* rc, size_t tlen, size_t len) {
    const std::string name = name27({nompol, len});
    *rc = worker_rc(guarded([&] { return declare({typpol, tlen}, name); }));
    return 0;
}
int dbswwr(const char* nompol, const char* cident, const int* lident, const char* cvalue,
           const int* lvalue, int* rc, size_t len, size_t, size_t) {
    const std::string name = name27({nompol, len});
    *rc = worker_rc(guarded([&] { return write(name, cident, *lident, cvalue, *lvalue); }));
    return 0;
}
int dbswre(const char* nompol, const char* cident, const int* lident, char* cvalue,
           const int* lmvalu, int* lrvalu, int* rc, size_t len, size_t cident_len, size_t) {
    // The name stays on the stack here, without the string that the other worker forms build.
    char pool[kNameLen];
    name27_at(pool, nompol, len);
    const std::string_view name(pool, kNameLen);
    *rc = worker_rc(guarded([&] { return read(name, cident, *lident, cvalue, *lmvalu, lrvalu, cident_len); }));
    return 0;
}
int dbswrr(const char* cident, const int* lident, char* cvalue, const int* lmvalu, int* lrvalu,
           int* rc, size_t cident_len, size_t) {
    *rc = worker_rc(guarded([&] { return read_prefixed(cident, *lident, cvalue, *lmvalu, lrvalu, cident_len); }));
    return 0;
}
int dbswfe(const char* nompol, char* cident, int* lident, char* cvalue, const int* lmvalu,
           int* lrvalu, int* rc, size_t len, size_t cident_len, size_t) {
    const std::string name = name27({nompol, len});
    *rc = worker_rc(guarded([&] { return fetch(name, cident, lident, cvalue, *lmvalu, lrvalu, cident_len); }));
    return 0;
}
int dbswbk(const char* nompol, int* rc, size_t len) {
    const std::string name = name27({nompol, len});
    *rc = worker_rc(guarded([&] { return back(name); }));
    return 0;
}
int dbswde(const char* nompol, const char* cident, const int* lident, int* rc, size_t len, size_t) {
    const std::string name = name27({nompol, len});
    *rc = worker_rc(guarded([&] { return erase(name, cident, *lident); }));
    return 0;
}
int dbswdr(const char* nompol, int* rc, size_t len) {
    const std::string name = name27({nompol, len});
    *rc = worker_rc(guarded([&] { return drop(name); }));
    return 0;
}
int dbswgp(const char* typpol, char* nompol, int* rc, size_t tlen, size_t len) {
    *rc = worker_rc(guarded([&] { return pool_of_type({typpol, tlen}, nompol, len); }));
    return 0;
}
int dbswqt(const char* nompol, char* timpol, int* rc, size_t len, size_t tlen) {
    const std::string name = name27({nompol, len});
    *rc = worker_rc(guarded([&]() -> Result {
        int k = 0;
        if (Result r = lookup(name, k); r.code != 700) return r;
        // A stamp is 8 bytes. A shorter output gets its first bytes, and on failure timpol is left
        // untouched.
        std::memcpy(timpol, descriptor(k).stamp, std::min<size_t>(tlen, 8));
        return {};
    }));
    return 0;
}

// ---- Entry forms ----------------------------------------------------------------------------------

int dbsvcr(char* nompol, Dbca* dbca, size_t len) {
    // The first trace comes before normalise, so it shows the name as the caller passed it.
    trace('B', "DBSVCR", 2, {{nompol, "NOMPOL", 'C', len}, {dbca, "DBCA", 'D'}});
    const std::string name = normalise(nompol, len);
    // Names starting with $ are refused with 763 before the registry test. The check uses the
    // normalised name, so leading blanks cannot hide the $.
    const Result r = name[0] == '$' ? fail(763, {name}) : guarded([&] { return create(name); });
    report(dbca, "CREATE A POOL OF SYMBOLIC VARIABLES", "DBSVCR", r);
    trace('A', "DBSVCR", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

int dbsvdc(const char* typpol, char* nompol, Dbca* dbca, size_t tlen, size_t len) {
    trace('B', "DBSVDC", 3, {{typpol, "TYPPOL", 'C'}, {nompol, "NOMPOL", 'C'}, {dbca, "DBCA", 'D'}});
    const std::string name = normalise(nompol, len);
    std::string code;
    // Only the two public type names pass. The worker form takes any four-character code.
    const Result r = !entry_type(typpol, tlen, code) ? fail(764, {fixed({typpol, tlen}, 10)})
                                                     : guarded([&] { return declare(code, name); });
    report(dbca, "DECLARE A POOL OF SYMBOLIC VARIABLES", "DBSVDC", r);
    trace('A', "DBSVDC", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

int dbsvwr(char* nompol, const char* cident, const int* lident, const char* cvalue,
           const int* lvalue, Dbca* dbca, size_t len, size_t, size_t) {
    trace('B', "DBSVWR", 6,
          {{nompol, "NOMPOL", 'C'}, {cident, "CIDENT", 'C'}, {lident, "LIDENT", 'I'},
           {cvalue, "CVALUE", 'C'}, {lvalue, "LVALUE", 'I'}, {dbca, "DBCA", 'D'}});
    const std::string name = normalise(nompol, len);
    const Result r = guarded([&] { return write(name, cident, *lident, cvalue, *lvalue); });
    report(dbca, "WRITE A SYMBOLIC VARIABLE", "DBSVWR", r);
    trace('A', "DBSVWR", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

int dbsvre(char* nompol, const char* cident, const int* lident, char* cvalue, const int* lmvalu,
           int* lrvalu, Dbca* dbca, size_t len, size_t cident_len, size_t) {
    trace('B', "DBSVRE", 4,
          {{nompol, "NOMPOL", 'C'}, {cident, "CIDENT", 'C'}, {lident, "LIDENT", 'I'}, {lmvalu, "LMVALU", 'I'}});
    const std::string name = normalise(nompol, len);
    const Result r = guarded([&] { return read(name, cident, *lident, cvalue, *lmvalu, lrvalu, cident_len); });
    // An empty pool is given to the caller as 769, the same number as a variable that was not
    // found.
    report(dbca, "READ A SYMBOLIC VARIABLE", "DBSVRE", r, 768, 769);
    trace('A', "DBSVRE", 3, {{cvalue, "CVALUE", 'C'}, {lrvalu, "LRVALU", 'I'}, {dbca, "DBCA", 'D'}});
    return 0;
}

int dbsvrr(const char* cident, const int* lident, char* cvalue, const int* lmvalu, int* lrvalu,
           Dbca* dbca, size_t cident_len, size_t) {
    trace('B', "DBSVRR", 3, {{cident, "CIDENT", 'C'}, {lident, "LIDENT", 'I'}, {lmvalu, "LMVALU", 'I'}});
    Result r = guarded([&] { return read_prefixed(cident, *lident, cvalue, *lmvalu, lrvalu, cident_len); });
    // This form hands 0 instead of 700 to the report on success.
    if (r.code == 700) r.code = 0;
    report(dbca, "READ A SYMBOLIC VARIABLE", "DBSVRR", r);
    trace('A', "DBSVRR", 3, {{cvalue, "CVALUE", 'C'}, {lrvalu, "LRVALU", 'I'}, {dbca, "DBCA", 'D'}});
    return 0;
}

int dbsvfe(char* nompol, char* cident, int* lident, char* cvalue, const int* lmvalu, int* lrvalu,
           Dbca* dbca, size_t len, size_t cident_len, size_t) {
    trace('B', "DBSVFE", 2, {{nompol, "NOMPOL", 'C'}, {lmvalu, "LMVALU", 'I'}});
    const std::string name = normalise(nompol, len);
    const Result r = guarded([&] { return fetch(name, cident, lident, cvalue, *lmvalu, lrvalu, cident_len); });
    // An empty pool ends a fetch loop with 774, just as running past the last variable does.
    report(dbca, "READ A SYMBOLIC VARIABLE", "DBSVFE", r, 768, 774);
    trace('A', "DBSVFE", 5,
          {{cident, "CIDENT", 'C'}, {lident, "LIDENT", 'I'}, {cvalue, "CVALUE", 'C'}, {lrvalu, "LRVALU", 'I'},
           {dbca, "DBCA", 'D'}});
    return 0;
}

int dbsvbk(char* nompol, Dbca* dbca, size_t len) {
    trace('B', "DBSVBK", 1, {{nompol, "NOMPOL", 'C'}});
    const std::string name = normalise(nompol, len);
    const Result r = guarded([&] { return back(name); });
    // Going back in an empty pool counts as success: 768 becomes 0.
    report(dbca, "BACKWARD MAX A SYMBOLIC VARIABLES POOL", "DBSVBK", r, 768, 0);
    trace('A', "DBSVBK", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

int dbsvde(char* nompol, const char* cident, const int* lident, Dbca* dbca, size_t len, size_t) {
    trace('B', "DBSVDE", 3, {{nompol, "NOMPOL", 'C'}, {cident, "CIDENT", 'C'}, {lident, "LIDENT", 'I'}});
    const std::string name = normalise(nompol, len);
    const Result r = guarded([&] { return erase(name, cident, *lident); });
    report(dbca, "DELETE A SYMBOLIC VARIABLE", "DBSVDE", r, 768, 769);
    trace('A', "DBSVDE", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

int dbsvdr(char* nompol, Dbca* dbca, size_t len) {
    trace('B', "DBSVDR", 1, {{nompol, "NOMPOL", 'C', len}});
    const std::string name = normalise(nompol, len);
    const Result r = name[0] == '$' ? fail(763, {name}) : guarded([&] { return drop(name); });
    report(dbca, "DROP A SYMBOLIC VARIABLES POOL", "DBSVDR", r);
    trace('A', "DBSVDR", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

int dbsvgp(const char* typpol, char* nompol, Dbca* dbca, size_t tlen, size_t len) {
    trace('B', "DBSVGP", 1, {{typpol, "TYPPOL", 'C'}});
    std::string code;
    const Result r = !entry_type(typpol, tlen, code) ? fail(764, {fixed({typpol, tlen}, 10)})
                                                     : guarded([&] { return pool_of_type(code, nompol, len); });
    report(dbca, "QUERY TYPE OF A SYMBOLIC VARIABLES POOL", "DBSVGP", r);
    trace('A', "DBSVGP", 2, {{nompol, "NOMPOL", 'C'}, {dbca, "DBCA", 'D'}});
    return 0;
}

int dbsvqt(char* nompol, char* timpol, Dbca* dbca, size_t len, size_t tlen) {
    trace('B', "DBSVQT", 1, {{nompol, "NOMPOL", 'C'}});
    const std::string name = normalise(nompol, len);
    int rc = 0;
    // The worker returns a bare code, so success is turned back into 700 for the report and the
    // pool name is supplied again for 762.
    dbswqt(name.data(), timpol, &rc, kNameLen, tlen);
    Result r{rc == 0 ? 700 : rc, {}};
    if (rc == 762) r.params = {name};
    report(dbca, "QUERY TIMESTAMP OF A SYMBOLIC VARIABLES POOL", "DBSVQT", r);
    trace('A', "DBSVQT", 2, {{timpol, "TIMPOL", 'C'}, {dbca, "DBCA", 'D'}});
    return 0;
}

}  // extern "C"
