#pragma once
// What every plant extraction callback shares: the disciplines and their constants, the
// discipline's named work area, the state a callback keeps between calls, and the error frame
// that opens the message family "RTEXTERR" and reports failures through the framework.
#include <cstddef>
#include <string_view>

#include "host/callconv.h"
#include "host/endian.h"

namespace plntextr {

inline constexpr std::size_t kTextLen = 80;

// The caller's error context save area: the family it had and its 25 mode words.
struct ErrorSave {
    char family[8];
    int modes[25];
};

// The error record handed to o6error and g6auerr, fields in their order.
struct ErrorRecord {
    int nint = 0;
    int ipar[12] = {};
    int nreal = 0;
    double rpar[12] = {};
    int ntext = 0;
    int ltext[5] = {};
    char text[5][kTextLen];
};

// The work area RT<d>COM: ten big-endian words, as the framework and the host lists hold them.
struct WorkArea {
    host::be_i32 setup, active, objstk, stk4, patstk, grpstk, stk7, pcestk, tmpelt, valstk;
};
static_assert(sizeof(WorkArea) == 40);
inline constexpr int kWorkAreaLen = 40;

using ErrorPair = int (*)(const int*, char*, int*, int*, std::size_t);
using Registration = int (*)(const int*, void*, int*);

struct Discipline {
    char letter;                 // U R P H E C B
    std::string_view word;       // text parameter of its errors, with its length
    std::string_view key;        // given to g6ardis
    std::string_view setup;      // setup name given to gj0wmv
    std::string_view area;       // name of the work area
    Registration registration;
    ErrorPair open;
    ErrorPair close;
};

extern const Discipline kUser, kRaceway, kPiping, kHvac, kEquipment, kConveyor, kShip;

// State a non-trivial callback keeps from one call to the next.
struct CallbackState {
    ErrorSave errsav{};
    ErrorRecord errrec{};
    int opened = 0;
    WorkArea area{};
    int scratch = 0;
};

// The state a callback routine keeps, by its name.
CallbackState& callback_state(std::string_view routine);

// The frame of a callback: entry (ier, opened and counts cleared), its error context, its errors
// and its epilogue.
class CallbackFrame {
  public:
    CallbackFrame(const Discipline& d, const int* model, std::string_view routine, CallbackState& st, int* ier);
    // Opens the error context on the state's save area; false when that failed (ier set).
    bool open();
    // A failure turned into an error of the family: roll back, the code, the discipline word.
    void raise(int code);
    // Reports through g6auerr; true when the error stands. When dealt with: ier and ntext 0.
    bool survivable();
    // Reports through o6error (result not tested).
    void fatal();
    // Epilogue: closes the error context when open; gives the callback's result.
    int end();
    // The discipline's work area into the state's copy; the giarea error or 0.
    int read_area();
    // The state's copy written back whole; a failure is reported through o6error and becomes
    // the callback's error when it had none. False when it was not written.
    bool write_back_area();

    int* ier() const { return ier_; }
    const int* model() const { return model_; }
    CallbackState& state() { return st_; }
    const Discipline& discipline() const { return d_; }

  private:
    const Discipline& d_;
    const int* model_;
    host::Fixed<8> routine_;
    CallbackState& st_;
    int* ier_;
};

// One list-directed line on standard output for a failure the routine cannot report otherwise:
// a blank, the routine's 8-character name, the text, and the code.
void print_failure_line(std::string_view routine, std::string_view text, int code);

// The replacement pairs of the object list objects onto a new list of 8-byte pairs in output; 1
// on a host failure.
int append_replacement_pairs(int objects, int* output, int* ier);

// The pieces of the object list objects appended to the output list of piece entries: each
// graphic element's first list as visible pieces, its second as hidden ones; 1 on a host failure.
int append_view_pieces(int objects, int* output, int* ier);
// An input piece put on the visible or hidden list of its object's graphic element in the object
// list; a piece of an unknown object or element is passed over. 1 on a host failure.
struct PieceEntry;
int distribute_view_piece(int objects, const PieceEntry& e, int* ier);

// The area's name as an 8-character field.
inline host::Fixed<8> area_name(const Discipline& d) { return host::Fixed<8>(d.area); }

}  // namespace plntextr
