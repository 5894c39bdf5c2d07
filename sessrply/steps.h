#pragma once
// What the capture, replay and abend entries share inside the module.
#include <cstddef>
#include <string_view>

namespace sessrply {

inline constexpr int kMaxInteraction = 125000;  // cells of an interaction the recorder hands over
inline constexpr int kCommandCell = 44;         // cells from 1, as the recorder numbers them

// A number written with "(I4)" (or "(I5)") at the start of a wider field, the rest blank;
// asterisks when it does not fit.
void put_number(char* field, std::size_t width, int digits, long long value);

// Copies the models of the project library "PRJ" into the capture's library "PRC": 0, or 1 the
// data set of "PRC" not found, 2 no access to it, 3 another failure.
int copy_model_library();

// Makes a session or modify record in `mode` (2, or 3 with a roll): 0, the manager's code, or 2
// when the name is taken. Mode 3 also opens a record for replay, so its name is asked for first:
// a record that exists is never opened in its place.
int make_capture_record(const char* dd, const char* record, int mode);

// The process step pending, written as its PROCESS record with the values of the step's end.
void write_pending_step(int v1, int v2, int v3);

// The result record's PARAMETERS record rewritten with the run's numbers (operation 1): the
// interactions replayed less one, then as at the start. Gives the manager's result.
int write_final_parameters(int* e);

// The end of a replay or a modify run; `stop` as RDREST enters it.
int end_replay(bool stop, int* ier);

// True when a trace switch that a routine of the replay honours (switches 2, 3 or 5, or 2 to 5)
// is on.
bool replay_trace_on(bool with_four);

}  // namespace sessrply
