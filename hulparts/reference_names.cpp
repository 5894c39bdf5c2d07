// Reference-name resolution: a 16-character name to its reference kind code and element, through
// the resolvers of each family of referenced things.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/mmsession/session_queries.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::failed;

constexpr int kWrongKind = 20015;
constexpr int kNoLimitList = 20014;
constexpr int kBadHullLabel = 20002;
constexpr int kNotInList = 11210;
constexpr int kHullLabel = 159;
constexpr std::size_t kNameLenReferenceNames = 16;
constexpr std::size_t kIdentifierLen = 72;

// The plates whose segments may be named as limits (sh2idlc).
struct LimitContext {
    std::array<int, 10> plates{};
    int count = 0;
};
LimitContext& limit_context() {
    static LimitContext c;
    return c;
}

using NameSearch = hulparts::OwnedStack;

int search(const int* model, const char* name, std::size_t name_len, NameSearch& found, int* ier) {
    const host::Fixed<kNameLenReferenceNames> n(host::CharArg(name, std::min(name_len, kNameLenReferenceNames)).raw());
    return gj0esm2(model, n.data(), &found.count, &found.handle, ier, kNameLenReferenceNames);
}

int object_at(int stack, int i, int* object, int* ier) { return hulparts::read_word(stack, i, object, ier); }

int class_of(const int* model, const int* object, host::Name8& cls, int* ier) {
    host::Name8 second;
    return gj0erx(model, object, cls.data(), second.data(), ier, cls.size(), second.size());
}

// The position of a class in a list of names, 0 (the host's error cleared) when it is in none.
// The question changed nothing in the object layer: only its error is dropped, so that what the
// caller made before the name was resolved stays.
int position_in(const char* list, int n, const host::Name8& cls, int* position, int* ier) {
    host::SilentErrors quiet;
    if (ibipvo(&n, list, cls.data(), position, ier, 8, 8)) {
        if (*ier != kNotInList) return host::kFailed;
        *ier = 0;
        *position = 0;
        guerjo();
    }
    return host::kOk;
}

// Parts: the first (stop_at_first) or the last named object that is a part.
int resolve_part(const int* model, const int* count, const int* stack, int* kind, int* element, int* ier,
                 bool stop_at_first) {
    *kind = *element = 0;
    int mode = 0;
    if (girmod(model, &mode, ier)) return host::kFailed;
    for (int i = 1; i <= *count; ++i) {
        int object = 0;
        host::Name8 cls;
        if (object_at(*stack, i, &object, ier) || class_of(model, &object, cls, ier)) return host::kFailed;
        int graphics = 0, classes = 0;
        const int none = 0;
        if (gj0rse(model, &object, cls.data(), "HAS     ", "HAS_GRPH", &none, "", &graphics, &classes, ier, 8, 8, 8,
                   0))
            return host::kFailed;
        int position = 0;
        const int r = position_in("F2BPLATEF8MEMPHYF2CMPWEBF2BAHOLE", 4, cls, &position, ier);
        bool part = false;
        if (!r && graphics) {
            // 2D extraction graphics make no 3D representation.
            int vs = 0, hd = 0;
            if (egrpil(&classes, "EX2DVSGR", &vs, ier, 8) || egrpil(&classes, "EX2DHDGR", &hd, ier, 8)) {
                hulparts::free_stack(&graphics);
                hulparts::free_stack(&classes);
                return host::kFailed;
            }
            part = vs == 0 && hd == 0 && position >= 1 && position <= 3;
        } else if (!r) {
            part = position >= 1 && position <= 3 && mode != 1;
        }
        const bool shown = graphics != 0;
        hulparts::free_stack(&graphics);
        hulparts::free_stack(&classes);
        if (r) return host::kFailed;
        if (part) {
            *kind = 6;
            *element = object;
            if (stop_at_first && shown) return host::kOk;
        }
    }
    return host::kOk;
}

int resolve_hull(const int* model, const int* count, const int* stack, int* kind, int* element, int* ier) {
    *kind = *element = 0;
    if (*count < 1) return host::kOk;
    int object = 0;
    host::Name8 cls;
    if (object_at(*stack, 1, &object, ier) || class_of(model, &object, cls, ier)) return host::kFailed;
    if (cls.text() == "F2HUFORM") {
        *kind = 11;
        *element = object;
    }
    return host::kOk;
}

