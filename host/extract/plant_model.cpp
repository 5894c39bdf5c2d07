// The plant model's tables read from its object layer into the extraction stand-in.
#include "host/extract/plant_model.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"

namespace {

namespace ob = host::objects;
using Occurrence = std::map<std::string, ob::Value>;

std::optional<double> number(const Occurrence& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end()) return std::nullopt;
    if (const auto* i = std::get_if<std::int64_t>(&it->second)) return double(*i);
    if (const auto* d = std::get_if<double>(&it->second)) return *d;
    return std::nullopt;
}
// A whole number within lo to hi: a handle, count or answer kept as a number.
std::optional<int> whole(const Occurrence& o, const char* key, double lo, double hi) {
    const auto v = number(o, key);
    if (!v || !(*v >= lo && *v <= hi) || *v != std::floor(*v)) return std::nullopt;
    return static_cast<int>(*v);
}
std::optional<std::string> text(const Occurrence& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
    return std::get<std::string>(it->second);
}
const std::vector<Occurrence>* group(const ob::Object& o, const char* name) {
    const auto it = o.groups.find(name);
    return it == o.groups.end() ? nullptr : &it->second;
}

// The kinds the extraction reads its settings in ('i' an integer, 'r' a real, 'c' 8 characters):
// a value of another kind would be written over an area of another size.
char setting_kind(std::string_view attribute) {
    static const std::map<std::string_view, char> kinds = {
        {"O6XTRACT", 'i'}, {"RTPINSUL", 'i'}, {"RTPSMLPI", 'i'}, {"O6HIDMOD", 'i'},
        {"O6LABMOD", 'i'}, {"O6CTLMOD", 'i'}, {"O6CTLEXT", 'i'}, {"O6CLIP", 'i'},
        {"RTPSMLSZ", 'r'}, {"RTPTVANG", 'r'}, {"RTCTLEXD", 'r'}, {"RTPHALOW", 'r'},
        {"RTRGRRTP", 'c'}, {"RTPGRRTP", 'c'}, {"RTEGRRTP", 'c'}, {"RTCGRRTP", 'c'},
        {"RTPANNOT", 'c'}};
    const auto it = kinds.find(host::rtrim(attribute));
    return it == kinds.end() ? 0 : it->second;
}

// Node handles of their own, apart from the objects' and the connection points'.
constexpr int kFirstNode = 90001;

}  // namespace

