// Debug dumps of the entity store and the dictionaries, and saves from the debugger.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kxelib/ddf/ddf_dbg.h"
#include "kxelib/mda/tests/debug_fixture.h"

namespace {
using namespace tst;

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Tests build entities with Make, NewPoint or NewCurve, call a dump routine, and compare what
// Debug() returns. Debug() also swaps in a fresh scratch file, so each call yields just the text
// since the previous one; a test must fetch or discard earlier output before checking the next
// dump. The dictionary dumps and the save messages go to stdout and stderr instead, and are caught
// with gtest's capture functions.
class DebugDumps : public DebugTest {
  protected:
    // A curve of n coefficients: a grid of n rows of n + 1 doubles, grid[r][k] = 10 r + k.
    MDA_PTR NewCurve(int model, int n) {
        // An ASSERT that fails inside the fill function returns from the lambda alone; Make still
        // unlocks the entity and hands back its handle.
        return Make<Curve>(model, kCurve, [&](Curve* c, MDA_PTR) {
            // The count has to be set before the allocating walk, which sizes the curve's arrays
            // from it: n = 2 gives a grid of 2 rows by 3 columns. Only after the walk may grid be
            // written.
            c->ncoef = n;
            ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, c, NoOp), 0);
            for (int r = 0; r < n; ++r)
                for (int k = 0; k <= n; ++k) c->grid[r][k] = 10.0 * r + k;
            // The name gets a block of its own attached to the entity; it is the fifth block that
            // the memory block test counts.
            ASSERT_EQ(mda_Strdup(0, c, "arc", &c->name), 0);
            std::snprintf(c->label, sizeof c->label, "L1");
        });
    }
    static std::string Tf(MDA_TF tf) { return Printed("%<TF>", tf); }
    // A file that does not exist reads as an empty string, so counting records in it gives 0
    // instead of an error.
    std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(DebugDumps, NullArgumentsPrintNothing) {
    NewModel();
    // The save calls below receive a usable path, so the final check shows that the null model,
    // entity or list stopped them, not a bad file name.
    const std::string file = tmp_ + "/none.sav";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(mda_DbgDumpDirEntry(0, 0), 0);
    EXPECT_EQ(mda_DbgDumpCache(0, 0), 0);
    EXPECT_EQ(mda_DbgDumpLocks(0, 0), 0);
    EXPECT_EQ(mda_DbgDumpEntity(0, 0), 0);
    EXPECT_EQ(mda_DbgDumpModel(0, 0), 0);
    EXPECT_EQ(mda_DbgDumpMBlocks(0, nullptr), 0);
    EXPECT_EQ(mda_DbgDumpTols(0, 0), 0);
    EXPECT_EQ(mda_DbgTraverseEntity(0, 0), 0);
    EXPECT_EQ(mda_DbgSaveModel(0, file.c_str(), 0), 0);
    EXPECT_EQ(mda_DbgSaveEntity(0, file.c_str(), 0), 0);
    EXPECT_EQ(mda_DbgSaveEntities(0, file.c_str(), nullptr), 0);
    EXPECT_EQ(mda_DbgEditEntity(0, 0), 0);
    EXPECT_EQ(ddf_DbgDumpField(0, nullptr), 0);
    EXPECT_EQ(ddf_DbgDumpEntityFields(0, DDF_NO_TF), 0);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Debug(), "");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(DebugDumps, DirectoryEntryInEveryState) {
    const int paged = NewModel();
    const MDA_PTR p = NewPoint(paged);
    MDA_DIR_ENTRY* e = Entry(p);
    char mloc[32];
    // The text repeats the dump's own "0x%p". Where %p already writes a 0x prefix, as glibc does,
    // the prefix appears twice, and a null pointer reads 0x(nil).
    std::snprintf(mloc, sizeof mloc, "0x%p", e->Mloc);
    ASSERT_NE(e->Dloc, kMdaNotWritten);
    const std::string head = "#" + std::to_string(paged) +
                             ":1\n   TF:          1:0\n   Mloc:        " + mloc +
                             "\n   Dloc:        ";
    char dloc[32];
    std::snprintf(dloc, sizeof dloc, "%#lx", static_cast<unsigned long>(e->Dloc));
    // The loop below overwrites the live directory entry, so the real status is kept here and put
    // back before the store works with this entity again.
    const std::uint32_t status = e->status;
    struct StatusCase {
        std::uint32_t status;
        const char* text;
    };
    // Flags print in a fixed order, each followed by two spaces, but DELETED suppresses the
    // others: the third case also has INCACHE and NEW set, and neither is shown. The low byte is
    // the slot number, so the last case prints cache entry 5, with the count of 2 placed above the
    // flags giving its lock count.
    const StatusCase cases[] = {
        {0, ""},
        {MDA_INCACHE | 3, "INCACHE  "},
        {MDA_DELETED | MDA_INCACHE | MDA_NEW, "DELETED"},
        {MDA_INCACHE | MDA_RWLOCK | MDA_MODIFIED | MDA_RESERVED | MDA_INVALID | MDA_NEW |
             (2u << kMdaLockShift) | 5,
         "INCACHE  RWLOCK  MODIFIED  RESERVED  INVALID  NEW  "},
    };
    for (const StatusCase& c : cases) {
        e->status = c.status;
        EXPECT_EQ(mda_DbgDumpDirEntry(0, p), 0);
        EXPECT_EQ(Debug(), head + dloc + "\n   Status:      " + c.text +
                               "\n   Cache Entry: " + std::to_string(c.status & 0xFF) +
                               "\n   Lock Count:  " + std::to_string(mda_LockCount(c.status)) +
                               "\n\n");
    }
    e->status = status;
    // A negative type or form prints signed; a paged entity never written prints so.
    void* entity = nullptr;
    MDA_PTR q = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, paged, kPoint, &entity, &q), 0);
    const MDA_TF tf = Entry(q)->TF;
    // Each half is read as a signed 16-bit number: 0xFFFE is -2 and 0xFFFD is -3.
    Entry(q)->TF = ddf_MakeTF(0xFFFE, 0xFFFD);
    mda_DbgDumpDirEntry(0, q);
    // The true type and form must be back before the unlock below, which hands the entity to the
    // store again.
    Entry(q)->TF = tf;
    std::string out = Debug();
    EXPECT_NE(out.find("   TF:          -2:-3\n"), std::string::npos) << out;
    EXPECT_NE(out.find("   Dloc:        Not written\n"), std::string::npos) << out;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, q);
    // A memory-only model's saved copy is an address.
    const int memory = NewModel(MDA_MEMORY_ONLY);
    const MDA_PTR m = NewPoint(memory);
    std::snprintf(dloc, sizeof dloc, "Memory:%#lx", static_cast<unsigned long>(Entry(m)->Dloc));
    mda_DbgDumpDirEntry(0, m);
    out = Debug();
    EXPECT_NE(out.find(std::string("   Dloc:        ") + dloc + "\n"), std::string::npos) << out;
    // A handle that names no entry is refused.
    EXPECT_EQ(mda_DbgDumpDirEntry(0, mda_MakePtr(paged, 999)), 0);
    // Only the "#" that opens an entry is ruled out; a message about the bad handle may still be
    // printed.
    EXPECT_EQ(Debug().find("#"), std::string::npos);
}

