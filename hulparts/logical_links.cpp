// Logical links: the parts attached to the same connections as a part, walked level by level into
// families, with their identifiers; and the pillar a pillar section belongs to.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::failed;

// Also the entry size of every identifier stack made here; guspus gets no length, so each string
// handed to it must hold at least this many characters.
constexpr std::size_t kIdLen = 16;

// The words of a stack; none, with ier set, when one cannot be read (a later read would clear it).
std::vector<int> words_of(int stack, int* ier) {
    std::vector<int> out;
    // A partly read list is dropped, so a loop over the result does not run after a failure. To
    // tell a failed read from an empty stack, the caller must test ier straight afterwards.
    if (hulparts::read_words(stack, out, ier)) out.clear();
    return out;
}

// The first 16 characters of an object's identifier.
int identifier16(const int* model, int object, std::string* out, int* ier) {
    char ident[80];
    // The reported length is clamped to 0..16 before use: 20 gives 16 characters, 5 gives 5, and a
    // negative length an empty view.
    int length = 0;
    if (j70ride(model, &object, ident, &length, ier, sizeof ident)) return host::kFailed;
    *out = std::string(host::Fixed<kIdLen>(std::string_view(ident, std::min<std::size_t>(std::max(length, 0), kIdLen))).raw());
    return host::kOk;
}

// Whether a class is in a one-entry class list; the expected failure is rolled back. Another
// failure of the test is given in unexpected, when asked for.
bool of_class(const char* list, const host::Name8& cls, int* unexpected = nullptr) {
    // Covers the rollback as well as the test, as both happen before it goes out of scope.
    host::SilentErrors quiet;
    int position = 0, ier = 0;
    const int one = 1;
    if (ibipvo(&one, list, cls.data(), &position, &ier, 8, 8)) {
        // A plain "no" changed nothing: rolling back would drop the caller's pending work.
        if (ier != host::objects::err::kNotInList) gj0rjo();
        // Written only on an unexpected failure, so a caller that asks for it must pass in a zero
        // to be able to tell a plain "no" apart.
        if (unexpected && ier != host::objects::err::kNotInList) *unexpected = ier;
        return false;
    }
    return position == 1;
}

// One linked part. j70xlps recognises repeats by the identifier, j70xfam by the element.
struct Neighbour {
    int element;
    std::string identifier;
};

}  // namespace

// Declared ahead, outside the unnamed namespace, because neighbours calls the exported function
// defined further down.
extern "C" int j70xlp1(const int* model, const int* mode, const int* part, int* identifiers, int* elements,
                       int* count, int* ier);

namespace {

// The neighbours of a part in a mode, with their identifiers; the lists j70xlp1 made are freed.
int neighbours(const int* model, int mode, int part, std::vector<Neighbour>& out, int* ier) {
    out.clear();
    // A local code for the reads and frees below, so that they cannot overwrite what j70xlp1 left
    // in ier.
    int ids = 0, elems = 0, n = 0, e = 0;
    // Nothing to free on this path: j70xlp1 releases both of its stacks when it fails.
    if (j70xlp1(model, &mode, &part, &ids, &elems, &n, ier)) return host::kFailed;
    const auto found = words_of(elems, &e);
    // Host stacks count from 1 and the vector from 0, so identifier i goes with found[i - 1]. An
    // entry whose identifier cannot be read is left out.
    for (int i = 1; i <= n && static_cast<std::size_t>(i) <= found.size(); ++i) {
        char id[kIdLen];
        if (!gusrea(&ids, &i, id, &e)) out.push_back({found[static_cast<std::size_t>(i - 1)], std::string(id, kIdLen)});
    }
    j70xijx(&ids, &e);
    j70xijx(&elems, &e);
    return host::kOk;
}

}  // namespace

