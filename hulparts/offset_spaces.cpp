// The space of a solid or a skin at an offset distance, one element built from a list, and the
// deletion of an element nothing depends on.
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::failed;

// A solid is recognised by this pair of type and form together; j70dspc treats an element with any
// other pair as a skin.
constexpr int kSolid = 17, kSolidForm = 2;
constexpr int kStructureGeometry = 79;
// Each code stands for a refusal worth another try at a slightly different distance, the first
// from gbdspc, the second from gwdspc.
constexpr int kSolidRefused = 3989, kSkinRefused = 12018;
// j70dall replaces the first code by the second; other codes from the join pass through unchanged.
constexpr int kJoinRefused = 5600, kJoinFailed = 100584;

// Drops a pending error with the object layer's changes since the last accepted step.
void drop_error() {
    guerjo();
    gj0rjo();
}

int element_type(const int* model, int element, int* type, int* ier) {
    int form = 0;
    return girtps(model, &element, type, &form, ier);
}

// Erases an element as its kind asks: structure geometry with its own erase.
void erase(const int* model, int element) {
    // Errors go to a local code and are dropped, so an erase during cleanup cannot overwrite the
    // code the caller is about to return.
    int type = 0, e = 0;
    if (element_type(model, element, &type, &e)) {
        guerjo();
        return;
    }
    if (type == kStructureGeometry ? gweras(model, &element, &e) : gieras(model, &element, &e)) guerjo();
}

}  // namespace

