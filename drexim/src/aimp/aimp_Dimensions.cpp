// DXF DIMENSION entities as host dimensions of their kind, with the DXF text and its position, an
// ordinate dimension as a text with a leader, or the dimension's block as a detail placed once.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "aimp/aimp.h"
#include "aimp/aimp_dimensions.h"
#include "aimp/aimp_dimenv.h"
#include "aimp/aimp_frame.h"
#include "aimp/aimp_records.h"
#include "aimp/aimp_texts.h"
#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "dxf/dxfi.h"
#include "host/callconv.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {

// Type and form pairs under which the mappers below count what they make. The five dimension kinds
// and the leader text share type 99 and differ in form; the two ditto kinds tell a block placed in
// space from one placed on a drawing.
constexpr MDA_TF kDistanceKind = ddf_MakeTF(99, 3), kLengthKind = ddf_MakeTF(99, 4),
                 kAngleKind = ddf_MakeTF(99, 5), kRadiusKind = ddf_MakeTF(99, 6),
                 kDiameterKind = ddf_MakeTF(99, 7), kDimensionLeaderTextKind = ddf_MakeTF(99, 2),
                 kDimensionSpaceDittoKind = ddf_MakeTF(28, 1),
                 kDimensionDrawDittoKind = ddf_MakeTF(90, 1);

// The flags a DIMENSION's type may carry: the block is its own (32), the text was placed by the
// user (128); an ordinate also its axis (64).
bool KnownType(std::int32_t dimtyp) {
    // The low three bits are the kind, 0 to 6, so a 7 there names no dimension and is refused
    // along with values outside one byte.
    if (dimtyp < 0 || dimtyp > 255 || (dimtyp & 7) == 7) return false;
    // What is left after the kind, 32 and 128 are removed must be nothing, or 64 on an ordinate.
    // So 160 (128 + 32 + 0) passes as linear and 70 (64 + 6) as ordinate, while 65 (64 + 1) fails,
    // as does a value with bit 8 or 16 set.
    const std::int32_t flags = dimtyp & ~(32 | 128 | 7);
    return flags == 0 || (flags == 64 && (dimtyp & 7) == 6);
}

// One integer parameter of the current state; `read` false when the host had none to give.
struct IntParam {
    const char* name;
    std::int32_t value = -1;
    bool read = false;
};

// A read counts only when the host returns zero and reports one value. On failure the value goes
// back to -1, so callers can compare it without meeting a half-written result.
bool ReadInt(IntParam* p, int model) {
    int got = 0;
    p->read = aicr_ReadIntCurStateParam(p->name, &p->value, 1, &got, model) == 0 && got == 1;
    if (!p->read) p->value = -1;
    return p->read;
}

// Arrows of a radius or diameter dimension sized from the end-symbol length in force.
void SetArrowSettings(int model) {
    double symbols[13] = {};
    int got = 0;
    // Without a first value there is no length to derive from, and both settings below stay as
    // they are.
    if (aicr_ReadDoubleCurStateParam("SSYLO1", symbols, 13, &got, model) != 0 || got < 1) return;
    const double s = symbols[0];
    aicr_SetDoubleCurStateParam("SLDACA", &s, 1, model);
    double placing[7] = {};
    if (aicr_ReadDoubleCurStateParam("SPOREL2", placing, 7, &got, model) != 0 || got < 2) return;
    // Only the second slot is derived: a symbol length of 3.5 puts 7.0 there.
    placing[1] = 2.0 * s;
    aicr_SetDoubleCurStateParam("SPOREL2", placing, 7, model);
}

// The frame of the mappers of dimension types 0 to 5: the dimension locked around the creation
// of its host dimension, which takes the DXF text and its position, the attributes, a count and
// a place in the record's list. `attributes_first` maps the attributes before the text changes.
template <class Create>
KXX_CODE MapDimension(MDA_PTR entity, OLM_LIST* map_info, MDA_TF kind, bool attributes_first,
                      const char* source, int line, Create create) {
    void* address = nullptr;
    // A failed lock returns at once: nothing has been created yet and there is no lock to release.
    if (KXX_CODE code = mda_LockEntity(0, entity, &address)) return code;
    auto* d = static_cast<dxf_dimension*>(address);
    const int model = axtx__GetVlkModel();
    int made = 0;
    // Captures the element number by reference, so it must run after the creation has filled it
    // in.
    const auto attributes = [&] {
        return aimp_MapAttributes(0, entity, model, made, aimp__AttrStack(map_info));
    };
    // From here each step runs only while the code is still 0, so the first failure skips the rest
    // and is the one returned. Counting and listing come last, so that only a fully mapped
    // dimension is counted and listed.
    KXX_CODE code = create(*d, model, &made);
    if (code == 0 && attributes_first) code = attributes();
    if (code == 0) code = aimp__ModifyDimText(d, made, model);
    if (code == 0) code = aimp__ModifyDimTextPos(d, made, model);
    if (code == 0 && !attributes_first) code = attributes();
    if (code == 0) code = aimp__IncrementVelkaEntityCount(0, kind);
    if (code == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &made);
    // Runs whatever the steps gave, since the entity is locked by now. A failed unlock is reported
    // under the caller's source name and number, and its error replaces the earlier code.
    if (mda_UnlockEntity(0, entity) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, line);
    }
    return code;
}

