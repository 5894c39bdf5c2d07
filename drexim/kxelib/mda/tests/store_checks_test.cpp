// Consistency checks of the entity store: back pointers against the references held, memory
// block chains, and entities' paged copies, each on deliberately damaged models.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kxelib/mda/tests/debug_fixture.h"

namespace {
using namespace tst;

// Fixture shared by the checks below. Its helpers build a curve, change it under a write lock, and
// spell a pointer as the reports do. The tests then run a check and compare both its return code
// and the text taken from Debug(), which yields only what was printed since its previous call.
// That is why a bare Debug() often stands before a check: it drops text left by the setup.
class StoreChecks : public DebugTest {
  public:
    // A curve of two coefficients whose two references are set by `set`.
    MDA_PTR NewCurve(int model, const std::function<void(Curve*, MDA_PTR)>& set) {
        // The callback gets the entity's own MDA_PTR as well, because mda_AddPtr needs the
        // parent's pointer to record a reference. `set` runs last, when the curve already has its
        // array and name.
        return Make<Curve>(model, kCurve, [&](Curve* c, MDA_PTR self) {
            c->ncoef = 2;
            // The walk allocates the coefficient array, so ncoef has to be set before it.
            ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, c, NoOp), 0);
            ASSERT_EQ(mda_Strdup(0, c, "curve", &c->name), 0);
            set(c, self);
        });
    }
    // Runs `change` on the locked entity and unlocks it as modified.
    template <typename T>
    void Change(MDA_PTR p, const std::function<void(T*)>& change) {
        // T can't be deduced from a lambda, so callers name it, as in Change<Curve>. A failed
        // ASSERT leaves only this helper, before `change` could run on a null entity, and the
        // calling test goes on.
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
        change(static_cast<T*>(e));
        ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    }
    // Spells a pointer as model and entity number: entity 3 of model 1 gives "#1:3".
    static std::string Num(MDA_PTR p) {
        return "#" + std::to_string(mda_PtrModel(p)) + ":" + std::to_string(mda_PtrNumber(p));
    }
};

// Each case builds a parent and a child and damages (or not) the bookkeeping between them.
struct BackPtrCase {
    const char* name;
    // Returns the parent; `child` is a point of the same model.
    std::function<MDA_PTR(StoreChecks&, int model, MDA_PTR child)> build;
    KXX_CODE expected;
    std::vector<std::string> lines;  // after the "Inconsistencies" line; {"parent"} stands for it
};

TEST_F(StoreChecks, BackPointerCheckFindsEachKindOfDamage) {
    const std::vector<BackPtrCase> cases = {
        {"recorded through mda_AddPtr",
         [](StoreChecks& t, int model, MDA_PTR child) {
             // mda_AddPtr stores the child in the slot and also records the parent, so references
             // and records agree.
             return t.NewCurve(model, [&](Curve* c, MDA_PTR self) {
                 ASSERT_EQ(mda_AddPtr(self, child, &c->refs[0]), 0);
             });
         },
         0,
         {}},
        {"stored directly",
         [](StoreChecks& t, int model, MDA_PTR child) {
             // A plain assignment leaves a reference with no record, which the check reports as a
             // missing add.
             return t.NewCurve(model, [&](Curve* c, MDA_PTR) { c->refs[0] = child; });
         },
         MDA_BAD_BACKPTRS,
         {"   mda_Add/ModifyPtr was not called from parent "}},
        {"cleared directly",
         [](StoreChecks& t, int model, MDA_PTR child) {
             const MDA_PTR p = t.NewCurve(model, [&](Curve* c, MDA_PTR self) {
                 ASSERT_EQ(mda_AddPtr(self, child, &c->refs[1]), 0);
             });
             // Here the record made by mda_AddPtr outlives the reference, the opposite mismatch,
             // reported as a missing delete.
             t.Change<Curve>(p, [](Curve* c) { c->refs[1] = 0; });
             return p;
         },
         MDA_BAD_BACKPTRS,
         {"   mda_Delete/ModifyPtr was not called from parent "}},
        {"referenced twice, recorded twice",
         [](StoreChecks& t, int model, MDA_PTR child) {
             // Records are counted per reference, not per parent: two slots holding the same child
             // need two records.
             return t.NewCurve(model, [&](Curve* c, MDA_PTR self) {
                 ASSERT_EQ(mda_AddPtr(self, child, &c->refs[0]), 0);
                 ASSERT_EQ(mda_AddPtr(self, child, &c->refs[1]), 0);
             });
         },
         0,
         {}},
        {"referenced twice, recorded once",
         [](StoreChecks& t, int model, MDA_PTR child) {
             return t.NewCurve(model, [&](Curve* c, MDA_PTR self) {
                 ASSERT_EQ(mda_AddPtr(self, child, &c->refs[0]), 0);
                 // Two references now stand against one record. The parent is known to the child,
                 // yet the count is one short, so an add is reported.
                 c->refs[1] = child;
             });
         },
         MDA_BAD_BACKPTRS,
         {"   mda_Add/ModifyPtr was not called from parent "}},
    };
    for (const BackPtrCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new model that keeps back pointers, so damage from one case can't show
        // up in the next.
        const int model = NewModel(MDA_MEMORY_ONLY, true);
        const MDA_PTR child = NewPoint(model);
        const MDA_PTR parent = c.build(*this, model, child);
        // Taken before the check, to be compared with the list the check leaves behind.
        const std::vector<MDA_PTR> recorded = Parents(child);
        Debug();
        EXPECT_EQ(mda_DbgCheckBackPtrs(0, model), c.expected);
        std::string expected;
        // A clean case expects no text at all, not even the heading. With child #1:1 and parent
        // #1:2, "stored directly" expects "Inconsistencies in references to #1:1:" and then "
        // mda_Add/ModifyPtr was not called from parent #1:2."
        if (!c.lines.empty()) expected = "Inconsistencies in references to " + Num(child) + ":\n";
        for (const std::string& line : c.lines) expected += line + Num(parent) + ".\n";
        EXPECT_EQ(Debug(), expected);
        // The check puts back what was recorded.
        EXPECT_EQ(Parents(child), recorded);
        // The check must also leave the model's back pointer flag set.
        EXPECT_EQ(mda__Model[model].backptrs, 1);
        mda_FreeModel(0, model);
    }
}

