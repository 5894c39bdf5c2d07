// The save of a host model on a real database (SQLite, and PostgreSQL beside the private server
// of scripts/pg): the object API prepares the write, the model write stores the model file and
// runs the deferred statements; the rows and the long field read back, a replaced
// representation kept as backup, and failures that leave what was stored before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/dmtrace/dmtrace.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/code_pages.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_saving.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/mmsession/model_load.h"
#include "host/mmsession/nicknames.h"
#include "host/mmsession/models.h"
#include "host/mmsession/update_state.h"
#include "host/model/model.h"
#include "pdmodsto/pdmodsto.h"
#include "pdmodsto/tests/stored_model.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/module_areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/global_pool.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/sqlda.h"

namespace {

// The nickname pair a slot holds, without its blank padding.
struct HeldNickname {
    std::string file, title;
};
HeldNickname held_nickname(int slot) {
    const auto n = host::mmsession::nickname(slot);
    // A text of nothing but blanks comes out empty: find_last_not_of gives npos, npos + 1 wraps to
    // 0, and erase(0) drops the whole string. The checks for an empty title or file name rest on
    // this.
    const auto trim = [](std::string t) { return t.erase(t.find_last_not_of(' ') + 1); };
    return {trim(n.file), trim(n.title)};
}


using pdqtest::pad;

const host::Bound<decltype(dmggwm)> ggwm{"PDQRYOBJ", "DMGGWM"};
const host::Bound<int(int*, const int*, const int*, void*, int*)> gwem{"PDMODSTO", "DMGWEM"};
// The two trailing sizes are the lengths of the two character arguments, 8 for the file and 80 for
// the title. The texts are blank padded to these widths and carry no terminating NUL that a reader
// could go by.
const host::Bound<int(const int*, const int*, char*, char*, int*, std::size_t, std::size_t)> nick{"PDMODSTO",
                                                                                                  "DMNICK"};
const host::Bound<decltype(dmgrem)> grem{"PDMODSTO", "DMGREM"};
const host::Bound<decltype(dmbirf)> birf{"PDSQLCOR", "DMBIRF"};
const host::Bound<decltype(dmbrlf)> brlf{"PDSQLCOR", "DMBRLF"};
const host::Bound<decltype(dmbplf)> bplf{"PDSQLCOR", "DMBPLF"};

constexpr int kModel = 1;

// The session of the stored models, where the model read finds what a save stored.
class ModelWrite : public pdmtest::StoredModels {
protected:
    // The model slots and nicknames belong to the process, not to the fixture, so what an earlier
    // test left in them is cleared before the session starts.
    void SetUp() override {
        host::model::clear_all();
        host::mmsession::reset_loaded_models();
        host::mmsession::reset_nicknames();
        StoredModels::SetUp();
        // A skip or a fatal failure in the base's set-up returns here like any other call, so it
        // has to be asked for before the session is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\n" + decl_));
        host::dm::set_model_size(kModel, 4096.0);
        std::string why;
        // The saved model holds two lines and a point. It is built anew for each test, so points
        // that a test adds to the slot do not reach the next one.
        auto m = host::model::build("model 1000 1\nline 0 0 0 10 0 0\nline 0 0 0 0 10 0\npoint 1 2 3\n", &why);
        ASSERT_TRUE(m) << why;
        host::model::put(kModel, std::move(m));
    }
    // The backup switch is forgotten here too, so that a test that ran with backups does not hand
    // its setting to the next one.
    void TearDown() override {
        forget_backup();
        host::model::clear_all();
        host::mmsession::reset_loaded_models();
        host::mmsession::reset_nicknames();
        StoredModels::TearDown();
    }

    // The object API reads the backup switch once: it is read again at the next write.
    static void forget_backup() {
        // The name is the mangled form of pdqry::forget_model_backup(), which takes nothing and
        // returns nothing, as the cast says. The static keeps the address, so the lookup is done
        // once.
        static auto forget =
            reinterpret_cast<void (*)()>(pdqrytest::module_symbol("_ZN5pdqry19forget_model_backupEv"));
        forget();
    }