bool IsDimensionBlock(MDA_PTR ptr) {
    int type = 0, form = 0;
    if (ptr == 0 || mda_ReadTypeForm(ptr, &type, &form) != 0) return false;
    // The type sits in the upper 16 bits of the combined constant, hence the shift. The form is
    // read but plays no part in the answer.
    return static_cast<unsigned>(type) == (DXF_BLOCK_TF >> 16);
}

}  // namespace

KXX_CODE aimp_DXFLinearDimToDistanceDim(MDA_PTR entity, OLM_LIST* map_info) {
    return MapDimension(
        entity, map_info, kDistanceKind, false, "src/aimp/aimp_DXFLinearDimToDistanceDim", 157,
        [](const dxf_dimension& d, int model, int* made) {
            // The one kind that hands over angles, the rotation and the obliquity, besides the two
            // measured points and the text point.
            return aicr_DistanceDim(model, d.xyzdf1, d.xyzdf2, d.xyzmdp, d.rotang, d.oblang, made);
        });
}

KXX_CODE aimp_DXFAlignedDimToLengthDim(MDA_PTR entity, OLM_LIST* map_info) {
    // The one mapper that passes true, so its attributes are mapped before the text and its
    // position are changed.
    return MapDimension(entity, map_info, kLengthKind, true,
                        "src/aimp/aimp_DXFAlignedDimToLengthDim", 130,
                        [](const dxf_dimension& d, int model, int* made) {
                            return aicr_LengthDim(model, d.xyzdf1, d.xyzdf2, d.xyzmdp, made);
                        });
}

KXX_CODE aimp_DXFRadiusDimToRadiusDim(MDA_PTR entity, OLM_LIST* map_info) {
    const int model = axtx__GetVlkModel();
    SetArrowSettings(model);
    // The old value has to be read before the 2 is written below, or there would be nothing to put
    // back.
    IntParam position{"USYPOS"};
    ReadInt(&position, model);
    const std::int32_t two = 2;
    aicr_SetIntCurStateParam("USYPOS", &two, 1, model);
    // The code is held rather than returned, so that the parameter is put back after a failure as
    // well.
    const KXX_CODE code =
        MapDimension(entity, map_info, kRadiusKind, false, "src/aimp/aimp_DXFRadiusDimToRadiusDim",
                     186, [](const dxf_dimension& d, int m, int* made) {
                         return aicr_RadiusDim(m, d.xyzdef, d.xyzdf3, d.xyzmdp, made);
                     });
    if (position.read && position.value != 2) {
        aicr_SetIntCurStateParam("USYPOS", &position.value, 1, model);
    }
    return code;
}

KXX_CODE aimp_DXFDiameterDimToDiameterDim(MDA_PTR entity, OLM_LIST* map_info) {
    SetArrowSettings(axtx__GetVlkModel());
    return MapDimension(entity, map_info, kDiameterKind, false,
                        "src/aimp/aimp_DXFDiameterDimToDiameterDim", 167,
                        [](const dxf_dimension& d, int model, int* made) {
                            // The creation takes only the two points of the diameter; the text
                            // point is not passed, and the position is left to the text step of
                            // MapDimension.
                            return aicr_DiameterDim(model, d.xyzdef, d.xyzdf3, made);
                        });
}

KXX_CODE aimp_DXF3PntAngularDimToAngleDim(MDA_PTR entity, OLM_LIST* map_info) {
    return MapDimension(
        entity, map_info, kAngleKind, false, "src/aimp/aimp_DXF3PntAngularDimToAngleDim", 132,
        [](const dxf_dimension& d, int model, int* made) {
            return aicr_CirAngleDim(model, d.xyzdf3, d.xyzdf1, d.xyzdf2, d.xyzdef, made);
        });
}

