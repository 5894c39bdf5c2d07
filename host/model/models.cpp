// Host routines on whole models: libraries, reading, writing, creating and closing models, their
// tolerances, dimension, units, frame and screen.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

// The sign test alone would let infinity through. NaN, infinities, zero and negatives all give
// false.
bool finite_positive(double v) { return std::isfinite(v) && v > 0.0; }

// The directory of a DD name argument; posts kUnknownLibrary when it is not known.
std::string ddn_dir(const char* ddn, std::size_t len, int* ier) {
    std::string dir = library_dir(host::CharArg(ddn, len).text());
    // An empty string is the failure signal. The error is posted here, so callers just return
    // kFailed and must not post a second one.
    if (dir.empty()) refuse(ier, err::kUnknownLibrary, {host::CharArg(ddn, len).text()});
    return dir;
}

// A name made of blanks alone counts as no name.
bool valid_name(std::string_view name) { return !host::trim(name).empty(); }

// A positive real of the global block: read, or set (refused with code when not positive).
int read_ges_real(const int* n, std::size_t word, double* out, int* ier) {
    return on_model(n, ier, [&](Model& m) {
        *out = m.gr(word);
        return 0;
    });
}
int set_ges_real(const int* n, std::size_t word, double v, int code, int* ier) {
    return on_model(n, ier, [&](Model& m) {
        // Tested before set_gr, so a refused value leaves the stored one as it was.
        if (!finite_positive(v)) return code;
        m.set_gr(word, v);
        return 0;
    });
}

}  // namespace

