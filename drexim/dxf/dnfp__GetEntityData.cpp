// The entity dispatch: the entity in the kit records goes to the parser of its kind.
#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

namespace {
using Parser = KXX_CODE (*)(MDA_PTR*);
// Parsers by kit kind; kinds left out here are counted and skipped.
Parser ParserOf(int kind) {
    switch (kind) {
        case kEntLine:
            return dnfp__ParseLine;
        case kEntPoint:
            return dnfp__ParsePoint;
        case kEntCircle:
            return dnfp__ParseCircle;
        case kEntEllipse:
            return dnfp__ParseEllipse;
        case kEntArc:
            return dnfp__ParseArc;
        case kEntTrace:
            return dnfp__ParseTrace;
        case kEntSolid:
            return dnfp__ParseSolid;
        case kEntInsert:
            return dnfp__ParseInsert;
        case kEnt3dLine:
            return dnfp__Parse3DLine;
        case kEnt3dFace:
            return dnfp__Parse3DFace;
        case kEntRay:
            return dnfp__ParseRay;
        case kEntXline:
            return dnfp__ParseXline;
        default:
            return nullptr;
    }
}
// Kinds that carry nothing of their own.
bool Skipped(int kind) {
    return kind == kEntBlock || kind == kEntEndblk || kind == kEntSeqend || kind == 18 ||
           (kind >= 32 && kind <= 34) || kind == 0 || (kind >= 36 && kind < 498);
}
}  // namespace

KXX_CODE dnfp__GetEntityData(MDA_PTR* ptr) {
    const int kind = dnfp_g.enthdr->enttype;
    if (kind == kEntAttrib) return mpm__SetError(0, DNFP_ATTRIBUTE_FOUND, MPM_ERROR);
    if (kind >= 498) {
        dnfp__SkipEntity(kind);
        return 0;
    }
    if (Parser parse = ParserOf(kind)) return parse(ptr);
    if (!Skipped(kind)) dnfp__SkipEntity(kind);
    return 0;
}