    // Saves with the long-field metadata kept and the replaced representation kept as backup.
    void with_backup() {
        // The reset drops the declarations SetUp loaded, which is why the long-field metadata
        // switch is declared again beside the backup switch.
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\nVLKQLMA.STORAGE.LF_METADATA LOGICAL .TRUE.\n"
                                          "VLKQLMA.BACKUP.VELKA_MODEL LOGICAL .TRUE.\n"));
        // The cached switch is dropped after the new text is loaded; a read between the two steps
        // would cache the old value again.
        forget_backup();
    }

    // The object API's preparation of the model's write; the nickname it is to carry remembered.
    void prepare(std::string& coid, std::string& compid, const std::string& nickname = "Nick",
                 const std::string& part = "A-100") {
        // Names and texts travel as two packed arrays with fixed steps, 18 characters to a name
        // and 512 to a text, matched by position. The quotes are part of the text, as in an SQL
        // literal.
        std::string names, texts;
        for (const auto& [n, t] : {std::pair{"S_PART_NUMBER", "'" + part + "'"},
                                   std::pair{"S_TYPE_REP", std::string("'CATPART'")},
                                   std::pair{"C_NICKNAME", "'" + nickname + "'"}}) {
            names += pad(n, 18);
            texts += pad(t, 512);
        }
        // Three blank entries follow the three filled ones. The arrays thus hold six entries each:
        // 6 * 18 = 108 characters of names and 6 * 512 = 3072 of texts.
        names += std::string(3 * 18, ' ');
        texts += std::string(3 * 512, ' ');
        // The counter gives every preparation within a test its own place: "... MODEL1" for the
        // first, "... MODEL2" for the second. A test that wants the first place again sets places_
        // back to 0.
        const std::string master = pad("PART_LIST", 18), object = pad("VELKA_MODEL", 18), store = pad("B", 8),
                          place = pad("DBLFAIX.BIN PATH MODEL" + std::to_string(++places_), 263);
        const int nmas = 1, nobj = 2;
        int flags[4] = {0, 0, 0, 0}, ier = -1;
        // Empty identifiers become eight blanks for the routine to fill. Identifiers from an
        // earlier save are already eight long and stay as they are, so a second preparation hands
        // them in again.
        coid.resize(8, ' ');
        compid.resize(8, ' ');
        // The trailing numbers are the lengths of the character arguments in their order: names
        // 18, texts 512, environment 8, master 18, object 18, store 8, place 263, and 8 for each
        // identifier. For the two arrays it is the length of one entry. A fatal failure here
        // leaves this helper but not the test, so callers ask HasFatalFailure() afterwards.
        ASSERT_EQ(ggwm(&kModel, &nmas, &nobj, names.data(), texts.data(), env8_.data(), master.data(), object.data(),
                       store.data(), place.data(), flags, coid.data(), compid.data(), pair_, &ier, 18, 512, 8, 18, 18,
                       8, 263, 8, 8),
                  0)
            << ier;
        // The pair is remembered here but not yet held by the slot: a save that succeeds puts it
        // there, and a save that fails leaves the slot with the nickname it had.
        std::string file = pad("DATABASE", 8), title = pad(nickname, 80);
        const int remember = 3;
        ASSERT_EQ(nick(&remember, &kModel, file.data(), title.data(), &ier, 8, 80), 0);
    }

    int save(int* ier) {
        // The routine takes the model number through a pointer to non-const, so it gets a copy and
        // not the constant itself.
        int model = kModel;
        const int keep = 0, option = 0;
        return gwem(&model, &keep, &option, pair_, ier);
    }

    // A first save, committed: the representation it wrote and that representation's long field.
    void saved_once(std::string& coid, std::string& compid, std::string& repr, std::vector<std::string>& file,
                    const std::string& part = "A-100") {
        prepare(coid, compid, "Nick", part);
        if (HasFatalFailure()) return;
        int ier = -1;
        ASSERT_EQ(save(&ier), 0) << ier;
        // A row starts with the component identifier, and the requested columns follow it. Index 1
        // is therefore C_COMPID_DATA, the identifier of the representation.
        const auto model = rows("VELKA_MODEL", {"C_COMPID_DATA"}, 8, coid);
        ASSERT_EQ(model.size(), 1u);
        repr = model[0][1];
        file = long_field(coid, repr);
        // The commit fixes this state as the one a later ROLLBACK WORK returns to, which the
        // failure tests compare against.
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }

    // The long field of a representation, record by record.
    std::vector<std::string> long_field(const std::string& coid, const std::string& repr) {
        std::vector<std::string> out;
        // The 27 characters have room for an environment of 8, the dot and a table name of 18.
        const std::string table = pad(env_ + ".$EXT_LF", 27);
        int ier = 0;
        EXPECT_EQ(birf(coid.data(), repr.data(), table.data(), &ier, 8, 8, 27), 0) << ier;
        // An open that failed leaves neither a buffer to free nor a long field to close, and the
        // caller gets an empty list besides the recorded failure.
        if (ier) return out;
        // The read takes the buffer's address as an int, so the buffer comes from the arena, whose
        // addresses are 32 bits wide, and not from the ordinary heap.
        const host::A32 buffer = host::arena_alloc(1 << 20);
        for (;;) {
            const int address = int(buffer), room = 1 << 20;
            int len = 0;
            // The length comes back beside the data and may be less than the room offered. A
            // record is copied out before the next read writes over the same buffer.
            if (brlf(&address, &room, &len, &ier)) break;
            out.emplace_back(host::ptr_as<char>(buffer), std::size_t(len));
        }
        // The loop ends on whatever non-zero result a read gives. This check tells the regular end
        // of the records from a read that broke off halfway.
        EXPECT_EQ(ier, 16554);
        host::arena_free(buffer);
        EXPECT_EQ(bplf(&ier), 0) << ier;
        return out;
    }

    // The stored model file that the model in its slot gives.
    static std::vector<std::string> expected_file() {
        const host::model::Model& m = *host::model::slot(kModel);
        // Of the index and the data just the used words are stored, while the first area is stored
        // in its full size.
        const std::size_t iw = std::size_t(m.g(host::model::ges::kIndexUsed)),
                          dw = std::size_t(m.g(host::model::ges::kDataUsed));
        // The first record is three big-endian 32-bit byte counts, 12 bytes in all. The areas
        // consist of 8-byte words, so 10 used index words are announced as 80.
        std::string head(12, '\0');
        host::store_be32(head.data(), std::uint32_t(8 * m.ges.size()));
        host::store_be32(head.data() + 4, std::uint32_t(8 * iw));
        host::store_be32(head.data() + 8, std::uint32_t(8 * dw));
        // The words are taken as they lie in memory. Only the counts in the header are put into a
        // fixed byte order.
        const auto bytes = [](const std::vector<host::model::Word>& w, std::size_t n) {
            return std::string(reinterpret_cast<const char*>(w.data()), 8 * n);
        };
        return {head, bytes(m.ges, m.ges.size()), bytes(m.indexe, iw), bytes(m.data, dw)};
    }

    // Another representation of the object, current or already old, with compid as its father.
    void other_representation(const std::string& coid, const std::string& compid, const std::string& other,
                              const std::string& repres) {
        // Identifiers may contain a quote, which has to be doubled inside an SQL literal: A'B
        // becomes 'A''B'. Without this the INSERT would end its literal too early.
        const auto quoted = [](const std::string& v) {
            std::string q;
            for (char ch : v) q += ch == '\'' ? std::string("''") : std::string(1, ch);
            return "'" + q + "'";
        };
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT_LF ($COID, $COMPID, $COMPID_FATHER, REPRES_TYPE) VALUES (" +
                       quoted(coid) + ", " + quoted(other) + ", " + quoted(compid) + ", " + quoted(repres) + ")"),
                  0);
    }

    // Numbers the places that prepare() hands out. It starts at 0 in each test, as a fixture
    // object is made for every one.
    int places_ = 0;
    // Holds no section line of its own; SetUp puts "[VLKQLMA]" in front when it loads the text.
    std::string decl_ = "VLKQLMA.STORAGE.LF_METADATA LOGICAL .TRUE.\n";
};

