#pragma once
// Highlights the visualisation keeps for the elements it shows, by their visualisation numbers
// (AUXNUM).

extern "C" {

// Flag 1 highlights, 0 unhighlights the element whose number is the fourth of the five words; the
// other words are not read. A number of 0 names nothing: nothing changes.
int vemsel(const int* words, const int* flag, int* ier);

}  // extern "C"

namespace host::drafting {
// Whether the visualisation highlights the number.
bool visually_highlighted(int number);
}  // namespace host::drafting