// Sections and seams: the last accepted object, unless an earlier accepted one was preferred.
int resolve_preferred(const int* model, const int* count, const int* stack, std::initializer_list<std::string_view> accepted,
                      int accepted_kind, int* kind, int* element, int* ier) {
    *kind = *element = 0;
    int preferred = 0;
    for (int i = 1; i <= *count; ++i) {
        int object = 0;
        host::Name8 cls;
        if (object_at(*stack, i, &object, ier) || class_of(model, &object, cls, ier)) return host::kFailed;
        if (std::none_of(accepted.begin(), accepted.end(), [&](auto c) { return cls.text() == c; })) continue;
        *kind = accepted_kind;
        *element = preferred ? preferred : object;
        int first = 0, second = 0;
        if (girele(model, &object, &first, &second, ier)) return host::kFailed;
        if (second == 0) preferred = object;
    }
    return host::kOk;
}

// A search of the name, then a resolver of the found objects; the stack goes on every return.
template <class F>
int by_name(const int* model, const char* name, std::size_t name_len, int* kind, int* element, int* ier, F&& resolve) {
    *ier = 0;
    *kind = *element = 0;
    NameSearch found;
    if (search(model, name, name_len, found, ier)) return host::kFailed;
    return resolve(&found.count, &found.handle);
}

}  // namespace

