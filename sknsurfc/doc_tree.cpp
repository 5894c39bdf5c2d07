// The DOC work tree: its creation and deletion, the surface node filled from a surface record, and
// the fitting sequence that runs the host's fitting services over it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/record_tables.h"
#include "host/kernel/patch_surfaces.h"
#include "host/kernel/skin_mesh.h"
#include "host/model/model.h"
#include "sknsurfc/sknsurfc.h"

namespace {

using host::model::Word;
namespace doc = sknsurfc::doc;

// Working variables, cleared at entry (the routines are not re-entrant).
struct DocState {
    // Kept between calls, so that a later yfsdoc on an existing tree finds its node here and not
    // through the tree it is given. Only the tree created last can therefore be continued.
    int surface_node = 0;  // the surface node of the tree last created by yfsdoc
};
DocState& doc_state() {
    static DocState s;
    return s;
}

int doc_read(int node, int element, int* value, int* code) {
    return yutrea(&node, &element, value, code);
}
int doc_write(int node, int element, int value, int* code) {
    return yutwri(&node, &element, &value, code);
}

// Frees the table of a node's element; the first code met stays in first.
void doc_free_element(int node, int element, int& first) {
    // A failed read and a zero handle both end here without a deletion, so nodes that are only
    // partly filled can be passed in.
    int table = 0, e = 0;
    if (doc_read(node, element, &table, &e)) {
        if (!first) first = e;
        return;
    }
    if (table == 0) return;
    if (yutend(&table, &e) && !first) first = e;
}

// Patch header fields of a record in host words.
int doc_field(const Word& w, int k) {
    // k counts 16-bit fields from 1: field 1 is at byte 0 of the word and field 3 at byte 4.
    return host::model::get16(w, std::size_t(2 * (k - 1)));
}

}  // namespace

