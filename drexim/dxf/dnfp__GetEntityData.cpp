// The entity dispatch: the entity in the kit records goes to the parser of its kind.
#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

namespace {
using Parser = KXX_CODE (*)(MDA_PTR*);
// Parsers by kit kind; kinds left out here are counted and skipped.
Parser ParserOf(int kind) {
    // These kinds are constants, unlike those from 498 up, which dnfp__GetEntityData compares at
    // run time.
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
        case kEntShape:
            return dnfp__ParseShape;
        case kEntSpline:
            return dnfp__ParseSpline;
        case kEntRegion:
            return dnfp__ParseRegion;
        case kEntViewport:
            return dnfp__ParseViewPort;
        case kEnt3dSolid:
            return dnfp__Parse3DSolid;
        case kEntLeader:
            return dnfp__ParseLeader;
        case kEntTolerance:
            return dnfp__ParseTolerance;
        case kEntMline:
            return dnfp__ParseMline;
        case kEntBody:
            return dnfp__ParseBody;
        case kEntText:
            return dnfp__ParseText;
        case kEntMtext:
            return dnfp__ParseMtext;
        case kEntAttdef:
            return dnfp__ParseAttributeDefinition;
        case kEntPolyline:
            return dnfp__ParsePolylineForms;
        case kEntVertex:
            return dnfp__ParseVertex;
        case kEntDimension:
            return dnfp__ParseDimension;
        default:
            // Null is no error: the caller then decides between silence and a count.
            return nullptr;
    }
}
// Kinds that carry nothing of their own.
bool Skipped(int kind) {
    // The ranges leave 35 out and stop below 498, where the caller has already taken over.
    // ParserOf is asked first, so a kind that lies in a range but has a parser is still parsed.
    // Kind 40 without a parser, for example, passes in silence.
    return kind == kEntBlock || kind == kEntEndblk || kind == kEntSeqend || kind == 18 ||
           (kind >= 32 && kind <= 34) || kind == 0 || (kind >= 36 && kind < 498);
}
}  // namespace

// Expects the entity already loaded in dnfp_g.enthdr and dnfp_g.ent. The parser's code is returned
// as it is, and ptr is handed on for the parser to use; a skipped kind returns 0 and leaves ptr as
// the caller set it.
KXX_CODE dnfp__GetEntityData(MDA_PTR* ptr) {
    const int kind = dnfp_g.enthdr->enttype;
    // An attribute arriving here by itself is reported as an error and not skipped, so it is
    // tested before any parser is looked up.
    if (kind == kEntAttrib) return mpm__SetError(0, DNFP_ATTRIBUTE_FOUND, MPM_ERROR);
    // From 498 up the number of a kind is asked of the drawing. If adHatchEnttype gives 502 for
    // this drawing, an entity of kind 502 goes to dnfp__ParseHatch; in another drawing 502 may be
    // a different class.
    if (kind >= 498) {
        const AdDrawing d = dnfp_g.dwg;
        Parser parse = nullptr;
        if (kind == adLwplineEnttype(d))
            parse = dnfp__ParseLWPolyline;
        else if (kind == adArcAlignedTextEnttype(d))
            parse = dnfp__ParseArctext;
        else if (kind == adRtextEnttype(d))
            parse = dnfp__ParseRtext;
        else if (kind == adHatchEnttype(d))
            parse = dnfp__ParseHatch;
        // Reports and clears what the type queries left pending, so that the parser's own checks
        // do not pick it up.
        dnfp__CheckKit();
        if (parse != nullptr) return parse(ptr);
        // Entities of classes no reader models are kept with their common data.
        return dnfp__ParseProxy(ptr);
    }
    if (Parser parse = ParserOf(kind)) return parse(ptr);
    // Only kinds with neither a parser nor a place in Skipped get here. The return is still 0, so
    // one unknown entity does not stop the read.
    if (!Skipped(kind)) dnfp__SkipEntity(kind);
    return 0;
}
