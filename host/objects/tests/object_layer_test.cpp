// The object layer: class tests, attributes, relations and their inverses, the change journal
// and its roll-back, and the image the model file keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"

namespace objects = host::objects;

namespace {
constexpr int kZeroOption = 0;

class ObjectLayer : public ::testing::Test {
protected:
    void SetUp() override {
        host::model::clear_all();
        host::model::put(1, host::model::make_model(1e5, 1.0));
        objects::clear();
        objects::define_class("PART");
        objects::define_class("PLATE", "PART");
        objects::define_class("DECK", "PLATE");
        objects::define_class("CONN");
        objects::define_holder("CONN");
        objects::define_inverse("HAS", "BELONGS");
        objects::define_group("DIMS", {{"THICK", objects::Type::kDouble}, {"NAME", objects::Type::kText, 8},
                                       {"COUNT", objects::Type::kInt}, {"RATIO", objects::Type::kReal}});
    }
    void TearDown() override {
        host::journal::reset();
        guerjo();
        objects::clear();
        host::model::clear_all();
    }
    int make(const char* cls, const char* name = "", const char* id = "") {
        int ier = 0;
        const int o = objects::create(1, cls, &ier, "", name, id);
        EXPECT_EQ(ier, 0);
        return o;
    }
    const int model_ = 1;
};

TEST_F(ObjectLayer, ClassPositionIsTheFirstEntryTheClassDerivesFrom) {
    const int deck = make("DECK");
    char cls[8], type[8];
    int ier = 0;
    ASSERT_EQ(gj0erx(&model_, &deck, cls, type, &ier, 8, 8), 0);
    EXPECT_EQ(std::string(cls, 8), "DECK    ");
    const char list[] = "CONN    PLATE   DECK    ";
    int n = 3, pos = 0;
    EXPECT_EQ(ibipvo(&n, list, cls, &pos, &ier, 8, 8), 0);
    EXPECT_EQ(pos, 2);
    n = 1;
    EXPECT_EQ(ibipvo(&n, list, cls, &pos, &ier, 8, 8), 1);
    EXPECT_EQ(ier, objects::err::kNotInList);
    EXPECT_EQ(pos, 0);
    int answer = 0;
    gj0pto("PART    ", cls, &answer, &ier, 8, 8);
    EXPECT_EQ(answer, 1);
    gj0pto("CONN    ", cls, &answer, &ier, 8, 8);
    EXPECT_EQ(answer, 0);
}

TEST_F(ObjectLayer, AttributesKeepTheirTypeAndRefuseWhatDoesNotFit) {
    const int p = make("PLATE");
    int ier = 0, occ = 0;
    const double thick = 12.5;
    ASSERT_EQ(gj0ami(&model_, &p, "DIMS    ", &occ, "THICK   ", "ADD     ", &thick, &ier, 8, 8, 8), 0);
    EXPECT_EQ(occ, 1);
    const int count = -7;
    ASSERT_EQ(gj0ami(&model_, &p, "DIMS    ", &occ, "COUNT   ", "REPLACE ", &count, &ier, 8, 8, 8), 0);
    const float ratio = 0.25f;
    ASSERT_EQ(gj0ami(&model_, &p, "DIMS    ", &occ, "RATIO   ", "REPLACE ", &ratio, &ier, 8, 8, 8), 0);
    ASSERT_EQ(gj0ami(&model_, &p, "DIMS    ", &occ, "NAME    ", "REPLACE ", "AB      ", &ier, 8, 8, 8), 0);

    double d = 0;
    int i = 0, exists = 0;
    float f = 0;
    char text[8], type[8];
    ASSERT_EQ(gj0ari(&model_, &p, "PLATE   ", "DIMS    ", &occ, "THICK   ", &d, &exists, type, &ier, 8, 8, 8, 8), 0);
    EXPECT_EQ(d, 12.5);
    EXPECT_EQ(std::string(type, 8), "DOUBLE  ");
    gj0ari(&model_, &p, "PLATE   ", "DIMS    ", &occ, "COUNT   ", &i, &exists, type, &ier, 8, 8, 8, 8);
    EXPECT_EQ(i, -7);
    gj0ari(&model_, &p, "PLATE   ", "DIMS    ", &occ, "RATIO   ", &f, &exists, type, &ier, 8, 8, 8, 8);
    EXPECT_EQ(f, 0.25f);
    gj0ari(&model_, &p, "PLATE   ", "DIMS    ", &occ, "NAME    ", text, &exists, type, &ier, 8, 8, 8, 8);
    EXPECT_EQ(std::string(text, 8), "AB      ");
    char t16[16];
    ASSERT_EQ(gj0erd(&model_, &p, "DIMS    ", "THICK   ", t16, &ier, 8, 8, 16), 0);
    EXPECT_EQ(std::string(t16, 16), "12.5            ");

    // Out of the group's occurrences, and an attribute never written.
    int two = 2;
    EXPECT_EQ(gj0ami(&model_, &p, "DIMS    ", &two, "COUNT   ", "REPLACE ", &count, &ier, 8, 8, 8), 1);
    EXPECT_EQ(ier, objects::err::kNoOccurrence);
    EXPECT_FALSE(objects::set_attribute({1, p}, "DIMS", 1, "NAME", std::string("NINECHARS")) == 0);
    EXPECT_FALSE(objects::set_attribute({1, p}, "DIMS", 1, "COUNT", 1.5) == 0);
    const std::string before = objects::print();
    EXPECT_NE(before.find("NAME=\"AB\""), std::string::npos);
    EXPECT_NE(before.find("COUNT=-7"), std::string::npos);
}

TEST_F(ObjectLayer, RelationsAreSeenFromBothEndsThroughTheInverse) {
    const int part = make("PLATE"), a = make("PART"), b = make("DECK");
    int ier = 0;
    ASSERT_EQ(gj0rce(&model_, &part, "HAS     ", "LOG_LINK", "LINK    ", &a, &ier, 8, 8, 8), 0);
    ASSERT_EQ(gj0rce(&model_, &part, "HAS     ", "HAS_GRPH", "LINK    ", &b, &ier, 8, 8, 8), 0);
    int objs = 0, classes = 0, count = 0;
    ASSERT_EQ(gj0rse(&model_, &part, "PLATE   ", "HAS     ", "        ", &count, "", &objs, &classes, &ier, 8, 8,
                     8, 8),
              0);
    int size = 0, n = 0;
    gusinf(&objs, &size, &n, &ier);
    EXPECT_EQ(n, 2);
    gusend(&objs, &ier);
    gusend(&classes, &ier);
    // From the other end, by the inverse, with a class filter.
    objs = 0;
    classes = -1;
    count = 1;
    ASSERT_EQ(gj0rse(&model_, &b, "DECK    ", "BELONGS ", "HAS_GRPH", &count, "PART    ", &objs, &classes, &ier, 8,
                     8, 8, 8),
              0);
    unsigned char first[4];
    int one = 1;
    gusrea(&objs, &one, first, &ier);
    EXPECT_EQ(static_cast<int>(host::load_be32(first)), part);
    gusend(&objs, &ier);
    // A filter that keeps nothing hands back no list.
    objs = 0;
    ASSERT_EQ(gj0rse(&model_, &b, "DECK    ", "BELONGS ", "HAS_GRPH", &count, "CONN    ", &objs, &classes, &ier, 8,
                     8, 8, 8),
              0);
    EXPECT_EQ(objs, 0);
    // A caller's list of other items than handles is refused, not read past, and keeps nothing.
    int wide = 0;
    const int eighty = 80;
    ASSERT_EQ(gusini(&eighty, &wide, &ier), 0);
    classes = -1;
    count = 0;
    EXPECT_EQ(gj0rse(&model_, &part, "PLATE   ", "HAS     ", "        ", &count, "", &wide, &classes, &ier, 8, 8,
                     8, 8),
              1);
    EXPECT_EQ(ier, host::err::kBadLength);
    gusinf(&wide, &size, &n, &ier);
    EXPECT_EQ(n, 0);
    gusend(&wide, &ier);
}

TEST_F(ObjectLayer, DeletionIsRefusedWhileAHolderLinksTheObject) {
    const int part = make("PLATE"), conn = make("CONN");
    ASSERT_EQ(objects::link({1, conn}, "HAS", "LOG_LINK", {1, part}), 0);
    int ier = 0;
    EXPECT_EQ(gj0edx(&model_, &part, "", &kZeroOption, &ier, 0), 1);
    EXPECT_EQ(ier, objects::err::kStillLinked);
    ASSERT_EQ(gj0edx(&model_, &conn, "", &kZeroOption, &ier, 0), 0);
    ASSERT_EQ(gj0edx(&model_, &part, "", &kZeroOption, &ier, 0), 0);
    EXPECT_EQ(objects::find({1, part}), nullptr);
    // The element goes once the deletion is accepted.
    EXPECT_TRUE(host::model::is_kind(*host::model::slot(1), part, objects::kObjectType));
    objects::checkpoint();
    EXPECT_FALSE(host::model::is_kind(*host::model::slot(1), part, objects::kObjectType));
}

// The deletion is named by the object's class: another class, or an option other than 0 and 1,
// leaves the object where it is.
TEST_F(ObjectLayer, DeletionNamesTheObjectsClass) {
    const int part = make("PLATE");
    int ier = 0;
    const int two = 2, one = 1;
    EXPECT_EQ(gj0edx(&model_, &part, "CONN    ", &kZeroOption, &ier, 8), 1);
    EXPECT_EQ(ier, objects::err::kNoSuchObject);
    EXPECT_EQ(gj0edx(&model_, &part, "PLATE   ", &two, &ier, 8), 1);
    EXPECT_EQ(ier, objects::err::kBadValue);
    EXPECT_NE(objects::find({1, part}), nullptr);
    guerjo();
    ASSERT_EQ(gj0edx(&model_, &part, "PLATE   ", &one, &ier, 8), 0);
    EXPECT_EQ(objects::find({1, part}), nullptr);
}

// The class read tells an object deleted from one never made, before and after the deletion is
// accepted; a deletion rolled back leaves the object readable again.
TEST_F(ObjectLayer, ADeletedObjectIsToldFromOneNeverMade) {
    const int part = make("PLATE");
    objects::checkpoint();
    char cls[8], type[8];
    int ier = 0;
    const int never = part + 1000;
    EXPECT_EQ(gj0erx(&model_, &never, cls, type, &ier, 8, 8), 1);
    EXPECT_EQ(ier, objects::err::kNoSuchObject);
    ASSERT_EQ(gj0edx(&model_, &part, "", &kZeroOption, &ier, 0), 0);
    EXPECT_EQ(gj0erx(&model_, &part, cls, type, &ier, 8, 8), 1);
    EXPECT_EQ(ier, objects::err::kDeletedObject);
    gj0rjo();
    EXPECT_EQ(gj0erx(&model_, &part, cls, type, &ier, 8, 8), 0);
    ASSERT_EQ(gj0edx(&model_, &part, "", &kZeroOption, &ier, 0), 0);
    objects::checkpoint();
    EXPECT_EQ(gj0erx(&model_, &part, cls, type, &ier, 8, 8), 1);
    EXPECT_EQ(ier, objects::err::kDeletedObject);
    guerjo();
}

// A roll-back after a tolerated failure leaves the layer as it was at the checkpoint: objects,
// attributes, relations, marks, work modes and the object elements of the model.
TEST_F(ObjectLayer, RollBackDropsExactlyTheChangesSinceTheCheckpoint) {
    const int kept = make("PLATE", "P1", "ID-1"), other = make("DECK", "D1");
    int occ = 0;
    ASSERT_EQ(objects::add_group({1, kept}, "DIMS", &occ), 0);
    ASSERT_EQ(objects::set_attribute({1, kept}, "DIMS", occ, "THICK", 10.0), 0);
    ASSERT_EQ(objects::link({1, kept}, "HAS", "LOG_LINK", {1, other}), 0);
    objects::set_work_mode("DELTA", 1);
    objects::checkpoint();
    const std::string at_checkpoint = objects::print();
    const int elements = host::model::slot(1)->elements();

    struct Step {
        const char* what;
        void (*run)(int kept, int other);
    };
    const Step steps[] = {
        {"create", [](int, int) { int e = 0; objects::create(1, "PART", &e, "", "NEW"); }},
        {"attribute", [](int k, int) { objects::set_attribute({1, k}, "DIMS", 1, "THICK", 99.0); }},
        {"group", [](int k, int) { int o = 0; objects::add_group({1, k}, "DIMS", &o); }},
        {"drop group", [](int k, int) { objects::remove_group({1, k}, "DIMS", 1); }},
        {"link", [](int k, int o) { objects::link({1, o}, "HAS", "PHS_LINK", {1, k}); }},
        {"unlink", [](int k, int o) { objects::unlink({1, o}, "BELONGS", "LOG_LINK", {1, k}); }},
        {"mark", [](int k, int) { objects::mark({1, k}, "MODIFIED"); }},
        {"mode", [](int, int) { objects::set_work_mode("DELTA", 0); objects::set_work_mode("REL_AUTH", 3); }},
        {"delete", [](int, int o) { objects::remove({1, o}); }},
    };
    for (const Step& s : steps) {
        s.run(kept, other);
        EXPECT_NE(objects::print(), at_checkpoint) << s.what;
        // A tolerated failure, then the roll-back.
        int ier = 0, pos = 0, n = 1;
        EXPECT_EQ(ibipvo(&n, "CONN    ", "PLATE   ", &pos, &ier, 8, 8), 1);
        gj0rjo();
        EXPECT_EQ(host::pending_error(), 0) << s.what;
        EXPECT_EQ(objects::print(), at_checkpoint) << s.what;
        EXPECT_EQ(objects::pending_changes(), 0u);
        const auto& m = *host::model::slot(1);
        EXPECT_TRUE(host::model::is_kind(m, other, objects::kObjectType)) << s.what;
        int live = 0;
        for (int e = 0; (e = host::model::next_element(m, e, objects::kObjectType));) ++live;
        EXPECT_EQ(live, 2) << s.what;
        EXPECT_EQ(m.elements() >= elements, true);
    }
    // Everything at once, in one step.
    for (const Step& s : steps) s.run(kept, other);
    gj0rjo();
    EXPECT_EQ(objects::print(), at_checkpoint);
}

TEST_F(ObjectLayer, AWorkModeIsPutBackOnEveryPath) {
    objects::set_work_mode("REL_AUTH", 2);
    auto fails = [] {
        objects::WorkMode m("REL_AUTH", 0);
        EXPECT_EQ(objects::work_mode("REL_AUTH"), 0);
        throw 1;
    };
    EXPECT_ANY_THROW(fails());
    EXPECT_EQ(objects::work_mode("REL_AUTH"), 2);
    int prev = 0, ier = 0, v = 5;
    gj0wmm("REL_AUTH", &v, &prev, &ier, 8);
    EXPECT_EQ(prev, 2);
}

TEST_F(ObjectLayer, NamesTooLongAndUnknownClassesAreRefused) {
    int ier = 0;
    EXPECT_EQ(objects::create(1, "PLATE", &ier, "", "SEVENTEEN-CHARSXX"), 0);
    EXPECT_EQ(ier, objects::err::kTooLong);
    EXPECT_EQ(objects::create(1, "NOSUCH", &ier), 0);
    EXPECT_EQ(ier, objects::err::kNoSuchClass);
    EXPECT_EQ(objects::create(2, "PLATE", &ier), 0);
    EXPECT_EQ(ier, objects::err::kNoModel);
    make("PLATE", "", "ID");
    EXPECT_EQ(objects::create(1, "PLATE", &ier, "", "", "ID"), 0);
    EXPECT_EQ(ier, objects::err::kNameTaken);
    EXPECT_EQ(objects::objects_of(1).size(), 1u);
}

TEST_F(ObjectLayer, LookUpsByNameIdentifierAndElement) {
    const int a = make("PLATE", "FR12", "HULL.A"), b = make("DECK", "FR12");
    int ier = 0, count = 0, stack = 0;
    ASSERT_EQ(gj0esm2(&model_, "FR12            ", &count, &stack, &ier, 16), 0);
    EXPECT_EQ(count, 2);
    gusend(&stack, &ier);
    ASSERT_EQ(gj0esm2(&model_, "NONE            ", &count, &stack, &ier, 16), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(stack, 0);
    int found = 0;
    gj0ead(&model_, "PART    ", "HULL.A", &found, &ier, 8, 6);
    EXPECT_EQ(found, a);
    gj0ead(&model_, "DECK    ", "HULL.A", &found, &ier, 8, 6);
    EXPECT_EQ(found, 0);
    char id[72];
    int len = 0;
    gj0rid(&model_, &a, id, &len, &ier, 72);
    EXPECT_EQ(len, 6);
    // An object element is its own object; another element gives what is attached to it.
    ASSERT_EQ(gj2pre(&model_, &b, &found, &ier), 0);
    EXPECT_EQ(found, b);
    double p[3] = {1, 2, 3};
    int point = 0;
    ASSERT_EQ(host::model::make_point(*host::model::slot(1), p, &point), 0);
    gj2pre(&model_, &point, &found, &ier);
    EXPECT_EQ(found, 0);
    objects::attach({1, a}, point);
    gj2pre(&model_, &point, &found, &ier);
    EXPECT_EQ(found, a);
}

TEST_F(ObjectLayer, InjectedFaultsReachTheCaller) {
    const int a = make("PLATE");
    host::journal::fail("GJ0ERX", 4711);
    char cls[8], type[8];
    int ier = 0;
    EXPECT_EQ(gj0erx(&model_, &a, cls, type, &ier, 8, 8), 1);
    EXPECT_EQ(ier, 4711);
    EXPECT_EQ(std::string(cls, 8), "        ");
}

TEST_F(ObjectLayer, ImageRoundTripsAndADamagedOneChangesNothing) {
    const int a = make("PLATE", "P", "ID-A"), b = make("DECK");
    int occ = 0;
    objects::add_group({1, a}, "DIMS", &occ);
    objects::set_attribute({1, a}, "DIMS", occ, "NAME", std::string("XY"));
    objects::set_attribute({1, a}, "DIMS", occ, "THICK", 0.1);
    objects::set_attribute({1, a}, "DIMS", occ, "COUNT", std::int64_t{-3});
    objects::link({1, a}, "HAS", "LOG_LINK", {1, b}, "MASTER");
    objects::mark({1, b}, "PHYSFREE");
    const auto img = objects::image(1);
    const std::string before = objects::print();
    objects::remove({1, b});
    ASSERT_EQ(objects::read_image(1, img), "");
    EXPECT_EQ(objects::print(), before);
    // The deletion accepted with the read took no element of an object read back.
    EXPECT_TRUE(host::model::is_kind(*host::model::slot(1), b, objects::kObjectType));
    // Cut anywhere, or with a count beyond its bytes: refused, and the layer is as it was.
    for (std::size_t cut : {std::size_t{9}, img.size() / 2, img.size() - 1}) {
        std::vector<unsigned char> bad(img.begin(), img.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_NE(objects::read_image(1, bad), "") << cut;
        EXPECT_EQ(objects::print(), before);
    }
    auto huge = img;
    huge[8] = 0x7f;
    EXPECT_NE(objects::read_image(1, huge), "");
    EXPECT_EQ(objects::print(), before);
    // The one link is last: from, the other end's model (0: this one), its object, three texts.
    const std::size_t texts = 4 + 3 + 4 + 8 + 4 + 6;  // "HAS", "LOG_LINK", "MASTER"
    const std::size_t to_model = img.size() - texts - 8;
    ASSERT_EQ(host::load_be32(&img[to_model + 4]), static_cast<std::uint32_t>(b));
    for (const std::uint32_t model : {std::uint32_t{99}, std::uint32_t{0xffffffff}}) {
        auto dangling = img;
        host::store_be32(&dangling[to_model], model);
        EXPECT_NE(objects::read_image(1, dangling), "") << model;
        EXPECT_EQ(objects::print(), before);
    }
}

// A value of another type than its attribute's: refused with the image when declared, and
// refused when read when declared so only later, instead of being taken for the declared type.
TEST_F(ObjectLayer, AttributeValuesOfAnotherTypeAreRefused) {
    const int a = make("PLATE");
    int occ = 0;
    objects::add_group({1, a}, "DIMS", &occ);
    objects::set_attribute({1, a}, "DIMS", occ, "COUNT", std::int64_t{5});
    const auto img = objects::image(1);
    const std::string before = objects::print();
    // The COUNT value's tag follows its name: integer (0) made double (1).
    const std::string name = "COUNT";
    const auto at = std::search(img.begin(), img.end(), name.begin(), name.end());
    ASSERT_NE(at, img.end());
    auto as_double = img;
    const std::size_t tag = static_cast<std::size_t>(at - img.begin()) + name.size();
    ASSERT_EQ(as_double[tag + 3], 0);
    as_double[tag + 3] = 1;
    EXPECT_NE(objects::read_image(1, as_double), "");
    EXPECT_EQ(objects::print(), before);
    // Declared a text after the value was kept.
    objects::define_group("DIMS", {{"COUNT", objects::Type::kText, 8}});
    char value[8], type[8];
    int exists = -1, ier = 0;
    EXPECT_EQ(gj0ari(&model_, &a, "PLATE   ", "DIMS", &occ, "COUNT", value, &exists, type, &ier, 8, 4, 5, 8), 1);
    EXPECT_EQ(ier, objects::err::kBadValue);
    EXPECT_EQ(exists, 0);
}

}  // namespace

namespace {

TEST_F(ObjectLayer, ObjectsTravelWithTheirModelInItsFile) {
    const int a = make("PLATE", "P", "ID-A"), b = make("DECK");
    objects::link({1, a}, "HAS", "LOG_LINK", {1, b});
    objects::mark({1, a}, "MODIFIED");
    const std::string before = objects::print();
    const auto bytes = host::model::image(*host::model::slot(1));
    std::string why;
    auto back = host::model::read_image(bytes, &why);
    ASSERT_TRUE(back) << why;
    // Into another slot: the same objects, seen from that model.
    host::model::put(3, std::move(back));
    ASSERT_NE(objects::find({3, a}), nullptr);
    EXPECT_EQ(objects::related({3, b}, "BELONGS", "LOG_LINK"), (std::vector<objects::Ref>{{3, a}}));
    EXPECT_TRUE(objects::marked({3, a}, "MODIFIED"));
    host::model::remove(3);
    EXPECT_EQ(objects::print(), before);
    // The file written holds the same bytes as the image.
    const std::string path = ::testing::TempDir() + "objects_model.vlm";
    ASSERT_EQ(host::model::write_file(*host::model::slot(1), path), "");
    auto from_file = host::model::read_file(path, &why);
    ASSERT_TRUE(from_file) << why;
    EXPECT_EQ(host::model::image(*from_file), bytes);
    std::remove(path.c_str());
    // A model without objects keeps the first format.
    host::model::put(2, host::model::make_model(1e5, 1.0));
    EXPECT_EQ(host::model::image(*host::model::slot(2))[11], 1);

    // An object image naming an element that is no object is refused with the file.
    auto damaged = bytes;
    const std::size_t at = damaged.size() - 8 - (objects::image(1).size()) + 8 + 4;
    damaged[at + 3] ^= 0x7f;
    host::model::seal(damaged);
    EXPECT_FALSE(host::model::read_image(damaged, &why));
    EXPECT_NE(why.find("objects"), std::string::npos) << why;
}

// The read judges a model's objects: a model it accepted keeps them when it is put into a slot,
// whatever the session declared since, and the save writes them again.
TEST_F(ObjectLayer, AModelReadKeepsItsObjectsWhenPlacedAfterADeclaration) {
    const int a = make("PLATE");
    int occ = 0;
    objects::add_group({1, a}, "DIMS", &occ);
    objects::set_attribute({1, a}, "DIMS", occ, "COUNT", std::int64_t{5});
    const auto section = objects::image(1);
    std::string why;
    auto back = host::model::read_image(host::model::image(*host::model::slot(1)), &why);
    ASSERT_TRUE(back) << why;
    objects::define_group("DIMS", {{"COUNT", objects::Type::kText, 8}});
    host::model::put(2, std::move(back));
    ASSERT_NE(objects::find({2, a}), nullptr);
    EXPECT_EQ(objects::image(2), section);
    // The value of the old kind is refused when read, not taken for the new one.
    const int two = 2;
    char value[8], type[8];
    int exists = -1, ier = 0;
    EXPECT_EQ(
        gj0ari(&two, &a, "PLATE   ", "DIMS", &occ, "COUNT", value, &exists, type, &ier, 8, 4, 5, 8),
        1);
    EXPECT_EQ(ier, objects::err::kBadValue);
}

// An object section the layer cannot take when its model is put into a slot is written back as
// it came, not as a model without objects; the model takes no objects that would replace it.
TEST_F(ObjectLayer, AnObjectSectionNotTakenIsSavedAsItCame) {
    make("PLATE");
    std::string why;
    auto back = host::model::read_image(host::model::image(*host::model::slot(1)), &why);
    ASSERT_TRUE(back) << why;
    auto& kept = back->kept[static_cast<std::size_t>(host::model::Section::kObjects)];
    kept.pop_back();
    const auto as_read = kept;
    host::model::put(2, std::move(back));
    EXPECT_TRUE(objects::objects_of(2).empty());
    int ier = 0;
    EXPECT_EQ(objects::create(2, "PLATE", &ier), 0);
    EXPECT_EQ(ier, objects::err::kUnreadObjects);
    EXPECT_EQ(host::error_message(ier), "Model 2 keeps objects this session could not read: it takes no new ones");
    int element = 0;
    ASSERT_EQ(host::model::add_element(*host::model::slot(2), 1, 1, {}, &element), 0);
    EXPECT_EQ(objects::adopt({2, element}, "PLATE"), objects::err::kUnreadObjects);
    EXPECT_FALSE(objects::read_image(2, objects::image(1)).empty());
    EXPECT_TRUE(objects::objects_of(2).empty());
    const auto file = host::model::image(*host::model::slot(2));
    EXPECT_NE(std::search(file.begin(), file.end(), as_read.begin(), as_read.end()), file.end());
    EXPECT_FALSE(host::model::read_image(file, &why)) << "still refused on the next read";
    EXPECT_NE(why.find("objects"), std::string::npos) << why;
    // Another model in the slot takes objects again.
    host::model::put(2, host::model::make_model(1e5, 1.0));
    EXPECT_NE(objects::create(2, "PLATE", &ier), 0);
    EXPECT_EQ(ier, 0);
}

}  // namespace

namespace {

// The user's setups as the reporter takes them: selected, viewed as an array, and recorded.
TEST_F(ObjectLayer, TheUsersSetupsAreRecordedForTheModelOnceEach) {
    objects::declare_setups("USER", {"HVACPRVT", "PIPEPRVT"});
    int ier = 0, list = 0;
    EXPECT_EQ(gj0wce(&model_, &ier), 0) << ier;
    EXPECT_EQ(gj0slc(&model_, "USER", "        ", &list, "        ", &ier, 4, 8, 8), 0) << ier;
    EXPECT_EQ(gj0psv(&list, &ier), 0) << ier;
    int count = 0, address = 0;
    ASSERT_EQ(egpilc(&list, &count, &address, &ier), 0) << ier;
    ASSERT_EQ(count, 2);
    const char* names = host::ptr_as<const char>(static_cast<host::A32>(address));
    EXPECT_EQ(std::string(names, 16), "HVACPRVTPIPEPRVT");
    EXPECT_EQ(gj0wmv(&model_, "ADD     ", &count, names, &ier, 8, 8), 0) << ier;
    const int one = 1;
    EXPECT_EQ(gj0wmv(&model_, "ADD     ", &one, "PIPEPRVT", &ier, 8, 8), 0) << ier;
    EXPECT_EQ(objects::work_setups(model_), (std::vector<std::string>{"HVACPRVT", "PIPEPRVT"}));
    gusend(&list, &ier);
    // What was recorded since the last accepted step goes with a roll-back.
    gj0rjo();
    EXPECT_TRUE(objects::work_setups(model_).empty());
    objects::declare_setups("USER", {});
}

TEST_F(ObjectLayer, WorkSetupServicesRefuseWhatTheyCannotServe) {
    const int empty_slot = 2, one = 1, minus = -1;
    int ier = 0, list = 0, count = 7, address = 7;
    EXPECT_EQ(gj0wce(&empty_slot, &ier), 1);
    EXPECT_EQ(ier, objects::err::kNoModel);
    // Selecting before the model was opened for work.
    EXPECT_EQ(gj0slc(&model_, "USER", "        ", &list, "        ", &ier, 4, 8, 8), 1);
    EXPECT_EQ(ier, objects::err::kNoModel);
    EXPECT_EQ(list, 0);
    EXPECT_EQ(gj0wmv(&model_, "DELETE  ", &one, "HVACPRVT", &ier, 8, 8), 1);
    EXPECT_EQ(ier, objects::err::kBadRelation);
    EXPECT_EQ(gj0wmv(&model_, "ADD     ", &minus, "HVACPRVT", &ier, 8, 8), 1);
    EXPECT_EQ(gj0wmv(&model_, "ADD     ", &one, "HVACPRVTX", &ier, 8, 9), 1);
    EXPECT_EQ(ier, objects::err::kTooLong);
    EXPECT_EQ(gj0wmv(&empty_slot, "ADD     ", &one, "HVACPRVT", &ier, 8, 8), 1);
    EXPECT_EQ(ier, objects::err::kNoModel);
    EXPECT_TRUE(objects::work_setups(model_).empty());
    // A list of other items is no list of setup names; an empty one has no array to point at.
    const int four = 4;
    ASSERT_EQ(gusini(&four, &list, &ier), 0);
    EXPECT_EQ(gj0psv(&list, &ier), 1);
    EXPECT_EQ(ier, host::err::kBadLength);
    EXPECT_EQ(egpilc(&list, &count, &address, &ier), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(address, 0);
    gusend(&list, &ier);
    EXPECT_EQ(egpilc(&list, &count, &address, &ier), 1);
    EXPECT_EQ(ier, host::err::kNoSuchList);
    for (const char* routine : {"GJ0WCE", "GJ0PSV", "EGPILC", "GJ0WMV"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::journal::fail(routine, 4711);
        int l = 0;
        ASSERT_EQ(gusini(&four, &l, &ier), 0);
        const int rc = std::string(routine) == "GJ0WCE"   ? gj0wce(&model_, &ier)
                       : std::string(routine) == "GJ0PSV" ? gj0psv(&l, &ier)
                       : std::string(routine) == "EGPILC" ? egpilc(&l, &count, &address, &ier)
                                                          : gj0wmv(&model_, "ADD     ", &one, "HVACPRVT", &ier, 8, 8);
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(ier, 4711);
        gusend(&l, &count);
    }
}

}  // namespace

namespace {

// A name refused part way through a call records none of the call's names.
TEST_F(ObjectLayer, ASetupNameRefusedRecordsNoneOfTheCall) {
    const int two = 2;
    int ier = 0;
    EXPECT_EQ(gj0wmv(&model_, "ADD     ", &two, "HVACPRVT PIPEPRVTX", &ier, 8, 9), 1);
    EXPECT_EQ(ier, objects::err::kTooLong);
    EXPECT_TRUE(objects::work_setups(model_).empty());
}

// What a model's object layer worked with leaves the slot with the model.
TEST_F(ObjectLayer, TheWorkSetupsLeaveWithTheirModel) {
    const int one = 1;
    int ier = 0, list = 0;
    ASSERT_EQ(gj0wce(&model_, &ier), 0) << ier;
    ASSERT_EQ(gj0wmv(&model_, "ADD     ", &one, "HVACPRVT", &ier, 8, 8), 0) << ier;
    ASSERT_EQ(gimdel(&model_, &ier), 0) << ier;
    host::model::put(1, host::model::make_model(1e5, 1.0));
    EXPECT_TRUE(objects::work_setups(model_).empty());
    EXPECT_EQ(gj0slc(&model_, "USER", "        ", &list, "        ", &ier, 4, 8, 8), 1);
    EXPECT_EQ(ier, objects::err::kNoModel);
    EXPECT_EQ(list, 0);
}

}  // namespace

namespace {

// A model described before the display state group was declared may keep texts there: every
// switch and read of the state refuses them as values of another kind and changes nothing.
TEST_F(ObjectLayer, ADisplayStateOfAnotherKindIsRefused) {
    objects::define_group("GRPSTATE", {});  // not declared with its attributes, whatever ran before
    std::string why;
    auto m = host::model::build("model 100000 10\nclass REP\nobject REP\n"
                                "value 2 GRPSTATE LINEMODE \"DASHED\"\nvalue 2 GRPSTATE REPFLAG \"ON\"\n",
                                &why);
    ASSERT_TRUE(m) << why;
    host::model::put(1, std::move(m));
    const int rep = 2, one = 1;
    ASSERT_NE(objects::find({1, rep}), nullptr);
    int ier = 0, value = -1;
    EXPECT_EQ(gj2grv(&model_, &rep, "REP     ", &value, &ier, 8), 0) << "no state while undeclared";
    EXPECT_EQ(value, 0);
    const auto before = objects::print();
    struct Call {
        const char* routine;
        std::function<int()> call;
        const char* attribute;  // the text refused
    };
    const Call calls[] = {
        {"gj2gmv", [&] { return gj2gmv(&model_, &rep, "REP     ", &one, &ier, 8); }, "REPFLAG"},
        {"gj0gag", [&] { return gj0gag(&model_, &rep, "REP     ", &one, &ier, 8); }, "LINEMODE"},
        {"gj2grv", [&] { return gj2grv(&model_, &rep, "REP     ", &value, &ier, 8); }, "LINEMODE"},
        {"gj0grg", [&] { return gj0grg(&model_, &rep, "REP     ", &value, &ier, 8); }, "REPFLAG"},
    };
    for (const Call& c : calls) {
        ier = 0;
        EXPECT_EQ(c.call(), 1) << c.routine;
        EXPECT_EQ(ier, objects::err::kBadValue) << c.routine;
        EXPECT_EQ(host::error_message(ier),
                  std::string("The value of attribute ") + c.attribute + " is of the wrong type or too long")
            << c.routine;
        EXPECT_EQ(objects::print(), before) << c.routine;
    }
    EXPECT_EQ(objects::line_mode(1, rep), 0);
    EXPECT_EQ(objects::representation_flag(1, rep), 0);
}

}  // namespace