TEST_P(ModelWrite, TheModelFileAndItsRowsAreStoredAndNothingIsCommitted) {
    std::string coid, compid;
    prepare(coid, compid);
    if (HasFatalFailure()) return;
    // Recording starts after the preparation, so the count below covers the calls of the save
    // alone.
    host::journal::record(true);
    int ier = -1;
    const int saved = save(&ier);
    ASSERT_EQ(saved, 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(host::journal::count("DMGWAM"), 1);  // the part list of the master workspace

    // The catalogue row the deferred statements wrote, and its long field.
    const auto model = rows("VELKA_MODEL", {"S_TYPE_REP", "C_NICKNAME", "C_COMPID_DATA"}, 20, coid);
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0][0], compid);
    EXPECT_EQ(model[0][1], "CATPART");
    EXPECT_EQ(model[0][2], "Nick");
    const std::string repr = model[0][3];
    // The whole result is compared, so this also shows that the object has exactly one
    // representation row, with the component as its father.
    EXPECT_EQ(rows("$EXT_LF", {"$COMPID_FATHER"}, 8, coid), (std::vector<std::vector<std::string>>{{repr, compid}}));
    EXPECT_EQ(long_field(coid, repr), expected_file());
    // The model carries the nickname remembered for the write.
    EXPECT_EQ(held_nickname(kModel).title, "Nick");

    // The caller's transaction holds all of it.
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    // Rows still found here would mean that the preparation or the write had committed on its own.
    EXPECT_TRUE(rows("VELKA_MODEL", {"S_TYPE_REP"}, 8, coid).empty());
    EXPECT_TRUE(rows("$EXT_LF", {"$COMPID_FATHER"}, 8, coid).empty());
}

