// Lists of element lists turned into lists of descriptor lists and back, through the session's
// converter, on elements of the model.
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

// The third argument holds the element lists and the fourth the descriptor lists in both
// directions. The mode picks the one that is read: 1 goes from elements to descriptors, 2 from
// descriptors to elements.
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2mpele{"HULFREEP", "SH2MPELE"};

inline const host::Bound<int(const int*, const int*, int*, int*, int*)> g7mele{"MULTIMDL", "G7MELE"};

class DescriptorLists : public ShipFixture {
protected:
    // A point of the model.
    static int point(double x) {
        const double p[3] = {x, 0, 0};
        int e = 0;
        EXPECT_EQ(host::model::make_point(*host::model::slot(kModel), p, &e), 0);
        return e;
    }
    // The session's descriptor of one element.
    static std::vector<int> descriptor(int element) {
        // A descriptor is four words. They start at zero so that the check below can tell a
        // descriptor that was written from a buffer left as it was.
        std::vector<int> d(4, 0);
        int ier = 0;
        const int one = 1;
        EXPECT_EQ(g7mele(&kModel, &one, &element, d.data(), &ier), 0) << ier;
        EXPECT_NE(d, std::vector<int>(4, 0)) << element;
        return d;
    }
    static std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // Reads a list of any entry size as big-endian 32-bit words, entry after entry. An absent list
    // and an empty one both give an empty vector, so a test that must tell them apart looks at the
    // handle as well.
    static std::vector<int> words(int list) {
        std::vector<int> out;
        int size = 0, n = 0, ier = 0;
        if (list == 0 || gusinf(&list, &size, &n, &ier)) return out;
        std::vector<unsigned char> item(static_cast<std::size_t>(size));
        // Entries are numbered from 1. An entry of 16 bytes gives four words, at offsets 0, 4, 8
        // and 12.
        for (int i = 1; i <= n; ++i) {
            gusrea(&list, &i, item.data(), &ier);
            for (int k = 0; k + 4 <= size; k += 4) out.push_back(static_cast<int>(host::load_be32(&item[k])));
        }
        return out;
    }
};

inline const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2mele{"HULFREEP", "SH2MELE"};

