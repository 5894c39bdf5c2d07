// Working copies of curves in the single-curve form the operators take, and curve elements rebuilt
// from an element's stored curve data.
#include <cstdint>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/error_records.h"
#include "host/kernel/surface_sides.h"
#include "host/lists/lists.h"
#include "host/model/curve_data.h"
#include "host/model/axis_systems.h"
#include "host/model/definition_values.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/space_details.h"
#include "host/model/skins.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

namespace hm = host::model;

constexpr const char* kWorkingCopyTrace = ">>>   sh2ctmp sort en erreur :";
constexpr const char* kRebuildTrace = ">>>   sh2crap sort en erreur :";
// Blocks 2 and 3 must be present for a rebuild, while block 75 may be missing and its absence
// leads to a separate check of the element.
constexpr int kChainOfElement = 122, kCurveDataKind = 247, kBlockCurve = 2, kBlockMeta = 3, kBlockChecked = 75;
constexpr int kDamagedChain = 9708;  // hm::err::kBadValue: a chain that holds no curve data

// A word of the data area by its index counted from 1 (decale word 17 its base); null outside.
hm::Word* data_word(int index) {
    const auto area = hm::data_area();
    // The sum is made in 64 bits, so a large index cannot overflow before the range test. With a
    // base of 100, index 1 gives at = 101 and so area[100].
    const long long at = static_cast<long long>(index) + hm::decale(17);
    if (at < 1 || at > static_cast<long long>(area.size())) return nullptr;
    return &area[std::size_t(at) - 1];
}

// The curve tolerance and the count the rebuild takes from the current model's part of `toler`.
void rebuild_settings(double& tolerance, int& count) {
    // Both results keep 0 when their place lies outside toler, so the rebuild then runs with
    // tolerance 0 and one item (count + 1).
    tolerance = 0;
    count = 0;
    const auto t = hm::toler();
    const long long w4 = hm::decale(5), w5 = hm::decale(6);
    const long long real_at = w4 + 2, int_at = w5 + 47;  // counted from 1
    if (real_at >= 1 && real_at <= static_cast<long long>(t.size())) tolerance = hm::get_real(t[std::size_t(real_at) - 1]);
    // toler is held in 8-byte words but the count is a 4-byte integer, so its position becomes a
    // word and an offset. With w5 = 1, int_at is 48, byte is 188, and the count is read from t[23]
    // at offset 4.
    const long long byte = (int_at - 1) * 4;
    if (int_at >= 1 && byte / 8 < static_cast<long long>(t.size()))
        count = hm::get32(t[std::size_t(byte / 8)], std::size_t(byte % 8));
}

bool working_copy(const int* model, const int* curve, int* copy, int* ier) {
    hulgmt::Tolerances tol;
    if (hulgmt::read_tolerances(*model, tol, ier)) return true;
    int type = 0, form = 0;
    if (girtps(model, curve, &type, &form, ier)) return true;
    // A plain curve is duplicated and other kinds that are not composite go to gsctmp; what
    // follows handles composites, making one new curve from the data blocks that ccvpo2 locates.
    if (type == hulgmt::type::kCurve) return sh2gdup(model, curve, copy, ier) != 0;
    if (type != hulgmt::type::kComposite) return gsctmp(model, curve, copy, ier) != 0;
    int temporary = 0, axis = 0, workspace = 0;
    if (girenv(&temporary, &axis, &workspace, ier)) return true;
    int identifier = 0, b = 0, value = 0, d = 0;
    if (giucnv(curve, &identifier, &b, &value, &d, ier)) return true;
    int a = 0, first = 0, second = 0, e = 0;
    if (ccvpo2(&identifier, &a, &first, &second, &e, ier)) return true;
    const hm::Word* block1 = data_word(first);
    const hm::Word* block2 = data_word(second);
    // The first block must hold all a words, not just its first one. data_words takes a position
    // that includes the base, whereas data_word adds the base itself, hence the explicit shift
    // here.
    if (!block1 || !block2 || hm::data_words(first + hm::decale(17), a).empty())
        return *ier = host::post_error(hm::err::kBadValue, {}, {first}), true;
    int made = 0;
    if (temporary == 0) {
        const int zero = 0;
        if (defcrv(&value, &a, block1, block2, &zero, &made, ier)) return true;
    } else {
        bool yes = true;
        if (dftcrv(&e, &yes, &value, &a, block1, block2, &made, ier)) return true;
    }
    *copy = made;
    int handle = 0;
    if (giupla(&made, &handle, ier)) return true;
    *copy = handle;
    return false;
}