TEST_F(DebugDumps, CacheListsTheSlotsInUse) {
    const int model = NewModel();
    const MDA_PTR a = NewPoint(model);
    const MDA_PTR b = NewPoint(model);
    ASSERT_TRUE(Entry(a)->status & MDA_INCACHE);
    ASSERT_TRUE(Entry(b)->status & MDA_INCACHE);
    // The single-entry dumps are taken first and reused as expected text, so this test checks just
    // the framing, order and totals of the cache listing.
    mda_DbgDumpDirEntry(0, a);
    const std::string entry_a = Debug();
    mda_DbgDumpDirEntry(0, b);
    const std::string entry_b = Debug();
    EXPECT_EQ(mda_DbgDumpCache(0, model), 0);
    const auto slot = [&](MDA_PTR p) { return std::to_string(Entry(p)->status & MDA_SLOT_MASK); };
    const std::string m = std::to_string(model);
    std::string expected = "Cache Entry " + slot(a) + ", db_ptr #" + m + ":1\n" + entry_a +
                           "Cache Entry " + slot(b) + ", db_ptr #" + m + ":2\n" + entry_b;
    // The listing runs by slot number, not by entity number. If a sits in slot 5 and b in slot 2,
    // b's entry comes first, so the expected text is rebuilt in that order.
    if (Entry(a)->status % 256 > Entry(b)->status % 256)
        expected = "Cache Entry " + slot(b) + ", db_ptr #" + m + ":2\n" + entry_b + "Cache Entry " +
                   slot(a) + ", db_ptr #" + m + ":1\n" + entry_a;
    EXPECT_EQ(Debug(), expected + "\n\nCache size = 32 entries, 2 in use\n");

    const int memory = NewModel(MDA_MEMORY_ONLY);
    NewPoint(memory);
    EXPECT_EQ(mda_DbgDumpCache(0, memory), 0);
    // A memory-only model has no cache slots, so its point is not listed and both totals are 0.
    EXPECT_EQ(Debug(), "\n\nCache size = 0 entries, 0 in use\n");
    // No model was opened here under number 40. The dump reports that in a message and still
    // returns 0, unlike mda_DbgSaveModel, which returns MDA_INVALID_MODEL.
    EXPECT_EQ(mda_DbgDumpCache(0, 40), 0);
    EXPECT_NE(Debug().find("Invalid model number specified."), std::string::npos);
}

