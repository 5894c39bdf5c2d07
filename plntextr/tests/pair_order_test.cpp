// The order of pairs of drawn elements: branch segments, parts and their pipes, equipment with
// its nozzles and members; the trivial members give nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;

// Each test gives a callback a list of pairs and reads back the element numbers in their new
// order. half() builds one side of a pair, and order() makes the call, checks that every returned
// pair has code 3 and writes it as "first,second". A pair the callback has no rule for is missing
// from the result, so the output may be shorter than the input.
struct Half {
    plntextr::ElementEntry element;
    host::be_i32 delem;
};
struct Pair {
    Half a, b;
};
struct Ordered {
    host::be_i32 delem1, delem2, code;
};
// The structs are written to and read from host lists as they stand, so their size must match the
// record width: two halves of 32 bytes, and three numbers of 4 bytes.
static_assert(sizeof(Pair) == 64 && sizeof(Ordered) == 12);

using PairCallback = int (*)(const int*, const int*, const int*, int*, int*);

class PairOrder : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        for (const char* c : {"F8MEMBER"}) host::objects::define_class(c);
    }
    static Half half(int obj, const char* type, int delem) {
        Half h{};
        h.element = entry(1, 0, "", obj, type);
        h.delem = delem;
        return h;
    }
    // The ordered pairs as "first,second", or {"none"} when no list came back.
    std::vector<std::string> order(PairCallback cb, const std::vector<Pair>& pairs, int* ier_out = nullptr) {
        // No pairs means the handle 0, not a list without entries.
        const int in = pairs.empty() ? 0 : list_of(pairs), second = 0;
        int out = -1, ier = -1;
        const int result = cb(&n_, &second, &in, &out, &ier);
        EXPECT_EQ(result != 0, ier != 0);
        if (ier_out) *ier_out = ier;
        // Tested before own(), so only a real list is handed to the fixture.
        if (out == 0) return {"none"};
        own(out);
        std::vector<std::string> got;
        for (const auto& o : read_list<Ordered>(out)) {
            EXPECT_EQ(int(o.code), 3);
            got.push_back(std::to_string(int(o.delem1)) + "," + std::to_string(int(o.delem2)));
        }
        return got;
    }
};

TEST_F(PairOrder, PipingPairs) {
    // seg1 branches off the pipe that holds seg2.
    const int branch = 71, counterpart = 72, other_pipe = make("PIPE"), seg3 = make("SEGMNTPI");
    extract::set_segment_pipe(n_, seg3, other_pipe);
    extract::add_connection_point(n_, p_.seg1, "BRCNCTR", {}, branch);
    extract::set_counterpart(n_, branch, counterpart);
    // The counterpart leads to the pipe that holds seg2, and this makes seg1 a branch of it. seg3
    // lies in another pipe and serves as the opposite case.
    extract::set_connected_objects(n_, counterpart, {p_.pipe});
    struct Case {
        const char* what;
        Half a, b;
        const char* got;
    };
    // Elements 1 and 2 change places because the first half branches into the pipe of the second.
    // Given as 2 and 1 they stay, since seg2 has no branch. A segment with a part is swapped
    // whichever comes first, while a part stays ahead of its pipe.
    const Case cases[] = {
        {"branch into the other's pipe", half(p_.seg1, "SEGMNTPI", 1), half(p_.seg2, "SEGMNTPI", 2), "2,1"},
        {"judged from the first half", half(p_.seg2, "SEGMNTPI", 2), half(p_.seg1, "SEGMNTPI", 1), "2,1"},
        {"no branch into its pipe", half(p_.seg1, "SEGMNTPI", 1), half(seg3, "SEGMNTPI", 3), "1,3"},
        {"segment and part", half(p_.seg1, "SEGMNTPI", 1), half(p_.flange, "FLANGE", 4), "4,1"},
        {"part and segment", half(p_.flange, "FLANGE", 4), half(p_.seg1, "SEGMNTPI", 1), "1,4"},
        {"pipe first", half(p_.pipe, "PIPE", 5), half(p_.valve, "VALVE", 6), "6,5"},
        {"part and its pipe", half(p_.flange, "FLANGE", 4), half(p_.pipe, "PIPE", 5), "4,5"},
        {"part and itself", half(p_.flange, "FLANGE", 4), half(p_.flange, "FLANGE", 7), "4,7"},
    };
    for (const Case& c : cases) EXPECT_EQ(order(rtaupif, {{c.a, c.b}}), std::vector<std::string>{c.got}) << c.what;
    EXPECT_EQ(order(rtaupif, {{half(p_.flange, "FLANGE", 4), half(p_.valve, "VALVE", 6)}}),
              std::vector<std::string>{"none"});
    EXPECT_EQ(order(rtaupif, {}), std::vector<std::string>{"none"});
}

TEST_F(PairOrder, EquipmentPairs) {
    const int member = make("F8MEMBER");
    const std::vector<Pair> pairs{{half(p_.equip, "EQUIP", 1), half(p_.equip, "EQUIP", 2)},
                                  {half(p_.equip, "EQUIP", 1), half(member, "F8MEMBER", 3)},
                                  {half(p_.equip, "EQUIP", 1), half(p_.nozzle, "NOZZLE", 4)},
                                  {half(p_.nozzle, "NOZZLE", 4), half(p_.equip, "EQUIP", 1)},
                                  {half(p_.equip, "EQUIP", 1), half(p_.valve, "VALVE", 5)}};
    // Five pairs go in and three come out. The equipment with itself keeps its order, while member
    // and nozzle move ahead of it. The pair that starts with the nozzle and the one with the valve
    // give nothing.
    EXPECT_EQ(order(rtaueif, pairs), (std::vector<std::string>{"1,2", "3,1", "4,1"}));
}

TEST_F(PairOrder, AFailureIsReportedAndKeepsWhatWasOrdered) {
    extract::add_connection_point(n_, p_.seg1, "BRCNCTR", {}, 71);
    host::journal::fail("GTBSCC", 5);
    int ier = 0;
    // The flange and its pipe are ordered before the segment pair runs into the failure, so "4,5"
    // must still be in the list that comes back with code 5.
    const std::vector<Pair> pairs{{half(p_.flange, "FLANGE", 4), half(p_.pipe, "PIPE", 5)},
                                  {half(p_.seg1, "SEGMNTPI", 1), half(p_.seg2, "SEGMNTPI", 2)}};
    EXPECT_EQ(order(rtaupif, pairs, &ier), std::vector<std::string>{"4,5"});
    EXPECT_EQ(ier, 5);
    ASSERT_FALSE(extract::reports().empty());
    EXPECT_EQ(extract::reports().back().service, "O6ERROR");
    EXPECT_EQ(extract::reports().back().routine, "rtaupif");
}

TEST_F(PairOrder, TheOtherDisciplinesGiveNothingAndHandBackTheirInput) {
    for (PairCallback cb : {rtaurif, rtauhif, rtaucif}) EXPECT_EQ(order(cb, {}), std::vector<std::string>{"none"});
    for (PairCallback ha : {rtaurha, rtauhha, rtaucha}) {
        // No list is made for this number; the callbacks only have to pass the handle on.
        const int in = 4711, second = 0;
        int out = 0, ier = -1;
        EXPECT_EQ(ha(&n_, &second, &in, &out, &ier), 0);
        EXPECT_EQ(out, in);
        EXPECT_EQ(ier, 0);
    }
}

}  // namespace
