// Relations named by a class and the "CLASS" attribute, by which a member follows its section.
#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"

namespace objects = host::objects;
using host::CharArg;

namespace {

// The objects handed in, each live; count must be positive.
int others_of(const int* model, const int* count, const int* others, std::vector<objects::Ref>& out, int* ier) {
    // A count of zero is refused as well, so the callers below can rely on at least one object in
    // the list.
    if (*count < 1) return host::fail(ier, host::post_error(objects::err::kBadValue, {"COUNT   "}, {*count}));
    for (int k = 0; k < *count; ++k) {
        const objects::Ref r{*model, others[k]};
        // The first handle without a live object ends the call with the error already in ier,
        // which is why the callers just return kFailed. Nothing has been linked or unlinked by
        // then, since both collect the whole list first.
        if (!objects::find(r))
            return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {others[k], *model}));
        out.push_back(r);
    }
    return host::kOk;
}

// Looks from a's side. A link made from b under the declared inverse counts too, because
// objects::related reads those as well.
bool related_to(objects::Ref a, std::string_view relation, objects::Ref b) {
    for (const objects::Ref& r : objects::related(a, relation))
        if (r == b) return true;
    return false;
}

int class_attribute(const int* occurrence, const char* attribute, std::size_t attribute_len, int* ier) {
    const CharArg a(attribute, attribute_len);
    // The class is offered as an attribute with a single occurrence, so "CLASS" with occurrence 2
    // is refused just like an unknown name.
    if (a.text() != "CLASS" || *occurrence != 1)
        return host::fail(ier, host::post_error(objects::err::kNoSuchAttribute, {"", a.text()}, {*occurrence}));
    return host::kOk;
}

}  // namespace

extern "C" {

int gj0rcr(const int* model, const int* object, const char* relation, const int* count, const int* others,
           int* ier, std::size_t relation_len) {
    const CharArg rel(relation, relation_len);
    if (int e = host::journal::enter("GJ0RCR", rel.str())) return host::fail(ier, e);
    const objects::Ref from{*model, *object};
    if (!objects::find(from))
        return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*object, *model}));
    std::vector<objects::Ref> to;
    if (others_of(model, count, others, to, ier)) return host::kFailed;
    if (rel.text().empty()) return host::fail(ier, host::post_error(objects::err::kBadRelation, {}));
    // Either side reads the other under the class's name. With both objects live and a name
    // given, a link cannot fail half-way.
    for (const objects::Ref& r : to) {
        // Two links are made because a relation without a declared inverse is read from its
        // starting side alone: after 5 is linked with 7, related() finds 7 from 5 and 5 from 7.
        // Linking the pair again adds nothing, as link passes over an equal link.
        objects::link(from, rel.text(), "", r);
        objects::link(r, rel.text(), "", from);
    }
    return host::succeed(ier);
}

int gj0rdr(const int* model, const int* object, const char* relation, const int* count, const int* others,
           int* ier, std::size_t relation_len) {
    const CharArg rel(relation, relation_len);
    if (int e = host::journal::enter("GJ0RDR", rel.str())) return host::fail(ier, e);
    const objects::Ref from{*model, *object};
    if (!objects::find(from))
        return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*object, *model}));
    std::vector<objects::Ref> to;
    if (others_of(model, count, others, to, ier)) return host::kFailed;
    // The whole list is checked before the first unlink, so an unrelated object in third place
    // leaves the first two linked.
    for (const objects::Ref& r : to)
        if (!related_to(from, rel.text(), r) && !related_to(r, rel.text(), from))
            return host::fail(ier, host::post_error(objects::err::kBadRelation, {rel.text()}, {r.object}));
    for (const objects::Ref& r : to) {
        // Each direction is tested again just before its unlink, which answers an error when
        // nothing matches: the pair may be linked one way only, or an object may stand in the list
        // twice.
        if (related_to(from, rel.text(), r)) objects::unlink(from, rel.text(), "", r);
        if (related_to(r, rel.text(), from)) objects::unlink(r, rel.text(), "", from);
    }
    return host::succeed(ier);
}

// Hands the class back as a list with one 8-byte entry, whose handle goes to values. On success
// the list is left to the caller; on failure values is 0.
int ibarid(const int* model, const int* object, const int* occurrence, const char* attribute, int* values,
           int* ier, std::size_t attribute_len) {
    *values = 0;
    if (int e = host::journal::enter("IBARID")) return host::fail(ier, e);
    const objects::Object* o = objects::find({*model, *object});
    if (!o) return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*object, *model}));
    if (class_attribute(occurrence, attribute, attribute_len, ier)) return host::kFailed;
    const host::Name8 cls(o->cls);
    const int size = 8;
    int list = 0, at = 0;
    if (gusini(&size, &list, ier)) return host::kFailed;
    // The list already exists when this fails, so it is ended here. gusend reports into its own e,
    // which leaves the first error in ier.
    if (guspus(&list, cls.data(), &at, ier)) {
        int e = 0;
        gusend(&list, &e);
        return host::kFailed;
    }
    *values = list;
    return host::succeed(ier);
}

int ibamid(const int* model, const int* object, const int* occurrence, const char* attribute, const int* count,
           const int* address, int* ier, std::size_t attribute_len) {
    if (int e = host::journal::enter("IBAMID")) return host::fail(ier, e);
    const objects::Ref r{*model, *object};
    if (!objects::find(r)) return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*object, *model}));
    if (class_attribute(occurrence, attribute, attribute_len, ier)) return host::kFailed;
    // The address is looked at only when count announces a value; otherwise the null pointer meets
    // the same refusal as one outside the arena. All 8 bytes must lie inside, since CharArg below
    // covers that many.
    const char* value = *count >= 1 ? host::ptr_as<const char>(static_cast<host::A32>(*address)) : nullptr;
    if (!value || !host::in_arena(value, 8))
        return host::fail(ier, host::post_error(objects::err::kBadValue, {"CLASS"}, {*count}));
    const CharArg cls(value, 8);
    // reclass refuses an undeclared class and journals the old state, so a roll-back restores the
    // former class.
    if (int e = objects::reclass(r, cls.text())) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