TEST_F(DebugDumps, LocksInEntityOrder) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    const MDA_PTR a = NewPoint(model);
    NewPoint(model);
    const MDA_PTR c = NewPoint(model);
    void* e = nullptr;
    // The third point is locked before the first, so a listing in locking order would fail. The
    // second stays unlocked and must not appear.
    ASSERT_EQ(mda_LockEntity(0, c, &e), 0);
    ASSERT_EQ(mda_LockEntity(0, a, &e), 0);
    mda_DbgDumpDirEntry(0, a);
    mda_DbgDumpDirEntry(0, c);
    // Both entries are dumped after the locks are taken, so the expected text already carries
    // their lock counts.
    const std::string expected = Debug();
    EXPECT_EQ(mda_DbgDumpLocks(0, model), 0);
    EXPECT_EQ(Debug(), expected);
    mda_UnlockEntity(0, a);
    mda_UnlockEntity(0, c);
}

TEST_F(DebugDumps, EntityDumpShowsHeaderFieldsAndParents) {
    const int model = NewModel(0, true);
    const MDA_PTR child = NewPoint(model);
    // The model keeps back pointers, and NewPoint records the new point as a parent of child. That
    // record is what yields the "referenced 1 time(s)" section in the child's dump below.
    const MDA_PTR parent = NewPoint(model, child);
    EXPECT_EQ(mda_DbgDumpEntity(0, parent), 0);
    EXPECT_EQ(Debug(),
              "db_ptr " + Ptr(parent) + "\norig db_ptr " + Ptr(parent) + "\nTF " + Tf(kPoint) +
                  " (tst_point, \"\")\nxyz[0] = " + Format("%#.16g", kXyz[0]) +
                  "\nxyz[1] = " + Format("%#.16g", -2.5) + "\nxyz[2] = " + Format("%#.16g", 0.125) +
                  "\ntag = 7\nref = " + Ptr(child) + "\n");
    EXPECT_EQ(mda_DbgDumpEntity(0, child), 0);
    const std::string out = Debug();
    EXPECT_NE(
        out.find("ref = NULL\n\nEntity is referenced 1 time(s) by:\n   " + Ptr(parent) + "\n"),
        std::string::npos)
        << out;
    // The dump writes the entity back and leaves it unlocked.
    EXPECT_EQ(Locks(child), 0u);
}

TEST_F(DebugDumps, ArrayElementsCarryTheirSubscripts) {
    const int model = NewModel();
    const MDA_PTR c = NewCurve(model, 2);
    EXPECT_EQ(mda_DbgDumpEntity(0, c), 0);
    const std::string out = Debug();
    std::string grid;
    // The last subscript runs fastest: grid[0][0] to grid[0][2] hold 0, 1, 2 and grid[1][0] to
    // grid[1][2] hold 10, 11, 12.
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 3; ++k)
            grid += "grid[" + std::to_string(r) + "][" + std::to_string(k) +
                    "] = " + Format("%#.16g", 10.0 * r + k) + "\n";
    // NewCurve does not set flags, so the 5 is what allocation with MDA_DEFAULTS left there.
    EXPECT_NE(out.find("\nrefs[0] = NULL\nrefs[1] = NULL\n" + grid + "flags = 5\nlabel = L1\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\nncoef = 2\ncoefs[0] = "), std::string::npos) << out;
    EXPECT_NE(out.find("\ncoefs[7] = "), std::string::npos) << out;
    EXPECT_NE(out.find("\nname = arc\n"), std::string::npos) << out;
    // A model dump is every live entity's dump, each followed by two line feeds.
    const MDA_PTR p = NewPoint(model);
    mda_DbgDumpEntity(0, p);
    const std::string point = Debug();
    EXPECT_EQ(mda_DbgDumpModel(0, model), 0);
    // The curve was created before the point, so its dump comes first.
    EXPECT_EQ(Debug(), out + "\n\n" + point + "\n\n");
}

