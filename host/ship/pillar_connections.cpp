// Connections of structure parts in the object layer: made between a bearing element, a
// connecting object and a borne part, read by a member's end, relinked and given their roles.
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/objects/objects.h"
#include "host/ship/pillar_services.h"
#include "host/ship/ship_services.h"

namespace {

namespace objects = host::objects;

std::map<std::pair<int, int>, std::string>& pillar_sides() {
    static std::map<std::pair<int, int>, std::string> s;
    return s;
}

std::map<std::pair<int, int>, double>& connection_angles() {
    static std::map<std::pair<int, int>, double> a;
    return a;
}

int pillar_missing_object(int model, int object) {
    return host::post_error(objects::err::kNoSuchObject, {}, {object, model});
}

// Unlinks and links again with a role; the link's relation and kind stay.
int pillar_relink(int model, int connection, int part, std::string_view role) {
    for (const auto& l : objects::links())
        if (l.from.model == model && l.from.object == connection && l.to.object == part && l.relation == "HAS") {
            const objects::Link old = l;
            if (int e = objects::unlink(old.from, old.relation, old.kind, old.to)) return e;
            return objects::link(old.from, old.relation, old.kind, old.to, role);
        }
    return objects::link({model, connection}, "HAS", "LOG_LINK", {model, part}, role);
}

}  // namespace

