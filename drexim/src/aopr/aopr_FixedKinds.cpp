// Readers of the element kinds whose data is a fixed run of doubles in field order.
#include "aopr/aopr_read.h"

namespace {

// The record's doubles start after the store header and run without a gap.
template <class Record, std::size_t Count>
KXX_CODE ReadDoubles(int element, void* entity, const char* reader) {
    static_assert(sizeof(Record) == sizeof(MDA_ENTITY_HEADER) + Count * sizeof(double));
    // Every element of these kinds takes a few words: one block serves them all, instead of
    // one taken and given back per element.
    thread_local AOPR_DATA data;
    if (KXX_CODE code = aopr__Fetch(element, reader, &data); code != 0) return code;
    auto* record = static_cast<Record*>(entity);
    aopr__Doubles(data, 0, reinterpret_cast<double*>(&record->h + 1), Count);
    return 0;
}

}  // namespace

KXX_CODE aopr_SpacePoint(int element, void* entity) {
    return ReadDoubles<VLK_POINT, 3>(element, entity, "aopr_SpacePoint");
}
KXX_CODE aopr_SpaceLine(int element, void* entity) {
    return ReadDoubles<VLK_LINE, 8>(element, entity, "aopr_SpaceLine");
}
KXX_CODE aopr_SpaceCircle(int element, void* entity) {
    return ReadDoubles<VLK_CIRCLE, 15>(element, entity, "aopr_SpaceCircle");
}
KXX_CODE aopr_SpaceEllipse(int element, void* entity) {
    return ReadDoubles<VLK_ELLIPSE, 17>(element, entity, "aopr_SpaceEllipse");
}
KXX_CODE aopr_SpaceParabola(int element, void* entity) {
    return ReadDoubles<VLK_PARABOLA, 16>(element, entity, "aopr_SpaceParabola");
}
KXX_CODE aopr_SpaceHyperbola(int element, void* entity) {
    return ReadDoubles<VLK_HYPERBOLA, 17>(element, entity, "aopr_SpaceHyperbola");
}
KXX_CODE aopr_DrawPoint(int element, void* entity) {
    return ReadDoubles<VLK_POINT_2D, 2>(element, entity, "aopr_DrawPoint");
}
KXX_CODE aopr_DrawLine(int element, void* entity) {
    return ReadDoubles<VLK_LINE_2D, 5>(element, entity, "aopr_DrawLine");
}
KXX_CODE aopr_DrawCircle(int element, void* entity) {
    return ReadDoubles<VLK_CIRCLE_2D, 5>(element, entity, "aopr_DrawCircle");
}
KXX_CODE aopr_DrawEllipse(int element, void* entity) {
    return ReadDoubles<VLK_ELLIPSE_2D, 7>(element, entity, "aopr_DrawEllipse");
}
KXX_CODE aopr_DrawParabola(int element, void* entity) {
    return ReadDoubles<VLK_PARABOLA_2D, 6>(element, entity, "aopr_DrawParabola");
}
KXX_CODE aopr_DrawHyperbola(int element, void* entity) {
    return ReadDoubles<VLK_HYPERBOLA_2D, 7>(element, entity, "aopr_DrawHyperbola");
}
