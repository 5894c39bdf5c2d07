#pragma once
// Private helpers of the recognition of NURBS surfaces as the surface kinds their form names.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/gdx_surface_int.h"

// Recognition options: build no cylinder, cone, sphere or torus (revolved surfaces instead); a
// surface not of the form is refused without posting the code.
inline constexpr int GDX_RECOG_NO_ANALYTIC = 0x400;
inline constexpr int GDX_RECOG_QUIET = 0x1000;

// The rejection code of a form routine, posted unless quiet.
inline KXX_CODE gdx__NotOfForm(int options, KXX_CODE code) {
    if (options & GDX_RECOG_QUIET) return code;
    return mpm__SetError(0, code, MPM_ERROR);
}

// A new entity of the kind in the model, carrying the NURBS surface's source reference; fill
// writes its fields, then it is delivered (GDX_CONVERT_ENTER: entered).
template <class T, class F>
KXX_CODE gdx__RecognisedEntity(int options, int model, MDA_TF tf, const gdx_nurb_surf* s,
                               GDX_OUT* out, F&& fill) {
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, tf, &e)) return rc;
    mda_SetOrigDbptr(1, e, s->hdr.orig_db_ptr);
    fill(static_cast<T*>(e));
    return gdx__Deliver(options & GDX_CONVERT_ENTER, e, out);
}

// The point of a NURBS surface at (u, v) (option: normalised), as the recognition reads it.
inline void gdx__RecogPoint(const gdx_nurb_surf* s, double u, double v, double* p,
                            int options = 0) {
    gdx_EvalNurbSurfPnt(options, s, u, v, p);
}

// The circles at both ends of the straight direction of a cylinder or cone form: centre of the
// smaller, unit axis towards the other, reference direction, radius of the smaller, length and
// the angle between the axis and the side.
KXX_CODE gdx__NurbSurfCircleEnds(const gdx_nurb_surf* s, double* centre, double* axis,
                                 double* ref, double* radius, double* length, double* angle);
// Curves of revolved, extruded and ruled forms turned into their own kinds (with
// GDX_RECOGNISE_SPLINE passed on).
inline constexpr int GDX_RECOG_CURVE_KINDS = 0x800;
// The straight direction of an extruded or ruled form: v when it has degree 1 and two rows.
bool gdx__RecogStraightInV(const gdx_nurb_surf* s);
// The iso-curve at the start (end 0) or end (1) of the straight direction, entered in the model;
// with GDX_RECOG_CURVE_KINDS in its own kind.
KXX_CODE gdx__RecogCurveAtEnd(int options, const gdx_nurb_surf* s, int model, int end,
                              MDA_PTR* curve);
// Hands a new surface on: entered, its references to the curves recorded, with
// GDX_CONVERT_ENTER; else its address. A failed entry frees it and deletes the curves.
KXX_CODE gdx__RecogDeliverSurface(int options, void* surface, std::initializer_list<MDA_PTR> refs,
                                  GDX_OUT* out);
// Recognition by form (the NURBS surface by handle, left unchanged): a plane, cylinder, cone,
// sphere, torus, revolved, extruded or ruled surface made in the model, or the form's
// rejection code (NURBNOTPLANE ...), posted unless GDX_RECOG_QUIET.
KXX_CODE gdx__NurbSurfToPlane(int options, int model, MDA_PTR surface, GDX_OUT* out);
KXX_CODE gdx__NurbSurfToCylinder(int options, int model, MDA_PTR surface, GDX_OUT* out);
KXX_CODE gdx__NurbSurfToCone(int options, int model, MDA_PTR surface, GDX_OUT* out);
KXX_CODE gdx__NurbSurfToSphere(int options, int model, MDA_PTR surface, GDX_OUT* out);
KXX_CODE gdx__NurbSurfToTorus(int options, int model, MDA_PTR surface, GDX_OUT* out);
KXX_CODE gdx__NurbSurfToRevSurf(int options, int model, MDA_PTR surface, GDX_OUT* out);
KXX_CODE gdx__NurbSurfToExtSurf(int options, int model, MDA_PTR surface, GDX_OUT* out);
KXX_CODE gdx__NurbSurfToRuledSurf(int options, int model, MDA_PTR surface, GDX_OUT* out);
// The form routine of a form code 1 to 9 (9: the parametric spline conversion), else null.
using GdxRecogRoute = KXX_CODE (*)(int options, int model, MDA_PTR surface, GDX_OUT* out);
GdxRecogRoute gdx__NurbSurfFormRoute(int form);
// The general route: the form the geometry shows, else a copy of the NURBS surface.
KXX_CODE gdx__NurbSurfToSurf(int options, MDA_PTR surface, int model, GDX_OUT* out);