TEST_F(StoreChecks, RepairedModelChecksClean) {
    const int model = NewModel(MDA_MEMORY_ONLY, true);
    const MDA_PTR child = NewPoint(model);
    const MDA_PTR parent = NewCurve(model, [&](Curve* c, MDA_PTR) { c->refs[0] = child; });
    EXPECT_EQ(mda_DbgCheckBackPtrs(0, model), MDA_BAD_BACKPTRS);
    // The slot argument is null because refs[0] already holds the child; only the missing record
    // is added. One reference then matches one record, and the second check passes.
    ASSERT_EQ(mda_AddPtr(parent, child, nullptr), 0);
    Debug();
    EXPECT_EQ(mda_DbgCheckBackPtrs(0, model), 0);
    EXPECT_EQ(Debug(), "");
}

TEST_F(StoreChecks, ModelsWithoutBackPointers) {
    const int plain = NewModel(MDA_MEMORY_ONLY, false);
    const int kept = NewModel(MDA_MEMORY_ONLY, true);
    const MDA_PTR child = NewPoint(plain);
    const MDA_PTR parent = NewCurve(plain, [&](Curve* c, MDA_PTR) { c->refs[0] = child; });
    // Checked alone, a model without back pointers gets a note and success, although its curve
    // holds an unrecorded reference.
    EXPECT_EQ(mda_DbgCheckBackPtrs(0, plain), 0);
    EXPECT_EQ(Debug(), "No backpointer information in model.\n");
    // Checked with every model, its references are reported as not recorded.
    EXPECT_EQ(mda_DbgCheckBackPtrs(MDA_ALL_MODELS, kept), MDA_BAD_BACKPTRS);
    EXPECT_EQ(Debug(), "Inconsistencies in references to " + Num(child) +
                           ":\n   mda_Add/ModifyPtr was not called from parent " + Num(parent) +
                           ".\n");
    // The wider check must not turn back pointers on: the model ends with no table and its flag
    // still 0.
    EXPECT_EQ(mda__Model[plain].backptr_table, nullptr);
    EXPECT_EQ(mda__Model[plain].backptrs, 0);
}

