#pragma once
// The long field of a stored object's data opened for reading: the object's table made current in
// the dictionary unless its environment already is, the data row that the object's row names
// read, and its long field opened. Whatever is left open when the reader ends is purged without
// error conversion, and the dictionary put back.
#include <cstddef>

namespace pdqry {

class ObjectData {
public:
    ObjectData() = default;
    ObjectData(const ObjectData&) = delete;
    ObjectData& operator=(const ObjectData&) = delete;
    ~ObjectData();

    // coid and compid 8 bytes, env 8 and table 18 characters; false with ier set.
    bool open(const char* coid, const char* compid, const char* env, const char* table, int* ier);
    // The long field closed and purged, the dictionary put back; false with ier set.
    bool close(int* ier);

private:
    bool reading_ = false, restore_ = false;
};

}  // namespace pdqry