TEST_F(DebugDumps, UnsizedStructureArrayAndUnionMembers) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    const MDA_PTR p = Make<Bag>(model, kBag, [](Bag* b, MDA_PTR) {
        // Nothing here stores the number of elements, yet the dump must print exactly the three
        // that were allocated. Elements 0 and 1 are not assigned, so the zeros expected for them
        // rely on mda_Malloc returning cleared memory.
        ASSERT_EQ(mda_Malloc(0, b, 3 * sizeof(double), &b->vals), 0);
        b->vals[2] = 1.5;
    });
    EXPECT_EQ(mda_DbgDumpEntity(0, p), 0);
    const std::string out = Debug();
    EXPECT_NE(out.find("zvals[0] = " + Format("%#.16g", 0.0) + "\nzvals[1] = " +
                       Format("%#.16g", 0.0) + "\nzvals[2] = " + Format("%#.16g", 1.5) + "\n"),
              std::string::npos)
        << out;
}

TEST_F(DebugDumps, DeletedEntityGivesOneLine) {
    const int model = NewModel();
    const MDA_PTR p = NewPoint(model);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    // Deletion happens through the unlock, so the entity must be locked first. The handle stays
    // usable for asking about the entity, and the three debug routines below answer it with the
    // same line.
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_DELETE, p), 0);
    const std::string line = "Entity " + Ptr(p) + " has been deleted.\n";
    EXPECT_EQ(mda_DbgDumpEntity(0, p), 0);
    EXPECT_EQ(Debug(), line);
    EXPECT_EQ(mda_DbgTraverseEntity(0, p), 0);
    EXPECT_EQ(Debug(), line);
    EXPECT_EQ(mda_DbgEditEntity(0, p), 0);
    EXPECT_EQ(Debug(), line);
}

TEST_F(DebugDumps, WalkListingNumbersEveryVisit) {
    const int model = NewModel();
    const MDA_PTR p = NewPoint(model);
    EXPECT_EQ(mda_DbgTraverseEntity(0, p), 0);
    std::istringstream lines(Debug());
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // The walk visits xyz once as an array of 3, then tag, ref and the closing endent record,
    // which makes four lines.
    ASSERT_EQ(got.size(), 4u);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
    // the rest of the line holds addresses that change between runs.
    EXPECT_EQ(got[0].rfind("1: cnt=3, double xyz, fld=0x", 0), 0u) << got[0];
    EXPECT_EQ(got[1].rfind("2: cnt=1, int tag, fld=", 0), 0u) << got[1];
    EXPECT_EQ(got[2].rfind("3: cnt=1, ptr ref, fld=", 0), 0u) << got[2];
    EXPECT_EQ(got[3].rfind("4: cnt=0, endent **No name**, fld=(nil), data=(nil), taddr=", 0), 0u)
        << got[3];
    // The counter starts again with every listing.
    mda_DbgTraverseEntity(0, p);
    EXPECT_EQ(Debug().rfind("1: cnt=3", 0), 0u);
}

