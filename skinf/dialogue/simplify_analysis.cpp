// SIMPLIFY: the faces of the picked skin analysed against the draft direction and the minimum
// radius; failing faces coloured, retained ones listed, every sample point kept.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/record_tables.h"
#include "host/errors/errors.h"
#include "host/kernel/face_sampling.h"
#include "host/kernel/patch_surfaces.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/dialogue/simplify.h"

namespace {

using skinf::simplify::Sknmac;

// Judges the faces of the picked skin against a draft direction and a minimum radius, and sorts
// them into draft failures, curvature failures and retained faces. skndec clears the previous run,
// reads the panel fields, lists the faces and their orientation flags, sizes the tables and hands
// over to analyse_faces. That routine samples a face, stores the sample points through keep_point,
// then lets the first sample that gives a verdict settle the face. Handles, counts and tables stay
// in the shared Sknmac record, where the back, end and computation steps find them, so skndec must
// run before those steps have anything to restore.
constexpr int kAnalysisModel = 1;
constexpr int kNoFaceRetained = 20156, kSkinType = 13, kPlaneType = 4;
constexpr int kDraftColour = 4, kCurvatureColour = 5;
constexpr double kDraftThreshold = 1.0e-4, kFlatRadius = 1.0e6;

// Entry k (from 1) of an integer table of the command.
std::int32_t* analysis_entry(int handle, int k) {
    // Entries count from 1, so k = 1 is the first word of the table; k = 0 would address the word
    // before it.
    return static_cast<std::int32_t*>(host::table_data(handle)) + (k - 1);
}

// Appends a sample point to the point table, moving it to host storage when it is full.
bool keep_point(Sknmac& s, const double* p, int* ier) {
    // The stored count is the first word of the descriptor and is a reference here, so the
    // increment at the end updates the shared record directly.
    std::int32_t& stored = s.pointWorkDesc[0];
    if (stored >= s.pointWorkCapacity) {
        const std::int64_t grown = std::int64_t(s.pointWorkCapacity) + stored;
        // The size is worked out in 64 bits because the allocation takes an int count of reals,
        // three for a point. A full table of 1000 points grows to 2000, which asks for 6000 reals.
        if (3 * grown > 0x7fffffff) return false;
        const int items = int(3 * grown);
        const double* from = skinf::simplify::point_table(s);
        int handle = 0, index = 0;
        if (gialr8(host::kernel::dynar(), &items, &handle, &index, ier)) return false;
        double* to = host::table_at<double>(host::kernel::dynar(), index + 1, 8);
        std::copy(from, from + 3 * std::size_t(stored), to);
        // The old block goes only after its points have been copied out. A zero handle means there
        // is no host block to give back.
        if (s.pointWorkDesc[2]) {
            int e = 0;
            giares(&s.pointWorkDesc[2], &e);
        }
        s.pointWorkDesc[1] = index;
        s.pointWorkDesc[2] = handle;
        s.pointWorkCapacity = int(grown);
    }
    double* table = skinf::simplify::point_table(s);
    std::copy(p, p + 3, table + 3 * std::size_t(stored));
    ++stored;
    return true;
}

struct FaceClasses {
    int draft = 0, curvature = 0, retained = 1;  // entry 1 of the retained table holds the count
};

// Pushes a failing face on its class stack, saves its colour and colours it.
bool fail_face(int stack, int colours, int& count, int face, int colour, int* ier) {
    // The order matters: the old colour has to be read before giccol overwrites it. The count
    // moves last, so it covers just the faces that were really recoloured, and entry k of the
    // colour table belongs to entry k of the stack.
    int at = 0, show = 0, pick = 0, old = 0, reserved = 0, width = 0, line_type = 0;
    if (host::push_handle(stack, face, ier, &at) ||
        girvis(&kAnalysisModel, &face, &show, &pick, &old, &reserved, &width, &line_type, ier) ||
        giccol(&kAnalysisModel, &face, &colour, ier))
        return false;
    *analysis_entry(colours, ++count) = old;
    return true;
}

// The faces' samples judged one by one (see the command's analysis).
bool analyse_faces(Sknmac& s, int senses, const double* d_dir, double rmin, FaceClasses& c, int* ier) {
    for (int i = 1; i <= s.faceCount; ++i) {
        int face = 0, flag = 0, surface = 0, graphic = 0, type = 0, subtype = 0;
        // The skin's faces and the orientation flags are two parallel stacks: entry i of one goes
        // with entry i of the other.
        if (host::read_handle(s.skinFaceStack, i, &face, ier) || host::read_handle(senses, i, &flag, ier) ||
            recfon(&face, &surface, ier) || giurec(&surface, &graphic, ier))
            return false;
        lectyp(&surface, &type, &subtype);
        if (type == kPlaneType) {
            s.noDraftTest = 1;
        } else {
            int kind = 0;
            if (gstisf2(&surface, &kind, ier)) return false;
            if ((kind >= 1 && kind <= 6) || kind == 10) s.singleSample = 1;
            if (kind == 10) s.noCurvTest = 1;
        }
        const int one = 1, mode = 33, descriptor[4] = {1, face, 0, 1};
        const double sag = 0.2, limit = 100000.0;
        int table = 0, count = 0, base = 0;
        if (yszrvi(&face, &one, descriptor, &mode, &sag, &limit, &table, &count, ier)) return false;
        // If the table's base cannot be had, samples stays null and ok is false, which keeps both
        // loops below from running while yutend still gets its call.
        bool ok = yuttab(&table, &base, ier) == 0;
        const double* samples = ok ? host::kernel::dynar_at<double>(base) : nullptr;
        // Points are stored in a pass of their own because the judging loop leaves at the first
        // verdict. The automatic reference surface is built from this point table and needs the
        // samples that were never judged too.
        for (int j = 0; ok && j < count; ++j) ok = keep_point(s, samples + host::kernel::kSampleReals * std::size_t(j), ier);
        for (int j = 0; ok && j < count; ++j) {
            const double* p = samples + host::kernel::kSampleReals * std::size_t(j);
            if (s.singleSample && j > 0) {
                s.singleSample = 0;
                break;
            }
            double k1 = 0, k2 = 0, d = 0;
            const int three = 3;
            if (ysicbp(&surface, &p[6], &p[7], &k1, &k2, ier)) {
                ok = false;
                break;
            }
            const double kmax = std::max(std::fabs(k1), std::fabs(k2));
            // The radius comes from the stronger of the two curvatures: 0.05 and -0.02 give a
            // radius of 20, which fails a minimum of 25 and passes one of 10. Zero curvature gives
            // infinity instead of a division by zero.
            const double r = kmax > 0.0 ? 1.0 / kmax : INFINITY;
            ynvpvv(&three, d_dir, &p[3], &d);
            // A flag of -1 marks a face whose orientation is reversed, so the draft value changes
            // sign before it is compared.
            if (flag == -1) d = -d;
            // Draft is tested before curvature, so a face that fails both is coloured and counted
            // as a draft failure only. The break keeps a face from being pushed twice.
            if (d <= kDraftThreshold && !s.noDraftTest) {
                ok = fail_face(s.draftFaceStack, s.draftColHandle, c.draft, face, kDraftColour, ier);
                break;
            }
            if ((r < rmin || r >= kFlatRadius) && !s.noCurvTest) {
                ok = fail_face(s.curvFaceStack, s.curvColHandle, c.curvature, face, kCurvatureColour, ier);
                break;
            }
            if (r >= rmin || d > 0.0) {
                *analysis_entry(s.goodFaceHandle, ++c.retained) = face;
                break;
            }
            s.noDraftTest = s.noCurvTest = 0;
        }
        // The sample table is closed on success and failure alike, with a separate status so that
        // the first error stays in ier.
        int e = 0;
        yutend(&table, &e);
        if (!ok) return false;
    }
    return true;
}

}  // namespace