extern "C" {

int gifddn(const char* ftype, const char* lib, char* ddn, int* info, int* ier, std::size_t ftype_len,
           std::size_t lib_len, std::size_t ddn_len) {
    const host::CharArg type(ftype, ftype_len), name(lib, lib_len);
    // The type is checked before the library, so with both wrong the caller gets kBadFileType.
    if (!host::iequal(type.text(), "MODEL")) return refuse(ier, err::kBadFileType, {type.text()});
    const std::string d = resolve_library(name.text());
    if (d.empty()) return refuse(ier, err::kUnknownLibrary, {name.text()});
    host::CharOut(ddn, ddn_len).assign(d);
    *info = 0;
    return host::succeed(ier);
}

int gimrea(const int* n, const char* ddn, const char* name, const int*, const int*, int* ier,
           std::size_t ddn_len, std::size_t name_len) {
    if (*n < 1 || *n > kSlots) return refuse(ier, err::kBadSlot, {}, {*n});
    const std::string dir = ddn_dir(ddn, ddn_len, ier);
    if (dir.empty()) return host::kFailed;
    const host::CharArg model_name(name, name_len);
    if (!valid_name(model_name.raw())) return refuse(ier, err::kNoSuchModel, {"", dir});
    const std::string path = model_path(dir, model_name.raw());
    // The error_code form of exists does not throw on a file system error; such a path is then
    // reported as no such model.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return refuse(ier, err::kNoSuchModel, {model_name.text(), dir});
    std::string why;
    auto m = read_file(path, &why);
    if (!m) return refuse(ier, err::kDamagedModel, {path, why});
    // The slot is touched only after the whole file has been read, so a missing or damaged file
    // leaves the slot's present model in place.
    put(*n, std::move(m));
    return host::succeed(ier);
}

// Reads the whole file to count its elements and words but puts nothing in a slot; the model read
// is dropped on return. The word count is capped at 2147483647 so that it fits an int.
int gimdat(const char* ddn, const char* name, int* elements, int* words, int* date, int* time,
           int* ier, std::size_t ddn_len, std::size_t name_len) {
    const std::string dir = ddn_dir(ddn, ddn_len, ier);
    if (dir.empty()) return host::kFailed;
    const host::CharArg model_name(name, name_len);
    const std::string path = model_path(dir, model_name.raw());
    std::error_code ec;
    if (!valid_name(model_name.raw()) || !std::filesystem::is_regular_file(path, ec))
        return refuse(ier, err::kNoSuchModel, {model_name.text(), dir});
    std::string why;
    auto m = read_file(path, &why);
    if (!m) return refuse(ier, err::kDamagedModel, {path, why});
    *elements = m->elements();
    *words = static_cast<int>(std::min<std::size_t>(m->data.size(), 0x7FFFFFFF));
    struct stat st {};
    // If stat fails the time is 0, which comes out as date 1970001 and time 0 rather than as an
    // error.
    const std::time_t t = ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
    std::tm tm{};
    // The result is in UTC. tm_yday counts from 0, so the 1 added below makes the first of January
    // day 001; a time of 13:05:09 gives 13 * 10000 + 5 * 100 + 9 = 130509.
    gmtime_r(&t, &tm);
    *date = (tm.tm_year + 1900) * 1000 + tm.tm_yday + 1;
    *time = tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
    return host::succeed(ier);
}

int gimwri(const int* n, const char* ddn, const char* name, const int*, const int*, int* ier,
           std::size_t ddn_len, std::size_t name_len) {
    if (int e = host::journal::enter("GIMWRI")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const std::string dir = ddn_dir(ddn, ddn_len, ier);
    if (dir.empty()) return host::kFailed;
    const host::CharArg model_name(name, name_len);
    if (!valid_name(model_name.raw())) return refuse(ier, err::kModelNotWritten, {"", "no model name"});
    const std::string path = model_path(dir, model_name.raw());
    int written = 0;
    // write_file answers with the reason for a failure, and an empty string means success. On
    // failure the return comes before read_elements is raised.
    if (std::string why = write_file(*m, path, &written); !why.empty())
        return refuse(ier, err::kModelNotWritten, {path, why});
    // The numbers now in a file may be held outside: a later file keeps them.
    m->read_elements = std::max(m->read_elements, written);
    return host::succeed(ier);
}

int gimcrd(const int* n, const double* dimension, const double* unit, const int*, const int*,
           const int*, int* ier) {
    // All arguments are checked before put, so a refused call does not disturb a model already in
    // the slot.
    if (*n < 1 || *n > kSlots) return refuse(ier, err::kBadSlot, {}, {*n});
    if (!finite_positive(*dimension)) return refuse(ier, err::kOutsideDimension);
    if (!finite_positive(*unit)) return refuse(ier, err::kBadValue);
    put(*n, make_model(*dimension, *unit));
    return host::succeed(ier);
}

int giuchg(const int* n, int* ier) {
    if (int e = host::journal::enter("GIUCHG")) return host::fail(ier, e);
    if (!make_current(*n)) return refuse(ier, err::kBadSlot, {}, {*n});
    return host::succeed(ier);
}

int gimdel(const int* n, int* ier) {
    if (!remove(*n)) return refuse(ier, err::kBadSlot, {}, {*n});
    return host::succeed(ier);
}

int girtol(const int* n, double* curve, double* point, double* infinity, double* sag, double* distance,
           int* ier) {
    if (int e = host::journal::enter("GIRTOL")) return host::fail(ier, e);
    const Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    // The order of these pointers is the order of the tolerance words in the global block. gictol
    // lists its inputs the same way, and the two must change together.
    double* out[] = {curve, point, infinity, sag, distance};
    for (std::size_t i = 0; i < ges::kToleranceCount; ++i) *out[i] = m->gr(ges::kTolerances + i);
    return host::succeed(ier);
}

int gictol(const int* n, const double* curve, const double* point, const double* infinity,
           const double* sag, const double* distance, int* ier) {
    return on_model(n, ier, [&](Model& m) {
        const double* in[] = {curve, point, infinity, sag, distance};
        // All values are checked before the first is stored: if sag is 0, curve, point and
        // infinity keep their old values too.
        for (const double* v : in)
            if (!finite_positive(*v)) return err::kBadValue;
        for (std::size_t i = 0; i < ges::kToleranceCount; ++i) m.set_gr(ges::kTolerances + i, *in[i]);
        return 0;
    });
}

int gicsdm(const int* n, const double* dimension, int* ier) {
    return set_ges_real(n, ges::kDimension, *dimension, err::kOutsideDimension, ier);
}
int girsdm(const int* n, double* dimension, int* ier) { return read_ges_real(n, ges::kDimension, dimension, ier); }
int giruni(const int* n, double* unit, int* ier) { return read_ges_real(n, ges::kUnit, unit, ier); }
// Gives the reciprocal of the current model's unit: a unit of 25.4 gives about 0.03937, a unit of
// 0.5 gives 2. The factor is set to 1 first, so it is defined on each failing path and when the
// unit is not positive.
int lecetd(double* factor) {
    *factor = 1;
    if (host::journal::enter("LECETD")) return host::kFailed;
    const int n = current();
    double unit = 0;
    // The routine has no ier of its own, so giruni gets a local one and the caller sees a failure
    // through the return value.
    int ier = 0;
    if (giruni(&n, &unit, &ier)) return host::kFailed;
    if (unit > 0) *factor = 1 / unit;
    return host::kOk;
}

int gicuni(const int* n, const double* unit, int* ier) {
    return set_ges_real(n, ges::kUnit, *unit, err::kBadValue, ier);
}

int girvif(const int* n, const int* view, double* xmin, double* xmax, double* ymin, double* ymax,
           int* ier) {
    const Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    // View 0 stands for the model's own frame, kept in the global block; other numbers must be the
    // directory of a view element.
    if (*view != 0) {
        const Word* r = record(*m, *view);
        // The type is checked before the window is read, since words 6 to 9 have this meaning only
        // in a view's block.
        if (!r || header(r).type != kind::kView) return refuse(ier, err::kNoSuchElement, {}, {*view});
        const auto b = block(r);
        *xmin = get_real(b[6]);
        *xmax = get_real(b[7]);
        // A view's window runs xmin, xmax, ymax, ymin.
        *ymax = get_real(b[8]);
        *ymin = get_real(b[9]);
        return host::succeed(ier);
    }
    *xmin = m->gr(ges::kFrame);
    *xmax = m->gr(ges::kFrame + 1);
    *ymin = m->gr(ges::kFrame + 2);
    *ymax = m->gr(ges::kFrame + 3);
    return host::succeed(ier);
}

// Fills 16 consecutive words from kScreen: three integers, the scale, then four vectors of 3
// reals. Because w advances with each write, the order of the statements is the layout; v3[1], for
// example, lands at offset 4 + 2 * 3 + 1 = 11.
int giwscr(const int* n, const int* a, const int* b, const int* mode, const float* scale,
           const float* v1, const float* v2, const float* v3, const float* v4, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    std::size_t w = ges::kScreen;
    m->set_g(w++, *a);
    m->set_g(w++, *b);
    m->set_g(w++, *mode);
    m->set_gr(w++, *scale);
    for (const float* v : {v1, v2, v3, v4})
        for (int i = 0; i < 3; ++i) m->set_gr(w++, v[i]);
    return host::succeed(ier);
}

// Only checks that the argument names a model; the second argument is not used and the model is
// not changed.
int gicwwf(const int* n, const int*, int* ier) {
    if (!model_arg(n, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // extern "C"