TEST_F(DebugDumps, MemoryBlockChainAndAWrongReference) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    const MDA_PTR p = NewCurve(model, 2);
    void* e = nullptr;
    // The block dump takes the structure's address, not its handle, so the lock is held until the
    // end of the test to keep that address valid.
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    auto* c = static_cast<Curve*>(e);
    EXPECT_EQ(mda_DbgDumpMBlocks(0, c), 0);
    std::string out = Debug();
    MDA_MBLOCK* first = mda__Block(c);
    char line[200];
    std::snprintf(line, sizeof line, "Block 0 @ 0x%p,  type 1,  size %ld:\n   next block at 0x%p\n",
                  static_cast<void*>(first), static_cast<long>(first->size),
                  static_cast<void*>(first->next));
    EXPECT_EQ(out.rfind(line, 0), 0u) << out;
    EXPECT_NE(out.find(",  type 2,  size "), std::string::npos) << out;
    EXPECT_NE(out.find(",  dims [2][3]:\n"), std::string::npos) << out;
    // The capital B and the space matter: "next block at" and "MBlocks:" do not match, so each
    // block counts once.
    EXPECT_EQ(Count(out, "Block "), 5u) << out;  // the entity, coefs, refs, grid and name
    long total = 0;
    for (MDA_MBLOCK* b = first; b != nullptr; b = b->next) total += b->size;
    EXPECT_NE(out.find("\n\nTotal size of MBlocks: " + std::to_string(total) + "\n\n"),
              std::string::npos);
    EXPECT_EQ(out.find("Warning"), std::string::npos) << out;

    char* name = c->name;
    // The name's block stays in the chain while the field that should point at it is null. The
    // dump compares the two and returns MDA_DBG_BADMEMREF. The pointer is put back before the next
    // damage, so each case has one cause.
    c->name = nullptr;
    EXPECT_EQ(mda_DbgDumpMBlocks(0, c), MDA_DBG_BADMEMREF);
    out = Debug();
    EXPECT_NE(out.find(" (->0x(nil))  <- Warning: Incorrect reference\n\n"), std::string::npos)
        << out;
    c->name = name;
    // Damages the header of the second block. The dump prints Block 1 with a warning and stops
    // there, since the link to the next block lies in that same header; the return value is still
    // 0.
    first->next->magic[1] = '?';
    EXPECT_EQ(mda_DbgDumpMBlocks(0, c), 0);
    out = Debug();
    EXPECT_NE(out.find("Block 1 @ "), std::string::npos) << out;
    EXPECT_NE(out.find("  <- Warning: Bad MBlock header:\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Block 2 @ "), std::string::npos) << out;
    // The header must be whole again before the entity is unlocked and the model torn down.
    first->next->magic[1] = 'B';
    mda_UnlockEntity(0, p);
}

TEST_F(DebugDumps, TolerancesInNameOrder) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    // Set in reverse order of name, so a listing in order of entry would fail.
    mda_SetTol2(model, "zeta", 2.5);
    mda_SetTol2(model, "alpha", 0.001);
    EXPECT_EQ(mda_DbgDumpTols(0, model), 0);
    EXPECT_EQ(Debug(), "alpha = 0.001\nzeta = 2.5\n\n\n");
}

TEST_F(DebugDumps, SaveListedEntities) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    std::vector<MDA_PTR> points;
    // These points refer to nothing. Saving an entity also writes what it reaches, so the number
    // of records in the file equals the number of handles accepted.
    for (int i = 0; i < 40; ++i) points.push_back(NewPoint(model));
    const std::string file = tmp_ + "/list.sav";
    struct ListCase {
        std::string text;
        KXX_CODE expected;
        std::size_t saved;
        std::string error;
    };
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%x", points[0]);
    std::string many;
    // One handle more than the 32 a list may hold.
    for (int i = 0; i < 33; ++i) many += std::to_string(points[i]) + " ";
    const std::string invalid = std::to_string(mda_MakePtr(model, 999));
    // Handles may be hexadecimal or decimal, split by spaces or commas, and empty places between
    // commas are skipped. Text that is no number ends the list: in "junk 7" the 7 is not tried,
    // and one point is saved. A well-formed handle that names no entity is reported and passed
    // over, so the one after it is still saved. None of these cases changes the return value from
    // 0.
    const std::vector<ListCase> cases = {
        {std::string(hex) + ", " + std::to_string(points[1]) + " ,," + std::to_string(points[2]), 0,
         3, ""},
        {many, 0, 32, "Warning:  Only first 32 pointers will be saved"},
        {std::to_string(points[3]) + " junk 7", 0, 1, "Error decoding pointer: junk 7\n"},
        {invalid + "," + std::to_string(points[4]), 0, 1,
         "Invalid pointer " + Ptr(mda_MakePtr(model, 999)) + "\n"},
        {" , ", 0, 0, ""},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, a case that saves nothing would count the records of the case before it.
        std::filesystem::remove(file);
        testing::internal::CaptureStderr();
        EXPECT_EQ(mda_DbgSaveEntities(0, file.c_str(), c.text.c_str()), c.expected);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error);
        EXPECT_EQ(Count(Slurp(file), "= tst_point("), c.saved);
    }
    // A model save replaces the file; a model not in use is refused.
    EXPECT_EQ(mda_DbgSaveModel(0, file.c_str(), model), 0);
    EXPECT_EQ(Count(Slurp(file), "= tst_point("), 40u);
    EXPECT_EQ(mda_DbgSaveEntity(0, file.c_str(), points[5]), 0);
    // One record after the 40 of the model save shows that the entity save replaced the file too,
    // and did not append.
    EXPECT_EQ(Count(Slurp(file), "= tst_point("), 1u);
    // Drops whatever the saves printed, so the loop below sees just its own messages.
    Debug();
    for (int bad : {65, model + 1}) {
        EXPECT_EQ(mda_DbgSaveModel(0, file.c_str(), bad), MDA_INVALID_MODEL);
        EXPECT_NE(Debug().find("Invalid model number specified."), std::string::npos);
    }
}

