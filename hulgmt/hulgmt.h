#pragma once
// HULGMT, the structure geometry library of the ship-structure modules: its entry routines in the
// host calling convention (every argument by reference, the model first, element handles as
// 32-bit integers with 0 for none, ier last; the result is true on failure). Results are new
// elements of the current model owned by the caller; a given element is never changed, and the
// temporaries a routine makes are erased before it returns. Entries are grouped by topic.

extern "C" {

// ---- erasing and duplication
// Erases an element; with flag 1 also the geometry that hangs on it (by its type).
int sh2eras(const int* model, const int* element, const int* flag, int* ier);
// Erases every element of a host stack of 4-byte handles (0 = no stack), tolerating elements
// already gone, then frees the stack.
int sh2dpsw(const int* model, const int* stack, int* ier);
// A new element of the current model with the geometry of element, also of one in a passive model.
int sh2gdup(const int* model, const int* element, int* copy, int* ier);

// ---- projection onto a support
// The trace curve projected onto a plane, surface, face or skin (projection 0 when both attempts
// fail); curve may hold the rebuilt curve during the call and holds the caller's again on return.
// 15 and 5 (with a message) for a support outside the current set or overlay, 27 for kinds not
// handled.
int gj7pmobi(const int* model, int* curve, const int* support, int* projection, int* ier);
// The curve rebuilt from the pieces it was made of: the input itself when there is nothing to
// rebuild (a line always).
int sh2cotg(const int* model, const int* curve, int* result, int* ier);

// ---- distances, points and directions
// Distance from a point to a curve and the position (index, parameter) of its nearest point.
int sh2ddow(const int* model, const double* point, const int* curve, double* distance, int* index, double* parameter,
            int* ier);
// The five results of the host distance between two elements.
int sh2ddww(const int* model, const int* first, const int* second, double* r1, double* r2, double* r3, double* r4,
            double* r5, int* ier);
// The point of an element at a position (count parameters at their indices).
int sh2eva(const int* model, const int* element, const int* count, const int* indices, const double* parameters,
           double* values, int* ier);
// The start (mode 0), end (1) or middle point of a curve; mode + 10 also makes a point element
// there. mode is given back as it came.
int sh2pmil(const int* model, const int* curve, int* mode, double* xyz, int* point, int* ier);
// The tangent at the curve point nearest to a point element, oriented from the nearer end into
// the curve.
int sh2vrtm(const int* model, const int* point, const int* curve, double* direction, int* ier);
// inside 1 when the point projects into the face or into a face of the skin.
int sh2dpf(const int* model, const double* point, const int* support, int* inside, int* ier);
// The largest and smallest value of a x + b y + c z + d over the corners of a box (xmin, xmax,
// ymin, ymax, zmin, zmax).
int sh2pve(const int* model, const double* a, const double* b, const double* c, const double* d, const float* box,
           double* high, double* low, int* ier);
// The distance of two elements and, when it lies between the point and the curve tolerance, a
// point element where it is measured (flag 1).
int sh2i2m(const int* model, const int* first, const int* second, double* distance, int* flag, int* point, int* ier);
// Pass-throughs to the structure-object services on closed contour curves.
int sh2ndom(const int* model, const int* curves, int* count, int* elements, int* ier);
int sh2ccsw(const int* model, const int* n, const int* handles, const int* mode, int* ier);

// ---- support normals and orientation inversion
// The normal of a support (4, 5, 6, 13, 16, 47) at a point element; with point 0 a point of the
// support is made and given with the normal there. Other elements leave normal as it was.
int sh2nbp(const int* model, const int* support, int* point, double* normal, int* ier);
// A new support offset by distance along the normal (side 2: the other side), 0 for a support of
// another kind.
int sh2ofbp(const int* model, const int* support, const double* distance, const int* side, int* result, int* ier);
// Inverts the orientation of a plane, surface, face (its base) or skin; model is set to 1.
int sh2inor(int* model, const int* support, int* ier);
// Inverts one surface by its element reference.
int sh2iosf(const int* model, const int* ref, int* ier);
// Rewrites the isoparametric references of count records for the reversed surface.
int sh2riso(const int* count, const int* records, const int* surface, int* ier);

// ---- surface and face intersections
// The intersection curves of two supports as a new stack (count of them, 0 and no stack when they
// do not meet or their kinds are not handled); with a skin and option 0 composite results are
// settled on the skins.
int sh2xbibi(const int* model, const int* first, const int* second, const int* option, int* count, int* curves,
             int* ier);
int gj7xbibi(const int* model, const int* first, const int* second, int* count, int* curves, int* ier);
// The faces that lie across the first boundary edge of a face, as a new stack.
int sh2bfac(const int* model, const int* face, int* count, int* faces, int* ier);

// ---- skin and face services
// Shows or hides a skin with its faces, their bases and boundary elements (other elements: nothing).
int sh2visk(const int* model, const int* skin, const int* show, int* ier);
// One new skin of the faces of a stack (0 or empty: none).
int sh2ccfa(const int* model, const int* faces, int* skin, int* ier);
// Erases the curve elements that stand for the edges of a skin's faces.
int sh2dbsk(const int* model, const int* skin, int* ier);
// One surface through the curves of a stack in chain order (one curve: a copy of it); 23 when they
// form no chain.
int sh2csur(const int* model, const int* curves, int* result, int* ier);

// ---- contour ordering
// The curves (or edges) of a stack in contour order, as a new stack: one closed loop or one open
// chain whose ends meet within tolerance, the first and last curve oriented along the contour.
int sh2o2ct(const int* model, const int* list, const double* tolerance, int* ordered, int* flag, int* ier);
// The same with the model's point tolerance.
int sh2orct(const int* model, const int* list, int* ordered, int* flag, int* ier);

// ---- curve relimitation primitives and closed contours
// Relimits a curve at a point element, keeping the side of a reference: option 0 a point element,
// 1 coordinates, 2 an end of the curve (selector 1 the end, else the start). result is the curve,
// or for a circle, conic or composite curve a new single curve made from it.
int sh2rlmp(const int* model, const int* curve, const int* point, const int* option, const int* reference,
            const double* coordinates, const int* selector, int* result, int* ier);
// The first other curve of a stack that touches the selected end of a curve; the selector comes
// back +1 (it touches with its start) or -1 (with its end); none 1 when no curve touches.
int sh2parc(const int* model, const int* stack, const int* curve, int* selector, int* neighbour, int* none,
            int* ier);
// One composite curve per closed loop of the curves of a stack, on a new stack: loops close where
// the walk comes back to a point it passed, so they are simple and do not depend on the order of
// the curves; curves that close no loop are left out.
int sh2fct(const int* model, const int* stack, int* contours, int* ier);
// A new curve of the current model with the geometry of an element named by its identifier.
int sh2rlcv(const int* model, const int* element, int* copy, int* ier);

// ---- assembly and comparison of curves
// The first other curve of a stack touching, within tolerance, the end of a curve that the
// selector names (1 its end, else its start); the selector becomes +1 when it touches with its
// start, -1 with its end. none 1 when there is none.
int sh2rms(const int* model, const int* stack, const int* curve, const double* tolerance, int* selector,
           int* neighbour, int* none, int* ier);
// Which end of curve a lies towards curve b: side +1 (its end) or -1 (its start).
int sh2vcpr(const int* model, const int* a, const int* b, int* side, int* ier);
// Assembles the curves of a stack that touch end to end (open chains and closed loops) into
// composite curves, one per group, on a new stack; a composite curve given goes once its
// components are in a new one.
int sh2tmi(const int* model, const int* stack, int* composites, int* ier);
// Reverses b when it runs against a where they touch or overlap.
int sh2cpar(const int* model, const int* a, const int* b, int* ier);
// How a and b overlap (0 none, 1 b on a part of a, 2 a on a part of b, 3 the same, 4 their ends);
// with cut 1 and kind 4, a is cut back to where b starts.
int sh2conf(const int* model, const int* a, const int* b, const double* contact, const int* cut, int* kind,
            int* ier);
// A chain of copies of a loose set of curves, with bridging lines over gaps up to gap.
int sh2cic(const int* model, const int* curves, const double* gap, int* chain, int* ier);

// ---- relimitation of contours by chains and extension of curves
// Relimits the two limits of a closed contour that carry the ends of a chain, through copies that
// take their places in the limit stack, so that chain and contour close into one loop; the two
// positions (smaller first), 0 and 0 without a solution.
int sh2rlcr(const int* model, const int* chain, const int* limits, int* first_position, int* second_position,
            int* ier);
// The same with composite curves read as single curves, a caller's orientation for two limits and
// a second pass; on failure the stacks get their entries back.
int sh2rlns(const int* model, const int* chain, const int* limits, int* first_position, int* second_position,
            const int* orientation, int* ier);
// The same, cutting back first the chain curves that run slightly past the limits.
int sh2rlcs(const int* model, const int* chain, const int* limits, int* first_position, int* second_position,
            int* ier);
// An extended copy of a line (by a percentage of its length) or curve (by a length) at one end or
// both (end code 0), cut back to the model space.
int sh2cex(const int* model, const int* element, const int* end_code, const double* value, int* result, int* ier);
// The part of a curve inside the model-space sphere as a new curve, 0 when it does not cross it.
int sh2vcv(const int* model, const int* curve, int* result, int* ier);

// ---- start points of the host curve evaluation
// Runs the evaluation from the point of the curve nearest to a point (status 0), else from the
// first start of a scan that converges (status 1, with a point element there), else none (2).
int sh2rcnn(const int* model, const int* curve, const int* point, double* values, int* status, int* point_element,
            int* ier);
// The scan: starts span by span over a curve's limits and spans blocks until one converges;
// error 142 when none does.
int wnocou(const void* spans, const void* limits, int* span, double* parameter, double* values, int* ier);

// ---- curve services
// Walks along a curve from the point nearest to a point, in the sense of direction, while
// |n . w| stays below the curve tolerance (n the unit tangent, or with mode other than 0 the
// tangent x v); x receives the point's coordinates and then the point reached.
int sh2fvf(const int* model, const int* point, const int* curve, const double* direction, const double* w,
           const double* v, const int* mode, double* n, double* x, int* ier);
// The number of curves of a stack passing near a point: nearer than the nearest curve end that
// is not the point itself, by twice the curve tolerance.
int sh2bord(const int* model, const int* curves, const double* p, int* count, int* ier);

// ---- spline rebuild
// Rebuilds a curve as the host spline through samples span by span (five times denser on the
// first and last span), each with its arc-length fraction; the three results are the spline's.
int sh2apcv(const int* model, const int* curve, int* result1, int* result2, int* result3, int* ier);
// A copy of element moved from the part's first frame to its second; result 0 (nothing made)
// when the frames coincide.
// The surface of a part standing on a support (4, 5, 6, 13, 16; else 27) along a trace and
// leaning from the support normal by an angle: a plane, a sweep along the normal or a B-spline
// surface of two pole rows height apart on either side, extended by factor times the trace's length.
// The face of a solid that a point lies on or is nearest to: distance the least mean edge distance
// of a face (or the distance on a face when not greater), face edge the chosen face's best edge,
// nearest the nearest edge element overall; with sort 1 the faces ranked by 1 - |N.U| and, within
// 0.1, by mean distance, giving face edge, mean and the nearest end of that edge.
int sh2wos(const int* model, const double* point, const int* solid, const int* sort, const double* direction,
           double* distance, int* face_edge, int* nearest, double* end, double* mean, int* ier);
int sh2mas(const int* model, const int* support, const int* trace, const double* angle, const double* height,
           const double* factor, int* result, int* ier);
// The poles of that surface: for each point P_i, P_i + h N_i then (after all n) P_i - h N_i,
// weight 1, N_i the unit support normal at the foot of P_i on the trace turned about the tangent.
int sh2pole(const int* model, const int* support, const int* trace, const int* n, const double* points,
            double* poles, const double* height, const double* angle, int* ier);
int sh2gte(const int* model, const int* part, const int* element, int* result, int* ier);
// From a reference element (type 35) to the element and reference it names, or from a reference
// to its element; first is the first element the host makes for the name (0: none), type the type
// of element and then of first.
int sh2rcge(const int* model, int* element, int* reference, int* first, int* type, int* ier);

// ---- support search
// The least distance between two points, curves or composite curves; with neither a point also
// their nearest points.
int sh2agw(const int* model, const int* first, const int* second, double* distance, double* point1, double* point2,
           int* ier);
// A curve relimited between two limits, or the intersection of a surface with the candidate that
// carries its intersections with the limits, and that candidate's position (from 1; 0 with no
// candidates). 20002 for a limit the curve does not cross once, 20001 for a surface meeting a
// limit in other than one curve, 20013 for no candidate or several.
int sh2rsrs(const int* model, const int* element, const int* limit1, const int* limit2, const int* candidates,
            int* position, int* result, int* ier);

// ---- abutting boundaries
// The stretches (longer than twice the curve tolerance) where a boundary curve of the first
// support stays within distance of one of the second, as relimited copies in a new stack of
// pieces (count of them, found 1); gap the least distance of the last pair of curves compared.
// spare is not read.
int sh2dbas(const int* model, const int* first, const int* second, const double* distance, int* found, double* gap,
            const void* spare, int* pieces, int* count, int* ier);

// ---- skin from a support and a contour
// The piece of a plane, surface, face or skin that a closed contour of n curves cuts out, as a new
// face (mode not 1) or skin; n 0, or a contour along the support's boundary, gives the whole
// support as a skin (a skin support itself). Other supports: success and result 0.
int sh2wfsk(const int* model, const int* support, const int* n, const int* curves, const int* mode, int* result,
            int* ier);

// ---- offset curve on a support
// A new curve on a support at a distance from a curve, on the side mode chooses (0 the side of the
// offset direction at the middle, 1 the side of a point, whose vector from the curve comes back in
// side, 2 and 3 the side of the vector side near a point or near the start). distance may come
// back negated when the skin offset turns the direction. 27 for curves and supports not handled.
int sh2ofcv(const int* model, const int* curve, const int* support, const int* point, double* side,
            const int* option, double* distance, const int* mode, int* result, int* ier);
// The kind of a curve (1 straight, 2 in one plane, 3 another) and, with make 1 and kind 1, a new
// line with its geometry.
int sh2lncv(const int* model, const int* curve, const int* make, int* kind, int* line, int* ier);

// ---- section of a solid by a support
// Appends the segments of record n of the host's polyhedral data (one block in its three views,
// read here as one) to a host stack of 48-byte segments (created when 0), marking their edges.
int sh2tpos(const int* model, void* values, void* words, void* halfwords, const int* n, int* segments, int* ier);
// The section of a solid (or mesh 18, or structure object) by a plane, surface, face or skin:
// option 0 closed section curves, 1 skins of the support inside the solid, 2 both; on new stacks
// the caller frees. Other supports: nothing.
int sh2xssm(const int* model, const int* support, const int* element, const int* option, int* curves, int* skins,
            int* ier);
// The same for any element: meshes and structure objects of subtype 1 go to sh2xssm, others are
// intersected with the support.
int sh2xbss(const int* model, const int* support, const int* element, const int* option, int* curves, int* skins,
            int* ier);
// A new polyhedral mesh of a support.
int sh2cpol(const int* model, const int* support, int* mesh, int* ier);
// The closed section curves of the polyhedral result of combining a support's mesh with a solid.
int sh2fssi(const int* model, const int* result, const int* solid, int* curves, int* ier);

// ---- working copies and rebuilt curves
// A working copy of a curve in the single-curve form the operators take (a space curve copied, a
// composite curve made one curve, others converted), owned by the caller.
int sh2ctmp(const int* model, const int* curve, int* copy, int* ier);
// A curve element rebuilt from the stored curve data of an element.
int sh2crap(const int* model, const int* element, int* curve, int* ier);

// ---- common edge of two surfaces
// The boundary edge two patch surfaces (data positions first and second) have in common, with the
// tolerance and corner tables read from, and the results written to, the host area utilit; the
// two side curves go into a new space of the caller's array from base array. Exported by name only.
int cctest(const int* first, const int*, const int* second, const int*, const void* array, int* ier);

// ---- curve alongside faces
// Whether a curve runs along a face of the first or of the second list (4 admitted samples
// within distance of the face's surface and inside the face); with both, the list that came
// nearer, the second on equal distances.
int sh2adf(const int* model, const int* curve, const double* distance, const int* firstcount, const int* firstlist,
           const int* secondcount, const int* secondlist, int* firsthit, int* secondhit, int* ier);

}  // extern "C"
