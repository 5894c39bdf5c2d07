// Centre-line services of the extraction stand-in.
#include "host/extract/centre_lines.h"

#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/drafting/records.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

// Plays the framework's centre-line routines and the projection of a model point, on one static
// state that the setters and the C routines share. o6puctl decodes a record, draws the line while
// a CentreLineDrawing stands, then keeps it for centre_lines; o6extca passes line ends through the
// installed exit. iapzdlf applies the rows r0 and r1, except when none were set and the model has
// a current view, which then does the projecting.
struct CentreLineState {
    std::vector<host::extract::CentreLine> lines;
    host::extract::CentreLineExit exit;
    std::array<double, 4> r0{1, 0, 0, 0}, r1{0, 1, 0, 0};
    bool projection_set = false;
    int drawing_model = 0;  // where o6puctl draws, 0: nowhere
};

CentreLineState& centre_line_state() {
    static CentreLineState s;
    return s;
}

// Record values are big-endian, whatever the byte order of the machine.
double read_record_real(const unsigned char* at) { return host::load_be_f64(at); }
int read_record_word(const unsigned char* at) { return static_cast<int>(host::load_be32(at)); }

// Whether the model has a current view to draw in.
bool viewed(int model) {
    // A slot without a model gives false before its globals are read.
    const host::model::Model* m = host::model::slot(model);
    return m && host::model::is_kind(*m, static_cast<int>(m->g(host::model::ges::kView)), host::model::kind::kView);
}

}  // namespace

namespace host::extract {
const std::vector<CentreLine>& centre_lines() { return centre_line_state().lines; }
void set_centre_line_exit(CentreLineExit exit) { centre_line_state().exit = std::move(exit); }
void set_view_projection(const std::array<double, 4>& r0, const std::array<double, 4>& r1) {
    centre_line_state().r0 = r0;
    centre_line_state().r1 = r1;
    centre_line_state().projection_set = true;
}
CentreLineDrawing::CentreLineDrawing(int model) : previous_(centre_line_state().drawing_model) {
    centre_line_state().drawing_model = model;
}
// Puts back the model found on construction, so nested scopes must end in reverse order.
CentreLineDrawing::~CentreLineDrawing() { centre_line_state().drawing_model = previous_; }
void reset_centre_lines() {
    // The drawing model belongs to a CentreLineDrawing that may still stand; losing it here would
    // stop the drawing in the middle of that scope.
    const int drawing = centre_line_state().drawing_model;
    centre_line_state() = CentreLineState();
    centre_line_state().drawing_model = drawing;
}
}  // namespace host::extract

extern "C" {

int o6puctl(const void* record, int* ier) {
    if (int e = host::journal::enter("O6PUCTL")) return host::fail(ier, e);
    const auto* r = static_cast<const unsigned char*>(record);
    host::extract::CentreLine line;
    line.p1 = {read_record_real(r), read_record_real(r + 8)};
    line.p2 = {read_record_real(r + 16), read_record_real(r + 24)};
    line.elem = read_record_word(r + 36);
    line.obj = read_record_word(r + 40);
    line.cls = read_record_word(r + 44);
    line.objtype = std::string(host::rtrim({reinterpret_cast<const char*>(r + 48), 8}));
    // A line whose ends coincide is kept but not drawn. When gcdln fails, the routine returns
    // before push_back, so the line is not kept either.
    if (int model = centre_line_state().drawing_model; model != 0 && line.p1 != line.p2) {
        const int one = 1;
        int drawn = 0;
        if (gcdln(&model, line.p1.data(), &one, line.p2.data(), &one, &drawn, ier)) return host::kFailed;
    }
    centre_line_state().lines.push_back(std::move(line));
    return host::succeed(ier);
}

int o6extca(const int* /*model*/, const char* type, const double* q1, const double* q2, double* p1, double* p2,
            int* ier, std::size_t type_len) {
    const std::string t = host::CharArg(type, type_len).str();
    if (int e = host::journal::enter("O6EXTCA", t)) return host::fail(ier, e);
    // The ends are copied first because the exit changes p1 and p2 in place; without an exit the
    // copies are the result.
    for (int k = 0; k < 2; ++k) {
        p1[k] = q1[k];
        p2[k] = q2[k];
    }
    if (centre_line_state().exit) centre_line_state().exit(t, p1, p2);
    return host::succeed(ier);
}

int o6uierr(const int* /*model*/, char* family, int* modes, int* ier, std::size_t family_len) {
    if (int e = host::journal::enter("O6UIERR")) return host::fail(ier, e);
    host::CharOut(family, family_len).assign("RTEXTERR");
    // The caller's array must have room for all 25 words.
    std::memset(modes, 0, 25 * sizeof(int));
    return host::succeed(ier);
}

int o6uzerr(const int* /*model*/, const char* /*family*/, const int* /*modes*/, int* ier, std::size_t /*family_len*/) {
    if (int e = host::journal::enter("O6UZERR")) return host::fail(ier, e);
    return host::succeed(ier);
}

int iapzdlf(const int* model, const double* point, double* position, int* ier) {
    if (int e = host::journal::enter("IAPZDLF")) return host::fail(ier, e);
    const CentreLineState& s = centre_line_state();
    if (!s.projection_set && viewed(*model)) {
        // Drawn by the current view through a point element of its own.
        int p = 0, drawn = 0, own = 0;
        if (giwpt(model, point, &p, ier)) return host::kFailed;
        // The outcome is held while the temporary point is erased, and the erasing reports into
        // `own`, so an error in ier survives the clean-up.
        const bool failed = gdo2pt(model, &p, &drawn, ier) != 0;
        gieras(model, &p, &own);
        if (failed) return host::kFailed;
        int words = 2;
        host::model::Word w[2];
        const bool unread = girmat(model, &drawn, &words, w, ier) != 0;
        gieras(model, &drawn, &own);
        if (unread) return host::kFailed;
        position[0] = host::model::get_real(w[0]);
        position[1] = host::model::get_real(w[1]);
        return host::succeed(ier);
    }
    // Each row is a direction and an offset: with r0 = {1, 0, 0, 10} the point (3, 4, 5) gets
    // position[0] = 3 + 10 = 13. The default rows give (3, 4).
    position[0] = s.r0[0] * point[0] + s.r0[1] * point[1] + s.r0[2] * point[2] + s.r0[3];
    position[1] = s.r1[0] * point[0] + s.r1[1] * point[1] + s.r1[2] * point[2] + s.r1[3];
    return host::succeed(ier);
}

}  // extern "C"
