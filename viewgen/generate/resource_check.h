#pragma once
// The piece counts of a section cut: of the one being defined in the dialogue, and of the cut of
// an existing view operation (whose temporary elements it erases).
extern "C" {
int nbsscp0();
int nbsscp(const int* model, const int* operation);
}