TEST_F(StoreChecks, AllModelsPrintsALinePerModelAndKeepsTheFirstFailure) {
    const int model = NewModel(MDA_MEMORY_ONLY, true);
    const MDA_PTR child = NewPoint(model);
    // The unrecorded reference gives model 1 its failure.
    NewCurve(model, [&](Curve* c, MDA_PTR) { c->refs[0] = child; });
    const MDA_PTR doomed = NewPoint(model);
    void* e = nullptr;
    // Deleting goes through an unlock, so the point is locked first. It supplies the "1 deleted"
    // in the expected line, while the child and the curve remain as the "2 ents".
    ASSERT_EQ(mda_LockEntity(0, doomed, &e), 0);
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_DELETE, doomed), 0);
    // Left locked during the check, to supply the "1 locked".
    ASSERT_EQ(mda_LockEntity(0, child, &e), 0);
    // Fill the model table up to model 64; those models have no name.
    for (int m = 2; m <= kMdaMaxModels; ++m) {
        MDA_MODEL_INFO info = Info(false);
        info.name[0] = '\0';
        int number = 0;
        ASSERT_EQ(mda_AllocateModel(MDA_MEMORY_ONLY, &info, &number), 0);
    }
    Debug();
    // Model 1 fails and the 63 models after it pass; the result must still be the failure from
    // model 1.
    EXPECT_EQ(mda_DbgCheckAllModels(MDA_DBG_PRINT_MODELS), MDA_BAD_BACKPTRS);
    const std::string out = Debug();
    // rfind with position 0 can match only at the very start, so this asserts a prefix and the
    // later models' lines don't matter.
    EXPECT_EQ(out.rfind("Checking model 1 \"test\" (2 ents, 1 deleted, 1 locked)\n"
                        "Inconsistencies in references to " +
                            Num(child) + ":\n",
                        0),
              0u)
        << out;
    EXPECT_EQ(Count(out, "Checking model "), 64u);
    EXPECT_NE(out.find("Checking model 64 \"*** Not Named ***\" (0 ents, 0 deleted, 0 locked)\n"
                       "No backpointer information in model.\n"),
              std::string::npos);
    mda_UnlockEntity(0, child);
    // MDA_DBG_NOTHING overrides the print flag too: no model line appears, and the damage still
    // present in model 1 isn't reported.
    EXPECT_EQ(mda_DbgCheckAllModels(MDA_DBG_NOTHING | MDA_DBG_PRINT_MODELS), 0);
    EXPECT_EQ(Debug(), "");
}

// Zero, or a null entity, means nothing to check and succeeds silently, while other numbers
// without a model are errors.
TEST_F(StoreChecks, ModelNumbersOutsideTheTable) {
    EXPECT_EQ(mda_DbgCheckModel(0, 0), 0);
    EXPECT_EQ(mda_DbgCheckBackPtrs(0, 0), 0);
    EXPECT_EQ(mda_DbgGetLockedCount(0, 0), 0);
    EXPECT_EQ(mda_DbgCheckEntity(0), 0);
    EXPECT_EQ(mda__DbgCheckEntityDBlocks(0, 0), 0);
    EXPECT_EQ(mda__DbgCheckEntityMBlocks(0, nullptr), 0);
    EXPECT_EQ(Debug(), "");
    // 5 fits the table but has no model here, 65 is one past the last model, and -1 is negative.
    for (int bad : {5, 65, -1}) {
        EXPECT_EQ(mda_DbgCheckModel(0, bad), MDA_INVALID_MODEL);
        EXPECT_NE(Debug().find("\nInvalid model number specified.\n"), std::string::npos);
    }
}

TEST_F(StoreChecks, LockedCountCountsWriteLockedEntities) {
    const int model = NewModel();
    const MDA_PTR a = NewPoint(model);
    const MDA_PTR b = NewPoint(model);
    NewPoint(model);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, a, &e), 0);
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, b, &e), 0);
    // A second lock on an entity already counted: the expected total is 2 because entities are
    // counted, not locks. b therefore needs two unlocks below.
    ASSERT_EQ(mda_LockEntity(0, b, &e), 0);
    EXPECT_EQ(mda_DbgGetLockedCount(0, model), 2);
    mda_UnlockEntity(0, a);
    mda_UnlockEntity(0, b);
    mda_UnlockEntity(0, b);
    EXPECT_EQ(mda_DbgGetLockedCount(0, model), 0);
}

// Damages to a locked curve's chain of memory blocks, each undone after the check.
struct MBlockCase {
    const char* name;
    std::function<void(Curve*)> damage;
    // Must restore exactly what `damage` changed, since all cases share one locked curve that is
    // later unlocked and checked again.
    std::function<void(Curve*)> repair;
    // The finding's text, given the curve.
    std::function<std::string(Curve*)> finding;
};

