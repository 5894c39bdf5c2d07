#pragma once
// The framework's run of one discipline over one view: IN, CE (and CL where the discipline has
// one), 3D, the view's projection of what the 3D step drew, 2D, and RZ at the end. The callbacks
// are found by their entry names "RTAU<d><op>".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host::extract {

// The routine of a callback entry, nullptr when the discipline has none.
using CallbackResolver = std::function<void*(std::string_view entry)>;
// Callbacks of a loaded module, through the binder.
CallbackResolver module_callbacks(std::string_view module);

struct PlayedView {
    std::vector<std::pair<int, int>> pairs;  // the 3D step's replacement pairs
    std::vector<int> pieces;                 // the drafting elements the projection made
    int out2d = 0;                           // the 2D step's list of tagged pieces, the caller's
    std::string failed;                      // the step that failed ("IN", "CE", ...), "" when none
};

// The callbacks a play opens with, makes the 3D content with and closes with: IN (model, owner)
// or PI (model, the entry list); 3D or GE (graphic replacement, called as 3D is); RZ (model, 0)
// or PZ (model).
struct PlaySteps {
    std::string_view open = "IN", content = "3D", close = "RZ";
};

// Plays the callbacks of discipline d (U R P H E C B) over the element entries of a view (a host
// list of 28-byte entries). The closing callback runs whenever the opening one did; the first
// failure ends the steps in between and is kept in ier. Gives 1 on failure.
int play_extraction(int model, int view, char d, int owner, int entries, const CallbackResolver& callbacks,
                    PlayedView* played, int* ier, const PlaySteps& steps = {});

}  // namespace host::extract
