// Filing of parts under their type objects, and connections between two objects (see
// part_filing.h).
#include "host/ship/part_filing.h"

#include <map>
#include <string>
#include <tuple>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"
#include "host/objects/objects.h"

namespace {

namespace objects = host::objects;

std::map<std::tuple<int, int, int>, int>& declared_between() {
    static std::map<std::tuple<int, int, int>, int> d;
    return d;
}

bool holds(int model, int holder, int object, bool as_has) {
    for (const auto& l : objects::links())
        if (l.from == objects::Ref{model, holder} && l.to == objects::Ref{model, object} &&
            (!as_has || l.relation == "HAS"))
            return true;
    return false;
}

}  // namespace

namespace host::ship {

void set_connection_between(int model, int part, int other, int connection) {
    declared_between()[{model, part, other}] = connection;
}
void reset_part_filing() { declared_between().clear(); }

}  // namespace host::ship

extern "C" {

int f8lmif(const int* model, const char* word, const int* element, int* type_object, int* ier,
           std::size_t word_len) {
    *type_object = 0;
    const std::string cls(host::CharArg(word, word_len).text());
    if (int e = host::journal::enter("F8LMIF", cls)) return host::fail(ier, e);
    if (!host::model::model_arg(model, ier)) return host::kFailed;
    if (!objects::find({*model, *element}))
        return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*element}));
    int type = 0;
    for (int o : objects::objects_of(*model))
        if (const objects::Object* found = objects::find({*model, o}); found && found->cls == cls) {
            type = o;
            break;
        }
    if (type == 0 && (type = objects::create(*model, cls, ier)) == 0) return host::kFailed;
    if (!holds(*model, type, *element, true))
        if (int e = objects::link({*model, type}, "HAS", "", {*model, *element})) return host::fail(ier, e);
    *type_object = type;
    return host::succeed(ier);
}

int sh2rscx(const int* model, const int* part, const int* other, const int* option, int* word1, int* connection,
            int* word2, int* ier) {
    (void)option;
    *word1 = *connection = *word2 = 0;
    if (int e = host::journal::enter("SH2RSCX", host::kernel::key_of({*part, *other})))
        return host::fail(ier, e);
    if (!host::model::model_arg(model, ier)) return host::kFailed;
    if (auto it = declared_between().find({*model, *part, *other}); it != declared_between().end()) {
        *connection = it->second;
        return host::succeed(ier);
    }
    for (const auto& l : objects::links()) {
        if (l.to != objects::Ref{*model, *part} || l.relation != "HAS" || l.from.object == *other) continue;
        if (holds(*model, l.from.object, *other, false)) {
            *connection = l.from.object;
            break;
        }
    }
    return host::succeed(ier);
}

}  // extern "C"
