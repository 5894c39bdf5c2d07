#pragma once
// Patch surfaces (5:2) of the element store: surface records of polynomial patches, their
// evaluation, conversion and creation, and the foot and curvature services that the skin-surface
// module scans them with.
//
// A surface record is a run of host words (8 bytes, big-endian), the same in the data area and
// in the tables of `dynar` that copy it:
//   word 1    the header, four 16-bit fields: NU, NV (patches in the first and the second
//             direction), 0, 0
//   word 2    the record's length in words (BE32 at 0); words 3 and 4 are 0
//   word 5 on the patches, the second direction outer and the first inner. A patch:
//     word 1  four 16-bit fields: 1, f2 (poles a row), f3 (rows), the sample count along the
//             first direction
//     word 2  four 16-bit fields: the sample count along the second direction, 0, 0, 0
//     then its m = f2 x f3 poles, coordinate by coordinate (all x, then all y, then all z), row by
//     row, f2 values a row: reals.
// A patch is a tensor-product Bezier patch over parameters (u, v) in [0, 1] x [0, 1], u along a
// row. Planar surfaces (5:1, nine reals) are evaluated too, at origin + u first + v second.
//
// Tables of `dynar` hold native values (4-byte integers, 8-byte reals) except the surface
// records they copy.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "host/model/model.h"

namespace host::kernel {

inline constexpr int kPatchForm = 2;
inline constexpr std::size_t kRecordHeadWords = 4, kPatchHeadWords = 2;
inline constexpr int kNotPatchSurface = 9477;  // I1 the element (or 0 for a damaged record)

// The host real area that dynamic tables of the fitting services are addressed from.
const void* dynar() noexcept;
template <class T>
T* dynar_at(int index) noexcept {
    return reinterpret_cast<T*>(const_cast<unsigned char*>(static_cast<const unsigned char*>(dynar())) +
                                (static_cast<std::ptrdiff_t>(index) - 1) * static_cast<std::ptrdiff_t>(sizeof(T)));
}

struct Patch {
    int rows = 0, per_row = 0;  // f3, f2
    int samples_u = 0, samples_v = 0;
    std::vector<std::array<double, 3>> poles;  // row by row
};
// The words of a record of the patches (nu x nv, second direction outer).
std::vector<model::Word> patch_record(int nu, int nv, std::span<const Patch> patches);
// Makes a patch surface of a record; 0 or the store's code.
int make_patch_surface(model::Model& m, std::span<const model::Word> record, int* elem);

// Reading a record held at `rec` with `words` words: false when it is damaged (counts, lengths,
// places outside it).
bool record_counts(const model::Word* rec, std::size_t words, int& nu, int& nv) noexcept;
// The place (1-based word) of patch (iu, iv); 0 when it is not in the record.
std::size_t patch_place(const model::Word* rec, std::size_t words, int iu, int iv) noexcept;
// Whether every patch the header counts lies inside the record.
bool record_patches_fit(const model::Word* rec, std::size_t words) noexcept;

// The patches of a surface element, plane or face (its basis) as they are evaluated, second
// direction outer: a planar one is a single patch of 2 x 2 poles and 3 x 3 samples. False with
// the host error posted.
bool surface_patches(model::Model& m, int elem, int& nu, int& nv, std::vector<Patch>& out, int* ier);
// The point of a patch at (u, v).
std::array<double, 3> patch_point(const Patch& p, double u, double v);
// The Bernstein values of a degree at t (degree + 1 of them).
void bernstein_values(int degree, double t, std::vector<double>& out);

}  // namespace host::kernel

extern "C" {
// The index in the data area of a surface's record (its data block) and whether it is a patch
// surface (form 2) or planar (form 1); kWrongKind for another element.
int adrsur(const int* surface, int* index, int* form, int* ier);
// The length in words of the record at rec.
int lonsrf(const void* rec, int* length, int* ier);
// The place (1-based word) in the record of patch (iu, iv).
int adrcar(const void* rec, const int* iu, const int* iv, int* place, int* ier);
// 1 when the element is a face (6) or a surface (5), else 0 (no error).
int adrfac(const int* elem, int* yes);
int adrsu5(const int* elem, int* yes);
// The supporting surface of a face; the first face of a skin (selector 0).
int recfon(const int* face, int* surface, int* ier);
int lecpsu(const int* skin, const int* selector, int* face, int* ier);
// The adjusted record of a patch surface's record at data index `index`: a new table of 8-byte
// items of `dynar` (handle and base index); the poles stay as they are.
int suajud(const int* index, int* table, int* base, int* ier);
// The new surface record from the adjusted one (same length), and back in place.
int supobe(const void* adjusted, void* record, int* ier);
int subepo(void* record, int* ier);
// The location field of the current session (80 characters).
int gueloc(int* work, char* field, int* ier, std::size_t field_len);
// Creates a patch surface in the current model from a record.
int giwsur(const char* field, const void* rec, int* elem, int* ier, std::size_t field_len);
// A new face on a new surface, bounded by the curves of an old face.
int worefa(const int* face, const int* surface, const int* mode, int* work, const int* keep,
           int* new_face, int* work1, int* work2, int* work3, int* ier);
// Zero-fills n reals.
int raztr8(double* values, const int* n);

// Evaluation of a surface element (or of a face's surface) at patch (iu, iv), parameters (u, v):
// the unit normal (Su x Sv), the point.
int wpnsur(const int* surface, const int* iu, const int* iv, const double* u, const double* v,
           double* normal, int* ier);
int pnsur(const int* surface, const int* iu, const int* iv, const double* u, const double* v,
          double* point, int* ier);
// The signed distance of a point from a surface element (positive on the normal's side) and
// where its foot lies.
int wsddob(const double* point, const int* surface, double* distance, int* iu, double* u, int* iv,
           double* v, int* ier);
// Projections of count points onto a surface element: per point its patch (two integers), its
// parameters (two reals) and its distance.
int ynagi1(const int* surface, const int* count, const double* points, int* patch, double* params,
           double* distance, double* work, int* ier);
// The sample parameters of the patch at `place` of the record: a along the first direction, b
// along the second (evenly spread over [0, 1]; 0.5 for one sample).
int wopadi(const void* rec, const int* place, const int* a, const int* b, double* pu, double* pv,
           int* ier);
// The points, first derivatives (Su, Sv) and second derivatives (Suu, Suv, Svv) at the a x b
// samples (first direction inner).
int wocadi(const void* rec, const int* place, const int* a, const int* b, const double* pu,
           const double* pv, double* points, double* first, double* second, int* ier);
// The principal curvatures (k1 >= k2) at count samples, signed against the normal Su x Sv; a
// sample whose normal is shorter than the first tolerance fails, and a curvature no larger than
// the second is 0.
int ynucvc(const int* count, const double* first, const double* second, const double* tol1,
           const double* tol2, double* curvatures, int* ier);
}  // extern "C"