extern "C" {

// A plate section (F2PLASEC) has its pillar looked up by gj7ipil; an F8MEMPHY element of type
// J7PILLA0 is its own pillar. Anything else succeeds with pillar 0 and a blank class, so callers
// must test the pillar and not just the return code.
int gj7vpil(const int* model, const int* element, const char* cls, int* pillar, char* pillar_cls, int* ier,
            std::size_t cls_len, std::size_t pillar_cls_len) {
    host::Bracket br("GJ7VPIL", ier);
    *pillar = 0;
    host::CharOut(pillar_cls, pillar_cls_len).clear();
    const host::Name8 c(host::CharArg(cls, cls_len).text());
    host::Name8 second, found;
    if (of_class("F2PLASEC", c)) {
        if (gj7ipil(model, element, pillar, ier)) return br.fail();
        if (*pillar && gj0erx(model, pillar, found.data(), second.data(), ier, 8, 8)) return br.fail();
        host::CharOut(pillar_cls, pillar_cls_len).assign(found.text());
        return br.ok();
    }
    if (of_class("F8MEMPHY", c)) {
        host::Name8 type;
        if (gj7rptyp(model, element, type.data(), ier, 8)) return br.fail();
        if (type.text() == "J7PILLA0") {
            *pillar = *element;
            host::CharOut(pillar_cls, pillar_cls_len).assign(c.text());
        }
    }
    return br.ok();
}

// Builds a stack parallel to elements: one identifier per word, in the same order, so position i
// means the same object in both. A zero handle gives a zero handle back and counts as success.
int j70xidc(const int* model, const int* elements, int* identifiers, int* ier) {
    *ier = 0;
    *identifiers = 0;
    if (*elements == 0) return host::kOk;
    if (hulparts::of_items(*elements, 4, ier) || hulparts::new_stack(static_cast<int>(kIdLen), identifiers, ier))
        return failed(ier, "J70XIDC ");
    // An unreadable stack fails: an empty list would pass for none.
    std::vector<int> elems;
    if (hulparts::read_words(*elements, elems, ier)) {
        hulparts::free_stack(identifiers);
        return failed(ier, "J70XIDC ");
    }
    for (int e : elems) {
        std::string id;
        int at = 0;
        if (identifier16(model, e, &id, ier) || guspus(identifiers, id.data(), &at, ier)) {
            // A half-filled stack is never handed back, since its positions would no longer cover
            // all the elements.
            hulparts::free_stack(identifiers);
            return failed(ier, "J70XIDC ");
        }
    }
    return host::kOk;
}

// Goes from the part to its LOG_LINK connections, from each of those to its plates and members,
// and keeps the ones whose gj2xrc value suits the mode. On success the caller owns both stacks and
// must free them; either handle may be 0 when there are no neighbours.
int j70xlp1(const int* model, const int* mode, const int* part, int* identifiers, int* elements, int* count,
            int* ier) {
    *ier = 0;
    *identifiers = *elements = *count = 0;
    // Leaves ier as the failing call set it and adds no routine name of its own.
    auto fail = [&] {
        hulparts::free_stack(elements);
        hulparts::free_stack(identifiers);
        *count = 0;
        return host::kFailed;
    };
    host::Name8 cls, second;
    if (gj0erx(model, part, cls.data(), second.data(), ier, 8, 8)) return fail();
    hulparts::OwnedStack connections, connection_classes;
    const int none = 0, two = 2;
    if (gj0rse1(model, part, cls.data(), "BELONGS ", "LOG_LINK", &none, "", &connections.handle,
                &connection_classes.handle, ier, 8, 8, 8, 0))
        return fail();
    for (int connection : words_of(connections.handle, ier)) {
        hulparts::OwnedStack parts, classes;
        // The class list is two eight-character names run together. The count and the text must
        // change together, while the last length stays that of one name, 8.
        if (gj0rse1(model, &connection, "        ", "HAS     ", "LOG_LINK", &two, "F2BPLATEF8MEMPHY", &parts.handle,
                    &classes.handle, ier, 8, 8, 8, 8))
            return fail();
        int i = 0;
        for (int other : words_of(parts.handle, ier)) {
            // Counted before any continue: classes runs parallel to parts, and skipping a part
            // without counting it would pair later parts with the wrong class.
            ++i;
            if (other == *part) continue;
            host::Name8 other_cls;
            if (gusrea(&classes.handle, &i, other_cls.data(), ier)) return fail();
            int value = 0, links = 0;
            if (gj2xrc(model, &connection, "        ", &other, other_cls.data(), &value, &links, ier, 8, 8)) {
                // A broken part does not stop the walk. It is reported, the error is cleared and
                // its value taken as 0, so it can still be listed in mode 2 but not in mode 1.
                if (*ier != host::ship::kBrokenPart) return fail();
                char ident[72];
                int length = 0, e = 0;
                gj0rid(model, &other, ident, &length, &e, sizeof ident);
                std::printf("Severe problem with element, jele=%d\nThe velka ID of this element is  =%.72s\nTry to delete it....\n",
                            other, ident);
                guerjo();
                *ier = 0;
                value = 0;
            }
            // Mode 1 keeps value 1 and any other mode keeps value 0; a value of 2, for example, is
            // kept by neither.
            if (value != (*mode == 1 ? 1 : 0)) continue;
            // Made on first need: if no part passes the mode test the handle stays 0, and j70xidc
            // then returns at once without identifiers.
            if (*elements == 0 && hulparts::new_stack(4, elements, ier)) return fail();
            int listed = 0;
            const auto present = words_of(*elements, ier);
            listed = std::find(present.begin(), present.end(), other) != present.end();
            if (of_class("F2BAHOLE", other_cls)) continue;
            int pillar = 0, own_pillar = 0;
            host::Name8 pillar_cls, own_cls;
            if (gj7vpil(model, &other, other_cls.data(), &pillar, pillar_cls.data(), ier, 8, 8)) return fail();
            int entry = other;
            if (pillar) {
                if (gj7vpil(model, part, cls.data(), &own_pillar, own_cls.data(), ier, 8, 8)) return fail();
                // A section stands for its whole pillar, except as seen from within that pillar.
                // If the part belongs to pillar 50, section 61 of pillar 60 is entered as 60, but
                // section 52 of pillar 50 stays 52; otherwise the part would be linked to its own
                // pillar.
                if (own_pillar != pillar) entry = pillar;
            }
            if (!listed) {
                if (hulparts::push_word(*elements, entry, ier)) return fail();
                ++*count;
            }
        }
    }
    // Must come after the last push, so that the identifiers match the finished element list one
    // for one.
    if (j70xidc(model, elements, identifiers, ier)) return fail();
    return host::kOk;
}

// Breadth-first walk in a single mode, returning identifiers only. If A links to B, and B to A and
// C, the first level gives B and the second C: the count is 2 and A is not listed.
int j70xlps(const int* model, const int* mode, const int* part, int* identifiers, int* count, int* ier) {
    *ier = 0;
    *identifiers = *count = 0;
    auto fail = [&] {
        hulparts::free_stack(identifiers);
        *count = 0;
        return failed(ier, "J70XLPS ");
    };
    std::string start;
    if (identifier16(model, *part, &start, ier)) return fail();
    std::vector<std::string> seen;
    std::vector<int> frontier{*part};
    while (!frontier.empty()) {
        std::vector<int> next;
        for (int p : frontier) {
            std::vector<Neighbour> found;
            if (neighbours(model, *mode, p, found, ier)) return fail();
            for (const Neighbour& nb : found) {
                // The start part is passed over: the walk goes on past it.
                if (nb.identifier == start || std::find(seen.begin(), seen.end(), nb.identifier) != seen.end())
                    continue;
                if (*identifiers == 0 && hulparts::new_stack(static_cast<int>(kIdLen), identifiers, ier)) return fail();
                int at = 0;
                if (guspus(identifiers, nb.identifier.data(), &at, ier)) return fail();
                // Marked as soon as it is queued, so an identifier enters the frontier once at
                // most and the walk ends even where parts link in a ring.
                seen.push_back(nb.identifier);
                next.push_back(nb.element);
                ++*count;
            }
        }
        // Replaced only after the whole level has been read, because the loop above is iterating
        // over frontier.
        frontier = std::move(next);
    }
    if (hulparts::report(ier, "J70XLPS ")) return fail();
    return host::kOk;
}

// Walks like j70xlps but through both modes, and gives elements as well as identifiers. The start
// is not excluded: if A links to B and B back to A, the family is B, A with count 2.
int j70xfam(const int* model, const int* part, int* identifiers, int* elements, int* count, int* ier) {
    *ier = 0;
    *identifiers = *elements = *count = 0;
    auto fail = [&] {
        hulparts::free_stack(identifiers);
        hulparts::free_stack(elements);
        *count = 0;
        return failed(ier, "J70XFAM ");
    };
    auto add = [&](int element, const std::string& id) {
        if ((*identifiers == 0 && hulparts::new_stack(static_cast<int>(kIdLen), identifiers, ier)) ||
            (*elements == 0 && hulparts::new_stack(4, elements, ier)))
            return host::kFailed;
        int at = 0;
        // The two pushes keep the stacks in step. If the second one fails their lengths differ,
        // which does no harm because callers of add then free both.
        if (guspus(identifiers, id.data(), &at, ier) || hulparts::push_word(*elements, element, ier))
            return host::kFailed;
        ++*count;
        return host::kOk;
    };
    std::vector<int> family;
    std::vector<int> frontier{*part};
    while (!frontier.empty()) {
        std::vector<int> next;
        for (int p : frontier)
            for (int mode : {2, 1}) {
                std::vector<Neighbour> found;
                if (neighbours(model, mode, p, found, ier)) return fail();
                for (const Neighbour& nb : found) {
                    if (std::find(family.begin(), family.end(), nb.element) != family.end()) continue;
                    if (add(nb.element, nb.identifier)) return fail();
                    family.push_back(nb.element);
                    next.push_back(nb.element);
                }
            }
        frontier = std::move(next);
    }
    // A part without links forms a family of one, so a successful call never returns an empty
    // list.
    if (*count == 0) {
        std::string id;
        if (identifier16(model, *part, &id, ier) || add(*part, id)) return fail();
    }
    if (hulparts::report(ier, "J70XFAM ")) return fail();
    return host::kOk;
}

}  // extern "C"

