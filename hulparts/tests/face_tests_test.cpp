// The face test from a record: the part type of key 34 (else key 21) among the face types, and a
// support connection that, when the record names one, is a local one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/objects/objects.h"
#include "host_fixture.h"

namespace face_tests_test {

// Drives gj7tfac with records built as host stacks: FaceRecord makes the stacks, FaceTest defines
// the type classes that decide the answer, and the call hands back the face flag and the error
// code through its last two arguments. The table test compares flag, code and the number of list
// questions; the failure test repeats one call with a named routine failing and checks which
// failures count as a "no" and which as an error.
const host::Bound<int(const int*, const int*, const int*, int*, int*)> gj7tfac{"HULPARTS", "GJ7TFAC"};

struct Group {
    int key;
    int field;  // 0: the group holds no text field
    std::string text;
};

// A record in memory of the given groups, freed with all its stacks.
class FaceRecord {
public:
    // The two outer stacks grow in step: entry i of pile_ is a key, entry i of stack_ the handle
    // of that group's value stack. A value element has 52 bytes, a big-endian field number
    // followed by 48 characters of text.
    explicit FaceRecord(const std::vector<Group>& groups) {
        pile_ = stack_of(4);
        stack_ = stack_of(4);
        for (const auto& g : groups) {
            const int values = stack_of(52);
            // With field 0 the group still gets its key and handle, but its value stack stays
            // empty, as in the case {40, 0, ""}.
            if (g.field) {
                unsigned char e[52];
                host::store_be32(e, static_cast<std::uint32_t>(g.field));
                host::copy_out(g.text, reinterpret_cast<char*>(e + 4), 48);
                push(values, e);
            }
            push_word(pile_, g.key);
            push_word(stack_, values);
            // The outer stacks hold these handles as plain words, so the destructor frees the
            // value stacks from this list.
            values_.push_back(values);
        }
    }
    ~FaceRecord() {
        int ier = 0;
        for (int h : values_) gusend(&h, &ier);
        gusend(&pile_, &ier);
        gusend(&stack_, &ier);
    }
    // A copy would hold the same handles, and both destructors would end the same stacks.
    FaceRecord(const FaceRecord&) = delete;
    FaceRecord& operator=(const FaceRecord&) = delete;
    const int* pile() const { return &pile_; }
    const int* stack() const { return &stack_; }

private:
    static int stack_of(int size) {
        int h = 0, ier = 0;
        gusini(&size, &h, &ier);
        return h;
    }
    static void push(int s, const void* item) {
        int at = 0, ier = 0;
        guspus(&s, item, &at, &ier);
    }
    static void push_word(int s, int v) {
        unsigned char w[4];
        // Words go in big-endian whatever the machine: key 34 becomes the bytes 00 00 00 22.
        host::store_be32(w, static_cast<std::uint32_t>(v));
        push(s, w);
    }
    int pile_ = 0, stack_ = 0;
    std::vector<int> values_;
};

class FaceTest : public hulparts_test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        host::objects::define_class("J7FACTY0");
        // J7FACTY1 is defined under J7FACTY0 while J7SHETY0 stands apart, which gives the table a
        // derived face type and a type that is none.
        host::objects::define_class("J7FACTY1", "J7FACTY0");
        host::objects::define_class("J7SHETY0");
    }
};

struct FaceCase {
    const char* name;
    std::vector<Group> groups;
    int is_face;
    bool asks_list;
};

TEST_F(FaceTest, RecordsTellFacesByTypeAndSupport) {
    // The type is cut before the question, so "J7FACTY0X" asks for J7FACTY0 and is a face. Key 34
    // wins even when it stands after key 21: J7SHETY0 there gives 0 although key 21 holds
    // J7FACTY0.
    const std::vector<FaceCase> cases = {
        {"face type, no support group", {{34, 171, "J7FACTY1"}}, 1, true},
        {"face type, local support", {{34, 171, "J7FACTY1"}, {40, 235, "F2CXLOCS"}}, 1, true},
        {"only 8 characters of the support compared", {{34, 171, "J7FACTY1"}, {40, 235, "F2CXLOCSXYZ"}}, 1, true},
        {"support group without a connection type", {{34, 171, "J7FACTY1"}, {40, 0, ""}}, 1, true},
        {"blank support connection", {{34, 171, "J7FACTY1"}, {40, 235, ""}}, 0, true},
        {"other support connection", {{34, 171, "J7FACTY1"}, {40, 235, "F2CXLPLA"}}, 0, true},
        {"type cut to 8 characters", {{34, 171, "J7FACTY1 EXTRA"}}, 1, true},
        {"type longer than 8 without a blank", {{34, 171, "J7FACTY0X"}}, 1, true},
        {"not a face type", {{34, 171, "J7SHETY0"}}, 0, true},
        {"type from the section group", {{21, 171, "J7FACTY0"}}, 1, true},
        {"part group first over the section group", {{21, 171, "J7FACTY0"}, {34, 171, "J7SHETY0"}}, 0, true},
        {"section group without a type: no question", {{21, 0, ""}}, 0, false},
        {"no part nor section group: blank type", {{40, 235, "F2CXLOCS"}}, 0, true},
        {"part group without a type: blank type", {{34, 0, ""}}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaceRecord record(c.groups);
        host::journal::reset();
        // Recording starts once the record is built, so the count of IBIPVO below covers the call
        // alone.
        host::journal::record(true);
        int face = -1, ier = -1;
        EXPECT_EQ(gj7tfac(&kModel, record.pile(), record.stack(), &face, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(face, c.is_face);
        EXPECT_EQ(host::journal::count("IBIPVO"), c.asks_list ? 1 : 0);
        host::journal::reset();
        // A "no" from the list leaves no pending error behind.
        int pending = 0;
        EXPECT_EQ(gueror(&pending), 0);
    }
}

TEST_F(FaceTest, AFailingRecordReadFailsNamedWithNoFace) {
    // Counted before the record exists and compared after its block has ended, so stacks left by
    // the call or by the record would both show.
    const std::size_t lists = host::live_lists();
    {
        FaceRecord record({{34, 171, "J7FACTY1"}, {40, 235, "F2CXLOCS"}});
        each_call_failing([&](const std::string& routine, int) {
            int face = -1, ier = -1;
            const int r = gj7tfac(&kModel, record.pile(), record.stack(), &face, &ier);
            call_made();
            SCOPED_TRACE(routine);
            // An empty name marks the run without a failure.
            if (routine.empty() || routine == "GIAREA") {
                EXPECT_EQ(r, 0);
                EXPECT_EQ(face, 1);
            } else if (routine == "IBIPVO") {
                // The list not answering is a "no".
                EXPECT_EQ(r, 0);
                EXPECT_EQ(face, 0);
            } else {
                // The injected code comes out unchanged, and the flag is set to 0, not left at -1.
                EXPECT_EQ(r, 1);
                EXPECT_EQ(ier, 9100);
                EXPECT_EQ(face, 0);
            }
        });
    }
    EXPECT_EQ(host::live_lists(), lists);
}

}  // namespace face_tests_test
