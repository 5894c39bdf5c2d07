// Search paths and searches by name of the object layer.
#include "host/objects/relation_paths.h"

#include <algorithm>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"

extern "C" {

int gj0ptr(const char* from_cls, const char* to_cls, const char* relation, const char* qualifier, int* path,
           int* second, int* third, int* ier, std::size_t from_len, std::size_t to_len, std::size_t relation_len,
           std::size_t qualifier_len) {
    *path = *second = *third = 0;
    if (int e = host::journal::enter("GJ0PTR")) return host::fail(ier, e);
    // The layer searches every relation as it is asked: a path names nothing it has to prepare,
    // but one of no relation is refused as a search would be.
    (void)from_cls, (void)to_cls, (void)qualifier, (void)from_len, (void)to_len, (void)qualifier_len;
    if (host::CharArg(relation, relation_len).text().empty())
        return host::fail(ier, host::post_error(host::objects::err::kBadRelation, {""}));
    return host::succeed(ier);
}

int gj2rid(const int* model, const int* object, char* identifier, int* length, int* ier, std::size_t identifier_len) {
    host::CharOut out(identifier, identifier_len);
    out.clear();
    *length = 0;
    if (int e = host::journal::enter("GJ2RID")) return host::fail(ier, e);
    if (const host::objects::Object* o = host::objects::find({*model, *object})) {
        out.assign(o->identifier);
        *length = static_cast<int>(std::min(o->identifier.size(), identifier_len));
        return host::succeed(ier);
    }
    // An element the layer does not know: its identifier as the element store gives it.
    if (giride(model, object, length, identifier, ier, identifier_len)) return host::kFailed;
    *length = std::clamp(*length, 0, static_cast<int>(identifier_len));
    return host::succeed(ier);
}

}  // extern "C"
