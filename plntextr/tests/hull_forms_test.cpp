// Hull forms joining the ship object list for the links of stiffeners attached to the hull.
#include <gtest/gtest.h>

#include "host/decl/decl.h"
#include "host/objects/objects.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "plntextr/tests/ship_drawing_fixture.h"

namespace {

namespace objects = host::objects;

// Checks rtbhat, which looks through a ship object list for stiffeners, reads the attachment
// setting and, when both hold, appends the hull forms it finds in the model. A test loads
// declarations, creates objects and builds the list before the call, then reads the list back
// through entries(). The current list is shared by the helpers and TearDown. Each appended entry
// carries a members list of its own, which must be handed to own() before the current list is
// forgotten.
constexpr const char* kSettingOn = "[VLKAEC]\nVLKAEC.SETUP.JQR.SL_HULL_ATTP LOGICAL .TRUE.\n";
constexpr const char* kSettingOff = "[VLKAEC]\nVLKAEC.SETUP.JQR.SL_HULL_ATTP LOGICAL .FALSE.\n";
// Declares something in another section, so the load succeeds while the hull setting is absent and
// not merely false.
constexpr const char* kNoSetting = "[VLKJQR]\nVLKJQR.REF_LINE LOGICAL .TRUE.\n";

class HullForms : public ShipDrawingTest {
  protected:
    void SetUp() override {
        ShipDrawingTest::SetUp();
        host::ship::reset_profile_services();
        model("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -100 100 100 -100\n");
        // J7SFTYP comes first because J7LSTIFF is defined in terms of it; that relation lets an
        // entry of class J7LSTIFF count as a stiffener.
        objects::define_class("J7SFTYP");
        objects::define_class("J7LSTIFF", "J7SFTYP");
        for (const char* c : {"F2BPLATE", "F2HUFORM"}) objects::define_class(c);
    }
    void TearDown() override {
        // Runs before the base TearDown, while the list can still be read. A test that has already
        // handed over its members sets list_ to 0, which makes this loop empty.
        for (const auto& e : entries()) own(e.members);
        // One test switches debug on, and the switch is not part of the fixture object, so it
        // would stay on for later tests.
        host::ship::set_debug(false);
        host::ship::reset_profile_services();
        ShipDrawingTest::TearDown();
    }
    int object(const char* cls, const char* type = "") {
        int ier = 0;
        const int o = objects::create(1, cls, &ier, type);
        EXPECT_NE(o, 0);
        return o;
    }
    // A ship object list of entries (object, extract flag, class).
    int ship_list(std::initializer_list<std::tuple<int, int, const char*>> items) {
        // 28 is the entry length in bytes; the members lists of appended entries are expected to
        // have the same length.
        int size = 28, ier = 0, at = 0;
        EXPECT_EQ(gusini(&size, &list_, &ier), 0);
        for (auto [obj, flag, cls] : items) {
            plntextr::ObjectRecord r{};
            r.obj = obj;
            r.xflag = flag;
            // Class and representation are fixed fields of 8 characters without a terminator,
            // which is why they are read back with an explicit length.
            host::copy_out(cls, r.objtype, 8);
            host::copy_out("GROUP", r.rep, 8);
            EXPECT_EQ(guspus(&list_, &r, &at, &ier), 0);
        }
        // The handle is also kept here, so tests may set list_ back to 0 without losing track of
        // the list.
        lists_.push_back(list_);
        return list_;
    }
    std::vector<plntextr::ObjectRecord> entries() {
        std::vector<plntextr::ObjectRecord> out;
        int size = 0, count = 0, ier = 0;
        // Without a list, or when its size cannot be read, the answer is an empty vector, so
        // TearDown can call this at any time.
        if (list_ == 0 || gusinf(&list_, &size, &count, &ier)) return out;
        for (int i = 1; i <= count; ++i) {
            plntextr::ObjectRecord r{};
            gusrea(&list_, &i, &r, &ier);
            out.push_back(r);
        }
        return out;
    }

