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
// One composite curve per closed loop of the curves of a stack, on a new stack.
int sh2fct(const int* model, const int* stack, int* contours, int* ier);
// A new curve of the current model with the geometry of an element named by its identifier.
int sh2rlcv(const int* model, const int* element, int* copy, int* ier);

// ---- skin from a support and a contour
// The piece of a plane, surface, face or skin that a closed contour of n curves cuts out, as a new
// face (mode not 1) or skin; n 0, or a contour along the support's boundary, gives the whole
// support as a skin (a skin support itself). Other supports: success and result 0.
int sh2wfsk(const int* model, const int* support, const int* n, const int* curves, const int* mode, int* result,
            int* ier);

}  // extern "C"
