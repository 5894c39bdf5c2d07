// Master and slave ordering of structure parts: the direct and the transitive masters or slaves
// of an object, and an order of a list of parts in which each comes after its masters.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/drafting/services.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/relation_paths.h"
#include "host/objects/relation_reads.h"
#include "host/objects/routines.h"
#include "host/ship/plate_family.h"
#include "host/ship/structure_links.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"

namespace {

using host::Name8;

constexpr int kDependencyCycle = 7971;
constexpr int kNoOrder = 4;
constexpr int kUnreadableMasters = 199;

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

void append_once(std::vector<int>& v, int x) {
    if (!contains(v, x)) v.push_back(x);
}

// The side of a part on a link; a part the link's side reader calls broken counts as side 0,
// with the three lines that ask for it to be deleted.
int side_on_link(const int* model, int link, const Name8& link_cls, int part, const Name8& part_cls, int* side,
                 int* ier) {
    *side = 0;
    if (hulfreep::link_side(model, link, link_cls, part, part_cls, side, ier) == host::kOk) return host::kOk;
    if (*ier != hulfreep::kBrokenPart) return host::kFailed;
    hulfreep::forget_error(ier);
    *side = 0;
    char id[72];
    int length = 0;
    if (giride(model, &part, &length, id, ier, sizeof id)) return host::kFailed;
    std::printf(" Severe problem with element, jele= %d\n", part);
    std::printf(" The velka ID of this element is  =%.*s\n", static_cast<int>(sizeof id), id);
    std::printf(" Try to delete it....\n");
    std::fflush(stdout);
    return host::kOk;
}

// The parts a link joins to the part on its other side, without holes, appended to list.
int others_of_link(const int* model, int link, const Name8& link_cls, int part, int* list, int* ier) {
    hulfreep::OwnedList others;
    const int two = 2, option = -1;
    if (shhymml(model, &link, link_cls.data(), &two, "F2BPLATEF8MEMPHY", &option, &others.handle, ier, 8, 8))
        return host::kFailed;
    std::vector<int> found;
    if (hulfreep::read_handles(others.handle, found, ier)) return host::kFailed;
    for (int o : found) {
        if (o == part) continue;
        Name8 cls;
        int hole = 0;
        if (hulfreep::class_of(model, o, &cls, ier) || gj0pto("F2BAHOLE", cls.data(), &hole, ier, 8, 8))
            return host::kFailed;
        if (hole == 0 && hulfreep::push_handle(list, o, ier)) return host::kFailed;
    }
    return host::kOk;
}

// The direct masters or slaves of an object, as a vector (through a list of the module's own).
int direct_of(const int* model, int object, int side, std::vector<int>& out, int* ier) {
    hulfreep::OwnedList list;
    if (sh2gmst(model, &object, &side, &list.handle, ier)) return host::kFailed;
    return hulfreep::read_handles(list.handle, out, ier);
}

struct PillarData {
    int pillar = 0, doubling[2] = {0, 0};
    bool is_doubling(int x) const { return pillar != 0 && x != pillar && (x == doubling[0] || x == doubling[1]); }
};

int pillar_data(const int* model, int object, PillarData* p, int* ier) {
    return gj7pldb(model, &object, &p->pillar, &p->doubling[0], &p->doubling[1], ier);
}

// The masters or slaves of one object as the ordering sees them: a doubling hangs on its pillar,
// a pillar stands for itself and its doublings.
int related_of(const int* model, int x, int side, std::vector<int>& out, int* ier) {
    out.clear();
    PillarData p;
    if (pillar_data(model, x, &p, ier)) return host::kFailed;
    if (p.is_doubling(x)) {
        if (side == 0) out.push_back(p.pillar);
    } else if (p.pillar == x) {
        if (direct_of(model, x, side, out, ier)) return host::kFailed;
        for (int d : p.doubling) {
            if (d == 0) continue;
            std::vector<int> more;
            if (direct_of(model, d, side, more, ier)) return host::kFailed;
            out.insert(out.end(), more.begin(), more.end());
        }
        for (int d : p.doubling) {
            if (d == 0) continue;
            if (side == 1)
                out.push_back(d);
            else
                std::erase(out, d);
        }
    } else if (direct_of(model, x, side, out, ier)) {
        return host::kFailed;
    }
    // A doubling brings its pillar along.
    const std::vector<int> collected = out;
    for (int c : collected) {
        PillarData q;
        if (pillar_data(model, c, &q, ier)) return host::kFailed;
        if (q.is_doubling(c)) out.push_back(q.pillar);
    }
    return host::kOk;
}

// The plate that owns a sub-plate, 0 for any other object.
int owning_plate(const int* model, int object, int* plate, int* ier) {
    Name8 cls;
    if (j70rfed(model, &object, "        ", plate, cls.data(), ier, 8, 8)) return host::kFailed;
    if (*plate == object) *plate = 0;
    return host::kOk;
}

// Entries of a list that may be unreadable: error 199 makes it count as empty.
int masters_in(int list, std::vector<int>& out, int* ier) {
    out.clear();
    if (list == 0) return host::kOk;
    if (hulfreep::read_handles(list, out, ier) == host::kOk) return host::kOk;
    if (*ier != kUnreadableMasters) return host::kFailed;
    hulfreep::forget_error(ier);
    out.clear();
    return host::kOk;
}

// The 72-character name of an object as an error's text parameter.
int name_parameter(const int* model, int object, std::string* text, int* ier) {
    host::Fixed<72> id;
    int length = 0;
    if (gj0rid(model, &object, id.data(), &length, ier, id.size())) return host::kFailed;
    const int three = 3;
    if (gumkhn(&three, id.data(), &length, ier, id.size())) return host::kFailed;
    *text = std::string(id.raw().substr(0, std::min<std::size_t>(std::size_t(std::max(length, 0)), 80)));
    return host::kOk;
}

}  // namespace