// A list of wider entries than a pair holds single entries: each is read whole and converted from
// its first member, in either direction.
TEST_F(DescriptorLists, WideEntriesAreSingleEntriesReadWhole) {
    const int a = point(1), b = point(2);
    const std::vector<int> d = descriptor(a);
    // The size is in bytes. In mode 1 an entry of 72 bytes begins with the elements a and b, yet
    // just a is converted; in mode 2 the first 16 bytes of a 48-byte entry are the descriptor of
    // a.
    struct Case {
        int mode, size;
        std::vector<int> first_words;  // the first words of each entry
        std::vector<int> converted;
    } const cases[] = {
        {1, 72, {a, b}, d},
        {2, 48, d, {a}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        int in = 0, out = -1, ier = 0;
        ASSERT_EQ(gusini(&c.size, &in, &ier), 0);
        // The filler is not zero, so the rest of the entry would show in the result if it were
        // converted as further members.
        std::vector<unsigned char> entry(static_cast<std::size_t>(c.size), 0xEE);
        for (std::size_t k = 0; k < c.first_words.size(); ++k)
            host::store_be32(&entry[4 * k], static_cast<std::uint32_t>(c.first_words[k]));
        int at = 0;
        ASSERT_EQ(guspus(&in, entry.data(), &at, &ier), 0);
        // The input takes the argument place that belongs to its kind, and the output takes the
        // other.
        int* elements = c.mode == 1 ? &in : &out;
        int* descriptors = c.mode == 1 ? &out : &in;
        ASSERT_EQ(sh2mele(&kModel, &c.mode, elements, descriptors, &ier), 0) << ier;
        EXPECT_EQ(words(out), c.converted);
        free_list(&in);
        free_list(&out);
    }
}

TEST_F(DescriptorLists, EachInnerListIsConvertedInOrderAndBack) {
    const int e1 = point(1), e2 = point(2);
    // The inner lists cover a zero member, no members and a single element; the 0 in the outer
    // list below stands for an absent inner list.
    const int first = list_of({e1, 0}), second = list_of({}), third = list_of({e2});
    int outer = list_of({first, second, 0, third}), descriptors = 0, ier = 0;
    const int one = 1, two = 2;
    ASSERT_EQ(sh2mpele(&kModel, &one, &outer, &descriptors, &ier), 0) << ier;
    const std::vector<int> inner = handles(descriptors);
    ASSERT_EQ(inner.size(), 4u);
    // The zero element keeps its place as four zero words, so two members give eight words.
    EXPECT_EQ(words(inner[0]), joined(descriptor(e1), {0, 0, 0, 0}));
    // An empty inner list gets a list of its own with a handle, unlike the absent one, whose
    // handle stays 0.
    EXPECT_NE(inner[1], 0);
    EXPECT_TRUE(words(inner[1]).empty());
    // An absent inner list stays absent.
    EXPECT_EQ(inner[2], 0);
    EXPECT_EQ(words(inner[3]), descriptor(e2));

    int back = 0;
    ASSERT_EQ(sh2mpele(&kModel, &two, &back, &descriptors, &ier), 0) << ier;
    const std::vector<int> elements = handles(back);
    ASSERT_EQ(elements.size(), 4u);
    // The four zero words come back as element 0, so the positions survive the round trip.
    EXPECT_EQ(handles(elements[0]), (std::vector<int>{e1, 0}));
    EXPECT_TRUE(handles(elements[1]).empty());
    EXPECT_EQ(elements[2], 0);
    EXPECT_EQ(handles(elements[3]), (std::vector<int>{e2}));

    // The outer lists hold just handles, so the inner lists are freed one by one.
    for (int l : inner) free_list(&l);
    for (int l : elements) free_list(&l);
    for (int* l : {&outer, &descriptors, &back}) free_list(l);
    for (int l : {first, second, third}) free_list(&l);
}

TEST_F(DescriptorLists, AFailedConversionHandsBackNoListAndKeepsNone) {
    const int first = list_of({point(1), point(2)}), second = list_of({point(3)});
    int outer = list_of({first, second});
    const int one = 1, two = 2;
    int descriptors = 0, ier = 0;
    // This conversion succeeds and supplies the descriptor lists that mode 2 reads below. The
    // count of live lists is taken after it, so that these inputs belong to the baseline.
    ASSERT_EQ(sh2mpele(&kModel, &one, &outer, &descriptors, &ier), 0) << ier;
    const std::size_t before = host::live_lists();
    for (const int* mode : {&one, &two}) {
        each_call_failing([&](const std::string& failing, int nth) {
            // The input handle is copied for each run, so a write through the pointer could not
            // spoil the next run.
            int out = 0, given = *mode == 1 ? outer : descriptors, e = 0;
            const int r = *mode == 1 ? sh2mpele(&kModel, mode, &given, &out, &e)
                                     : sh2mpele(&kModel, mode, &out, &given, &e);
            call_made();
            if (r != 0) {
                EXPECT_EQ(out, 0) << *mode << failing << nth;
            }
            // A run that succeeds hands over its lists. The inner ones go first, since their
            // handles are read from the outer list; then the count must be back at the baseline.
            for (int l : handles(out)) free_list(&l);
            free_list(&out);
            EXPECT_EQ(host::live_lists(), before) << *mode << failing << nth;
        });
    }
    for (int l : handles(descriptors)) free_list(&l);
    for (int* l : {&outer, &descriptors}) free_list(l);
    for (int l : {first, second}) free_list(&l);
}

// The output is preset to 5 to show who writes it: mode 1 sets it to 0 for an empty or absent
// outer list, while mode 3 succeeds and leaves the 5 in place.
TEST_F(DescriptorLists, AnEmptyOrAbsentOuterListAndAnotherModeGiveNothing) {
    int empty = list_of({}), absent = 0, out = 5, ier = 0;
    const int one = 1, three = 3;
    EXPECT_EQ(sh2mpele(&kModel, &one, &empty, &out, &ier), 0);
    EXPECT_EQ(out, 0);
    out = 5;
    EXPECT_EQ(sh2mpele(&kModel, &one, &absent, &out, &ier), 0);
    EXPECT_EQ(out, 0);
    out = 5;
    EXPECT_EQ(sh2mpele(&kModel, &three, &empty, &out, &ier), 0);
    EXPECT_EQ(out, 5);
    free_list(&empty);
}

}  // namespace
}  // namespace hulfreep_test