TEST_F(StoreChecks, MemoryBlockCheckFindsEachKindOfDamage) {
    const int model = NewModel();
    const MDA_PTR p = NewCurve(model, [](Curve*, MDA_PTR) {});
    // Cuts out the text between the parentheses of Ptr(p), dropping the final character: "ab(cd)"
    // would give "cd".
    const std::string ptr2 = [&] {
        const std::string both = Ptr(p);
        return both.substr(both.find('(') + 1, both.size() - both.find('(') - 2);
    }();
    // Captured by reference, so `repair` can put back what `damage` saved here.
    char* saved_name = nullptr;
    void** saved_link = nullptr;
    const std::vector<MBlockCase> cases = {
        {"intact", [](Curve*) {}, [](Curve*) {}, [](Curve*) { return std::string(); }},
        {"damaged magic", [](Curve* c) { mda__BlockOf(c->coefs, false)->magic[0] = 'X'; },
         [](Curve* c) { mda__BlockOf(c->coefs, false)->magic[0] = 'M'; },
         [](Curve* c) {
             return "Bad MBlock found at address " +
                    Hex(static_cast<void*>(mda__BlockOf(c->coefs, false))) + ".\n";
         }},
        {"slot not holding the next block",
         [&](Curve* c) {
             saved_name = c->name;
             // One byte past the string's start, so the slot no longer matches the block that
             // follows in the chain.
             c->name = c->name + 1;
         },
         [&](Curve* c) { c->name = saved_name; },
         [&](Curve*) { return "Invalid memory reference found in entity " + ptr2 + ".\n"; }},
        {"link outside the chain",
         [&](Curve* c) {
             saved_link = mda__Block(c)->link;
             // A valid address, but of a variable outside the curve's blocks.
             mda__Block(c)->link = reinterpret_cast<void**>(&mda__DbgSubs);
         },
         [&](Curve* c) { mda__Block(c)->link = saved_link; },
         [&](Curve*) { return "Invalid memory reference found in entity " + ptr2 + ".\n"; }},
    };
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    auto* curve = static_cast<Curve*>(e);
    // Without a link to a further block, the link case would have nothing real to damage.
    ASSERT_NE(mda__Block(curve)->link, nullptr);
    for (const MBlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        Debug();
        c.damage(curve);
        // The return code is 0 even for a damaged chain; findings show up only in the text.
        EXPECT_EQ(mda__DbgCheckEntityMBlocks(0, curve), 0);
        c.repair(curve);
        const std::string out = Debug();
        const std::string finding = c.finding(curve);
        if (finding.empty()) {
            EXPECT_EQ(out, "");
        } else {
            EXPECT_NE(out.find(finding), std::string::npos) << out;
            // One damage must give one finding, not a series of follow-up errors.
            EXPECT_EQ(Count(out, "MDA_"), 1u) << out;
        }
    }
    mda_UnlockEntity(0, p);
    // After the repairs the whole model checks clean.
    Debug();
    EXPECT_EQ(mda_DbgCheckModel(0, model), 0);
    EXPECT_EQ(Debug(), "");
}

// Damages to a curve's copy in the paging file: its first block's header and the slot in the
// entity that points at the second block.
struct DBlockCase {
    const char* name;
    // Both arguments are copies in memory; the test writes them back to the file afterwards.
    std::function<void(MDA_MBLOCK* first, std::uint64_t* slot)> damage;
    KXX_CODE expected;
    std::string finding;
};