extern "C" {

// Works on the element itself or on a duplicate of it, and gives the space as a stack of elements
// with its count. For a solid the pieces are joined into one element, so the count is 1; for a
// skin the count and stack are those of gwdspc. Count 0 with a normal return means that there is
// no space, not that the call failed.
int j70dspc(const int* model, int* element, const double* distance, int* count, int* result, int* ier) {
    *ier = 0;
    *count = 0;
    *result = 0;
    double tolerances[5] = {};
    if (girtol(model, &tolerances[0], &tolerances[1], &tolerances[2], &tolerances[3], &tolerances[4], ier))
        return failed(ier, "J70DSPC ");
    // The first tolerance is the step by which a refused distance is shifted; the join takes the
    // whole array.
    const double tolerance = tolerances[0];
    hulparts::OwnedStack pairs, list, built;
    std::vector<int> pair_words;
    bool pairs_read = true;  // false while the duplicates made are not all known
    // replaced_at is the position, counted from 1, of the word in the pairs stack that holds the
    // working duplicate; 0 means the caller's own element is being worked on and must not be
    // erased.
    int work = *element, replaced_at = 0;
    // The pieces of the solid's space and the element joined from them, until erased or handed over.
    std::vector<int> distinct;
    int joined = 0;
    // The duplicates made for the construction go, and the caller keeps its element.
    auto clean_up = [&] {
        int e = 0;
        // Duplicates that could not be read at first are read again to be erased.
        if (!pairs_read && hulparts::read_words(pairs.handle, pair_words, &e)) guerjo();
        // The working duplicate goes first, and its word is zeroed in both the stack and the copy,
        // so the loop below does not erase it a second time.
        if (replaced_at) {
            erase(model, work);
            const unsigned char zero[4] = {};
            if (j70stw2(&pairs.handle, &replaced_at, zero, &e)) guerjo();
            pair_words[static_cast<std::size_t>(replaced_at - 1)] = 0;
        }
        // Words alternate source, duplicate, so only odd indexes are erased: from 10, 20, 11, 21
        // the elements 20 and 21 go, and the sources stay.
        for (std::size_t i = 1; i < pair_words.size(); i += 2)
            if (pair_words[i]) {
                erase(model, pair_words[i]);
                pair_words[i] = 0;
            }
    };
    auto fail = [&] {
        // The code is saved before the cleanup and put back after it, so the caller gets the error
        // that stopped the work.
        const int kept = *ier;
        clean_up();
        for (int p : distinct) erase(model, p);
        if (joined > 0) erase(model, joined);
        hulparts::free_stack(result);
        *count = 0;
        *ier = kept;
        return failed(ier, "J70DSPC ");
    };
    {
        host::SilentErrors quiet;
        int first = 0, second = 0;
        if (girele(model, element, &first, &second, ier)) return fail();
        // With a zero second word no duplicates are made, and clean_up has nothing to erase.
        if (second != 0) {
            if (gcwdup(model, element, &pairs.handle, ier)) return fail();
            // Lowered between the duplication and a successful read: if the read fails, clean_up
            // knows that duplicates exist which pair_words does not show.
            pairs_read = false;
            if (hulparts::read_words(pairs.handle, pair_words, ier)) return fail();
            pairs_read = true;
            for (std::size_t i = 0; i + 1 < pair_words.size(); i += 2) {
                const int source = pair_words[i], duplicate = pair_words[i + 1];
                if (source == *element) {
                    work = duplicate;
                    // Index i is the source counted from 0 and the duplicate follows it, hence the
                    // 2: for the first pair, i is 0 and the duplicate is word 2.
                    replaced_at = static_cast<int>(i) + 2;
                    continue;
                }
                int type = 0;
                if (element_type(model, duplicate, &type, ier)) return fail();
                // Structure geometry duplicates are kept during the construction and erased by
                // clean_up; the other duplicates, except the working one, go at once.
                if (type == kStructureGeometry) continue;
                const int at = static_cast<int>(i) + 2;
                const unsigned char zero[4] = {};
                if (gieras(model, &duplicate, ier) || j70stw2(&pairs.handle, &at, zero, ier)) return fail();
                pair_words[i + 1] = 0;
            }
        }
        int type = 0, form = 0;
        if (girtps(model, &work, &type, &form, ier)) return fail();
        if (type == kSolid && form == kSolidForm) {
            // Refused at the distance, the space is tried a tolerance further out, then in.
            double d = *distance;
            // Only kSolidRefused leads to new tries. Any other code stays in ier, skips the join
            // and is dealt with after the quiet block.
            if (gbdspc(model, &work, &d, &built.handle, ier)) {
                if (*ier == kSolidRefused) {
                    // With a distance of 10 and a tolerance of 0.1, the tries are 10, then 10.1,
                    // then 9.9. Before each new try the pending error and the stack of the last
                    // one are dropped.
                    for (const double next : {*distance + tolerance, *distance - tolerance}) {
                        drop_error();
                        *ier = 0;
                        hulparts::free_stack(&built.handle);
                        d = next;
                        if (!gbdspc(model, &work, &d, &built.handle, ier)) break;
                    }
                    if (*ier) {
                        drop_error();
                        *ier = 0;
                        hulparts::free_stack(&built.handle);
                    }
                }
            }
            if (*ier == 0) {
                std::vector<int> pieces;
                if (hulparts::read_words(built.handle, pieces, ier)) return fail();
                // A piece is compared with the last one kept, so 5, 5, 7 becomes 5, 7.
                for (int p : pieces)
                    if (distinct.empty() || distinct.back() != p) distinct.push_back(p);
                if (!distinct.empty()) {
                    if (hulparts::new_stack(4, &list.handle, ier)) return fail();
                    for (int p : distinct)
                        if (hulparts::push_word(list.handle, p, ier)) return fail();
                    const double one = 1.0;
                    // A refused join is not an error for the caller: the code is cleared and the
                    // count stays 0.
                    if (gcdtll(model, &list.handle, &one, tolerances, &joined, ier)) {
                        guerjo();
                        *ier = 0;
                        joined = 0;
                    }
                    if (joined > 0) {
                        if (hulparts::new_stack(4, result, ier) || hulparts::push_word(*result, joined, ier))
                            return fail();
                        *count = 1;
                        // The element now belongs to the result stack; zero keeps fail from
                        // erasing it.
                        joined = 0;
                    }
                    // The pieces go whether or not the join succeeded, and the list is emptied so
                    // that a later fail does not erase them again.
                    for (int p : distinct) erase(model, p);
                    distinct.clear();
                }
            }
        } else {
            // A skin: refused three times, it has no space.
            int refusal = 0;
            for (const double d : {*distance, *distance + tolerance, *distance - tolerance}) {
                hulparts::free_stack(result);
                *count = 0;
                refusal = 0;
                // The code goes to a local word, so a skin that gwdspc refuses never makes the
                // whole call fail.
                gwdspc(model, &work, &d, count, result, &refusal);
                if (refusal != kSkinRefused) break;
            }
            // Whatever the code, a skin still refused here ends with no stack and count 0.
            if (refusal != 0) {
                guerjo();
                hulparts::free_stack(result);
                *count = 0;
            }
        }
    }
    // Reached with a code only when the first gbdspc call failed for a reason other than
    // kSolidRefused.
    if (*ier && gueror(ier)) return fail();
    *ier = 0;
    // Success needs the cleanup too, and only now, since the duplicate had to live until the space
    // was built.
    clean_up();
    return host::kOk;
}

int j70dall(const int* model, const int* elements, const double* parameter, int* result, int* ier) {
    *ier = 0;
    *result = 0;
    double tolerances[5] = {};
    if (girtol(model, &tolerances[0], &tolerances[1], &tolerances[2], &tolerances[3], &tolerances[4], ier))
        return failed(ier, "J70DALL ");
    if (gcdtll(model, elements, parameter, tolerances, result, ier) && *ier == kJoinRefused) {
        guerjo();
        if (hulparts::set_code(ier, kJoinFailed)) return failed(ier, "J70DALL ");
    }
    return hulparts::report(ier, "J70DALL ");
}

// The caller's word tells the outcome: 0 when the element was deleted or could not be read,
// unchanged when something still depends on it. Only a refused deletion is reported as an error.
int j70delt(const int* model, int* element, int* ier) {
    *ier = 0;
    if (*element == 0) return host::kOk;
    int first = 0, second = 0;
    {
        host::SilentErrors quiet;
        if (girele(model, element, &first, &second, ier)) {
            // An element that cannot be read is given up, not deleted.
            guerjo();
            *ier = 0;
            *element = 0;
            return host::kOk;
        }
    }
    // A nonzero first word means that the element is still in use; it stays, and this is not a
    // failure.
    if (first != 0) return host::kOk;
    if (gidelt(model, element, ier)) return failed(ier, "J70DELT ");
    *element = 0;
    return host::kOk;
}

}  // extern "C"
