#pragma once
// Which model of the session an element is shown from (HM022, HM101): the multi-model view, the
// overlay an element comes from, the workspace it lies in and where a model object is loaded in a
// visu object.
extern "C" {

// Answer 1 when the current model is shown in the multi-model session.
int ldmvcur(int* answer);
// The overlay element an element of the current model is shown from (0: the active model).
int jelovl(const int* element);
// The workspace (its graphic element) a live graphic element of the current model lies in; a
// workspace itself lies in its own.
int recwsp(const int* graphic, int* workspace);
// The workspace element of a workspace number in an overlay (its number, 1 to the count) of the
// current model (0: the model itself); the two further results are 0.
int numeco(const int* overlay, const int* number, int* workspace, int* first, int* second);
}  // extern "C"

namespace host::mmsession {
// The element is shown from the overlay (an overlay element of the current model; 0: none).
void show_from_overlay(int element, int overlay);
}  // namespace host::mmsession