TEST_P(ModelWrite, AModelSavedAndReadBackPrintsTheSameElements) {
    std::string coid, compid, repr;
    std::vector<std::string> file;
    ASSERT_NO_FATAL_FAILURE(saved_once(coid, compid, repr, file));
    // Printed before the read, as the text the loaded model has to match.
    const std::string printed = host::model::print(*host::model::slot(kModel));

    // The model read fills the current model: one of other contents.
    auto target = host::model::make_model(1000.0, 1.0);
    int e = 0;
    const double p[2] = {1.0, 1.0};
    // The extra point makes the target differ from the saved model, so a read that changed nothing
    // would fail the comparison below.
    ASSERT_EQ(host::model::make_draw_point(*target, p, &e), 0);
    host::model::put(2, std::move(target));
    std::int64_t area = 0;
    int ier = 0;
    ASSERT_EQ(mdabeg(&area, &ier), 0);
    const int one = 1;
    // Each entry is a four-character key, blank filled where shorter, with a character value
    // padded to its declared width. Together the four name the object, the component, the
    // environment and the table to read from.
    for (auto [key, value, n] : {std::tuple{"COID", coid, 8}, {"COMP", compid, 8}, {"ENV ", env_, 8},
                                 {"TAB ", std::string("VELKA_MODEL"), 18}}) {
        const std::string v = pad(value, std::size_t(n));
        ASSERT_EQ(mdacre(&area, key, "C", &one, &n, v.data(), &ier, 4, 1, v.size()), 0);
    }
    const int r = grem(nullptr, &area, &ier);
    // The area is ended before the result is asserted, so a failed read does not leave it behind.
    // Its own code goes to e, which keeps ier for the message.
    mdaend(&area, &e);
    ASSERT_EQ(r, 0) << ier << " " << host::error_message(ier);
    EXPECT_EQ(host::model::print(*host::model::slot(2)), printed);
    EXPECT_EQ(host::model::check(*host::model::slot(2)), "");
    EXPECT_EQ(held_nickname(2).title, "Nick");
}

