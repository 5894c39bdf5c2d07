#pragma once
// The display state a model addressing resets before it works on a temporary copy: the vector
// transformation (a size) and the image matrix (0: identity). This host keeps neither; the calls
// only pass through the journal.
extern "C" {

int vectrf(const int* size);
int imatrf(const int* mode);

}  // extern "C"