extern "C" {

int skndec() {
    using namespace skinf::simplify;
    Sknmac& s = sknmac();
    int ier = 0;
    // What a previous analysis still holds goes first: its colours back, its stacks freed.
    release_analysis(s, &ier);
    // These words may be zeroed only now, since release_analysis needed the handles and counts to
    // give the colours back.
    s.skinFaceStack = s.draftFaceStack = s.curvFaceStack = 0;
    s.draftFaceCount = s.curvFaceCount = 0;
    s.pointWorkDesc[0] = s.pointWorkDesc[1] = 0;
    if (s.pointWorkDesc[2]) giares(&s.pointWorkDesc[2], &ier), s.pointWorkDesc[2] = 0;
    s.noDraftTest = s.singleSample = s.noCurvTest = 0;
    s.pointWorkCapacity = kPointWorkRecords;
    s.panel1Shown = 1;
    s.panel3Shown = 0;
    FaceClasses c;

    int senses = 0;
    bool context = false;
    // Common way out on failure: the error is reported if asked for, then the context and the
    // local orientation stack are closed if they were opened. Stacks and tables already held in
    // the shared record stay there for the next release.
    auto fail = [&](bool report) {
        if (report && ier) gueror(&ier);
        if (context) {
            int e = 0;
            ysyvou(&e);
        }
        if (senses) {
            int e = 0;
            gusend(&senses, &e);
        }
        return 1;
    };
    double scale = 0, axis = 0;
    const int one = 1, zero = 0, four = 4;
    if (lectdc(&scale, &axis, &ier) || ysyvin(&one, &ier)) return fail(true);
    context = true;
    if (ysyosh(&zero, &ier)) return fail(true);
    int ids[4] = {};
    double rmin = 0, dir[3] = {};
    const char* const kKeys[4] = {"OFSET", "VALX", "VALY", "VALZ"};
    // Entry 0 is the minimum radius and entries 1 to 3 fill dir[0] to dir[2]. The length passed is
    // that of the key: 5 for OFSET, 4 for the others.
    for (int k = 0; k < 4; ++k)
        if (field_id(kKeys[k], k == 0 ? 5 : 4, ids[k], &ier) || read_real(ids[k], k == 0 ? rmin : dir[k - 1], &ier))
            return fail(true);
    if (gusini(&four, &s.draftFaceStack, &ier) || gusini(&four, &s.curvFaceStack, &ier) ||
        gusini(&four, &senses, &ier))
        return fail(true);
    int d_ref = 0, rows = 0;
    if (field_id("D_REF", 5, d_ref, &ier) || gmiqva(&d_ref, &rows, &ier)) return fail(true);
    int d_skin = 0, skin = 0, second = 0, type = 0, form = 0;
    if (field_id("D_SKIN", 6, d_skin, &ier) || gmisel(&d_skin, &skin, &second, &ier) ||
        girtps(&kAnalysisModel, &skin, &type, &form, &ier))
        return fail(true);
    // An element of another type ends the command without a message.
    if (type != kSkinType) return fail(false);
    if (giihlt(&kAnalysisModel, &skin, &one, &ier)) return fail(true);
    // sknend switches the skin's highlight off through this word.
    s.skin = skin;
    // The lister hands out lists of its own: its orientations go onto the local stack.
    int third = 0, listed = 0, e = 0;
    if (gsfisk(&kAnalysisModel, &skin, &s.skinFaceStack, &listed, &third, &ier)) return fail(true);
    gusend(&third, &e);
    // The result is kept and tested after the next line, so the lister's own stack is freed
    // whether or not the copy worked.
    const int copied = egcpil(&listed, &senses, &ier);
    gusend(&listed, &e);
    if (copied) return fail(true);
    if (accpil(&s.skinFaceStack, &s.faceCount, &ier)) return fail(true);
    // The retained table holds its count and at least one face word: the computation reads both.
    const int faces = std::max(s.faceCount, 1), faces1 = std::max(s.faceCount + 1, 2);
    // A face fails at most once, so one colour word per face is enough for either class. The
    // retained table has one more for its count: 3 faces give sizes 3, 3 and 4.
    if (giali4(host::kernel::dynar(), &faces, &s.draftColHandle, &s.draftColIndex, &ier) ||
        giali4(host::kernel::dynar(), &faces, &s.curvColHandle, &s.curvColIndex, &ier) ||
        giali4(host::kernel::dynar(), &faces1, &s.goodFaceHandle, &s.goodFaceIndex, &ier))
        return fail(true);
    double d_dir[3];
    if (fmat61(dir, &axis, d_dir, &ier)) return fail(true);
    for (double& v : d_dir) v *= scale;
    const bool analysed = analyse_faces(s, senses, d_dir, rmin, c, &ier);
    // The faces coloured so far are counted even when a later face fails: the back and clean-up
    // steps give back exactly those colours.
    s.draftFaceCount = c.draft;
    s.curvFaceCount = c.curvature;
    if (!analysed) return fail(true);
    *analysis_entry(s.goodFaceHandle, 1) = c.retained - 1;
    // The counter starts at 1 for the count word: after 5 retained faces it is 6, entry 1 holds 5
    // and the faces lie in entries 2 to 6. With none retained the command reports an error, and
    // the failing faces keep their colours until a later release.
    if (c.retained - 1 == 0) {
        ier = kNoFaceRetained;
        return fail(true);
    }
    // On success the context is closed here and its status decides the return value.
    ysyvou(&ier);
    gusend(&senses, &e);
    return ier ? 1 : 0;
}

}  // extern "C"