extern "C" {

int j70radpm(const int* model, const int* count, const int* stack, int* kind, int* element, int* ier) {
    *ier = 0;
    return resolve_part(model, count, stack, kind, element, ier, true);
}

int j70radp(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len) {
    return by_name(model, name, name_len, kind, element, ier,
                   [&](const int* c, const int* s) { return resolve_part(model, c, s, kind, element, ier, false); });
}

int sh2radhm(const int* model, const int* count, const int* stack, int* kind, int* element, int* ier) {
    *ier = 0;
    if (resolve_hull(model, count, stack, kind, element, ier)) return failed(ier, "SH2RADHM");
    return host::kOk;
}

int sh2radh(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len) {
    if (by_name(model, name, name_len, kind, element, ier,
                [&](const int* c, const int* s) { return resolve_hull(model, c, s, kind, element, ier); }))
        return failed(ier, "SH2RADH ");
    return host::kOk;
}

int j70rabkm(const int* model, const int* count, const int* stack, int* kind, int* element, int* ier) {
    *ier = 0;
    return resolve_preferred(model, count, stack, {"F2SECTN"}, 30, kind, element, ier);
}

int j70rabk(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len) {
    return by_name(model, name, name_len, kind, element, ier, [&](const int* c, const int* s) {
        return resolve_preferred(model, c, s, {"F2SECTN"}, 30, kind, element, ier);
    });
}

int j70rascm(const int* model, const int* count, const int* stack, int* kind, int* element, int* ier) {
    *ier = 0;
    return resolve_preferred(model, count, stack, {"F2CURSEA", "F2CURBUT"}, 50, kind, element, ier);
}

int j70rasc(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len) {
    return by_name(model, name, name_len, kind, element, ier, [&](const int* c, const int* s) {
        return resolve_preferred(model, c, s, {"F2CURSEA", "F2CURBUT"}, 50, kind, element, ier);
    });
}

int j70radc(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len) {
    (void)model;
    *ier = 0;
    *kind = *element = 0;
    const host::Fixed<kNameLenReferenceNames> n(host::CharArg(name, std::min(name_len, kNameLenReferenceNames)).raw());
    const int one = 1, len = static_cast<int>(kNameLenReferenceNames);
    int found = 0, own = 0;
    {
        host::SilentErrors quiet;
        const int any = 0;
        if (girad1(&one, &any, &len, n.data(), &found, &own, kNameLenReferenceNames)) {
            guerjo();
            found = 0;
        }
    }
    if (found) {
        int type = 0, form = 0;
        if (girtps(model, &found, &type, &form, ier)) return failed(ier, "J70RADC ");
        int k = 0;
        if (type == 4 && form == 1) k = 9;
        else if ((type == 2 && form == 1) || (type == 3 && (form == 1 || form == 2)) ||
                 (type >= 20 && type <= 24 && form == 1))
            k = 10;
        else if (type == 17 || type == 18) k = 20;
        else if (type == 1 && form == 1) k = 12;
        else if ((type == 5 && (form == 1 || form == 2)) || ((type == 6 || type == 13 || type == 16) && form == 1))
            k = 40;
        *kind = k;
        *element = k ? found : 0;
    } else {
        // Elements of type 1000 are found by their names only among themselves.
        host::SilentErrors quiet;
        const int type1000 = 1000;
        if (girad1(&one, &type1000, &len, n.data(), &found, &own, kNameLenReferenceNames)) {
            guerjo();
            found = 0;
        }
        if (found) {
            *kind = 15;
            *element = found;
        }
    }
    return hulparts::report(ier, "J70RADC ");
}

int sh2idlc(const int* unused, const int* count, const int* elements, int* ier) {
    (void)unused;
    *ier = 0;
    LimitContext& c = limit_context();
    c.count = std::clamp(*count, 0, static_cast<int>(c.plates.size()));
    std::copy(elements, elements + c.count, c.plates.begin());
    return host::kOk;
}

int sh2radl(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len) {
    *ier = 0;
    *kind = *element = 0;
    const host::Fixed<kIdentifierLen> id(host::CharArg(name, std::min(name_len, kIdentifierLen)).raw());
    auto fail = [&] {
        if (f2tdbg()) std::printf(">>>   sh2radl sort en erreur :%d\n", *ier);
        return host::kFailed;
    };
    const LimitContext& c = limit_context();
    for (int p = 0; p < c.count && !*element; ++p) {
        const int plate = c.plates[static_cast<std::size_t>(p)];
        host::Name8 cls;
        if (class_of(model, &plate, cls, ier)) {
            *ier = 0;
            gj0rjo();
            continue;
        }
        int is_plate = 0;
        if (gj0pto("F2BPLATE", cls.data(), &is_plate, ier, 8, 8)) return fail();
        if (!is_plate) continue;
        int segments = 0;
        if (gj2sss(model, &plate, cls.data(), "SEGMENT ", &segments, ier, 8, 8)) return fail();
        int size = 0, n = 0;
        if (segments && hulparts::stack_info(segments, &size, &n, ier)) {
            hulparts::free_stack(&segments);
            return fail();
        }
        for (int i = 1; i <= n && !*element; ++i) {
            int segment = 0, length = 0;
            char ident[kIdentifierLen];
            if (object_at(segments, i, &segment, ier) ||
                gj0rid(model, &segment, ident, &length, ier, kIdentifierLen)) {
                hulparts::free_stack(&segments);
                return fail();
            }
            if (std::string_view(ident, kIdentifierLen) == id.raw()) *element = segment;
        }
        hulparts::free_stack(&segments);
    }
    if (!*element && gj0ead(model, "F2PLIMIT", id.data(), element, ier, 8, kIdentifierLen)) return fail();
    if (!*element) {
        int models = 0, kept = 0;
        const int keep = 0;
        if (gionum(model, &models, ier) || gj0eox(model, &keep, &kept, ier)) return fail();
        int ignored = 0;
        for (int m = 1; m <= models; ++m) {
            int previous = 0;
            if (gj0eox(model, &m, &previous, ier) || gj0ead(&m, "F2PLIMIT", id.data(), element, ier, 8, kIdentifierLen)) {
                gj0eox(model, &kept, &previous, &ignored);
                return fail();
            }
            if (*element) {
                int graphics = 0, classes = -1;
                const int none = 0;
                if (gj0rse(&m, element, "F2PLIMIT", "HAS     ", "HAS_GRPH", &none, "", &graphics, &classes, ier, 8, 8,
                           8, 0)) {
                    gj0eox(model, &kept, &previous, &ignored);
                    return fail();
                }
                const bool shown = graphics != 0;
                hulparts::free_stack(&graphics);
                if (shown) break;
            }
        }
        int previous = 0;
        if (gj0eox(model, &kept, &previous, ier)) return fail();
    }
    if (*element) *kind = 4;
    return host::kOk;
}

int j70radt(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len) {
    if (by_name(model, name, name_len, kind, element, ier, [&](const int* c, const int* s) {
            if (*c < 1) return host::kOk;
            int object = 0, position = 0;
            host::Name8 cls;
            if (object_at(*s, 1, &object, ier) || class_of(model, &object, cls, ier)) return host::kFailed;
            {
                host::SilentErrors quiet;
                const int one = 1;
                if (ibipvo(&one, "F2BAHOLE", cls.data(), &position, ier, 8, 8)) {
                    *ier = 0;
                    gj0rjo();
                    position = 0;
                }
            }
            if (position == 1) {
                *kind = 40;
                *element = object;
            }
            return host::kOk;
        }))
        return failed(ier, "J70RADT ");
    return host::kOk;
}

int j70radl(const char* name, int* kind, int* ier, std::size_t name_len) {
    *ier = 0;
    *kind = 0;
    int list = 0, size = 0, count = 0;
    bool read = false;
    {
        host::SilentErrors quiet;
        unsigned char word[4];
        const int four = 4;
        int own = 0;
        read = !giarea("J70PINIT", &four, &four, word, &own, 8);
        if (read) {
            list = static_cast<int>(host::load_be32(word));
            read = !gusinf(&list, &size, &count, &own);
        }
        if (!read) guerjo();
    }
    if (!read) {
        if (hulparts::set_code(ier, kNoLimitList)) return failed(ier, "J70RADL ");
        return host::kOk;
    }
    const std::string_view n = host::CharArg(name, std::min(name_len, kNameLenReferenceNames)).raw();
    if (host::trim(n).empty()) return host::kOk;
    // Blanks inside do not count; a single sign starts the offset.
    std::string compact;
    for (char ch : n)
        if (!host::is_pad(ch)) compact += ch;
    const auto plus = std::count(compact.begin(), compact.end(), '+');
    const auto minus = std::count(compact.begin(), compact.end(), '-');
    int candidate = 4;
    if (plus + minus == 1 && (plus == 1 || minus == 1)) {
        candidate = 5;
        compact.erase(compact.find_first_of("+-"));
    }
    const host::Fixed<kNameLenReferenceNames> key(compact);
    int position = 0;
    const int len = static_cast<int>(kNameLenReferenceNames);
    if (j70tii(&list, key.data(), &len, &position, ier, kNameLenReferenceNames)) return failed(ier, "J70RADL ");
    if (position) *kind = candidate;
    return host::kOk;
}

int j70radh(const char* name, int* kind, int* ier, std::size_t name_len) {
    *ier = 0;
    *kind = 0;
    char label[80];
    int length = 0;
    const int number = kHullLabel;
    if (j70xlt(&number, label, &length, ier, sizeof label)) return failed(ier, "J70RADH ");
    if (length < 1 || length > static_cast<int>(kNameLenReferenceNames)) {
        if (hulparts::set_code(ier, kBadHullLabel)) return failed(ier, "J70RADH ");
        return host::kOk;
    }
    if (host::Fixed<kNameLenReferenceNames>(host::CharArg(name, std::min(name_len, kNameLenReferenceNames)).raw()) ==
        host::Fixed<kNameLenReferenceNames>(std::string_view(label, static_cast<std::size_t>(length))))
        *kind = 11;
    return host::kOk;
}

int j70rad0(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len) {
    *ier = 0;
    *kind = *element = 0;
    const std::string_view n = host::CharArg(name, std::min(name_len, kNameLenReferenceNames)).raw();
    if (host::trim(n).empty()) return host::kOk;
    NameSearch found;
    if (search(model, name, name_len, found, ier)) return host::kFailed;
    const host::Fixed<kNameLenReferenceNames> n16(n);
    const host::Fixed<kIdentifierLen> n72(n);
    auto accept = [&](const char* resolver, std::initializer_list<int> accepted) {
        if (std::find(accepted.begin(), accepted.end(), *kind) != accepted.end()) return 1;
        // A kind outside the resolver's set: the error names it.
        *ier = kWrongKind;
        const int zero = 0, one = 1, len = 8;
        const host::Fixed<80> text(resolver);
        if (guepar(ier, &zero, nullptr, &zero, nullptr, &one, &len, text.data(), text.size())) return -1;
        *element = 0;
        return 2;
    };
    int family = 0, unused = 0;
    double coordinate = 0;
    // Each resolver in turn; kind 0 passes on, a kind ends the resolution.
    for (int step = 1; step <= 7; ++step) {
        int r = 0;
        switch (step) {
            case 1: r = j70radpm(model, &found.count, &found.handle, kind, element, ier); break;
            case 2: r = sh2radnm(model, &found.count, &found.handle, kind, &family, &coordinate, &unused, element, ier); break;
            case 3: r = sh2radhm(model, &found.count, &found.handle, kind, element, ier); break;
            case 4: r = j70radc(model, n16.data(), kind, element, ier, n16.size()); break;
            case 5: r = sh2radl(model, n72.data(), kind, element, ier, n72.size()); break;
            case 6: r = j70rabkm(model, &found.count, &found.handle, kind, element, ier); break;
            case 7: r = j70rascm(model, &found.count, &found.handle, kind, element, ier); break;
        }
        if (r) return host::kFailed;
        if (*kind == 0) continue;
        static constexpr const char* kNames[] = {"", "J70RADPM", "SH2RADNM", "SH2RADHM", "J70RADC", "SH2RADL",
                                                 "J70RABKM", "J70RASCM"};
        const int verdict = step == 1   ? accept(kNames[step], {6, 7})
                            : step == 2 ? accept(kNames[step], {1, 2, 3, 41})
                            : step == 3 ? accept(kNames[step], {11})
                            : step == 4 ? accept(kNames[step], {9, 10, 12, 15, 20, 40})
                            : step == 5 ? accept(kNames[step], {4, 5})
                            : step == 6 ? accept(kNames[step], {30})
                                        : accept(kNames[step], {50});
        if (verdict < 0) return host::kFailed;
        if (verdict == 2) *kind = 0;
        return host::kOk;
    }
    *element = 0;
    return host::kOk;
}

}  // extern "C"