TEST_P(ModelWrite, ASecondSaveKeepsTheReplacedRepresentationAsBackupOrReplacesIt) {
    struct Case {
        const char* label;
        bool backup, metadata;
        const char* part;
    } cases[] = {
        {"kept as backup", true, true, "B-1"},
        {"replaced", false, true, "R-1"},
        // The object API's deferred statements take the stored row away before the write.
        {"replaced, long-field metadata not kept", false, false, "R-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from declarations of its own; what the case before it declared would
        // otherwise still hold.
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text(
            std::string("[VLKQLMA]\nVLKQLMA.STORAGE.LF_METADATA LOGICAL ") + (c.metadata ? ".TRUE." : ".FALSE.") +
            "\n" + (c.backup ? "VLKQLMA.BACKUP.VELKA_MODEL LOGICAL .TRUE.\n" : "")));
        forget_backup();
        const std::string part = c.part;
        std::string coid, compid, first;
        std::vector<std::string> before;
        // Every case has its own part number, so its first save is not made over the object of an
        // earlier case.
        ASSERT_NO_FATAL_FAILURE(saved_once(coid, compid, first, before, part));

        // The model changes and is saved again over the stored one.
        int elem = 0, ier = -1;
        const double p[3] = {5, 6, 7};
        ASSERT_EQ(host::model::make_point(*host::model::slot(kModel), p, &elem), 0);
        // The same identifiers and part are handed in again, which makes this a save over the
        // stored model and not a new object.
        prepare(coid, compid, "Second", part);
        if (HasFatalFailure()) return;
        ASSERT_EQ(save(&ier), 0) << ier;

        const auto model = rows("VELKA_MODEL", {"C_COMPID_DATA", "C_NICKNAME"}, 20, coid);
        ASSERT_EQ(model.size(), 1u);
        const std::string second = model[0][1];
        EXPECT_EQ(model[0][2], "Second");
        EXPECT_EQ(long_field(coid, second), expected_file());
        const auto reps = rows("$EXT_LF", {"REPRES_TYPE"}, 40, coid);
        if (!c.backup) {
            // The stored row went before the new one was written under the same identifier.
            EXPECT_EQ(second, first);
            EXPECT_EQ(reps.size(), 1u);
            continue;
        }
        // Both representations stand: the new one, and the one replaced renamed as its backup.
        EXPECT_NE(second, first);
        ASSERT_EQ(reps.size(), 2u);
        for (const auto& r : reps) {
            if (r[0] != first) continue;
            // "old.backup." and the replaced model's last modification, 19 characters.
            EXPECT_EQ(r[1].size(), 30u) << r[1];
            EXPECT_EQ(r[1].substr(0, 13), "old.backup.20") << r[1];
        }
        // The replaced representation is renamed in its row, but its long field must still give
        // the records of the first save.
        EXPECT_EQ(long_field(coid, first), before);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
}

// The site's backup exit: the comment it gives, and whether it answers.
struct BackupExit {
    std::string comment;
    int rc = 0;
    std::string lastmod;  // as the exit was handed it
    std::function<void()> also;  // what else the exit does
};
// The exit is registered as a plain function address and can capture nothing, so the test and the
// exit meet in this one static object.
BackupExit& backup_exit() {
    static BackupExit e;
    return e;
}
int bckmodw(void*, void*, void*, void*, void* lastmod, void* comment, void* rc) {
    // The modification is taken as exactly 19 characters, without looking for a terminator.
    backup_exit().lastmod.assign(static_cast<const char*>(lastmod), 19);
    // At most 200 characters are copied and no NUL is added. What follows a shorter comment is
    // left as the caller had it.
    std::memcpy(comment, backup_exit().comment.data(), std::min<std::size_t>(backup_exit().comment.size(), 200));
    *static_cast<int*>(rc) = backup_exit().rc;
    // Runs last, when the comment and the code are already set, so a test can disturb the session
    // in the middle of a save.
    if (backup_exit().also) backup_exit().also();
    return 0;
}

TEST_P(ModelWrite, TheBackupCarriesTheSiteExitsCommentUpToItsFirstNul) {
    host::binder::register_routine("HMZ17U", "BCKMODW", reinterpret_cast<void*>(&bckmodw));
    struct Case {
        const char* label;
        // The text with a NUL inside is built with its length, as construction from the literal
        // alone would stop there. The 22 are 11 characters, the NUL, 9 more and the literal's own
        // end.
        std::string comment;
        int rc;
        std::string kept;  // what follows the last modification
    } cases[] = {
        {"cut at the NUL", std::string("Nightly run\0left over", 22), 0, "Nightly run"},
        {"all 200 characters", std::string(199, 'c') + "!", 0, std::string(199, 'c') + "!"},
        {"the exit refuses", "Not taken", 3, ""},
        {"blank", std::string(200, ' '), 0, ""},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(with_backup());
        std::string coid, compid, first;
        std::vector<std::string> before;
        ASSERT_NO_FATAL_FAILURE(saved_once(coid, compid, first, before, "X-" + std::to_string(++k)));
        // Set after the first save, with lastmod empty. The modification checked below can
        // therefore only have come from the exit's call during the second save.
        backup_exit() = {c.comment, c.rc, "", {}};
        prepare(coid, compid, "Second", "X-" + std::to_string(k));
        if (HasFatalFailure()) return;
        int ier = -1;
        ASSERT_EQ(save(&ier), 0) << ier;
        ASSERT_EQ(backup_exit().lastmod.substr(0, 2), "20");
        std::string repres;
        // The width of 256 has room for the longest text expected here: 11 for the prefix, 19 for
        // the modification and 200 for the comment, 230 in all.
        for (const auto& r : rows("$EXT_LF", {"REPRES_TYPE"}, 256, coid))
            if (r[0] == first) repres = r[1];
        EXPECT_EQ(repres, "old.backup." + backup_exit().lastmod + c.kept);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    // The registration lasts beyond the fixture, so it is taken back; later saves with backup in
    // this process would otherwise call the exit too.
    host::binder::unregister_module("HMZ17U");
}

TEST_P(ModelWrite, AStatementRefusedAfterTheFileIsWrittenEndsTheTraceOnce) {
    host::binder::register_routine("HMZ17U", "BCKMODW", reinterpret_cast<void*>(&bckmodw));
    ASSERT_NO_FATAL_FAILURE(with_backup());
    std::string coid, compid, first;
    std::vector<std::string> before;
    ASSERT_NO_FATAL_FAILURE(saved_once(coid, compid, first, before, "T-1"));
    // The site's exit leaves a cursor open under the name the backup's rename prepares.
    backup_exit() = {"", 0, "", [&] {
                         exec("DECLARE COMUPD1 CURSOR FOR SELECT C_NICKNAME FROM " + env_ + ".VELKA_MODEL ;");
                         exec("OPEN COMUPD1 ;");
                     }};
    prepare(coid, compid, "Second", "T-1");
    if (HasFatalFailure()) return;
    std::vector<std::string> lines;
    host::dmtrace::set_level(1);
    // The sink gets a view of the line, so each line is copied. The sink it replaces is kept to be
    // put back after the save.
    auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    int ier = 0;
    const int r = save(&ier);
    host::dmtrace::set_sink(old);
    host::dmtrace::set_level(0);
    // The stored function refers to locals of this test, so it must be gone before they are. The
    // trace sink above is put back for the same reason.
    backup_exit() = {};
    // The cursor was opened inside the save by the exit's extra step. Closing and purging it frees
    // its name for the session.
    exec("CLOSE COMUPD1 ;");
    exec("PURGE COMUPD1 ;");
    host::binder::unregister_module("HMZ17U");
    EXPECT_EQ(r, 1);
    EXPECT_NE(ier, 0);
    guerjo();
    int exits = 0;
    // Counts the lines that begin with "DMT <- " and carry this save's error code; rfind with
    // position 0 is a test for the beginning. A count of 2 would mean that the error path had
    // passed the trace's exit twice.
    for (const auto& l : lines) exits += l.rfind("DMT <- ", 0) == 0 && l.find(" ERROR " + std::to_string(ier)) != l.npos;
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(held_nickname(kModel).title, "Nick");
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
}

TEST_P(ModelWrite, TheOtherCurrentRepresentationsAreMarkedOldAndTheirListsEnded) {
    std::string coid, compid, repr;
    std::vector<std::string> stored;
    ASSERT_NO_FATAL_FAILURE(saved_once(coid, compid, repr, stored, "O-1"));
    // Two more current representations of the object, one already old, and one of another
    // component; the identifier the save gave the object may hold a quote.
    const std::string run(240, 'r');
    // The four rows differ in what decides the renaming: a short current text, one too long to
    // take the prefix whole, one already marked old, and one with another father.
    ASSERT_NO_FATAL_FAILURE(other_representation(coid, compid, "OTHER001", "model"));
    ASSERT_NO_FATAL_FAILURE(other_representation(coid, compid, "OTHER002", run + " tail"));
    ASSERT_NO_FATAL_FAILURE(other_representation(coid, compid, "OTHER003", "old.kept"));
    ASSERT_NO_FATAL_FAILURE(other_representation(coid, "ELSEWHER", "OTHER004", "model"));
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    prepare(coid, compid, "Second", "O-1");
    if (HasFatalFailure()) return;
    // Taken after the preparation and just before the save, so a difference afterwards is due to
    // the save.
    const auto lists = host::host_storage_counts().lists;
    int ier = -1;
    EXPECT_EQ(save(&ier), 0) << ier;
    std::map<std::string, std::string> repres;
    for (const auto& r : rows("$EXT_LF", {"REPRES_TYPE"}, 256, coid)) repres[r[0]] = r[1];
    EXPECT_EQ(repres["OTHER001"], "old.model");
    // The long text has 245 characters. With "old." in front it is cut to 230, so 4 for the prefix
    // leave 226 of the original, and " tail" is gone.
    EXPECT_EQ(repres["OTHER002"], "old." + run.substr(0, 226));
    // A text that already begins with "old." does not get the prefix a second time.
    EXPECT_EQ(repres["OTHER003"], "old.kept");
    EXPECT_EQ(repres["OTHER004"], "model");
    // The selection's lists are the write's to end.
    EXPECT_EQ(host::host_storage_counts().lists, lists);
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
}

TEST_P(ModelWrite, ARenamingCutShortLeavesNoStatementPreparedUnderItsName) {
    std::string coid, compid, repr;
    std::vector<std::string> stored;
    ASSERT_NO_FATAL_FAILURE(saved_once(coid, compid, repr, stored, "P-1"));
    // One row to rename keeps the count simple: the first read of its text belongs to the
    // selection and the second to the renaming, where the failure is to strike.
    ASSERT_NO_FATAL_FAILURE(other_representation(coid, compid, "OTHER001", "model"));
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    prepare(coid, compid, "Second", "P-1");
    if (HasFatalFailure()) return;
    // The selection reads the one row's text once to drop its length; the renaming reads it next.
    host::journal::fail("GUSREA", 38, 2);
    int ier = 0;
    EXPECT_EQ(save(&ier), 1);
    EXPECT_EQ(ier, 38);
    guerjo();
    // The session goes on: the name of the renaming's statement is free again.
    EXPECT_EQ(exec("PREPARE COMDDEL1 FROM UPDATE " + env_ + ".$EXT_LF SET REPRES_TYPE = ? WHERE $COID = ? ;"), 0);
    // The statement just prepared as proof holds the name in its turn and is purged again.
    exec("PURGE COMDDEL1 ;");
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
}

TEST_P(ModelWrite, AFailureOnTheWayLeavesTheStoredModelAndTheOldNickname) {
    std::string coid, compid, repr;
    std::vector<std::string> stored;
    ASSERT_NO_FATAL_FAILURE(saved_once(coid, compid, repr, stored));
    int ier = -1;
    ASSERT_EQ(held_nickname(kModel).title, "Nick");

    struct Case {
        const char* label;
        const char* routine;
        int code;
        // Which call of the routine fails, counted from the moment the failure is set. With 2 the
        // first call goes through.
        int nth = 1;
    } cases[] = {
        {"model check refused", "DMSCAN", 31},
        {"relations not written", "DMGWXM", 32},
        {"model not prepared", "GIUWRI", 33},
        {"part list not written", "DMGWAM", 34},
        // The project query failing otherwise than for want of a project: the file writer's,
        // then the one after the deferred statements.
        {"project not to be asked before the file", "PMMQEV", 36},
        {"project not to be asked after the deferred statements", "PMMQEV", 37, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The rollback at the end of each turn also undoes the preparation, so every case prepares
        // anew.
        prepare(coid, compid, "Changed");
        if (HasFatalFailure()) return;
        // Set after the preparation, so that calls the preparation makes to the same routine do
        // not use up the failure.
        host::journal::fail(c.routine, c.code, c.nth);
        EXPECT_EQ(save(&ier), 1);
        EXPECT_EQ(ier, c.code);
        guerjo();
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        // What was committed before stands; the model keeps the nickname it had.
        EXPECT_EQ(held_nickname(kModel).title, "Nick");
        const auto model = rows("VELKA_MODEL", {"C_COMPID_DATA", "C_NICKNAME"}, 20, coid);
        ASSERT_EQ(model.size(), 1u);
        EXPECT_EQ(model[0][1], repr);
        EXPECT_EQ(model[0][2], "Nick");
        // The records are compared in full, so a stored file that was partly overwritten would
        // show here even if its row were intact.
        EXPECT_EQ(long_field(coid, repr), stored);
    }
}

TEST_P(ModelWrite, AFailureAfterTheNewFileIsWrittenLeavesTheStoredFileAsItWas) {
    std::string coid, compid, repr;
    std::vector<std::string> stored;
    ASSERT_NO_FATAL_FAILURE(saved_once(coid, compid, repr, stored));
    // The model changes: the file a second save writes differs from the stored one.
    int elem = 0, ier = -1;
    const double p[3] = {5, 6, 7};
    ASSERT_EQ(host::model::make_point(*host::model::slot(kModel), p, &elem), 0);
    // Guards the test itself: if both files were equal, the comparison at the end would pass even
    // with the stored file overwritten.
    ASSERT_NE(expected_file(), stored);
    for (const char* routine : {"DMGWAM", "DMGWVM"}) {
        SCOPED_TRACE(routine);
        places_ = 0;  // the place the stored file was written to, as the object's last repository gives it
        prepare(coid, compid, "Changed");
        if (HasFatalFailure()) return;
        // Both routines run after the new file is written, so the save has to leave the old file
        // readable although a new one was already made for the same place.
        host::journal::fail(routine, 35);
        EXPECT_EQ(save(&ier), 1);
        EXPECT_EQ(ier, 35);
        guerjo();
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        const auto model = rows("VELKA_MODEL", {"C_COMPID_DATA"}, 8, coid);
        ASSERT_EQ(model.size(), 1u);
        EXPECT_EQ(model[0][1], repr);
        EXPECT_EQ(long_field(coid, repr), stored);
    }
}

TEST_P(ModelWrite, ABackupWithoutAStoredLastModificationFailsAndLeavesNoCursorBehind) {
    ASSERT_NO_FATAL_FAILURE(with_backup());
    std::string coid, compid, repr;
    std::vector<std::string> stored;
    ASSERT_NO_FATAL_FAILURE(saved_once(coid, compid, repr, stored, "C-1"));
    prepare(coid, compid, "Second", "C-1");
    if (HasFatalFailure()) return;
    // The catalogue row the backup's date is read from went meanwhile.
    qdb::Dbca ca{};
    // The row stays but gets another identifier, so a lookup by the component's own identifier
    // finds nothing. The change is not committed, and the rollback further down brings the row
    // back for the third save.
    qdb::drv::run_script("UPDATE &ENV.VELKA_MODEL SET $COMPID = 'GONE0001';\n", env_, &ca);
    ASSERT_EQ(rows("VELKA_MODEL", {}, 8, coid), (std::vector<std::vector<std::string>>{{"GONE0001"}}));
    int ier = 0;
    EXPECT_EQ(save(&ier), 1);
    EXPECT_EQ(ier, 430);  // the front end's "no more rows"
    guerjo();
    EXPECT_EQ(held_nickname(kModel).title, "Nick");
    // The session's next read through the same cursor name declares it again, and so does the
    // next save.
    EXPECT_EQ(long_field(coid, repr), stored);
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    prepare(coid, compid, "Third", "C-1");
    if (HasFatalFailure()) return;
    ier = -1;
    EXPECT_EQ(save(&ier), 0) << ier << " " << host::error_message(ier);
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
}

TEST_P(ModelWrite, AnInteractiveSaveTakesTheNicknameTheCatalogueHolds) {
    // Loaded on top of what SetUp declared, without a reset, so the long-field metadata switch is
    // still in force.
    ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\nVLKQLMA.C_NICKNAME.UPDATE LOGICAL .TRUE.\n"));
    struct Case {
        const char* label;
        unsigned char interactive;
        std::string file, title;
    } cases[] = {
        {"interactive: the catalogue's title, no file name", 1, "", "Nick"},
        {"batch: the pair remembered", 0, "DATABASE", "Remembered"},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string coid, compid;
        prepare(coid, compid, "Nick", "N-" + std::to_string(++k));
        if (HasFatalFailure()) return;
        // Replaces the pair prepare() remembered. The catalogue now gets "Nick" while the
        // remembered title is "Remembered", so the title held after the save tells which source
        // was used.
        std::string file = "DATABASE", title = pad("Remembered", 80);
        int ier = 0;
        const int remember = 3;
        ASSERT_EQ(nick(&remember, &kModel, file.data(), title.data(), &ier, 8, 80), 0);
        {
            // The switch byte is set inside the scope of the PDMODSTO block, which is left again
            // before the save is called.
            host::binder::ModuleScope in(host::binder::block_of("PDMODSTO"));
            host::set_switch_byte(host::kInteractiveSwitch, c.interactive);
        }
        ASSERT_EQ(save(&ier), 0) << ier;
        EXPECT_EQ(held_nickname(kModel).file, c.file);
        EXPECT_EQ(held_nickname(kModel).title, c.title);
    }
    // The switch is put back to 0, its batch value, so that later tests do not save interactively.
    host::binder::ModuleScope in(host::binder::block_of("PDMODSTO"));
    host::set_switch_byte(host::kInteractiveSwitch, 0);
}

TEST_P(ModelWrite, AStaleLibraryLinkTheSiteToleratesIsTold) {
    const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> parw{"PDVARVWS",
                                                                                                    "DMPARW"};
    const auto set = [&](const std::string& name, const std::string& value) {
        // The value is a big-endian 16-bit length followed by the characters, without a NUL: "YES"
        // takes 5 bytes, the length 3 and then the three letters.
        std::string v(2 + value.size(), ' ');
        host::store_be16(v.data(), std::uint16_t(value.size()));
        std::memcpy(v.data() + 2, value.data(), value.size());
        const std::string n = "0 " + name;
        const int pool = 2;
        int ier = 0;
        ASSERT_EQ(parw(&pool, n.data(), v.data(), &ier, n.size(), v.size()), 0) << ier;
    };
    const std::string stars(44, '*'), blank(44, ' ');
    // Six lines, each 44 characters wide before its line break. The inner lines are blank padded
    // to that width, so trailing blanks count in the comparison.
    const std::string box = stars + "\n" + pad(std::string(15, ' ') + "W A R N I N G", 44) + "\n" + blank + "\n" +
                            pad(std::string(5, ' ') + "Object with not up-to-date EXT_OBJ", 44) + "\n" + blank +
                            "\n" + stars + "\n";
    struct Case {
        const char *check, *version;
        bool told;
    } cases[] = {{"NO", "???", true}, {"NO", "3", false}, {"YES", "???", false}};
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.check) + " " + c.version);
        set("$CHECK_LINK", c.check);
        set("$INCOHERENT_C_VERSION", c.version);
        std::string coid, compid;
        prepare(coid, compid, "Nick", "L-" + std::to_string(++k));
        if (HasFatalFailure()) return;
        int ier = 0;
        ::testing::internal::CaptureStdout();
        const int r = save(&ier);
        // The capture ends before the result is asserted; a fatal failure in between would leave
        // the output of later tests captured.
        const std::string out = ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, 0) << ier;
        // All that the save printed is compared, so output besides the box fails the case as well.
        EXPECT_EQ(out, c.told ? box : "");
    }
    // The pool's values outlive the test and are removed, so that later saves do not meet them.
    pdtest::GlobalPool::forget("$CHECK_LINK");
    pdtest::GlobalPool::forget("$INCOHERENT_C_VERSION");
}