extern "C" {

int yfammc(int* surface_node, int* code) {
    *code = 0;
    *surface_node = 0;
    const int four = 4, one = 1, node_elements = doc::kNodeElements;
    int node = 0;
    if (yutini(&four, &node_elements, &node, code)) return host::kFailed;
    // Element sizes of the node's tables, in the order they are made, and the elements they go to.
    struct Made {
        int size, element;
    };
    // Each table starts with a single element and is sized later; yfidsu does so for the poles,
    // ranges, block starts, index table and the two matrices. yfdmmc repeats these element
    // numbers, so a table added here must be added there too.
    static constexpr Made kTables[] = {{8, 2},  {8, 3},  {8, 7}, {8, 8}, {8, 9}, {8, 10}, {8, 11},
                                       {4, 4},  {4, 5},  {4, 6}, {24, 12}, {8, 13}};
    int handles[std::size(kTables)] = {};
    std::size_t made = 0;
    bool failed = false;
    // made counts the tables that exist: if the fifth creation fails it is 4, and the cleanup
    // below deletes just those four.
    for (; made < std::size(kTables); ++made)
        if (yutini(&kTables[made].size, &one, &handles[made], code)) {
            failed = true;
            break;
        }
    if (!failed) {
        failed = doc_write(node, 1, 0, code) != 0;
        for (std::size_t i = 0; !failed && i < std::size(kTables); ++i)
            failed = doc_write(node, kTables[i].element, handles[i], code) != 0;
        for (int element : {15, 16, 17, 18, 19})
            if (!failed) failed = doc_write(node, element, 0, code) != 0;
    }
    if (failed) {  // a half-made node is not handed out
        int e = 0;
        // The codes of these deletions go to e, so the caller sees the error that stopped the
        // creation.
        for (std::size_t i = 0; i < made; ++i) yutend(&handles[i], &e);
        yutend(&node, &e);
        return host::kFailed;
    }
    *surface_node = node;
    return host::kOk;
}

int yfadoc(int* tree, int* code) {
    *code = 0;
    *tree = 0;
    const int four = 4, elements = doc::kRootElements;
    int root = 0;
    if (yutini(&four, &elements, &root, code)) return host::kFailed;
    int node = 0;
    // The node is linked into the root last. yfammc leaves node at 0 when it fails, which tells
    // the cleanup whether there is a node to delete.
    if (doc_write(root, doc::kRootSurface, 0, code) || doc_write(root, doc::kRootFitting, 0, code) ||
        doc_write(root, doc::kRootValue, 0, code) || yfammc(&node, code) ||
        doc_write(root, doc::kRootSurface, node, code)) {
        int e = 0;
        if (node) yfdmmc(&node, &e);
        yutend(&root, &e);
        return host::kFailed;
    }
    *tree = root;
    return host::kOk;
}

int yfdmmc(const int* surface_node, int* code) {
    *code = 0;
    int first = 0, e = 0, held = 0;
    // Element 1 isn't a plain table like the others and goes to yfdqcl. An error here is noted,
    // and the tables are still freed.
    if (!doc_read(*surface_node, 1, &held, &e)) {
        if (yfdqcl(&held, &e) && !first) first = e;
    } else if (!first) {
        first = e;
    }
    for (int element : {2, 3, 7, 8, 9, 10, 11, 4, 5, 6, 12, 13}) doc_free_element(*surface_node, element, first);
    // The node goes last, since the handles of its tables are read out of it.
    if (yutend(surface_node, &e) && !first) first = e;
    *code = first;
    return first ? host::kFailed : host::kOk;
}

int yfddoc(const int* tree, int* code) {
    *code = 0;
    int first = 0, e = 0, node = 0;
    if (!doc_read(*tree, doc::kRootSurface, &node, &e)) {
        if (node && yfdmmc(&node, &e) && !first) first = e;
    } else if (!first) {
        first = e;
    }
    // The fitting data is released even when deleting the surface node failed; the root follows
    // last because both handles are read from it.
    if (!doc_read(*tree, doc::kRootFitting, &node, &e)) {
        if (yfdrac(&node, &e) && !first) first = e;
    } else if (!first) {
        first = e;
    }
    if (yutend(tree, &e) && !first) first = e;
    *code = first;
    return first ? host::kFailed : host::kOk;
}

int yfidsu(const void* record, const int* surface_node, int* code) {
    *code = 0;
    const int node = *surface_node;
    const auto* rec = static_cast<const Word*>(record);
    if (doc_write(node, doc::kSurfaceDone, 1, code)) return host::kFailed;
    int length = 0;
    if (lonsrf(record, &length, code)) return host::kFailed;
    const int nu = doc_field(rec[0], 1), nv = doc_field(rec[0], 2);
    const std::int64_t patches64 = std::int64_t(nu) * nv;
    // The products are formed in 64 bits and held to ten million, which keeps the int sizes below
    // from overflowing. A surface of 2000 by 2000 patches needs 12000007 index elements and is
    // refused.
    if (nu < 1 || nv < 1 || 3 * patches64 + 7 > 10000000 || std::int64_t(length) + 3 * patches64 > 10000000) {
        *code = sknsurfc::kTooFewPoles;
        return host::kFailed;
    }
    const int patches = int(patches64);
    // The handles are passed to yutgen by address and written back to the node at the end, so a
    // handle that changes on the way still reaches the node.
    int h8 = 0, h11 = 0, h7 = 0, h4 = 0, h9 = 0, h10 = 0;
    if (doc_read(node, doc::kRanges, &h8, code) || doc_read(node, doc::kBlockStarts, &h11, code) ||
        doc_read(node, doc::kPoles, &h7, code) || doc_read(node, doc::kIndexTable, &h4, code) ||
        doc_read(node, doc::kMatrixA, &h9, code) || doc_read(node, doc::kMatrixB, &h10, code))
        return host::kFailed;
    // Three blocks per patch, one for each run of pole values. Each block has one slot more than
    // its values, hence the 3 * patches added to the poles. The index has 6 leading elements, one
    // per block and a closing one: 2 patches give 6 + 6 + 1 = 13.
    const int eight = 8, four = 4, blocks = 3 * patches, pole_count = length + 3 * patches, index_count = blocks + 7;
    int b8 = 0, b11 = 0, b7 = 0, b4 = 0;
    if (yutgen(&eight, &patches, &h8, &b8, code) || yutgen(&eight, &blocks, &h11, &b11, code) ||
        yutgen(&eight, &pole_count, &h7, &b7, code))
        return host::kFailed;
    // Clearing first matters for the extra slot at the end of each block, which the copy below
    // never writes.
    raztr8(host::kernel::dynar_at<double>(b7), &pole_count);
    if (yutgen(&four, &index_count, &h4, &b4, code)) return host::kFailed;
    // The second element is counted up in the patch loop, so it has to start from zero.
    for (int k = 1; k <= 6; ++k) {
        int v = 0;
        if (doc_write(h4, k, 0, code) || doc_read(h4, k, &v, code)) return host::kFailed;
    }
    // The bases count 8-byte elements from 1, and here they become 1-based indices of smaller
    // types. With b8 = 3 the first 16-bit value is number 9, and with b11 = 3 the first 32-bit
    // value is number 5.
    auto* ranges = host::kernel::dynar_at<std::int16_t>(1 + 4 * (b8 - 1));
    auto* index = host::kernel::dynar_at<std::int32_t>(b4);
    auto* poles = host::kernel::dynar_at<double>(b7);
    auto* starts = host::kernel::dynar_at<std::int32_t>(1 + 2 * (b11 - 1));
    std::int64_t s = 1, t = 0;
    int p = 0;
    for (int iv = 1; iv <= nv; ++iv)
        for (int iu = 1; iu <= nu; ++iu, ++p) {
            int place = 0;
            if (adrcar(record, &iu, &iv, &place, code)) return host::kFailed;
            const int f2 = doc_field(rec[place - 1], 2), f3 = doc_field(rec[place - 1], 3);
            const std::int64_t m = std::int64_t(f2) * f3;
            const std::size_t r = 4 * std::size_t(p);
            // One 8-byte element per patch, with the bounds of both directions: 1 to f2 and 1 to
            // f3.
            ranges[r] = 1, ranges[r + 1] = std::int16_t(f2), ranges[r + 2] = 1, ranges[r + 3] = std::int16_t(f3);
            index[1] += 3;
            index[2] = 0;
            const Word* first_pole = rec + place - 1 + host::kernel::kPatchHeadWords;
            for (int k = 0; k < 3; ++k) {
                // Start of this block in the poles, 1-based. For a first patch of 4 by 4 poles the
                // blocks start at 1, 18 and 35.
                index[6 + 3 * p + k] = std::int32_t(s);
                for (std::int64_t j = 0; j < m; ++j)
                    poles[s - 1 + j] = host::model::get_real(first_pole[std::size_t(k * m + j)]);
                s += m + 1;
                // Both halves of the element get the same 1-based start, that of the block's
                // triangle in the matrices.
                starts[2 * std::size_t(3 * p + k)] = std::int32_t(t + 1);
                starts[2 * std::size_t(3 * p + k) + 1] = std::int32_t(t + 1);
                // A triangle of order m + 1 takes (m + 1)(m + 2) / 2 elements. With m = 16 that is
                // 153, so the next block starts at 154.
                t += (m + 1) * (m + 2) / 2;
                // Checked after each block, so t stays small enough for the 32-bit starts and the
                // int size below.
                if (t > 10000000) {
                    *code = sknsurfc::kNoStorage;
                    return host::kFailed;
                }
            }
        }
    // After the loop index[1] is the number of blocks, so this closes the list one past the last
    // block. A block's length is then always the difference of two neighbours; a single 4 by 4
    // patch closes with 52.
    index[6 + index[1]] = std::int32_t(s);
    const int T = int(t);
    int b9 = 0, b10 = 0;
    if (yutgen(&eight, &T, &h9, &b9, code) || yutgen(&eight, &T, &h10, &b10, code)) return host::kFailed;
    raztr8(host::kernel::dynar_at<double>(b9), &T);
    raztr8(host::kernel::dynar_at<double>(b10), &T);
    if (doc_write(node, doc::kRanges, h8, code) || doc_write(node, doc::kBlockStarts, h11, code) ||
        doc_write(node, doc::kPoles, h7, code) || doc_write(node, doc::kIndexTable, h4, code) ||
        doc_write(node, doc::kMatrixA, h9, code) || doc_write(node, doc::kMatrixB, h10, code))
        return host::kFailed;
    return host::kOk;
}

int yfsdoc(const double* weights, const void* adjusted, const double* reals, int* projections, const int* control,
           const int* last_step, int* tree, void* record, const int*, const int*, const int*, const int*, int* code) {
    *code = 0;
    if (supobe(adjusted, record, code)) return host::kFailed;
    // Noted before yfadoc sets the tree, because it also decides whether the final fitting steps
    // run.
    const bool fresh = *tree == 0;
    DocState& st = doc_state();
    if (fresh) {
        st = {};
        int fitting = 0, e2 = 0, e1 = 0, index = 0;
        // The order is fixed: the tree gives the surface node, yfidsu fills its tables from the
        // record, and only then can the index table's block count be copied to the node. The tree
        // is handed to the caller at the first step, so a later failure leaves it for the caller
        // to delete.
        if (yfadoc(tree, code) || doc_read(*tree, doc::kRootSurface, &st.surface_node, code) ||
            doc_read(*tree, doc::kRootFitting, &fitting, code) || yfidsu(record, &st.surface_node, code) ||
            yfirac(record, control, reals, &fitting, code) || doc_write(*tree, doc::kRootFitting, fitting, code) ||
            doc_read(st.surface_node, doc::kIndexTable, &index, code) || doc_read(index, 2, &e2, code) ||
            doc_read(index, 1, &e1, code) || doc_write(st.surface_node, doc::kIndexCount, e2, code) ||
            doc_write(st.surface_node, doc::kIndexFirst, e1, code))
            return host::kFailed;
    }
    int value = 0, fitted = 0, e = 0;
    if (!doc_read(*tree, doc::kRootValue, &value, &e) && !doc_read(st.surface_node, doc::kFitted, &fitted, &e)) {
        // This step isn't tied to a new tree and also runs when an existing one is continued. The
        // value and the fitted mark are read again afterwards because yfctdc may change them.
        if (yfctdc(record, projections, reals, &value, &st.surface_node, code) ||
            doc_write(*tree, doc::kRootValue, value, code) || doc_read(st.surface_node, doc::kFitted, &fitted, code))
            return host::kFailed;
    }
    if (fresh) {
        int t7 = 0, b7 = 0, t8 = 0, b8 = 0, done = 0;
        if (yffdse(weights, &st.surface_node, record, projections, reals, control, code) ||
            doc_read(st.surface_node, doc::kPoles, &t7, code) || yuttab(&t7, &b7, code) ||
            yfosap(&st.surface_node, adjusted, control, reals, yfntbc, host::kernel::dynar_at<double>(b7), code) ||
            doc_read(st.surface_node, doc::kRanges, &t8, code) || yuttab(&t8, &b8, code) ||
            doc_read(st.surface_node, doc::kSurfaceDone, &done, code))
            return host::kFailed;
        const int one = 1;
        // Takes the ranges as whole 8-byte elements, one per patch, along with the poles and the
        // record. It has no code argument, so a failure gets its code here.
        if (yfmsud(&one, host::kernel::dynar_at<std::int64_t>(b8), host::kernel::dynar_at<double>(b7), &done, record)) {
            *code = sknsurfc::kFittingFailed;
            return host::kFailed;
        }
    }
    // The record keeps the form that supobe gave it unless the caller asks for step 2, as yfsdos
    // does before it writes the surface.
    if (*last_step == 2 && subepo(record, code)) return host::kFailed;
    return host::kOk;
}

}  // extern "C"
