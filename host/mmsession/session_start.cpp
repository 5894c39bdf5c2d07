#include "host/mmsession/session_start.h"

#include <span>

#include "host/mmsession/objects.h"

namespace host::mmsession {

namespace {
constexpr int kStructure = 1000, kSet = 1001, kManagerType = 50, kVisuType = 40, kVisuSubtype = 3;
// The management object's relations; the seventh leads to the default visu object.
constexpr int kManagerRelations = 9, kDefaultVisuRelation = 7, kRelationKind = 3;
}  // namespace

int make_visu() {
    const int v = make_object(kVisuType, kVisuSubtype, 3, kStructure);
    add_relation(v, v, 5);
    const int none = -1;  // shown by no model number
    write_record(v, 2, std::span(&none, 1), {});
    return v;
}

SessionFrame start_session() {
    SessionFrame f;
    make_set(kStructure, kSet);
    f.manager = make_object(kManagerType, 1, kSet, kStructure);
    f.visu = make_visu();
    for (int r = 1; r <= kManagerRelations; ++r)
        add_relation(f.manager, r == kDefaultVisuRelation ? f.visu : f.manager, kRelationKind);
    return f;
}

}  // namespace host::mmsession
