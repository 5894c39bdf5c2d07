// Part-data records: the stored form on host elements and the value piles read from and written
// to it, the record sets of an element, reference placeholders and the master workspace.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "host/strings/strings.h"
#include "hulparts/field_tables.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::Entry;

constexpr int kKinds = 57;
constexpr int kSubElement = 130;
constexpr std::size_t kWordLen = 8;
constexpr int kMaxTextWords = 6;
using hulparts::kApplication;
constexpr char kOldApplication[] = "KEEL2   ";
constexpr char kPlaceholder[] = "ID_POINT";

// The reference fields, in the order they are searched.
constexpr std::array<int, 49> kReferenceFields = {1,   2,   3,   4,   5,   6,   11,  12,  13,  14,  15,  16,  17,
                                                  18,  19,  20,  21,  22,  23,  30,  31,  33,  41,  61,  62,  71,
                                                  73,  81,  82,  92,  97,  117, 119, 122, 124, 128, 132, 133, 134,
                                                  135, 144, 151, 152, 158, 153, 163, 199, 200, 187};

using hulparts::failed;
using hulparts::report;

// Sets ier to one of the record codes, with no parameters, and gives the code.
int raise(int* ier, int code) {
    hulparts::set_code(ier, code);
    return code;
}

char type_of(int field, int* ier) {
    char t = ' ';
    if (j70xft(&field, &t, ier, 1)) return 0;
    return t;
}

// A stack of 52-byte entries, or 20003.
int check_pile(int pile, int* count, int* ier) {
    int size = 0;
    *count = 0;
    if (pile == 0) return raise(ier, hulparts::kErrBadRequest);
    if (hulparts::stack_info(pile, &size, count, ier)) return *ier;
    if (size != hulparts::kEntryLen) return raise(ier, hulparts::kErrBadRequest);
    return 0;
}

// The record's four arrays as stored.
struct Stored {
    std::vector<int> a1, a2;
    std::vector<double> reals;
    std::vector<char> words;  // 8 characters each
};

// Reads the arrays of a record kind under the application selected; exists 0 when there is none.
int read_stored(const int* model, const int* element, const int* kind, int* exists, Stored& s, int* ier) {
    int n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    if (gmdrdl(model, element, kind, exists, &n1, &n2, &n3, &n4, ier)) return host::kFailed;
    if (!*exists) return host::kOk;
    if (n2 < 0 || n1 < 0 || n3 < 0 || n4 < 0) return raise(ier, hulparts::kErrBadRecord), host::kOk;
    s.a1.resize(std::size_t(n1));
    std::vector<float> a2(static_cast<std::size_t>(n2));
    s.reals.resize(std::size_t(n3));
    s.words.resize(std::size_t(n4) * kWordLen);
    if (gmdrdv(model, element, kind, exists, &n1, s.a1.data(), &n2, a2.data(), &n3, s.reals.data(), &n4,
               s.words.data(), ier, kWordLen))
        return host::kFailed;
    // The second array holds 4-byte integers; the host hands it over as it was written.
    s.a2.resize(a2.size());
    if (!a2.empty()) std::memcpy(s.a2.data(), a2.data(), a2.size() * sizeof(int));
    return host::kOk;
}

