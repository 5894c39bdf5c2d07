// Record groups, identifiers, member data and placing locations of the ship application, as
// declared by tests or read from the object layer.
#include "host/ship/pillar_services.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/plate_state.h"
#include "host/ship/ship_services.h"

namespace plates = host::ship::plates;

namespace {

struct SectionTextsPillar {
    std::string first, second;
};
struct MemberDataPillar {
    std::map<std::pair<int, int>, SectionTextsPillar> sections;
    std::set<std::pair<int, int>> placing_temporaries;
};

MemberDataPillar& member_data() {
    static MemberDataPillar d;
    return d;
}

constexpr int kEntryLenPillar = 52;

// Handles and keys are stored as four big-endian bytes, the entry length j70xaju gives the pile
// and its companion stack.
int push_be_pillar(int* stack, int value, int* ier) {
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(value));
    int at = 0;
    return guspus(stack, w, &at, ier);
}

}  // namespace

namespace host::ship {

void set_section_texts(int model, int section, std::string_view first, std::string_view second) {
    member_data().sections[{model, section}] = SectionTextsPillar{std::string(first), std::string(second)};
}
void set_linked_type(int model, int object, std::string_view text) { set_link_type(model, object, text); }
void set_placing_temporary(int model, int part) { member_data().placing_temporaries.insert({model, part}); }
// The decoded points are kept with the named planes: j70xpdd gives both.
void set_decoded_points(std::string_view name, const Point3& first, const Point3& second) {
    // Trailing blanks are cut from the key, so a blank-padded name and its bare form share one
    // entry.
    plates::state().decoded[std::string(host::rtrim(name))] = {first, second};
}
void set_undecodable(std::string_view name) { plates::state().undecodable.insert(std::string(host::rtrim(name))); }
// Besides its own maps this clears two parts of the shared plate state, the decoded points and the
// undecodable names, and leaves the rest of that state alone. Connection sides and the pillar
// geometry records go as well.
void reset_member_data() {
    member_data() = MemberDataPillar{};
    plates::state().decoded.clear();
    plates::state().undecodable.clear();
    reset_connection_sides();
    reset_pillar_geometry();
}

}  // namespace host::ship

extern "C" {

int j70xaju(int* pile, int* stack, const int* word, const int* key, int* ier) {
    (void)word;
    if (int e = host::journal::enter("J70XAJU")) return host::fail(ier, e);
    // Settled before any stack is made, because the handles may no longer be 0 when undo runs.
    // Stacks the caller passed in are not ended by undo; those made here are ended and their
    // handles zeroed.
    const bool made = *pile == 0 && *stack == 0;
    auto undo = [&] {
        int e = 0;
        if (made) {
            gusend(pile, &e);
            gusend(stack, &e);
            *pile = *stack = 0;
        }
        return host::kFailed;
    };
    const int four = 4, entry = kEntryLenPillar;
    if (made && (gusini(&four, pile, ier) || gusini(&four, stack, ier))) return undo();
    int values = 0;
    if (gusini(&entry, &values, ier)) return undo();
    // Until this push succeeds no other stack holds the new handle, so on failure it has to be
    // ended here before undo.
    if (push_be_pillar(stack, values, ier)) {
        int e = 0;
        gusend(&values, &e);
        return undo();
    }
    // Key and group stack are matched by position, so pile and companion stack must keep the same
    // height, also after a failure.
    if (push_be_pillar(pile, *key, ier)) {
        // The companion stack holds the new group's stack: take it back off.
        int e = 0, empty = 0;
        unsigned char w[4];
        guspop(stack, w, &empty, &e);
        gusend(&values, &e);
        return undo();
    }
    return host::succeed(ier);
}

int sh2stid(const int* model, const char* name, char* identifier, int* ier, std::size_t name_len,
            std::size_t identifier_len) {
    host::CharOut out(identifier, identifier_len);
    out.clear();
    if (int e = host::journal::enter("SH2STID")) return host::fail(ier, e);
    const std::string_view n = host::CharArg(name, name_len).text();
    // The first object of that name that find can resolve wins. An unknown name is no error: the
    // name itself is returned and the call succeeds.
    for (int o : host::objects::by_name(*model, n))
        if (const auto* object = host::objects::find({*model, o})) {
            out.assign(object->identifier);
            return host::succeed(ier);
        }
    out.assign(n);
    return host::succeed(ier);
}

int gwrsxi(const int* model, const int* section, char* first, char* second, int* ier, std::size_t first_len,
           std::size_t second_len) {
    host::CharOut(first, first_len).clear();
    host::CharOut(second, second_len).clear();
    if (int e = host::journal::enter("GWRSXI")) return host::fail(ier, e);
    if (auto it = member_data().sections.find({*model, *section}); it != member_data().sections.end()) {
        host::CharOut(first, first_len).assign(it->second.first);
        host::CharOut(second, second_len).assign(it->second.second);
    }
    return host::succeed(ier);
}

int j70xrp8(const int* model, const int* part, char* name, int* connection, int* temporary, int* ier,
            std::size_t name_len) {
    host::CharOut out(name, name_len);
    out.clear();
    *connection = *temporary = 0;
    if (int e = host::journal::enter("J70XRP8")) return host::fail(ier, e);
    for (const auto& l : host::objects::links()) {
        // The link runs from the connection to the part, so the part is matched on the to side.
        // The class test goes through derives_from, so a connection of a derived class counts too.
        if (l.to.model != *model || l.to.object != *part || host::rtrim(l.role) != "MASTER") continue;
        const auto* c = host::objects::find(l.from);
        if (!c || !host::objects::derives_from(c->cls, "F2CXLOCP")) continue;
        *connection = l.from.object;
        // The element placed against is the first "HAS" object other than the part. The search
        // ends there even when find does not resolve it, which leaves the name blank.
        for (const auto& r : host::objects::related(l.from, "HAS"))
            if (r.object != *part) {
                if (const auto* placed = host::objects::find(r)) out.assign(placed->identifier);
                break;
            }
        break;
    }
    // This does not depend on the link search: a declared part gets a point at (0, 0, 0) even when
    // no connection was found.
    if (member_data().placing_temporaries.count({*model, *part})) {
        host::model::Model* m = host::model::slot(*model);
        if (!m) return host::fail(ier, host::model::err::kBadSlot);
        const double origin[3] = {0, 0, 0};
        // When the point cannot be made, the connection and name found above are withdrawn, so the
        // caller gets no half answer.
        if (int e = host::model::make_point(*m, origin, temporary)) {
            *connection = 0;
            out.clear();
            return host::fail(ier, e);
        }
    }
    return host::succeed(ier);
}

}  // extern "C"