TEST_F(DebugDumps, DictionaryFieldRecords) {
    // The current dictionary is a global, so it must be restored at the end. The checks in this
    // test are EXPECTs because a failed ASSERT would return early and leave kDict in place for
    // later tests.
    const DDF* saved = ddf__Current;
    ddf__Current = &kDict;
    // Cached lookups by type and form belong to the dictionary that was current, so the cache is
    // cleared after each switch, here and at the end.
    ddf__ClearTFCache();
    // fld_indices gives the place in fld_data where a type's fields begin; the curve's first field
    // is ncoef, and grid lies five records after it.
    const DDF_FIELD* curve = kDict.fld_data + kDict.fld_indices[kCurveTfi];
    const DDF_FIELD* grid = curve + 5;
    const DDF_FIELD* faces = kDict.fld_data + kFaces;
    const DDF_FIELD* sub = kDict.fld_data + kSubRec;
    // These dumps write to stdout, not to the store's debug stream, so Debug() would not see them.
    auto dump = [](const DDF_FIELD* f) {
        testing::internal::CaptureStdout();
        ddf_DbgDumpField(0, f);
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    };
    auto addr = [](const void* p) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", p);
        return std::string(text);
    };
    EXPECT_EQ(dump(grid), "double grid (\"\")\n   Address: " + addr(grid) +
                              "\n   Modifiers:\n   Flags:  ARRAY  VARIABLE\n   Field #: 0  NDims: 2"
                              "   Offset: " +
                              std::to_string(grid->offset) + "  Default value key:  0\n");
    // The meaning of key and count depends on the kind of field: key is the default value key for
    // grid but the structure size for faces, and count is a number of bytes for the subentity.
    EXPECT_EQ(dump(faces),
              "struct faces (\"\")\n   Address: " + addr(faces) +
                  "\n   Modifiers:\n   Flags:  ARRAY  PTRFIXED\n   Field #: 0  NDims: 1"
                  "   Offset: " +
                  std::to_string(faces->offset) + "  Structure size:  " +
                  std::to_string(faces->key) + "\n   # of fields to endstruct:  4\n");
    EXPECT_EQ(dump(sub), "subent sub (\"\")\n   Address: " + addr(sub) +
                             "\n   Modifiers:\n   Flags:\n   Field #: 0  NDims: 0   Offset: " +
                             std::to_string(sub->offset) +
                             "  Subentity form:  0\n   # of bytes in subent:  " +
                             std::to_string(sub->count) + "\n");
    const std::string count = dump(curve);
    EXPECT_NE(count.find("count ncoef (\"\")"), std::string::npos) << count;
    EXPECT_NE(count.find("  # of referencing fields:  0\n"), std::string::npos) << count;
    // A changed copy is dumped, so kDict itself stays as it was. The name index of -1 stands for a
    // field without a name.
    DDF_FIELD odd = *curve;
    odd.name_index = -1;
    odd.modifiers = DDF_MOD_ATTR | DDF_MOD_RANGE | DDF_MOD_METHOD;
    odd.flags = DDF_REFANY | DDF_UNSIZED;
    const std::string unnamed = dump(&odd);
    EXPECT_EQ(unnamed.rfind("count **Field not named** (\"\")\n", 0), 0u) << unnamed;
    EXPECT_NE(unnamed.find("   Modifiers:  ATTR  RANGE  METHOD\n   Flags:  REFANY  UNSIZED\n"),
              std::string::npos)
        << unnamed;

    testing::internal::CaptureStdout();
    EXPECT_EQ(ddf_DbgDumpEntityFields(0, kPoint), 0);
    std::fflush(stdout);
    const std::string point = testing::internal::GetCapturedStdout();
    // Three fields and the closing endent record, the same four that the walk listing visits.
    EXPECT_EQ(Count(point, "   Address: "), 4u);
    EXPECT_EQ(point.rfind("double xyz", 0), 0u) << point;
    EXPECT_NE(point.find("endent **Field not named**"), std::string::npos) << point;
    EXPECT_NE(point.find("fld_methods index:  -1\n"), std::string::npos) << point;
    ddf__Current = saved;
    ddf__ClearTFCache();
}

}  // namespace