// Builds the pile of a stored record; a malformed one sets 20004 and keeps what it read so far.
int fill_pile(int kind, const Stored& s, int pile, int* ier) {
    std::vector<int> list;
    std::span<const int> ints;
    if (s.a2.empty()) {
        if (s.a1.empty()) return raise(ier, hulparts::kErrBadRecord), host::kOk;
        const int nf = s.a1[0];
        if (nf < 0 || std::size_t(nf) >= s.a1.size()) return raise(ier, hulparts::kErrBadRecord), host::kOk;
        list.assign(s.a1.begin() + 1, s.a1.begin() + 1 + nf);
        ints = std::span<const int>(s.a1).subspan(std::size_t(nf) + 1);
    } else {
        list = s.a2;
        ints = s.a1;
    }
    if (kind == 31 && (std::find(list.begin(), list.end(), 120) != list.end() || list == std::vector<int>{70, 0, 69})) {
        // A nested-sub-part record of these forms starts afresh.
        Entry name, count;
        name.set_field(70);
        name.set_text("");
        count.set_field(143);
        count.set_integer(0);
        return hulparts::push_entry(pile, name, ier) || hulparts::push_entry(pile, count, ier);
    }
    std::size_t ic = 0, rc = 0, wc = 0;
    const std::size_t nw = s.words.size() / kWordLen;
    for (std::size_t at = 0; at < list.size();) {
        const int field = list[at];
        const char t = type_of(field, ier);
        if (!t) return host::kFailed;
        Entry e;
        e.set_field(field);
        if (t == 'A') {
            const int w = at + 1 < list.size() ? list[at + 1] : -1;
            if (w < 0 || w > kMaxTextWords || wc + std::size_t(w) > nw) return raise(ier, hulparts::kErrBadRecord), host::kOk;
            std::string text(s.words.data() + wc * kWordLen, std::size_t(w) * kWordLen);
            std::replace(text.begin(), text.end(), '\0', ' ');
            e.set_text(text);
            wc += std::size_t(w);
            at += 2;
        } else if (t == 'N') {
            if (ic >= ints.size()) return raise(ier, hulparts::kErrBadRecord), host::kOk;
            e.set_integer(ints[ic++]);
            ++at;
        } else if (t == 'F') {
            if (rc >= s.reals.size()) return raise(ier, hulparts::kErrBadRecord), host::kOk;
            e.set_real(s.reals[rc++]);
            ++at;
        } else {
            return raise(ier, hulparts::kErrBadRecord), host::kOk;
        }
        if (hulparts::push_entry(pile, e, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int j70xru(const int* model, const int* element, const int* kind, int* pile, int* ier) {
    host::Bracket br("J70XRU", ier);
    *pile = 0;
    // A damaged record is no failure: its code stays in ier past the bracket's close.
    auto done = [&] {
        const int code = *ier;
        br.ok();
        *ier = code;
        return host::kOk;
    };
    int exists = 0;
    Stored s;
    if (gmuppl(kApplication, ier, 8) || read_stored(model, element, kind, &exists, s, ier)) return br.fail();
    if (!exists) {
        if (gmappl(kOldApplication, ier, 8) || read_stored(model, element, kind, &exists, s, ier)) return br.fail();
        if (!exists) return br.ok();
    }
    if (*ier == hulparts::kErrBadRecord) return done();
    if (hulparts::new_stack(hulparts::kEntryLen, pile, ier) || fill_pile(*kind, s, *pile, ier)) {
        hulparts::free_stack(pile);
        return br.fail();
    }
    return done();
}

int j70xwu(const int* model, const int* element, const int* kind, const int* pile, int* ier) {
    *ier = 0;
    int count = 0;
    if (gmuppl(kApplication, ier, 8)) return failed(ier, "J70XWU  ");
    if (check_pile(*pile, &count, ier)) return failed(ier, "J70XWU  ");
    struct Item {
        Entry e;
        char type;
        int words;
    };
    std::vector<Item> items(static_cast<std::size_t>(count));
    int nf = 0, ni = 0, nr = 0, nw = 0;
    for (int i = 1; i <= count; ++i) {
        Item& it = items[std::size_t(i - 1)];
        if (hulparts::read_entry(*pile, i, it.e, ier)) return failed(ier, "J70XWU  ");
        char label[1], flag[3], format[16];
        int length = 0, field = it.e.field();
        if (j70xff(&field, label, &it.type, &length, &flag[0], &flag[1], &flag[2], format, ier, 1, 1, 1, 1, 1, 16))
            return failed(ier, "J70XWU  ");
        if (it.type == 'A') {
            const int room = static_cast<int>(hulparts::kValueLen);
            int first = 0, last = 0;
            if (gumchn(it.e.text().data(), &room, &first, &last, ier, hulparts::kValueLen))
                return failed(ier, "J70XWU  ");
            it.words = last == 0 ? 0 : (last - 1) / 8 + 1;
            nw += it.words;
            nf += 2;
        } else if (it.type == 'N') {
            ++ni;
            ++nf;
        } else if (it.type == 'F') {
            ++nr;
            ++nf;
        } else {
            raise(ier, hulparts::kErrBadRecord);
            return report(ier, "J70XWU  ");
        }
    }
    std::vector<int> a1{nf}, ints;
    std::vector<double> reals;
    std::vector<char> words;
    for (const Item& it : items) {
        a1.push_back(it.e.field());
        if (it.type == 'A') {
            a1.push_back(it.words);
            const std::string_view t = it.e.text();
            words.insert(words.end(), t.begin(), t.begin() + it.words * 8);
        } else if (it.type == 'N') {
            ints.push_back(it.e.integer());
        } else {
            reals.push_back(it.e.real());
        }
    }
    a1.insert(a1.end(), ints.begin(), ints.end());
    const int n1 = static_cast<int>(a1.size()), n2 = 0;
    const float none = 0;
    if (gmdwri(model, element, kind, &n1, a1.data(), &n2, &none, &nr, reals.data(), &nw, words.data(), ier, kWordLen))
        return failed(ier, "J70XWU  ");
    return report(ier, "J70XWU  ");
}

int j70xwus(const int* model, const int* element, const int* kinds, const int* piles, int* ier) {
    *ier = 0;
    int size = 0, count = 0;
    if (hulparts::stack_info(*kinds, &size, &count, ier)) return failed(ier, "J70XWUS ");
    for (int k = 1; k <= count; ++k) {
        int kind = 0, pile = 0;
        if (hulparts::read_word(*kinds, k, &kind, ier) || hulparts::read_word(*piles, k, &pile, ier) ||
            j70xwu(model, element, &kind, &pile, ier))
            return failed(ier, "J70XWUS ");
    }
    return report(ier, "J70XWUS ");
}

int j70xrut(const int* model, const int* element, int* kind, int* pile, int* ier) {
    *ier = 0;
    *kind = 0;
    *pile = 0;
    int count = 0;
    if (gmuppl(kApplication, ier, 8) || gmdrds(model, element, &count, nullptr, ier))
        return failed(ier, "J70XRUT ");
    std::vector<int> numbers(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0 && gmdrds(model, element, &count, numbers.data(), ier)) return failed(ier, "J70XRUT ");
    for (int n : numbers) {
        if (j70xru(model, element, &n, pile, ier)) return failed(ier, "J70XRUT ");
        if (*pile) {
            *kind = n;
            break;
        }
    }
    // A damaged record that stands gives no pile: its shortened pile is not the caller's.
    if (report(ier, "J70XRUT ")) {
        hulparts::free_stack(pile);
        *kind = 0;
        return host::kFailed;
    }
    return host::kOk;
}

int j70xrua(const int* model, const int* element, const int* references, int* count, int* kinds, int* piles,
            int* ier) {
    *ier = 0;
    *count = 0;
    *kinds = 0;
    *piles = 0;
    // What was read is freed again on failure, the piles with the two stacks.
    auto fail = [&] {
        int n = 0, size = 0, e = 0;
        if (*piles && !hulparts::stack_info(*piles, &size, &n, &e))
            for (int i = 1; i <= n; ++i) {
                int p = 0;
                if (!hulparts::read_word(*piles, i, &p, &e)) hulparts::free_stack(&p);
            }
        j70xijx(kinds, &e);
        j70xijx(piles, &e);
        *count = 0;
        return failed(ier, "J70XRUA ");
    };
    if (*references != 0) {
        int type = 0, form = 0;
        if (girtps(model, element, &type, &form, ier)) return fail();
        if (type != kSubElement) return raise(ier, hulparts::kErrBadRequest), report(ier, "J70XRUA ") ? fail() : host::kOk;
    }
    // The next read clears the code of a damaged record: it is kept for the report, so that a
    // set holding a shortened record is not taken as whole.
    bool damaged = false;
    for (int kind = 1; kind <= kKinds; ++kind) {
        int pile = 0;
        if (j70xru(model, element, &kind, &pile, ier)) return fail();
        damaged = damaged || *ier == hulparts::kErrBadRecord;
        if (!pile) continue;
        if (*references != 0) {
            if (*count > 0) {
                hulparts::free_stack(&pile);
                raise(ier, hulparts::kErrBadRecord);
                return fail();
            }
            int restored = 0;
            if (j70xtie(model, &pile, references, &restored, ier) || gusemp(&pile, ier) ||
                j70xcop(&restored, &pile, ier)) {
                hulparts::free_stack(&restored);
                hulparts::free_stack(&pile);
                return fail();
            }
            hulparts::free_stack(&restored);
        }
        if ((*kinds == 0 && hulparts::new_stack(4, kinds, ier)) || (*piles == 0 && hulparts::new_stack(4, piles, ier)) ||
            hulparts::push_word(*kinds, kind, ier)) {
            hulparts::free_stack(&pile);
            return fail();
        }
        if (hulparts::push_word(*piles, pile, ier)) {
            hulparts::free_stack(&pile);
            return fail();
        }
        ++*count;
    }
    if (damaged && *ier == 0) raise(ier, hulparts::kErrBadRecord);
    if (report(ier, "J70XRUA ")) return fail();
    return host::kOk;
}

int j70xrun(const int* model, const int* element, int* kinds, int* piles, int* ier) {
    *ier = 0;
    *kinds = *piles = 0;
    auto fail = [&] {
        int e = 0;
        j70xijx(kinds, &e);
        j70xijx(piles, &e);
        return failed(ier, "J70XRUN ");
    };
    if (hulparts::new_stack(4, kinds, ier) || hulparts::new_stack(4, piles, ier)) return fail();
    // The part element's structure object is what is read.
    int part = 0;
    if (gj2pre(model, element, &part, ier)) return fail();
    if (part == 0) return host::kOk;
    const int request = 300, flag = 0, none = 0;
    int result = 0;
    if (sh2xruv(model, &part, &request, &flag, &none, &none, kinds, piles, &none, &none, &result, ier)) {
        // The piles handed over so far go with their stack.
        int size = 0, n = 0, e = 0;
        if (!hulparts::stack_info(*piles, &size, &n, &e))
            for (int i = 1; i <= n; ++i) {
                int p = 0;
                if (!hulparts::read_word(*piles, i, &p, &e)) hulparts::free_stack(&p);
            }
        return fail();
    }
    return host::kOk;
}

int j70xrus(const int* model, const int* element, int* kinds, int* piles, int* ier) {
    *ier = 0;
    *kinds = *piles = 0;
    int type = 0, subtype = 0;
    if (girtps(model, element, &type, &subtype, ier)) return failed(ier, "J70XRUS ");
    if (type == 1003) {
        if (j70xrun(model, element, kinds, piles, ier)) return failed(ier, "J70XRUS ");
        return host::kOk;
    }
    if (type != 30 || subtype != 1) {
        raise(ier, hulparts::kErrBadRequest);
        return report(ier, "J70XRUS ");
    }
    int kind = 0, pile = 0;
    if (j70xrut(model, element, &kind, &pile, ier)) return failed(ier, "J70XRUS ");
    if (!pile) return host::kOk;
    if (kind != 38) {
        hulparts::free_stack(&pile);
        raise(ier, hulparts::kErrBadRecord);
        return report(ier, "J70XRUS ");
    }
    if (hulparts::new_stack(4, kinds, ier) || hulparts::new_stack(4, piles, ier) ||
        hulparts::push_word(*kinds, kind, ier) || hulparts::push_word(*piles, pile, ier)) {
        hulparts::free_stack(&pile);
        int e = 0;
        j70xijx(kinds, &e);
        j70xijx(piles, &e);
        return failed(ier, "J70XRUS ");
    }
    return host::kOk;
}

int j70xikk(const int* field) {
    return std::find(kReferenceFields.begin(), kReferenceFields.end(), *field) != kReferenceFields.end() ? 1 : 0;
}

int j70xtei(const int* model, const int* pile, int* replaced, int* references, int* ier) {
    *ier = 0;
    *replaced = 0;
    *references = 0;
    auto fail = [&] {
        hulparts::free_stack(replaced);
        hulparts::free_stack(references);
        return failed(ier, "J70XTEI ");
    };
    int count = 0;
    if (check_pile(*pile, &count, ier)) return fail();
    if (hulparts::new_stack(hulparts::kEntryLen, replaced, ier) || hulparts::new_stack(4, references, ier))
        return fail();
    for (int i = 1; i <= count; ++i) {
        Entry e;
        if (hulparts::read_entry(*pile, i, e, ier)) return fail();
        const int field = e.field();
        if (j70xikk(&field)) {
            const char t = type_of(field, ier);
            if (!t) return fail();
            if (t != 'A') {
                raise(ier, hulparts::kErrNotFound);
                return fail();
            }
            int kind = 0, element = 0;
            if (j70rad0(model, e.text().data(), &kind, &element, ier, 16)) return fail();
            // The error of a resolver's unexpected kind stays the caller's to see.
            if (kind == 6 || kind == 7 || kind == 9 || kind == 20 || kind == 10 || kind == 12) {
                if (hulparts::push_word(*references, element, ier)) return fail();
                e.set_text(kPlaceholder);
            }
        }
        if (hulparts::push_entry(*replaced, e, ier)) return fail();
    }
    return host::kOk;
}

int j70xtie(const int* model, const int* pile, const int* references, int* restored, int* ier) {
    *ier = 0;
    *restored = 0;
    int count = 0, size = 0, nrefs = 0;
    if (check_pile(*pile, &count, ier)) return failed(ier, "J70XTIE ");
    if (*references != 0 && hulparts::stack_info(*references, &size, &nrefs, ier)) return failed(ier, "J70XTIE ");
    if (hulparts::new_stack(hulparts::kEntryLen, restored, ier)) return failed(ier, "J70XTIE ");
    const host::Fixed<hulparts::kValueLen> placeholder(kPlaceholder);
    int next = 0;
    for (int i = 1; i <= count; ++i) {
        Entry e;
        bool ok = !hulparts::read_entry(*pile, i, e, ier);
        const int field = e.field();
        if (ok && j70xikk(&field) && e.text() == placeholder.raw()) {
            int elem = 0, length = 0;
            char ident[80];
            if (next >= nrefs) {
                raise(ier, hulparts::kErrBadRecord);
                ok = false;
            } else if (hulparts::read_word(*references, ++next, &elem, ier) ||
                       giride(model, &elem, &length, ident, ier, sizeof ident)) {
                ok = false;
            } else if (length > 16) {
                raise(ier, hulparts::kErrBadRecord);
                ok = false;
            } else {
                e.set_text(std::string_view(ident, 16));
            }
        }
        if (!ok || hulparts::push_entry(*restored, e, ier)) {
            hulparts::free_stack(restored);
            return failed(ier, "J70XTIE ");
        }
    }
    return host::succeed(ier);
}

int j70xmas(const int* model, int* master, int* ier) {
    *ier = 0;
    *master = 0;
    int ws = 0, kind = 0, draft = 0, vref = 0, view = 0, layer = 0;
    if (gircur(model, &ws, &kind, &draft, &vref, &view, &layer, ier)) return failed(ier, "J70XMAS ");
    if (kind == 1) {
        *master = ws;
        return host::kOk;
    }
    const int remembered = ws;
    int ignored = 0;
    if (gicmas(model, ier) || gircur(model, master, &kind, &draft, &vref, &view, &layer, ier)) {
        *master = 0;
        gicdet(model, &remembered, &ignored);
        return failed(ier, "J70XMAS ");
    }
    if (gicdet(model, &remembered, ier)) {
        *master = 0;
        return failed(ier, "J70XMAS ");
    }
    return host::kOk;
}

}  // extern "C"