KXX_CODE aimp_DXF4PntAngularDimToAngleDim(MDA_PTR entity, OLM_LIST* map_info) {
    return MapDimension(entity, map_info, kAngleKind, false,
                        "src/aimp/aimp_DXF4PntAngularDimToAngleDim", 133,
                        [](const dxf_dimension& d, int model, int* made) {
                            // The order of the points belongs to the call and differs from the
                            // three-point case: xyzdef comes third, between xyzdf1 and xyzdf2, and
                            // is followed later by xyzdf4 and the text point.
                            return aicr_LinAngleDim(model, d.xyzdf3, d.xyzdf1, d.xyzdef, d.xyzdf2,
                                                    d.xyzdf4, d.xyzmdp, made);
                        });
}

KXX_CODE aimp_DXFOrdinateDimToLeaderText(MDA_PTR entity, OLM_LIST* map_info) {
    constexpr const char* kFunction = "aimp_DXFOrdinateDimToLeaderText";
    const int model = axtx__GetVlkModel();
    // These start at zero, so a parameter the host leaves untouched counts as no gap, no height or
    // no step.
    double e = 0.0, h = 0.0, steps[2] = {0.0, 0.0};
    int got = 0;
    aicr_ReadDoubleCurStateParam("SPELRB", &e, 1, &got, model);
    aicr_ReadDoubleCurStateParam("UGEHAU", &h, 1, &got, model);
    aicr_ReadDoubleCurStateParam("SDEPAS", steps, 2, &got, model);
    // The unit of the leader's bends is twice the first step: a step of 1.0 gives stubs 2.0 long.
    const double s = 2.0 * steps[0];
    const std::int32_t no_name = 0;
    const double zero = 0.0;
    aicr_SetIntCurStateParam("SNMSA2", &no_name, 1, model);
    aicr_SetDoubleCurStateParam("SLAVPS", &zero, 1, model);
    aicr_SetDoubleCurStateParam("SLAPPS", &zero, 1, model);
    aicr_SetDoubleCurStateParam("SINLCN", &e, 1, model);

    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address)) return code;
    const auto* d = static_cast<const dxf_dimension*>(address);
    const double* p13 = d->xyzdf1;
    const double* p14 = d->xyzdf2;
    // The leader runs from the leader end P14 by two bends to the feature P13, stopping short of
    // it by the extension line gap; a long leader bends early.
    double points[4][2] = {{p14[0], p14[1]}};
    char value[512];
    double angle = 0.0;
    // An ordinate measures from the dimension's origin, its definition point.
    if ((d->dimtyp & 64) != 0) {
        std::snprintf(value, sizeof value, "%f", p13[0] - d->xyzdef[0]);
        angle = 90.0;
        // The side of the feature on which the leader end lies, so that stubs and gap point the
        // right way above and below it; level points count as above.
        const double sign = p14[1] >= p13[1] ? 1.0 : -1.0;
        points[1][0] = p14[0], points[1][1] = p14[1] - sign * s;
        points[2][0] = p13[0], points[2][1] = p13[1] + sign * s;
        points[3][0] = p13[0], points[3][1] = p13[1] + sign * e;
        // Up to three units apart the second bend stays one unit from the feature. Beyond that it
        // moves next to the first: at a distance of 30 with s 2, from y 2 to y 26, leaving one
        // long straight run to the feature.
        if (std::fabs(p13[1] - p14[1]) > 3.0 * s) points[2][1] = points[1][1] - sign * s;
    } else {
        // The same construction with the axes exchanged and the text level. P13 (0, 10) and P14
        // (30, 12), with s 2 and e 1, give (30, 12), (28, 12), (26, 10) and (1, 10).
        std::snprintf(value, sizeof value, "%f", p13[1] - d->xyzdef[1]);
        const double sign = p14[0] >= p13[0] ? 1.0 : -1.0;
        points[1][0] = p14[0] - sign * s, points[1][1] = p14[1];
        points[2][0] = p13[0] + sign * s, points[2][1] = p13[1];
        points[3][0] = p13[0] + sign * e, points[3][1] = p13[1];
        if (std::fabs(p13[0] - p14[0]) > 3.0 * s) points[2][0] = points[1][0] - sign * s;
    }
    // The dimension's own text stands in for the measure, which takes its place at "<>".
    if (d->dimtxt != nullptr && d->dimtxt[0] != '\0') {
        const std::string own(d->dimtxt), measure(value);
        // Only the first marker is replaced. With a measure of 12.500000, "X=<> mm" becomes
        // "X=12.500000 mm"; a text without the marker replaces the measure altogether, and a null
        // or empty one leaves it alone.
        const std::size_t at = own.find("<>");
        const std::string text =
            at == std::string::npos ? own : own.substr(0, at) + measure + own.substr(at + 2);
        // The new text was built in separate strings, so the buffer can be overwritten here;
        // anything past 511 characters is cut off.
        std::snprintf(value, sizeof value, "%s", text.c_str());
    }
    KXX_CODE code = 0;
    int text = 0;
    // Host routines can fail by return value or by the error number they write, and both count.
    // The answer tests the shared code, so it is also false after an earlier failure.
    const auto host_call = [&](const char* routine, auto call) {
        int ier = 0;
        if (call(&ier) != 0 || ier != 0) {
            code = mpm__SetError(MPM_ISSUENOW, AIMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine,
                                 kFunction);
        }
        return code == 0;
    };
    std::int32_t graphism = 0;
    aicr_ReadIntCurStateParam("UNMGEC", &graphism, 1, &got, model);
    host::Fixed<16> name;
    const int selector = 2;
    if (host_call("gyrpnm", [&](int* ier) {
            return gyrpnm(&selector, &graphism, name.data(), ier, name.size());
        })) {
        // The name arrives in a fixed 16-character field, so its trailing blanks are dropped and
        // it is copied into a string that ends in a null.
        const std::string font(host::rtrim(std::string_view(name.data(), name.size())));
        const char* lines[1] = {value};
        {
            // The braces confine this object to the text call; it is gone before the leader is
            // attached.
            const AICR_TEXT_OF text_of(d->dxfhdr.handle);
            code |= aicr_SimpleText(d->xyzmdp, h, 1, lines, angle, h, 0.0, font.c_str(), 1, 5, 1, 5,
                                    d->linespacingfactor, 2, 1, model, &text);
        }
        // The routine takes its arguments by address, so even constants need a variable. The four
        // points go over as one run of x, y pairs.
        const int count = 4, one = 1, none = 0;
        int leader = 0;
        if (host_call("gyatlp", [&](int* ier) {
                return gyatlp(&model, &text, &count, &points[0][0], &one, &one, &none, &leader,
                              ier);
            })) {
            // The attributes and the list entry belong to the text element; the leader's own
            // number is not recorded.
            if (code == 0)
                code = aimp_MapAttributes(0, entity, model, text, aimp__AttrStack(map_info));
            if (code == 0) code = aimp__IncrementVelkaEntityCount(0, kDimensionLeaderTextKind);
            if (code == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &text);
        }
    }
    if (mda_UnlockEntity(0, entity) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR,
                             "src/aimp/aimp_DXFOrdinateDimToLeaderText", 313);
    }
    return code;
}

