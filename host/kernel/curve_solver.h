#pragma once
// The host's iterative evaluation on a curve's definition and the span records it runs over.
//
// A curve's definition block (blocks.h) read as two blocks: the limits block, its first three
// words (the first and last span numbers as 16-bit integers at bytes 0 and 2 of word 1, then the
// start parameter on the first span and the end parameter on the last), and the spans block
// from word 4 on (the span count, then per span a word with its length in words at bytes 0-1 and
// its proposed number of sample positions at bytes 4-5, and its data).

extern "C" {
// The index (from 1, in words of the spans block) of the first word of a span's record; kBadValue
// for a span the block does not hold.
int adrarc(const void* spans, const int* span, int* index, int* ier);
// Runs the evaluation from a starting position (span, parameter): it converges or fails as a test
// declared for the call (key "span parameter", the parameter as %g writes it; declared code 0 =
// converged). On convergence the position becomes the one declared (two reals: span and
// parameter, when declared) and values receive the three reals declared after them. The
// arguments marked x and the modes are not read.
int wcoumo(const void* spans, const int* mode1, const int* x1, int* span, double* parameter, const int* mode2,
           const int* mode3, const int* x2, double* values, const int* x3, int* ier);
}
