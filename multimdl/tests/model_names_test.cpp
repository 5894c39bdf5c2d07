// The identifiers of multi-model objects: prefix from the object, body from the owner or the
// proposed name, the lost mark.
#include <optional>

#include "host/globals/globals.h"
#include "host/mmsession/mmsession.h"
#include "host/model/routines.h"
#include "session_fixture.h"

namespace {

using Name = int(const int*, const int*, const int*, const char*, int*, char*, int*, std::size_t, std::size_t);
// Both routines take the same arguments, so one signature serves them and call() can be handed
// either binding.
const host::Bound<Name> mdlname{"MULTIMDL", "MDLNAME"};
const host::Bound<Name> losname{"MULTIMDL", "LOSNAME"};

constexpr int kMeta = host::mmsession::kMetaModel;

class ModelNames : public SessionTest {
  protected:
    // A meta-model object of an element type, with an identifier when one is given.
    static int object(int type, std::optional<std::string> id = std::nullopt) {
        EXPECT_EQ(ldm2met(), 0);
        int e = 0;
        EXPECT_EQ(host::model::add_element(*host::model::slot(kMeta), type, 1, {}, &e), 0);
        // With no id given GICIDE is not called, so the object stays without an identifier, which
        // is how the cases with std::nullopt start.
        if (id) {
            const int meta = kMeta, len = static_cast<int>(id->size());
            int ier = 0;
            EXPECT_EQ(gicide(&meta, &e, &len, id->data(), &ier, id->size()), 0);
        }
        return e;
    }
    // Reads the identifier back from the meta model; the text is cut by the length GIRIDE gives,
    // not by a terminator.
    static std::string identifier(int e) {
        const int meta = kMeta;
        char text[80];
        int len = 0, ier = 0;
        EXPECT_EQ(giride(&meta, &e, &len, text, &ier, sizeof text), 0);
        return std::string(text, static_cast<std::size_t>(len));
    }
    // Owner 0 stands for no owner. The length passed is that of the proposed name, while the field
    // behind it is always 100 characters wide. The result is set only when the routine gives 0.
    static int call(const host::Bound<Name>& routine, int obj, int owner, const std::string& proposed,
                    std::string* result, int* ier) {
        host::Fixed<100> name(proposed);
        char out[80];
        int out_len = -1;
        const int len = static_cast<int>(proposed.size());
        const int r = routine(&obj, &owner, &len, name.data(), &out_len, out, ier, name.size(), sizeof out);
        if (r == 0) *result = std::string(out, static_cast<std::size_t>(out_len));
        return r;
    }
};

TEST_F(ModelNames, TheNameIsMadeOfThePrefixAndTheBody) {
    enum Owner { kNone, kSelf, kOther };
    struct Case {
        const char* what;
        bool lost;
        int type;
        std::optional<std::string> id;
        Owner owner;
        std::string owner_id, proposed, want;
    };
    const std::string hundred(100, 'N');
    // A full name is at most 70 characters: "P_" leaves room for 68 of the hundred N, and a prefix
    // of 80 P is cut to 70 with no separator or body after it. The prefix ends at the first "$" or
    // "_", so "P$LOST_NEW_MODEL" marked again still gives "P" and one mark. Under LOSNAME an
    // object named "P_Q" gets no prefix when the owner is 0.
    const Case cases[] = {
        {"body from the owner", false, 40, std::nullopt, kOther, "A_B", "", "B"},
        {"owner without a separator", false, 40, "P_Q", kOther, "OWNER", "", "P_OWNER"},
        {"a blank in the proposed name", false, 40, std::nullopt, kNone, "", "MY PART", "MY_PART"},
        {"a proposed name of 100 characters", false, 40, "P_Q", kSelf, "", hundred, "P_" + hundred.substr(0, 68)},
        {"a leading star dropped", false, 40, "*Z_OLD", kSelf, "", "NEW", "Z_NEW"},
        {"the prefix cut before its $", false, 40, "Z$X_OLD", kSelf, "", "NEW", "Z_NEW"},
        {"a prefix that fills the name", false, 40, std::string(80, 'P'), kSelf, "", "NEW", std::string(70, 'P')},
        {"the work area's default", false, 3, std::nullopt, kNone, "", "", "DEFAULT_WORKAREA"},
        {"lost", true, 40, "P_Q", kSelf, "", "", "P$LOST_NEW_MODEL"},
        {"lost without a prefix", true, 40, "P_Q", kNone, "", "", "$LOST_NEW_MODEL"},
        {"lost twice", true, 40, "P$LOST_NEW_MODEL", kSelf, "", "", "P$LOST_NEW_MODEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int obj = object(c.type, c.id);
        // The owner is 0, the object itself, or a second object of type 40 that carries owner_id.
        const int owner = c.owner == kNone ? 0 : c.owner == kSelf ? obj : object(40, c.owner_id);
        std::string result;
        int ier = -1;
        ASSERT_EQ(call(c.lost ? losname : mdlname, obj, owner, c.proposed, &result, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(result, c.want);
        // The name must be stored on the object too, not just handed back.
        EXPECT_EQ(identifier(obj), c.want);
    }
}

TEST_F(ModelNames, AFailedRenamingKeepsTheOldIdentifier) {
    const int obj = object(40, "P_Q");
    // The host's element routines give their ier; its string routines give their code as 16410.
    const struct {
        const char* routine;
        int ier;
    } cases[] = {{"GICIDE", 55}, {"GIRIDE", 55}, {"CRKSUP", 16410}, {"CRKCCT", 16410}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        host::journal::fail(c.routine, 55);
        std::string result;
        int ier = 0;
        // The object is its own owner, so a call that went through would rename it to "P_OTHER".
        EXPECT_EQ(call(mdlname, obj, obj, "OTHER", &result, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        // This reads through GIRIDE before the journal is reset, so the failure set above must not
        // reach it.
        EXPECT_EQ(identifier(obj), "P_Q");
        host::journal::reset();
        guerjo();
    }
    // One failed bracket for each of the four cases; the count runs on through the loop, so
    // another case changes it.
    EXPECT_EQ(host::mmsession::failed_brackets(), 4);
}

TEST_F(ModelNames, TheTraceShowsTheProposedNameAndTheResult) {
    int loaded = 0;
    ASSERT_NE(host::binder::load("MULTIMDL", &loaded), nullptr);
    {
        // The debug switch is set while the module's block is the running one, and the scope ends
        // before MDLNAME is called.
        host::binder::ModuleScope running(host::binder::block_of("MULTIMDL"));
        host::set_debug_switch(true);
    }
    const int obj = object(40);
    std::string result;
    int ier = 0;
    ASSERT_EQ(call(mdlname, obj, 0, "MY PART", &result, &ier), 0);
    // The whole trace is compared: one line for the name as proposed, one for the result with its
    // blank replaced.
    EXPECT_EQ(trace_, (std::vector<std::string>{"MDLNAME  IDENT MDLO_IN  \"MY PART\"",
                                                "MDLNAME        MDLO_OUT \"MY_PART\""}));
    host::binder::ModuleScope running(host::binder::block_of("MULTIMDL"));
    host::set_debug_switch(false);
}

}  // namespace
