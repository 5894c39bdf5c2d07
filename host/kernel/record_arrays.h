#pragma once
// Arrays of records of 32-bit integers in the caller's memory, keyed by one word of each record
// (1-based): sorted, packed to one record per key, and searched.

extern "C" {
// Sorts count records of `words` words by word `key`, ascending; records of equal keys keep their
// order.
int gumsi4(int* records, const int* words, const int* count, const int* key);
// Keeps the first record of each key in sorted records, moved to the front: their number in kept.
int tassi4(int* records, const int* words, const int* count, const int* key, int* kept);
// Looks a value up in records sorted by word `key`: first is the 1-based position of the first
// record whose key is not below it (count + 1 when there is none), last the position of the last
// record of that key (first - 1 when the value is not there).
int seari4(const int* records, const int* words, const int* count, const int* key, const int* value, int* first,
           int* last);
}