namespace host::extract {

int load_plant(int model, std::string* why) {
    why->clear();
    int setup = 0, node = kFirstNode;
    auto bad = [&](int h, const char* g) {
        *why = "object " + std::to_string(h) + ": group " + g + " is incomplete";
        return 0;
    };
    for (int h : ob::objects_of(model)) {
        const ob::Object* o = ob::find({model, h});
        if (!o) continue;
        if (const auto* g = group(*o, kSegmentGroup)) {
            const auto pipe = g->empty() ? std::nullopt : whole(g->front(), "PIPE", 1, INT_MAX);
            if (!pipe) return bad(h, kSegmentGroup);
            set_segment_pipe(model, h, *pipe);
        }
        if (const auto* g = group(*o, kNodeGroup)) {
            std::array<int, 3> nodes{};
            if (g->size() < 2 || g->size() > 3) return bad(h, kNodeGroup);
            for (std::size_t k = 0; k < g->size(); ++k) {
                const auto x = number((*g)[k], "X"), y = number((*g)[k], "Y"), z = number((*g)[k], "Z");
                if (!x || !y || !z) return bad(h, kNodeGroup);
                nodes[k] = node++;
                set_node_position(model, nodes[k], {*x, *y, *z});
            }
            set_segment_nodes(model, h, nodes[0], nodes[1], nodes[2]);
        }
        if (const auto* g = group(*o, kPointGroup))
            for (const Occurrence& occ : *g) {
                ConnectionPoint p;
                const auto kind = text(occ, "KIND"), name = text(occ, "NAME");
                const char* keys[6] = {"X", "Y", "Z", "DX", "DY", "DZ"};
                std::array<double, 6> v{};
                for (std::size_t k = 0; k < 6; ++k) {
                    const auto x = number(occ, keys[k]);
                    if (!x) return bad(h, kPointGroup);
                    v[k] = *x;
                }
                const auto numbered =
                    occ.count("NUMBER") ? whole(occ, "NUMBER", INT_MIN, INT_MAX) : std::optional<int>(0);
                if (!kind || !name || !numbered) return bad(h, kPointGroup);
                p.name = *name;
                p.position = {v[0], v[1], v[2]};
                p.direction = {v[3], v[4], v[5]};
                p.number = *numbered;
                add_connection_point(model, h, *kind, std::move(p));
            }
        if (const auto* g = group(*o, kTableGroup)) {
            std::map<std::pair<std::string, std::string>, std::vector<double>> columns;
            for (const Occurrence& occ : *g) {
                const auto a = text(occ, "ATTRIBUTE"), c = text(occ, "COLUMN");
                const auto v = number(occ, "VALUE");
                if (!a || !c || !v) return bad(h, kTableGroup);
                columns[{*a, *c}].push_back(*v);
            }
            for (auto& [key, values] : columns) set_column_values(model, h, key.first, key.second, std::move(values));
        }
        if (const auto* g = group(*o, kGraphicsGroup)) {
            std::map<int, std::vector<int>> variants;
            for (const Occurrence& occ : *g) {
                const auto variant = whole(occ, "VARIANT", INT_MIN, INT_MAX);
                const auto element = whole(occ, "ELEMENT", 1, INT_MAX);
                if (!variant || !element) return bad(h, kGraphicsGroup);
                variants[*variant].push_back(*element);
            }
            for (auto& [variant, elements] : variants)
                set_representation_elements(model, h, o->cls, variant, std::move(elements));
        }
        if (const auto* g = group(*o, kPatternGroup))
            for (const Occurrence& occ : *g) {
                const auto type = text(occ, "TYPE"), attribute = text(occ, "ATTRIBUTE");
                const auto it = occ.find("VALUE");
                if (!type || !attribute || it == occ.end()) return bad(h, kPatternGroup);
                const char kind = setting_kind(*attribute);
                PatternValue v;
                if (const auto* i = std::get_if<std::int64_t>(&it->second)) {
                    // One beyond an integer's range is refused as a real would be.
                    if (kind != 'r' && *i >= INT_MIN && *i <= INT_MAX)
                        v = int(*i);
                    else if (kind == 0)
                        return bad(h, kPatternGroup);
                    else
                        v = double(*i);
                } else if (const auto* d = std::get_if<double>(&it->second)) {
                    v = *d;
                } else {
                    v = std::get<std::string>(it->second);
                }
                const auto* t = std::get_if<std::string>(&v);
                if ((kind == 'i' && !std::holds_alternative<int>(v)) ||
                    (kind == 'r' && !std::holds_alternative<double>(v)) ||
                    (kind == 'c' && (!t || t->size() > 8))) {
                    *why = "object " + std::to_string(h) + ": the setting " + *attribute + " of " +
                           *type + " takes " +
                           (kind == 'i'   ? "an integer"
                            : kind == 'r' ? "a real"
                                          : "a text of 8 characters");
                    return 0;
                }
                declare_pattern(*type, *attribute, v);
            }
        if (const auto* g = group(*o, kDisciplineGroup)) {
            for (const Occurrence& occ : *g) {
                const auto key = text(occ, "KEY");
                const auto answer = whole(occ, "ANSWER", INT_MIN, INT_MAX);
                if (!key || !answer) return bad(h, kDisciplineGroup);
                declare_discipline(h, *key, *answer);
            }
            setup = h;
        }
    }
    return setup;
}

int plant_entries(int model, char discipline, int* list, int* ier) {
    const auto of_discipline = [discipline](const std::string& cls) {
        const auto any = [&cls](std::initializer_list<const char*> bases) {
            for (const char* b : bases)
                if (ob::derives_from(cls, b)) return true;
            return false;
        };
        const bool piping = any({"PIPE", "SEGMNTPI", "PIPEPART"}), equipment = any({"EQUIP", "NOZZLE"});
        if (discipline == 'P') return piping;
        if (discipline == 'E') return equipment;
        // The others draw what piping and equipment do not: an object is drawn once.
        return !piping && !equipment;
    };
    const int size = 28;
    if (gusini(&size, list, ier)) return host::kFailed;
    auto fail = [&] {
        int own = 0;
        gusend(list, &own);
        *list = 0;
        return host::kFailed;
    };
    for (int h : ob::objects_of(model)) {
        const ob::Object* o = ob::find({model, h});
        if (!o || !of_discipline(o->cls)) continue;
        for (const ob::Ref& rep : ob::related({model, h}, "HAS", "HAS_GRPH")) {
            const ob::Object* r = ob::find(rep);
            const auto* g = r ? group(*r, kGraphicsGroup) : nullptr;
            if (!g) continue;
            for (const Occurrence& occ : *g) {
                const auto element = whole(occ, "ELEMENT", 1, INT_MAX);
                if (whole(occ, "VARIANT", INT_MIN, INT_MAX) != 1 || !element) continue;
                unsigned char e[28];
                std::memset(e, ' ', sizeof e);
                host::store_be32(e, std::uint32_t(*element));
                host::store_be32(e + 4, std::uint32_t(rep.object));
                host::copy_out(r->cls, reinterpret_cast<char*>(e + 8), 8);
                host::store_be32(e + 16, std::uint32_t(h));
                host::copy_out(o->cls, reinterpret_cast<char*>(e + 20), 8);
                int at = 0;
                if (guspus(list, e, &at, ier)) return fail();
            }
        }
    }
    return host::succeed(ier);
}

}  // namespace host::extract
