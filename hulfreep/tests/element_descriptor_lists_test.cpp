// Lists of element lists turned into lists of descriptor lists and back, through the session's
// converter (here a stand-in that keeps the element in word 1 and marks word 4).
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/journal/journal.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

inline const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2mpele{"HULFREEP", "SH2MPELE"};

int fake_g7mele(const int*, const int* mode, int* element, int* descriptor, int* ier) {
    if (int e = host::journal::enter("G7MELE")) return host::fail(ier, e);
    if (*mode == 1) {
        descriptor[0] = *element;
        descriptor[1] = descriptor[2] = 0;
        descriptor[3] = 7;
    } else {
        *element = descriptor[0];
    }
    return host::succeed(ier);
}

class DescriptorLists : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::binder::register_routine("MULTIMDL", "G7MELE", reinterpret_cast<void*>(&fake_g7mele));
    }
    void TearDown() override {
        host::binder::unregister_module("MULTIMDL");
        ShipFixture::TearDown();
    }
    static std::vector<int> words(int list) {
        std::vector<int> out;
        int size = 0, n = 0, ier = 0;
        if (list == 0 || gusinf(&list, &size, &n, &ier)) return out;
        std::vector<unsigned char> item(static_cast<std::size_t>(size));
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
    struct Case {
        int mode, size;
        std::vector<int> first_words;  // the first words of each entry
        std::vector<int> converted;
    } const cases[] = {
        {1, 72, {21, 22}, {21, 0, 0, 7}},
        {2, 48, {31, 0, 0, 7}, {31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        int in = 0, out = -1, ier = 0;
        ASSERT_EQ(gusini(&c.size, &in, &ier), 0);
        std::vector<unsigned char> entry(static_cast<std::size_t>(c.size), 0xEE);
        for (std::size_t k = 0; k < c.first_words.size(); ++k)
            host::store_be32(&entry[4 * k], static_cast<std::uint32_t>(c.first_words[k]));
        int at = 0;
        ASSERT_EQ(guspus(&in, entry.data(), &at, &ier), 0);
        int* elements = c.mode == 1 ? &in : &out;
        int* descriptors = c.mode == 1 ? &out : &in;
        ASSERT_EQ(sh2mele(&kModel, &c.mode, elements, descriptors, &ier), 0) << ier;
        EXPECT_EQ(words(out), c.converted);
        free_list(&in);
        free_list(&out);
    }
}

TEST_F(DescriptorLists, EachInnerListIsConvertedInOrderAndBack) {
    const int first = list_of({11, 0}), second = list_of({}), third = list_of({12});
    int outer = list_of({first, second, 0, third}), descriptors = 0, ier = 0;
    const int one = 1, two = 2;
    ASSERT_EQ(sh2mpele(&kModel, &one, &outer, &descriptors, &ier), 0) << ier;
    const std::vector<int> inner = handles(descriptors);
    ASSERT_EQ(inner.size(), 4u);
    EXPECT_EQ(words(inner[0]), (std::vector<int>{11, 0, 0, 7, 0, 0, 0, 0}));
    EXPECT_NE(inner[1], 0);
    EXPECT_TRUE(words(inner[1]).empty());
    // An absent inner list stays absent.
    EXPECT_EQ(inner[2], 0);
    EXPECT_EQ(words(inner[3]), (std::vector<int>{12, 0, 0, 7}));

    int back = 0;
    ASSERT_EQ(sh2mpele(&kModel, &two, &back, &descriptors, &ier), 0) << ier;
    const std::vector<int> elements = handles(back);
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(handles(elements[0]), (std::vector<int>{11, 0}));
    EXPECT_TRUE(handles(elements[1]).empty());
    EXPECT_EQ(elements[2], 0);
    EXPECT_EQ(handles(elements[3]), (std::vector<int>{12}));

    for (int l : inner) free_list(&l);
    for (int l : elements) free_list(&l);
    for (int* l : {&outer, &descriptors, &back}) free_list(l);
    for (int l : {first, second, third}) free_list(&l);
}

TEST_F(DescriptorLists, AFailedConversionHandsBackNoListAndKeepsNone) {
    const int first = list_of({11, 12}), second = list_of({13});
    int outer = list_of({first, second});
    const int one = 1, two = 2;
    int descriptors = 0, ier = 0;
    ASSERT_EQ(sh2mpele(&kModel, &one, &outer, &descriptors, &ier), 0) << ier;
    const std::size_t before = host::live_lists();
    for (const int* mode : {&one, &two}) {
        each_call_failing([&](const std::string& failing, int nth) {
            int out = 0, given = *mode == 1 ? outer : descriptors, e = 0;
            const int r = *mode == 1 ? sh2mpele(&kModel, mode, &given, &out, &e)
                                     : sh2mpele(&kModel, mode, &out, &given, &e);
            call_made();
            if (r != 0) {
                EXPECT_EQ(out, 0) << *mode << failing << nth;
            }
            for (int l : handles(out)) free_list(&l);
            free_list(&out);
            EXPECT_EQ(host::live_lists(), before) << *mode << failing << nth;
        });
    }
    for (int l : handles(descriptors)) free_list(&l);
    for (int* l : {&outer, &descriptors}) free_list(l);
    for (int l : {first, second}) free_list(&l);
}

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