namespace {

// The first 16 characters of an element's identifier, as the host gives it.
int element_identifier16(const int* model, int element, std::string* out, int* ier) {
    char ident[80];
    int length = 0;
    // Here the length comes before the text, the reverse of j70ride.
    if (giride(model, &element, &length, ident, ier, sizeof ident)) return host::kFailed;
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)), kIdLen);
    *out = std::string(host::Fixed<kIdLen>(std::string_view(ident, n)).raw());
    return host::kOk;
}

}  // namespace

extern "C" {

// Takes the name from the located connections; without any connection, from the part's own data. A
// reference of the kind tested near the end is then resolved again through its role. Success with
// a blank name means that no reference was found.
int j70xrp6(const int* model, const int* part, char* name, int* connection, int* element, int* ier,
            std::size_t name_len) {
    *ier = 0;
    host::CharOut out(name, name_len);
    out.clear();
    *connection = *element = 0;
    // The name needs no clearing here: it is blanked on entry and assigned only on the way out.
    auto fail = [&] {
        *connection = *element = 0;
        if (f2tdbg()) std::printf(">>>   j70xrp6 sort en erreur :%d\n", *ier);
        return host::kFailed;
    };
    host::Name8 cls, second;
    if (gj0erx(model, part, cls.data(), second.data(), ier, 8, 8)) return fail();
    hulparts::OwnedStack connections, connection_classes;
    const int one = 1;
    if (gj0rse1(model, part, cls.data(), "BELONGS ", "LOG_LINK", &one, "F2CXLOCR", &connections.handle,
                &connection_classes.handle, ier, 8, 8, 8, 8))
        return fail();
    const std::vector<int> found = words_of(connections.handle, ier);
    // Tested before found is used, since a failed read also looks empty and would wrongly start
    // the search meant for parts without connections.
    if (*ier) return fail();
    std::string reference;  // the 16-character name, blank when none
    int chosen = 0;         // the element the kind is taken of
    // last_cls and last_connection follow every connection visited, including those passed over
    // below; the final step reads them after the loop.
    host::Name8 last_cls, role;
    int last_connection = 0;
    for (int i = 1; i <= static_cast<int>(found.size()); ++i) {
        int c = found[static_cast<std::size_t>(i - 1)];
        if (gusrea(&connection_classes.handle, &i, last_cls.data(), ier)) return fail();
        last_connection = c;
        int value = 0, links = -1;
        {
            host::SilentErrors quiet;
            // A failure here is not fatal: it is undone, ier is cleared, and value, which starts
            // at 0, decides below.
            if (gj2xrc(model, &c, last_cls.data(), part, cls.data(), &value, &links, ier, 8, 8)) guerjo();
            *ier = 0;
        }
        if (value != 0) continue;
        // ier is 0 at this point and is written only by an unexpected failure, so the next test
        // separates that from a plain "no".
        const bool located = of_class("F2CXLOCR", last_cls, ier);
        if (*ier) return fail();
        if (!located) continue;
        if (last_cls.text() == "F2CXLOCS" &&
            sh2rcnxa(model, &c, last_cls.data(), part, cls.data(), "F2LOREAG", role.data(), ier, 8, 8, 8))
            return fail();
        hulparts::OwnedStack selected, selected_classes;
        const int three = 3;
        // Three eight-character class names run together, matching the count of three.
        if (gj2xse(model, &c, last_cls.data(), &three, "F2PLNREFF2BPLATEF8MEMPHY", &selected.handle,
                   &selected_classes.handle, ier, 8, 8))
            return fail();
        const std::vector<int> objects = words_of(selected.handle, ier);
        if (*ier) return fail();
        for (int object : objects) {
            if (object == *part) continue;
            char ident[72];
            int length = 0;
            if (j70ride(model, &object, ident, &length, ier, sizeof ident)) return fail();
            // Objects with a blank identifier are passed over, and the first named one ends the
            // search in this connection. The outer loop goes on, so a later connection with a
            // named object replaces the choice.
            if (host::rtrim({ident, sizeof ident}).empty()) continue;
            reference = std::string(ident, kIdLen);
            *connection = c;
            *element = chosen = object;
            break;
        }
        if (*ier) return fail();
    }
    if (found.empty()) {
        host::Name8 type;
        int sheet = 0;
        if (gj7rtyp(model, part, type.data(), ier, 8)) return fail();
        // A blank type is not tested and leaves sheet at 0, which leads to the f2rppn route.
        if (!type.text().empty() && gj0pto("J7SHETY0", type.data(), &sheet, ier, 8, 8)) return fail();
        if (!sheet) {
            if (f2rppn(model, part, cls.data(), element, ier, 8)) return fail();
            if (*element && element_identifier16(model, *element, &reference, ier)) return fail();
            chosen = *element;
        } else {
            hulparts::OwnedStack related, related_classes;
            if (gj0rsc(model, part, cls.data(), "F2HASCTR", &related.handle, &related_classes.handle, ier, 8, 8))
                return fail();
            const std::vector<int> plates = words_of(related.handle, ier);
            if (*ier) return fail();
            for (int i = 1; i <= static_cast<int>(plates.size()); ++i) {
                host::Name8 related_cls;
                if (gusrea(&related_classes.handle, &i, related_cls.data(), ier)) return fail();
                if (related_cls.text() != "F2CTRPLA") continue;
                hulparts::OwnedStack contour;
                int plate = plates[static_cast<std::size_t>(i - 1)];
                if (gj0gsg(model, &plate, &contour.handle, ier)) return fail();
                const std::vector<int> pieces = words_of(contour.handle, ier);
                if (*ier) return fail();
                if (!pieces.empty()) {
                    // Only the name and the kind come from this piece; the element output stays 0
                    // on this route.
                    chosen = pieces.front();
                    if (identifier16(model, chosen, &reference, ier)) return fail();
                }
                // Only the first F2CTRPLA object counts, even when its contour is empty.
                break;
            }
        }
    }
    // Stays 0 when nothing was chosen, which also rules out the step below.
    int kind = 0;
    if (chosen && sh2icod(model, &chosen, &kind, ier)) return fail();
    constexpr int kPlacedAgainstPart = 6;
    if (last_cls.text() == "F2CXLOCS" && kind == kPlacedAgainstPart) {
        // The reference is another part: its name is the one it has in the connection's role.
        hulparts::OwnedStack context, context_names, seconds;
        if (gj7acshp(model, &last_connection, &context.handle, &context_names.handle, &seconds.handle, ier))
            return fail();
        // Looks an identifier up under the role and, if something is found, replaces reference
        // with its identifier. The element output changes only when the result is not of the
        // object type.
        auto resolve = [&](const std::string& id) {
            int resolved = 0;
            // The role goes in the value's 8 bytes; no context text asks for the name's element.
            double role_value = 0;
            // Copies the eight characters bit for bit; the double is only a carrier and its
            // numeric value means nothing.
            std::memcpy(&role_value, role.data(), sizeof role_value);
            // Copied before reference is written, which matters because the last call passes
            // reference itself as id.
            const host::Fixed<kIdLen> name(id);
            const host::Fixed<80> no_context;
            if (sh2lts(model, name.data(), &role_value, no_context.data(), &resolved, ier, name.size(),
                       no_context.size()))
                return host::kFailed;
            // Finding nothing is not an error: the name chosen earlier stands.
            if (resolved == 0) return host::kOk;
            if (identifier16(model, resolved, &reference, ier)) return host::kFailed;
            int type = 0, form = 0;
            if (girtps(model, &resolved, &type, &form, ier)) return host::kFailed;
            if (type != host::objects::kObjectType) *element = resolved;
            return host::kOk;
        };
        bool named = false;
        const std::vector<int> others = words_of(seconds.handle, ier);
        if (*ier) return fail();
        for (int other : others) {
            if (other == 0) continue;
            std::string id;
            if (identifier16(model, other, &id, ier) || resolve(id)) return fail();
            // Set even if the lookup found nothing, so the earlier reference is tried only when
            // every entry is 0. With several entries, the last one that resolves gives the name.
            named = true;
        }
        if (*ier) return fail();
        if (!named && resolve(reference)) return fail();
    }
    out.assign(reference);
    return host::kOk;
}

}  // extern "C"