TEST_P(ModelWrite, AWriteThatIsNoModelWriteIsRefusedBeforeAnyView) {
    std::string coid, compid;
    prepare(coid, compid);
    if (HasFatalFailure()) return;
    // The context as a detail write leaves it.
    int kind = 0, size = 0, pos = 0, e = 0;
    ASSERT_EQ(envinq("DATMGT03", &kind, &size, &pos, &e, 8), 0);
    // Entries are 8 characters, two 4-byte words, so the byte offset is 8 * pos: position 3 gives
    // (2 * 3 - 1 + 1) * 4 = 24. The text fills its entry exactly, and no NUL is copied.
    std::memcpy(host::ensor().bytes().data() + std::size_t(2 * pos - 1 + 1) * 4, "WRTDETAI", 8);
    host::journal::record(true);
    int ier = 0;
    EXPECT_EQ(save(&ier), 1);
    EXPECT_EQ(ier, 16130);
    // The error's text names the kind of write that was found in the context.
    EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 8), "WRTDETAI");
    EXPECT_EQ(host::journal::count("DMCQOW"), 0);
    // No save has succeeded in this test, so the slot holds no nickname although prepare()
    // remembered one.
    EXPECT_EQ(held_nickname(kModel).title, "");
    guerjo();
}

// Each test runs once for every dialect listed, and the function gives the readable end of its
// name, Sqlite or Postgres, in place of an index.
INSTANTIATE_TEST_SUITE_P(Backends, ModelWrite, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         [](const auto& i) { return i.param == qdbtest::Dialect::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
