#pragma once
// Blocks and their INSERTs: generated and host block names, a block of entities placed at the
// element's placement, block lines, the BYBLOCK colouring of block contents and the placement of
// two-dimensional dittos and symbol occurrences.
#include <cstddef>
#include <vector>

#include "aomp/aomp.h"
#include "dxf/dxfi.h"

// Option bits of block names, tested in this order: "*D", "*X", "*HATCH", "*UDIM", else
// "GENERAL"; AOMP_BLOCK_NAMED makes aomp_CreateInsertBlock's block not anonymous (flag 64).
enum : int {
    AOMP_BLOCK_DIMENSION = 1,
    AOMP_BLOCK_X = 2,
    AOMP_BLOCK_NAMED = 4,
    AOMP_BLOCK_UDIM = 8,
    AOMP_BLOCK_HATCH = 16,
};

// Two new 32-character names (freed by the caller) of the kind the options choose, numbered on.
KXX_CODE aomp_GetBlockName(int options, char** name, char** name2);
// Whether a block name (as the file writes it) is still free in this export, taking it when it
// is; the names are forgotten when an export starts.
bool aomp__TakeBlockName(const char* name);
void aomp__ForgetBlockNames();
// A host name as a block name: one leading "*" skipped, blanks turned into "_" in the caller's
// text, copied twice (freed by the caller).
KXX_CODE aomp_ProcessBlockName(char* host_name, char** first, char** second);
// A BLOCK of the entities and its INSERT at the element's placement, both with the element's
// attributes; the caller lists the INSERT.
KXX_CODE aomp_CreateInsertBlock(int options, int element, OLM_LIST* map_info, int count,
                                const MDA_PTR* entities, MDA_PTR* insert);
// A DXF LINE from the first to the last point of each neutral polyline handle of the list.
KXX_CODE aomp__CreateBlockLines(int element, OLM_LIST* lines, MDA_PTR* out);
// Pushes a BYBLOCK copy of the default attributes when the element has a colour; 1 when pushed.
int aomp_SetBlockColoring(int element);
// The placement m after a host two-dimensional transformation t: the combined matrix, its angle
// in degrees (turned for a mirror), scale, the signs of the x and y scales and the origin.
KXX_CODE aomp_GetMatrixInfo2(const double* m, const double* t, double* combined, double* angle,
                             double* scale, double* x_sign, double* y_sign, double* origin);

// A new list of entity handles made current in place of the mapping information record's list
// while the entities of one block are made: it shares the record's placement matrix and is
// deleted with the scope, the record's own list untouched.
struct AOMP_INNER_LIST {
    OLM_LIST* list = nullptr;
    AOMP_INNER_LIST(OLM_LIST* map_info, int per_block);
    ~AOMP_INNER_LIST();
    AOMP_INNER_LIST(const AOMP_INNER_LIST&) = delete;
    AOMP_INNER_LIST& operator=(const AOMP_INNER_LIST&) = delete;
    std::vector<MDA_PTR> handles() const;
};

// A detail, symbol or composite curve whose export is under way. One that comes back within its
// own export (a detail placing itself through its dittos, a composite curve among its members)
// is refused, so nesting goes no deeper than the model has such elements.
// Elements being translated within one another at most: each level of details, dittos and
// symbols recurses, so the host model's nesting must not decide how deep the stack goes.
inline constexpr std::size_t kAompMaxActive = 2000;

class AOMP_ACTIVE {
  public:
    explicit AOMP_ACTIVE(int element);
    ~AOMP_ACTIVE();
    AOMP_ACTIVE(const AOMP_ACTIVE&) = delete;
    AOMP_ACTIVE& operator=(const AOMP_ACTIVE&) = delete;
    bool entered() const { return entered_; }
    // Reports the element placed within itself, or nested too deeply; the message's code.
    KXX_CODE refusal() const;

  private:
    int element_;
    bool too_deep_;
    bool entered_;
};

// Counts one translated element of a kind in the host-entity model: a record with the kind's
// defaults, entered; its handle into `counted` when given.
KXX_CODE aomp__Count(MDA_TF kind, MDA_PTR* counted = nullptr);

// A copy of the front default-attribute record, changed by `change`, pushed for the scope: it
// steers the entities made meanwhile (into a block, by block colour, along an extrusion).
class AOMP_ATTRIBUTES {
  public:
    template <class Change>
    explicit AOMP_ATTRIBUTES(Change change) {
        DXF_HDR record{};
        if (dxfi_GetFromHeaderStack(0, &record) != 0) return;
        change(record);
        pushed_ = olm_AddObject(0, dxfi__HeaderStack, OLM_FIRST, &record) != nullptr;
    }
    ~AOMP_ATTRIBUTES() { pop(); }
    AOMP_ATTRIBUTES(const AOMP_ATTRIBUTES&) = delete;
    AOMP_ATTRIBUTES& operator=(const AOMP_ATTRIBUTES&) = delete;
    void pop() {
        if (pushed_) olm_RemoveObject(0, dxfi__HeaderStack, OLM_FIRST);
        pushed_ = false;
    }

  private:
    bool pushed_ = false;
};