    int list_ = 0;
};

TEST_F(HullForms, HullFormsJoinAsStiffenersOnlyWhenTheListHoldsOneAndTheSettingIsOn) {
    struct Case {
        const char* what;
        const char* declarations;
        bool stiffener_in_list, extract;
        int hull_forms;
        int stiffeners, attachment;
        // The search is made only when both flags are 1; a single flag of 0 leaves the list at its
        // two original entries.
        int searches;
    } cases[] = {
        {"both, two hull forms", kSettingOn, true, true, 2, 1, 1, 1},
        {"both, no hull form", kSettingOn, true, true, 0, 1, 1, 1},
        {"a stiffener not extracted still counts", kSettingOn, true, false, 1, 1, 1, 1},
        {"no stiffener", kSettingOn, false, true, 2, 0, 1, 0},
        {"the setting off", kSettingOff, true, true, 2, 1, 0, 0},
        {"the setting not declared", kNoSetting, true, true, 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(host::decl::load_text(c.declarations));
        std::vector<int> forms;
        for (int i = 0; i < c.hull_forms; ++i) forms.push_back(object("F2HUFORM", "INSTANCE"));
        object("F2HUFORM", "DESIGN");  // not an instance: never found
        const int plate = object("F2BPLATE"), stiff = object("J7LSTIFF");
        // In the case without a stiffener the J7LSTIFF object still exists, but its entry is
        // labelled F2BPLATE. The flag therefore follows the class written in the entry and not the
        // object in the model.
        ship_list({{plate, 1, "F2BPLATE"}, {stiff, c.extract ? 1 : 0, c.stiffener_in_list ? "J7LSTIFF" : "F2BPLATE"}});
        host::journal::reset();
        host::journal::record(true);
        int stiffeners = -1, attachment = -1, ier = -1;
        testing::internal::CaptureStdout();
        ASSERT_EQ(rtbhat(&n_, &list_, &stiffeners, &attachment, &ier), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(stiffeners, c.stiffeners);
        EXPECT_EQ(attachment, c.attachment);
        EXPECT_EQ(host::journal::count("GJ0EFX"), c.searches);
        const auto e = entries();
        // With two hull forms and a search the list grows from 2 to 4 entries, and indexes 2 and 3
        // hold the forms in the order they were created.
        const std::size_t added = c.searches ? forms.size() : 0;
        ASSERT_EQ(e.size(), 2 + added);
        for (std::size_t i = 0; i < added; ++i) {
            const auto& r = e[2 + i];
            EXPECT_EQ(int(r.obj), forms[i]);
            EXPECT_EQ(int(r.xflag), 1);
            // The entry carries the stiffener class and not F2HUFORM, so code that reads the list
            // treats the hull form as a stiffener; the representation stays blank.
            EXPECT_EQ(std::string(r.objtype, 8), "J7SFTYP ");
            EXPECT_EQ(std::string(r.rep, 8), "        ");
            int size = 0, count = -1;
            // The members list exists but is empty, which differs from having no list number at
            // all.
            const int h = r.members;
            ASSERT_EQ(gusinf(&h, &size, &count, &ier), 0);
            EXPECT_EQ(size, 28);
            EXPECT_EQ(count, 0);
        }
        for (const auto& r : e) own(r.members);
        // Hull forms of this case must not be found by the next search. The classes are defined
        // again afterwards for the objects of the next case.
        host::objects::clear();
        objects::define_class("J7SFTYP");
        objects::define_class("J7LSTIFF", "J7SFTYP");
        for (const char* cl : {"F2BPLATE", "F2HUFORM"}) objects::define_class(cl);
        // The members were handed over above; forgetting the list keeps TearDown from handing them
        // over twice.
        list_ = 0;
    }
}

TEST_F(HullForms, NoListGivesNoFlags) {
    // The flags start at -1, so the zeros prove that they are set even when there is no list to
    // look through.
    int none = 0, stiffeners = -1, attachment = -1, ier = -1;
    EXPECT_EQ(rtbhat(&n_, &none, &stiffeners, &attachment, &ier), 0);
    EXPECT_EQ(stiffeners, 0);
    EXPECT_EQ(attachment, 0);
}

TEST_F(HullForms, AFailureKeepsTheEntriesAppendedAndFreesTheSearchLists) {
    ASSERT_TRUE(host::decl::load_text(kSettingOn));
    const int first = object("F2HUFORM", "INSTANCE");
    object("F2HUFORM", "INSTANCE");
    const int stiff = object("J7LSTIFF");
    host::ship::set_debug(true);
    // The number kept follows from where the failure falls. Lists 1 to 4 serve the setting and the
    // search, list 5 is the first hull form's members list and list 6 the second's. A failure at
    // GUSINI 6 therefore comes after the first form was appended, and one entry is kept.
    struct Case {
        const char* routine;
        int nth;
        std::size_t kept;
    } cases[] = {// Lists are made for the setting's value, the search's three results and the entries,
                 // in that order, and filled the same way.
                 {"F8RLEVM", 1, 0}, {"GJ0EFX", 1, 0}, {"GJ0ERX", 1, 0}, {"GJ0ERX", 2, 1}, {"GUSINI", 6, 1},
                 {"GUSPUS", 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.nth));
        // Built before the failure is armed, because making and filling this list uses the same
        // host routines and would shift the count of the nth call.
        ship_list({{stiff, 1, "J7LSTIFF"}});
        // Taken with the ship list already present, so the later difference counts only lists left
        // by the routine.
        const auto lists = host::host_storage_counts().lists;
        host::journal::reset();
        host::journal::fail(c.routine, 4711, c.nth);
        int stiffeners = 0, attachment = 0, ier = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(rtbhat(&n_, &list_, &stiffeners, &attachment, &ier), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), " <rtbhat>   error : 4711\n");
        EXPECT_EQ(ier, 4711);
        // Both flags are still reported when the call fails, even where the search itself is what
        // failed.
        EXPECT_EQ(stiffeners, 1);
        EXPECT_EQ(attachment, 1);
        const auto e = entries();
        ASSERT_EQ(e.size(), 1 + c.kept);
        // The entry kept is the first hull form created; the second never reaches the list in
        // these cases.
        if (c.kept) {
            EXPECT_EQ(int(e[1].obj), first);
        }
        EXPECT_EQ(host::host_storage_counts().lists, lists + c.kept) << "only the kept entries' lists stay";
        for (const auto& r : e) own(r.members);
        list_ = 0;
    }
}

}  // namespace