KXX_CODE aimp_DXFDimensionToDimension(MDA_PTR entity, OLM_LIST* map_info) {
    const int model = axtx__GetVlkModel();
    // These are read before the dimension environment is set from the entity below, so that the
    // values put back are those in force on entry.
    IntParam kept[] = {{"STEXCO"}, {"SLDACO"}, {"SLDCCO"}, {"ICOSYM"}};
    for (IntParam& p : kept) ReadInt(&p, model);
    IntParam secrit{"SECRIT"};
    ReadInt(&secrit, model);
    // An unread parameter holds -1 and therefore also gets the 2.
    if (secrit.value != 2) {
        const std::int32_t two = 2;
        aicr_SetIntCurStateParam("SECRIT", &two, 1, model);
    }
    aimp_SetVELKADimEnv(entity, map_info, model);

    KXX_CODE code = 0;
    void* address = nullptr;
    std::int32_t dimtyp = -1;
    // This lock only serves to copy the type. It is released before the dispatch, as each mapper
    // takes its own.
    if (mda_LockEntity(0, entity, &address) == 0) {
        dimtyp = static_cast<const dxf_dimension*>(address)->dimtyp;
        mda_UnlockEntity(0, entity);
        if (!KnownType(dimtyp)) {
            // An unknown type is announced and skipped with code 0, and the parameters are still
            // put back below.
            std::puts("BOGUS DIMENSION");
        } else {
            switch (dimtyp & 7) {
                case 0:
                    code = aimp_DXFLinearDimToDistanceDim(entity, map_info);
                    break;
                case 1:
                    code = aimp_DXFAlignedDimToLengthDim(entity, map_info);
                    break;
                case 2:
                    code = aimp_DXF4PntAngularDimToAngleDim(entity, map_info);
                    break;
                case 3:
                    code = aimp_DXFDiameterDimToDiameterDim(entity, map_info);
                    break;
                case 4:
                    code = aimp_DXFRadiusDimToRadiusDim(entity, map_info);
                    break;
                case 5:
                    code = aimp_DXF3PntAngularDimToAngleDim(entity, map_info);
                    break;
                // Only 6 reaches this case, since KnownType has refused 7.
                default:
                    aimp_DXFOrdinateDimToLeaderText(entity, map_info);
                    break;
            }
        }
    }
    // Only what was read is put back: a parameter the host did not have stays unset.
    for (const IntParam& p : kept) {
        if (p.read) aicr_SetIntCurStateParam(p.name, &p.value, 1, model);
    }
    if (secrit.read && secrit.value != 2)
        aicr_SetIntCurStateParam("SECRIT", &secrit.value, 1, model);
    return code;
}

