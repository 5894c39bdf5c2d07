// Connections and plates made from the groups of a part-data record.
#include "host/ship/record_connections.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"

namespace host::ship::record_connections {

namespace {

namespace ob = host::objects;

// Posted when the pile or the stack handle is 0, before either is read.
constexpr int kMissingRecord = 4;
// Group keys as they stand in the pile. The first two choose a branch in sh2ccnx; the end key also
// gives sh2cpla its limits, and the part key describes the plate or pillar to make.
constexpr int kEndKey = 1, kPlaneKey = 40, kPartKey = 34;
// Field numbers within a group. The welded and sub-part fields are tested for presence alone;
// their slots are not looked at.
constexpr int kLimitField = 12, kWeldedField = 132, kPlaneField = 11, kNameField = 1, kSubPartField = 73;
// An entry is a 4-byte field number followed by the 48-byte slot, 52 in all. A name takes the
// first 16 bytes of the slot.
constexpr std::size_t kEntryLen = 52, kSlotLen = 48, kNameLen = 16;

// One decoded entry of a group; the slot keeps its padding, which name_of trims.
struct Field {
    int number = 0;
    std::string slot;  // the 48 bytes of the value
};
using Group = std::vector<Field>;

// Entry i counts from 1 and must be 4 bytes long, the room w has. Like the other helpers here, it
// leaves ier alone on success; the exported routines set it at their end.
int read_be(const int* stack, int i, int* value, int* ier) {
    unsigned char w[4];
    if (gusrea(stack, &i, w, ier)) return host::kFailed;
    *value = static_cast<int>(host::load_be32(w));
    return host::kOk;
}

// The groups filed under a key, in pile order.
int groups_of(const int* pile, const int* stack, int key, std::vector<Group>& out, int* ier) {
    // The pile and the stack run in parallel: entry i of the pile is a key, entry i of the stack
    // the handle of that group's field list. With keys 34, 1, 1 in the pile, key 1 yields the
    // groups at positions 2 and 3.
    out.clear();
    int size = 0, n = 0;
    if (gusinf(pile, &size, &n, ier)) return host::kFailed;
    for (int i = 1; i <= n; ++i) {
        int k = 0, values = 0;
        if (read_be(pile, i, &k, ier)) return host::kFailed;
        if (k != key) continue;
        if (read_be(stack, i, &values, ier)) return host::kFailed;
        Group g;
        int vsize = 0, count = 0;
        // A handle of 0 is a group without fields. It is still added to the result, and so still
        // counts where sh2ccnx makes one connection for each group.
        if (values != 0 && gusinf(&values, &vsize, &count, ier)) return host::kFailed;
        // Must come before the reads, which copy whole entries into a buffer of 52 bytes. An empty
        // list may have any entry size.
        if (count > 0 && vsize != static_cast<int>(kEntryLen))
            return host::fail(ier, host::post_error(host::err::kBadLength, {}, {vsize}));
        for (int f = 1; f <= count; ++f) {
            unsigned char e[kEntryLen];
            if (gusrea(&values, &f, e, ier)) return host::kFailed;
            // The slot is built with an explicit length, so zero bytes inside it do not cut it
            // short.
            g.push_back({static_cast<int>(host::load_be32(e)), std::string(reinterpret_cast<char*>(e + 4), kSlotLen)});
        }
        out.push_back(std::move(g));
    }
    return host::kOk;
}

// When a number occurs twice the first entry wins. The pointer is good as long as the group is
// neither changed nor destroyed.
const Field* field(const Group& g, int number) {
    for (const Field& f : g)
        if (f.number == number) return &f;
    return nullptr;
}

// The result is a view into the field's slot, so the group must outlive it. An absent field gives
// an empty name, which named_object turns into 0, and callers can chain the three without checks.
std::string_view name_of(const Field* f) {
    return f ? host::trim(std::string_view(f->slot).substr(0, kNameLen)) : std::string_view{};
}

// The object a name stands for: by identifier, else by name; 0 for none.
int named_object(int model, std::string_view name) {
    if (name.empty()) return 0;
    if (int o = ob::by_identifier(model, {}, name)) return o;
    // Several objects can share a name; the first one listed is taken.
    const std::vector<int> named = ob::by_name(model, name);
    return named.empty() ? 0 : named.front();
}

// Removes what was made so far when a later step fails.
struct Made {
    int model = 0;
    std::vector<int> objects;
    // To be set after the last step that can fail. Until then any return from the routine removes
    // the objects listed.
    bool kept = false;
    ~Made() {
        if (kept) return;
        for (int o : objects) ob::remove({model, o});
    }
};

// Makes one connection of class cls, with the part as its master and, unless slave is 0, a second
// object as its slave.
int connection(Made& made, int part, std::string_view cls, int slave, std::string_view kind, int* ier) {
    const int c = ob::create(made.model, cls, ier);
    if (c == 0) return host::kFailed;
    // Recorded before the links are made, so that a failed link also removes the new connection.
    made.objects.push_back(c);
    if (int e = ob::link({made.model, c}, "HAS", "LOG_LINK", {made.model, part}, "MASTER")) return host::fail(ier, e);
    // "CONNECTR" is a relation of its own and goes in with an empty second name, while another
    // kind becomes the second name under "HAS". So "PHS_LINK" is linked as "HAS", "PHS_LINK".
    if (slave != 0)
        if (int e = ob::link({made.model, c}, kind == "CONNECTR" ? "CONNECTR" : "HAS", kind == "CONNECTR" ? "" : kind,
                             {made.model, slave}, "SLAVE"))
            return host::fail(ier, e);
    return host::kOk;
}

// Connections to the connectors come first and those for welded edges after them, which is also
// their order in the result list.
int end_connections(Made& made, int part, const int* objects, const std::vector<Group>& groups, int* ier) {
    if (*objects != 0) {
        int size = 0, n = 0;
        if (gusinf(objects, &size, &n, ier)) return host::kFailed;
        for (int i = 1; i <= n; ++i) {
            int connector = 0;
            if (read_be(objects, i, &connector, ier)) return host::kFailed;
            // A 0 marks an absent connector, so the list 7, 0, 9 gives two connections.
            if (connector != 0 && connection(made, part, "F2CXBOUN", connector, "PHS_LINK", ier)) return host::kFailed;
        }
    }
    for (const Group& g : groups) {
        if (!field(g, kWeldedField)) continue;
        // A missing or unknown limit name gives edge 0; the connection is then still made, with
        // the part alone.
        const int edge = named_object(made.model, name_of(field(g, kLimitField)));
        if (connection(made, part, "F2CXATTD", edge, "CONNECTR", ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

}  // namespace host::ship::record_connections

namespace rc = host::ship::record_connections;

extern "C" {

int sh2ccnx(const int* model, const int* part, const char* cls, const int* key, const int* objects, const int* pile,
            const int* stack, int* result, int* ier, std::size_t cls_len) {
    *result = 0;
    if (int e = host::journal::enter("SH2CCNX", std::to_string(*key))) return host::fail(ier, e);
    if (*pile == 0 || *stack == 0) return host::fail(ier, host::post_error(rc::kMissingRecord));
    std::vector<rc::Group> groups;
    if (rc::groups_of(pile, stack, *key, groups, ier)) return host::kFailed;
    // Declared ahead of the branches, so its destructor covers each failing return below.
    rc::Made made{*model, {}, false};
    if (*key == rc::kEndKey) {
        if (rc::end_connections(made, *part, objects, groups, ier)) return host::kFailed;
    } else if (*key == rc::kPlaneKey) {
        const std::string local(host::CharArg(cls, cls_len).text());
        // The first group alone is read. With no group, or a name that stands for nothing, the
        // connection is made without a slave.
        const int plane =
            groups.empty() ? 0 : rc::named_object(*model, rc::name_of(rc::field(groups.front(), rc::kPlaneField)));
        if (rc::connection(made, *part, host::objects::derives_from(local, "F2CXLOCR") ? local : "F2CXLOCR", plane,
                           "CONNECTR", ier))
            return host::kFailed;
    } else {
        // Only the number of groups matters here; their fields are not read.
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (rc::connection(made, *part, "F2CXLOCR", 0, {}, ier)) return host::kFailed;
    }
    // Comes before kept is set: if the list cannot be made, the connections are removed, since the
    // caller would have no handles to them.
    if (host::new_handle_list(made.objects, result, ier)) return host::kFailed;
    made.kept = true;
    return host::succeed(ier);
}

// The plate argument is both input and output. It is written at the very end, so a failed call
// leaves the caller's value as it was.
int sh2cpla(const int* model, const int* pile, const int* stack, const int* list, int* plate, char* cls, int* limits,
            int* ier, std::size_t cls_len) {
    (void)list;
    host::CharOut(cls, cls_len).clear();
    *limits = 0;
    if (int e = host::journal::enter("SH2CPLA")) return host::fail(ier, e);
    if (*pile == 0 || *stack == 0) return host::fail(ier, host::post_error(rc::kMissingRecord));
    std::vector<rc::Group> part, ends;
    if (rc::groups_of(pile, stack, rc::kPartKey, part, ier) || rc::groups_of(pile, stack, rc::kEndKey, ends, ier))
        return host::kFailed;
    rc::Made made{*model, {}, false};
    int p = *plate;
    if (p == 0) {
        // Stands in for a missing part group, so the lookups below find no field and a "F2BPLATE"
        // without an identifier is made.
        const rc::Group none;
        const rc::Group& first = part.empty() ? none : part.front();
        const std::string identifier(rc::name_of(rc::field(first, rc::kNameField)));
        p = host::objects::create(*model, rc::field(first, rc::kSubPartField) ? "F2SUBPLA" : "F2BPLATE", ier, {}, {},
                                  identifier);
        if (p == 0) return host::kFailed;
        // A plate handed in by the caller is not listed, so a later failure removes a plate made
        // here but leaves the caller's own.
        made.objects.push_back(p);
    }
    // Gives the class to report, and also turns away a plate number from the caller that stands
    // for no object.
    const auto* o = host::objects::find({*model, p});
    if (!o) return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {p}));
    std::vector<int> named;
    for (const rc::Group& g : ends)
        if (int l = rc::named_object(*model, rc::name_of(rc::field(g, rc::kLimitField)))) named.push_back(l);
    if (host::new_handle_list(named, limits, ier)) return host::kFailed;
    host::CharOut(cls, cls_len).assign(o->cls);
    *plate = p;
    made.kept = true;
    return host::succeed(ier);
}

int sh2cpild(const int* model, const int* pile, const int* stack, const int* list, int* part, char* cls, int* second,
             char* second_cls, int* third, char* third_cls, int* ier, std::size_t cls_len, std::size_t second_cls_len,
             std::size_t third_cls_len) {
    (void)list;
    *part = *second = *third = 0;
    // Each class text is cleared with its own length, ahead of the checks, so a failed call leaves
    // no old text behind.
    for (auto [c, n] : {std::pair{cls, cls_len}, {second_cls, second_cls_len}, {third_cls, third_cls_len}})
        host::CharOut(c, n).clear();
    if (int e = host::journal::enter("SH2CPILD")) return host::fail(ier, e);
    if (*pile == 0 || *stack == 0) return host::fail(ier, host::post_error(rc::kMissingRecord));
    std::vector<rc::Group> groups;
    if (rc::groups_of(pile, stack, rc::kPartKey, groups, ier)) return host::kFailed;
    const rc::Group none;
    const rc::Group& first = groups.empty() ? none : groups.front();
    // A pillar is a member of the pillar type; it is made without doublers here.
    const int p = host::objects::create(*model, "F8MEMPHY", ier, "J7PILLA0", {},
                                        std::string(rc::name_of(rc::field(first, rc::kNameField))));
    // Creation is the last step that can fail here, so no Made guard is needed.
    if (p == 0) return host::kFailed;
    host::CharOut(cls, cls_len).assign("F8MEMPHY");
    *part = p;
    return host::succeed(ier);
}

}  // extern "C"
