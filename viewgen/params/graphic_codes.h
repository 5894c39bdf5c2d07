#pragma once
// A view's graphic attribute word as the panel shows and applies it.

namespace viewgen {

// Reads the view's two graphic attribute words and splits the first into hidden lines,
// projection, intensity and texture; a code outside its range is taken as 0.
int read_graphic_codes(int view, int words[2], int codes[4], int* ier);

}  // namespace viewgen