extern "C" {

int sh2gmst(const int* model, const int* object, const int* side, int* list, int* ier) {
    *ier = 0;
    Name8 cls;
    if (hulfreep::class_of(model, *object, &cls, ier)) return host::kFailed;
    hulfreep::OwnedList links, link_cls;
    const int one = 1;
    if (gj0rse1(model, object, cls.data(), "BELONGS ", "LOG_LINK", &one, "F2CXLPLA", &links.handle, &link_cls.handle,
                ier, 8, 8, 8, 8))
        return host::kFailed;
    std::vector<int> found;
    std::vector<Name8> found_cls;
    if (hulfreep::read_handles(links.handle, found, ier) || hulfreep::read_names(link_cls.handle, found_cls, ier))
        return host::kFailed;
    for (std::size_t i = 0; i < found.size() && i < found_cls.size(); ++i) {
        const int link = found[i];
        int flag = 0, status = 0;
        host::Fixed<16> name;
        if (shhnmml(model, &link, found_cls[i].data(), &flag, name.data(), &status, ier, 8, name.size()))
            return host::kFailed;
        // The parts whose side is read: the object, or for a link another model shares, the
        // elements that bear its name there (the link itself aside).
        std::vector<int> parts;
        if (flag != 0) {
            int count = 0;
            hulfreep::OwnedList named;
            if (gj0esm(model, &link, found_cls[i].data(), &count, &named.handle, ier, 8)) return host::kFailed;
            if (hulfreep::read_handles(named.handle, parts, ier)) return host::kFailed;
            std::erase(parts, link);
        }
        if (parts.empty()) parts.push_back(*object);
        for (int part : parts) {
            Name8 part_cls = cls;
            if (part != *object && hulfreep::class_of(model, part, &part_cls, ier)) return host::kFailed;
            int on = 0;
            if (side_on_link(model, link, found_cls[i], part, part_cls, &on, ier)) return host::kFailed;
            if (on == *side && others_of_link(model, link, found_cls[i], part, list, ier)) return host::kFailed;
        }
    }
    return host::kOk;
}

int sh2gsla(const int* model, const int* object, const int* mode, int* list, int* ier) {
    *ier = 0;
    if (*mode < 0 || *mode > 3) return host::kOk;
    const int side = *mode <= 1 ? *mode : *mode - 2;
    const bool direct = *mode >= 2;
    const bool made = *list == 0;
    std::vector<int> found{*object};
    std::vector<int> generation{*object};
    std::unordered_set<int> known{*object};
    while (!generation.empty()) {
        std::vector<int> next;
        for (int x : generation) {
            std::vector<int> collected;
            if (related_of(model, x, side, collected, ier)) {
                if (made) hulfreep::free_list(list);
                return host::kFailed;
            }
            for (int c : collected)
                if (known.insert(c).second) {
                    found.push_back(c);
                    next.push_back(c);
                }
        }
        if (direct) break;
        generation = std::move(next);
    }
    for (int f : found)
        if (hulfreep::push_handle(list, f, ier)) {
            if (made) hulfreep::free_list(list);
            return host::kFailed;
        }
    return host::kOk;
}

int sh2trih(const int* model, const int* list, int* ordered, int* aux, int* ier) {
    host::Bracket br("SH2TRIH", ier);
    const bool tolerant = *ordered == 2;
    *ordered = *aux = 0;
    // Each part and its masters list; a list not yet handed to the caller is freed here.
    struct Entry {
        int part = 0;
        hulfreep::OwnedList masters;
    };
    std::deque<Entry> table;
    std::vector<int> placed, placed_masters;
    // A failure hands the caller nothing: the masters lists placed so far go too.
    auto failed = [&] {
        hulfreep::free_list(ordered);
        for (int m : placed_masters) hulfreep::free_list(&m);
        hulfreep::free_list(aux);
        return br.fail();
    };
    std::vector<int> input;
    if (hulfreep::read_handles(*list, input, ier)) return failed();
    std::vector<int> parts;
    std::unordered_map<int, std::size_t> index_of;
    for (int p : input)
        if (index_of.emplace(p, parts.size()).second) parts.push_back(p);
    const std::size_t n = parts.size();
    std::vector<int> owner(n, 0);
    for (std::size_t k = n; k-- > 0;) {
        const int part = parts[k];
        std::vector<int> masters;
        PillarData pd;
        if (pillar_data(model, part, &pd, ier) || owning_plate(model, part, &owner[k], ier)) return failed();
        if (pd.is_doubling(part)) {
            masters.push_back(pd.pillar);
        } else if (pd.pillar == part) {
            if (related_of(model, part, 0, masters, ier)) return failed();
        } else if (owner[k] != 0) {
            std::vector<int> of_owner, own;
            if (direct_of(model, owner[k], 0, of_owner, ier) || direct_of(model, part, 0, own, ier)) return failed();
            for (int m : of_owner) append_once(masters, m);
            append_once(masters, owner[k]);
            for (int m : own) append_once(masters, m);
        } else {
            if (direct_of(model, part, 0, masters, ier)) return failed();
        }
        if (pd.pillar != part && !pd.is_doubling(part)) {
            const std::vector<int> so_far = masters;
            for (int m : so_far) {
                PillarData q;
                if (pillar_data(model, m, &q, ier)) return failed();
                if (q.is_doubling(m)) append_once(masters, q.pillar);
            }
        }
        Entry e;
        e.part = part;
        for (int m : masters)
            if (hulfreep::push_handle(&e.masters.handle, m, ier)) return failed();
        table.push_front(std::move(e));
    }
    // The parts without masters come first, from the last of the input to the first.
    std::vector<std::size_t> remaining;
    // Whether each entry of the table is still to be placed, so that a large list is not
    // scanned once per master.
    std::vector<char> is_remaining(n, 1);
    for (std::size_t k = n; k-- > 0;) {
        int count = 0;
        if (hulfreep::list_count(table[k].masters.handle, &count, ier)) return failed();
        if (count == 0) {
            table[k].masters.reset();
            placed.push_back(table[k].part);
            placed_masters.push_back(0);
            is_remaining[k] = 0;
        }
    }
    for (std::size_t k = 0; k < n; ++k)
        if (is_remaining[k]) remaining.push_back(k);
    // Sub-plates of one plate: a sub-plate waits for its sisters that do not hang on it, though
    // never two sisters for each other.
    for (std::size_t a = remaining.size(); a-- > 0;) {
        const std::size_t p = remaining[a];
        if (owner[p] == 0) continue;
        for (std::size_t q : remaining) {
            if (q == p || owner[q] != owner[p]) continue;
            std::vector<int> qm, pm;
            if (masters_in(table[q].masters.handle, qm, ier) || masters_in(table[p].masters.handle, pm, ier))
                return failed();
            if (!contains(qm, owner[p]) || contains(qm, table[p].part) || contains(pm, table[q].part)) continue;
            hulfreep::OwnedList slaves;
            const int all_slaves = 1;
            if (sh2gsla(model, &table[q].part, &all_slaves, &slaves.handle, ier)) return failed();
            std::vector<int> of_q;
            if (hulfreep::read_handles(slaves.handle, of_q, ier)) return failed();
            if (!contains(of_q, table[p].part) && hulfreep::push_handle(&table[q].masters.handle, table[p].part, ier))
                return failed();
        }
    }
    auto still_remaining = [&](int part) {
        const auto it = index_of.find(part);
        return it != index_of.end() && is_remaining[it->second];
    };
    // A placed part leaves the remaining list when the pass that placed it is over.
    auto place_at = [&](std::size_t at, std::size_t k, int masters) {
        placed.insert(placed.begin() + std::ptrdiff_t(at), table[k].part);
        placed_masters.insert(placed_masters.begin() + std::ptrdiff_t(at), masters);
        is_remaining[k] = 0;
    };
    auto close_up = [&] { std::erase_if(remaining, [&](std::size_t k) { return !is_remaining[k]; }); };
    for (;;) {
        // Passes from the last remaining part to the first, while they place something.
        bool progress = true;
        while (progress && remaining.size() >= 2) {
            progress = false;
            for (std::size_t a = remaining.size(); a-- > 0;) {
                const std::size_t k = remaining[a];
                std::vector<int> masters;
                if (masters_in(table[k].masters.handle, masters, ier)) return failed();
                if (std::any_of(masters.begin(), masters.end(), still_remaining)) continue;
                place_at(placed.size(), k, table[k].masters.release());
                progress = true;
            }
            close_up();
        }
        if (remaining.size() < 2) break;
        // Nothing more placed: a part on a dependency cycle.
        std::size_t cycle_part = n, closing = n;
        for (std::size_t a = remaining.size(); a-- > 0 && cycle_part == n;) {
            const std::size_t p = remaining[a];
            std::set<std::size_t> seen;
            std::vector<std::size_t> level{p};
            for (std::size_t depth = 0; depth < n && !level.empty() && cycle_part == n; ++depth) {
                std::vector<std::size_t> deeper;
                for (std::size_t k : level) {
                    std::vector<int> masters;
                    if (masters_in(table[k].masters.handle, masters, ier)) return failed();
                    for (int m : masters) {
                        if (!still_remaining(m)) continue;
                        const std::size_t mk = index_of.at(m);
                        if (mk == p) {
                            cycle_part = p;
                            closing = k;
                            break;
                        }
                        if (seen.insert(mk).second) deeper.push_back(mk);
                    }
                    if (cycle_part != n) break;
                }
                level = std::move(deeper);
            }
        }
        if (cycle_part == n) {
            if (!tolerant) {
                *ier = host::post_error(kNoOrder);
                return failed();
            }
            break;
        }
        if (!tolerant) {
            std::string first, second;
            if (name_parameter(model, table[cycle_part].part, &first, ier) ||
                name_parameter(model, table[closing].part, &second, ier))
                return failed();
            *ier = host::post_error(kDependencyCycle, {first, second});
            return failed();
        }
        // Tolerated: the part goes in after the first one placed, without its masters.
        table[cycle_part].masters.reset();
        place_at(placed.empty() ? 0 : 1, cycle_part, 0);
        close_up();
    }
    if (remaining.size() == 1) place_at(placed.size(), remaining.front(), table[remaining.front()].masters.release());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (hulfreep::push_handle(ordered, placed[i], ier)) return failed();
        if (hulfreep::push_handle(aux, placed_masters[i], ier)) return failed();
    }
    if (placed.empty()) {
        const int four = 4;
        if (gusini(&four, ordered, ier) || gusini(&four, aux, ier)) return failed();
    }
    return br.ok();
}

}  // extern "C"