bool rebuild(const int* model, const int* element, int* curve, int* ier) {
    int reference = 0;
    if (giucnz(element, &reference, ier)) return true;
    int chain = 0;
    const int anchor = kChainOfElement, zero = 0;
    if (lecchn(&anchor, &reference, &zero, &chain, ier)) return true;
    int kind = 0, x = 0;
    // Chain 0 is tested first, so lectyp is not called for an element without a chain.
    if (chain == 0 || lectyp(&chain, &kind, &x) || kind != kCurveDataKind)
        // No curve data to read: the blocks of another call must not be used.
        return *ier = host::post_error(kDamagedChain, {}, {*element}), true;
    int i2 = 0, i3 = 0, size = 0;
    const int b2 = kBlockCurve, b3 = kBlockMeta, b75 = kBlockChecked;
    // adres1 answers true when the block is found, the reverse of the calls here that return true
    // on failure.
    if (!adres1(&chain, &b2, &i2, &size) || !adres1(&chain, &b3, &i3, &size))
        return *ier = host::post_error(kDamagedChain, {}, {*element}), true;
    int i75 = 0;
    if (!adres1(&chain, &b75, &i75, &size)) {
        int flag = 0;
        if (verli1(&reference, &flag)) return *ier = *ier ? *ier : host::post_error(kDamagedChain), true;
        // A zero flag alone does not stop the rebuild: an answer of 1 to the question with 4 leads
        // to a second one with 5, and just a final answer of 2 ends it.
        if (!flag) {
            int a = 0, b = 0;
            const int four = 4, five = 5;
            int answer = recare(&reference, &four, &zero, &a, &b);
            if (answer == 1) answer = recare(&reference, &five, &zero, &a, &b);
            if (answer == 2) return true;  // fails with ier as it stands
        }
    }
    const hm::Word* block2 = data_word(i2);
    const hm::Word* block3 = data_word(i3);
    if (!block2 || !block3) return *ier = host::post_error(kDamagedChain, {}, {*element}), true;
    double ends[6];
    if (mnpext(&kCurveDataKind, block2, block3, &zero, &zero, ends, ier)) return true;
    double tolerance = 0;
    int count = 0;
    rebuild_settings(tolerance, count);
    const void* base = host::table_anchor();
    int table = 0, k = 0;
    const int two = 2, items = count + 1;
    // The guard holds the address of table, not its value, because embour fills the handle in
    // later. It frees the table on every return below, with its own scratch error so that ier is
    // kept.
    struct Table {
        int* handle;
        ~Table() {
            int scratch = 0;
            if (*handle) detes(handle, &scratch);
        }
    } release{&table};
    if (embour(block2, block3, &two, &two, &items, &tolerance, base, &table, &k, &x, ier)) return true;
    // The values are read up to the defcrv call, so the table must not be freed before then; the
    // curve data proper starts at values + 1.
    const double* values = host::table_at<double>(base, k, 8);
    int length = 0;
    // loncrb has no ier argument, so its failure would leave ier at 0 without the error posted
    // here.
    if (voiles(values, ier) || loncrb(values, &length)) return *ier = *ier ? *ier : host::post_error(kDamagedChain), true;
    int made = 0;
    if (defcrv(&zero, &length, values + 1, &x, &zero, &made, ier)) return true;
    // made_curve holds the new curve while visele and giupla can still fail; keep() gives up that
    // hold once the handle is known.
    hulgmt::Temporary made_curve(*model);
    *made_curve.out() = made;
    if (visele(&made, ier)) return true;
    int handle = 0;
    if (giupla(&made, &handle, ier)) return true;
    made_curve.keep();
    *curve = handle;
    return false;
}

}  // namespace

extern "C" {

int sh2ctmp(const int* model, const int* curve, int* copy, int* ier) {
    *ier = 0;
    *copy = 0;
    if (!working_copy(model, curve, copy, ier)) return 0;
    hulgmt::trace_failure(kWorkingCopyTrace, *ier);
    hulgmt::erase_quietly(*model, *copy);
    *copy = 0;
    return 1;
}

int sh2crap(const int* model, const int* element, int* curve, int* ier) {
    *ier = 0;
    *curve = 0;
    // rebuild sets the caller's curve as its last step, so after a failure it is still 0 and needs
    // no cleanup, unlike in sh2ctmp.
    if (!rebuild(model, element, curve, ier)) return 0;
    hulgmt::trace_failure(kRebuildTrace, *ier);
    return 1;
}

}  // extern "C"