namespace host::ship {

void reset_connection_sides() {
    pillar_sides().clear();
    connection_angles().clear();
}

double connection_angle(int model, int connection) {
    const auto it = connection_angles().find({model, connection});
    return it == connection_angles().end() ? 0.0 : it->second;
}

std::string_view connection_side(int model, int connection) {
    const auto it = pillar_sides().find({model, connection});
    return it == pillar_sides().end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace host::ship

namespace {

// A connection of a type made in the object layer: the bearing element "SLAVE", the connecting
// object (when it is not the borne part) and the borne part "MASTER"; its value kept as its
// "F2LOPOOF", an angle (when one is given) and the side text kept with it.
int connect(const char* routine, const int* model, const int* bearing, const int* connecting, const int* borne,
            std::string_view type, double value, const double* angle, std::string_view side, int* connection,
            int* ier) {
    *connection = 0;
    if (int e = host::journal::enter(routine, type)) return host::fail(ier, e);
    for (int o : {*bearing, *connecting, *borne})
        if (o != 0 && !objects::find({*model, o})) return host::fail(ier, pillar_missing_object(*model, o));
    const int made = objects::create(*model, type, ier);
    if (made == 0) return host::kFailed;
    auto undo = [&](int e) {
        objects::remove({*model, made});
        return host::fail(ier, e);
    };
    if (int e = objects::link({*model, made}, "HAS", "LOG_LINK", {*model, *bearing}, "SLAVE")) return undo(e);
    // The connecting object stands with the borne part, so that the connection's elements seen
    // from the bearing element (gj7rcxms) give it first.
    if (*connecting != 0 && *connecting != *borne)
        if (int e = objects::link({*model, made}, "HAS", "LOG_LINK", {*model, *connecting}, "MASTER")) return undo(e);
    if (int e = objects::link({*model, made}, "HAS", "LOG_LINK", {*model, *borne}, "MASTER")) return undo(e);
    int occurrence = 0;
    if (int e = objects::add_group({*model, made}, "F2LOPOOF", &occurrence)) return undo(e);
    if (int e = objects::set_attribute({*model, made}, "F2LOPOOF", occurrence, "F2LOPOOF", value)) return undo(e);
    pillar_sides()[{*model, made}] = std::string(side);
    if (angle) connection_angles()[{*model, made}] = *angle;
    *connection = made;
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int gj7ccx1(const int* model, const int* bearing, const char* bearing_cls, const int* word, const char* text,
            const int* connecting, const char* connecting_cls, const int* borne, const char* borne_cls,
            const char* type, const double* value, const char* side, int* connection, int* ier,
            std::size_t bearing_cls_len, std::size_t text_len, std::size_t connecting_cls_len,
            std::size_t borne_cls_len, std::size_t type_len, std::size_t side_len) {
    (void)bearing_cls, (void)word, (void)text, (void)connecting_cls, (void)borne_cls;
    (void)bearing_cls_len, (void)text_len, (void)connecting_cls_len, (void)borne_cls_len;
    return connect("GJ7CCX1", model, bearing, connecting, borne, host::CharArg(type, type_len).text(), *value,
                   nullptr, host::CharArg(side, side_len).text(), connection, ier);
}

int gj7ccx1a(const int* model, const int* bearing, const char* bearing_cls, const int* word, const char* text,
             const int* connecting, const char* connecting_cls, const int* borne, const char* borne_cls,
             const char* type, const double* offset, const double* angle, const char* side, int* connection,
             int* ier, std::size_t bearing_cls_len, std::size_t text_len, std::size_t connecting_cls_len,
             std::size_t borne_cls_len, std::size_t type_len, std::size_t side_len) {
    (void)bearing_cls, (void)word, (void)text, (void)connecting_cls, (void)borne_cls;
    (void)bearing_cls_len, (void)text_len, (void)connecting_cls_len, (void)borne_cls_len;
    return connect("GJ7CCX1A", model, bearing, connecting, borne, host::CharArg(type, type_len).text(), *offset,
                   angle, host::CharArg(side, side_len).text(), connection, ier);
}

}  // extern "C"

namespace host::ship {

int end_connection(int model, int member, int end, int* connection, int* element) {
    *connection = *element = 0;
    if (!objects::find({model, member})) return pillar_missing_object(model, member);
    const std::string_view wanted = end == 1 ? "TOP" : "BOTTOM";
    for (const auto& l : objects::links()) {
        if (l.to.model != model || l.to.object != member || host::rtrim(l.role) != "MASTER") continue;
        const auto* c = objects::find(l.from);
        if (!c || !objects::derives_from(c->cls, "F2CXBOUN")) continue;
        if (connection_side(model, l.from.object) != wanted) continue;
        *connection = l.from.object;
        for (const auto& h : objects::links())
            if (h.from == l.from && h.relation == "HAS" && host::rtrim(h.role) == "SLAVE") {
                *element = h.to.object;
                break;
            }
        break;
    }
    return 0;
}

}  // namespace host::ship

extern "C" {

int gj2xmc(const int* model, const int* connection, const char* cls, const int* part, const char* part_cls,
           const int* value, const int* word, int* ier, std::size_t cls_len, std::size_t part_cls_len) {
    (void)cls, (void)part_cls, (void)word, (void)cls_len, (void)part_cls_len;
    if (int e = host::journal::enter("GJ2XMC")) return host::fail(ier, e);
    for (int o : {*connection, *part})
        if (!objects::find({*model, o})) return host::fail(ier, pillar_missing_object(*model, o));
    if (int e = pillar_relink(*model, *connection, *part, *value == 1 ? "SLAVE" : "MASTER")) return host::fail(ier, e);
    host::ship::set_link_value(*model, *connection, *part, *value);
    return host::succeed(ier);
}

int gj2edx(const int* model, const int* word, const int* object, const char* object_cls, const int* zero,
           const char* text, const int* connection, const char* cls, int* ier, std::size_t object_cls_len,
           std::size_t text_len, std::size_t cls_len) {
    (void)word, (void)object_cls, (void)zero, (void)text, (void)cls, (void)object_cls_len, (void)text_len,
        (void)cls_len;
    if (int e = host::journal::enter("GJ2EDX")) return host::fail(ier, e);
    for (int o : {*connection, *object})
        if (!objects::find({*model, o})) return host::fail(ier, pillar_missing_object(*model, o));
    if (int e = objects::unlink({*model, *connection}, "HAS", "", {*model, *object})) return host::fail(ier, e);
    for (const auto& r : objects::related({*model, *connection}, "CONNECTR"))
        if (r.object == *object) {
            if (int e = objects::unlink({*model, *connection}, "CONNECTR", "", {*model, *object}))
                return host::fail(ier, e);
            break;
        }
    return host::succeed(ier);
}

int sh2jact(const int* model, const int* element, int* active, int* ier) {
    (void)model;
    *active = 0;
    if (int e = host::journal::enter("SH2JACT")) return host::fail(ier, e);
    *active = *element;
    return host::succeed(ier);
}

}  // extern "C"