KXX_CODE aimp_DXFDimensionExplode(MDA_PTR entity, OLM_LIST* map_info) {
    OLM_LIST* stack = aimp__AttrStack(map_info);
    // Noted before anything is pushed, so that restore can tell whether this call has added an
    // entry to the stack.
    const int depth = stack != nullptr ? stack->count : 0;
    axtx_DimensionSpaceFlag = axtx__Is3D(entity) ? 0 : 1;
    axtx_DimensionProcFlag = 1;
    // Every return after this point goes through here: the processing flag is cleared, and the
    // front entry is removed only if the stack has grown. A failed lock, which comes before the
    // push, thus leaves the stack untouched.
    const auto restore = [&](KXX_CODE code) {
        axtx_DimensionProcFlag = 0;
        if (stack != nullptr && stack->count > depth) {
            olm_RemoveObject(0, stack, OLM_FIRST);
            olm_GetObject(0, stack, OLM_FIRST);
        }
        return code;
    };
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address)) return restore(code);
    const auto* d = static_cast<const dxf_dimension*>(address);
    const int model = axtx__GetVlkModel();
    int ditto = 0;
    KXX_CODE code = 0;
    {
        // Receives the elements made from the block, apart from the caller's record, which gets
        // only the placed detail at the end.
        const AIMP_SCRATCH_RECORD scratch(map_info);
        // The dimension must be on the stack before its block is dispatched, as the stack's front
        // entry supplies attributes to what is drawn inside a reference.
        if (stack != nullptr) eam_AddToAttrStack(0, stack, address);
        if (!IsDimensionBlock(d->block)) {
            // Reported, and the rest of the drawing goes on.
            mpm__SetError(MPM_ISSUENOW, AIMP_DIMENSION_WITHOUT_BLOCK, MPM_WARNING,
                          d->dxfhdr.handle);
        } else {
            aitx_DispatchEntity(d->block, scratch.get());
        }
        // With nothing made from the block this is 0, and no detail is placed or counted.
        const int detail = aimp__LastElement(scratch.get());
        if (detail != 0) {
            MDA_TF kind = kDimensionDrawDittoKind;
            // A dimension in space is placed by a matrix built from its extrusion, rotation and
            // definition point, and if that fails no detail is made. On a drawing the point xyzcln
            // is enough.
            if (axtx_DimensionSpaceFlag == 0) {
                double matrix[12];
                kind = kDimensionSpaceDittoKind;
                code = aimp_CreateDittoMatrix(d->dxfhdr.extrusion, d->rotang, d->xyzdef, matrix);
                if (code == 0) code = aicr_Ditto(detail, 1.0, matrix, model, &ditto);
            } else {
                code = aicr_DrawDitto(detail, 1.0, 0, 0.0, d->xyzcln, model, &ditto);
            }
            if (code == 0) code = aimp__IncrementVelkaEntityCount(0, kind);
            if (code == 0) aimp_MapAttributes(0, entity, model, ditto, aimp__AttrStack(map_info));
        }
    }
    if (mda_UnlockEntity(0, entity) != 0) {
        code = mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aimp/aimp_DXFDimensionExplode",
                             __LINE__);
    }
    // The test is on the element, not on the code, so a detail that was placed is listed even when
    // a later step failed.
    if (ditto != 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &ditto);
    return restore(code);
}