TEST_F(StoreChecks, PagedCopyCheckFindsEachKindOfDamage) {
    // In the paged copy, positions replace addresses: a header's `spare` is the number of the
    // block holding the slot, `link` the slot's offset in that block, and the slot holds the
    // number of the block it points at. Each case breaks one of these or `next`.
    const std::vector<DBlockCase> cases = {
        {"intact", [](MDA_MBLOCK*, std::uint64_t*) {}, 0, ""},
        {"holding block out of range", [](MDA_MBLOCK* b, std::uint64_t*) { b->spare = 9; },
         MDA_DBG_BADBLOCKNUM, "Bad block number (9) in DBlock chain for entity "},
        {"slot holding no block number", [](MDA_MBLOCK*, std::uint64_t* slot) { *slot = 77; },
         MDA_DBG_BADPTRNUM, "Bad pointer block number (77) in DBlock chain for entity "},
        {"slot offset outside its block",
         [](MDA_MBLOCK* b, std::uint64_t*) { b->link = reinterpret_cast<void**>(40000); },
         MDA_DBG_BADPTRNUM, "Bad pointer block number (-1) in DBlock chain for entity "},
        {"chain going back", [](MDA_MBLOCK* b, std::uint64_t*) { b->next = nullptr; },
         MDA_BAD_MBLOCK, "Bad MBlock found at address 0x"},
        {"chain leading past the copy",
         [](MDA_MBLOCK* b, std::uint64_t*) {
             // 1 << 40 is 0x10000000000, hence the digits that end the expected message.
             b->next = reinterpret_cast<MDA_MBLOCK*>(std::intptr_t{1} << 40);
         },
         MDA_BAD_MBLOCK, "10000000000.\n"},
    };
    const int model = NewModel();
    for (const DBlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        void* e = nullptr;
        MDA_PTR p = 0;
        // With MDA_ALLOC_NOCACHE the unlock leaves no copy in memory, as the Mloc assertion
        // confirms, so the checks have to read the damaged file.
        ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS | MDA_ALLOC_NOCACHE, model, kCurve, &e, &p), 0);
        auto* curve = static_cast<Curve*>(e);
        curve->ncoef = 3;
        ASSERT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, curve, NoOp), 0);
        ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
        ASSERT_EQ(Entry(p)->Mloc, nullptr);
        const auto at = static_cast<std::int32_t>(Entry(p)->Dloc);
        DOF_HANDLE* file = mda__Model[model].paging;
        MDA_MBLOCK head{};
        // A first argument of 0 reads from the file; the calls with 1 below write to it.
        ASSERT_EQ(dof_ReadWrite(0, file, kMBlockHdr, at, &head), 0);
        // The first block's link: the slot in the entity itself that points at block 1.
        ASSERT_EQ(head.spare, 0u);
        // Turns the slot's offset within the copy into its place in the file.
        const std::int64_t slot_place =
            ImagePlace(file, at, reinterpret_cast<std::uintptr_t>(head.link));
        std::uint64_t slot = 0;
        ASSERT_EQ(dof_ReadWrite(0, file, sizeof slot, slot_place, &slot), 0);
        // Proves the right slot was found before it is damaged: it must name block 1.
        ASSERT_EQ(slot, 1u);
        c.damage(&head, &slot);
        // Header and slot are both written back whichever was changed; an untouched one just gets
        // its old bytes.
        ASSERT_EQ(dof_ReadWrite(1, file, kMBlockHdr, at, &head), 0);
        ASSERT_EQ(dof_ReadWrite(1, file, sizeof slot, slot_place, &slot), 0);
        Debug();
        EXPECT_EQ(mda__DbgCheckEntityDBlocks(0, p), c.expected);
        std::string out = Debug();
        if (c.finding.empty()) {
            EXPECT_EQ(out, "");
        } else {
            EXPECT_NE(out.find(c.finding), std::string::npos) << out;
        }
        // The entity check reports it too, and then leaves the damaged copy alone.
        EXPECT_EQ(mda_DbgCheckEntity(p), 0);
        out = Debug();
        EXPECT_EQ(c.finding.empty(), out.empty()) << out;
        // The check must not leave the entity locked, even after a finding.
        EXPECT_EQ(Locks(p), 0u);
    }
}

TEST_F(StoreChecks, LargeDBlockIsOnlyAWarning) {
    const int model = NewModel();
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS | MDA_ALLOC_NOCACHE, model, kBag, &e, &p), 0);
    auto* bag = static_cast<Bag*>(e);
    // 16000 doubles of 8 bytes are 128000 bytes of data; the reported size is what mda__BlockSize
    // makes of that.
    ASSERT_EQ(mda_Malloc(0, bag, 16000 * sizeof(double), &bag->vals), 0);
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    // Success despite the message: size alone isn't damage.
    EXPECT_EQ(mda__DbgCheckEntityDBlocks(0, p), 0);
    const std::string out = Debug();
    char size[64];
    std::snprintf(size, sizeof size, "(%ld bytes)",
                  static_cast<long>(mda__BlockSize(16000 * sizeof(double))));
    EXPECT_NE(out.find(std::string("Questionably large disk block ") + size), std::string::npos)
        << out;
    EXPECT_EQ(Count(out, "MDA_DBG_BIGDBLOCK"), 1u) << out;
}

TEST_F(StoreChecks, MemoryOnlyEntitiesHaveNoPagedCopy) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    const MDA_PTR p = NewCurve(model, [](Curve*, MDA_PTR) {});
    // For a memory-only entity Dloc is a memory address, not a file offset, so this check has to
    // pass it over without reading anything.
    EXPECT_EQ(mda__DbgCheckEntityDBlocks(0, p), 0);
    EXPECT_EQ(mda_DbgCheckModel(0, model), 0);
    EXPECT_EQ(Debug(), "");
}

}  // namespace
