#pragma once
// Host lists of the ship tests: made from records, read back, and released at the end of the test
// unless a routine took them over.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "host/endian.h"
#include "host/lists/lists.h"

class ShipLists {
  protected:
    // A list of records, released at the end of the test unless keep is false.
    template <class T>
    int list_of(const std::vector<T>& items, bool keep = true) {
        int size = sizeof(T), handle = 0, ier = 0, at = 0;
        EXPECT_EQ(gusini(&size, &handle, &ier), 0);
        for (const T& t : items) EXPECT_EQ(guspus(&handle, &t, &at, &ier), 0);
        if (keep) lists_.push_back(handle);
        return handle;
    }
    static std::vector<host::be_i32> words(std::initializer_list<int> values) {
        std::vector<host::be_i32> out;
        for (int v : values) out.emplace_back(v);
        return out;
    }
    template <class T>
    static std::vector<T> read_list(int handle) {
        std::vector<T> out;
        int size = 0, count = 0, ier = 0;
        if (handle == 0 || gusinf(&handle, &size, &count, &ier)) return out;
        for (int i = 1; i <= count; ++i) {
            T t{};
            gusrea(&handle, &i, &t, &ier);
            out.push_back(t);
        }
        return out;
    }
    static std::vector<int> read_words(int handle) {
        std::vector<int> out;
        for (const host::be_i32& w : read_list<host::be_i32>(handle)) out.push_back(w);
        return out;
    }
    static bool list_alive(int handle) {
        int size = 0, count = 0, ier = 0;
        return handle != 0 && gusinf(&handle, &size, &count, &ier) == 0;
    }
    static void release(int* handle) {
        int ier = 0;
        if (*handle != 0) gusend(handle, &ier);
        *handle = 0;
    }
    // A list a routine handed over, released at the end of the test.
    void own(int handle) {
        if (handle != 0) lists_.push_back(handle);
    }
    void release_lists() {
        for (int& h : lists_) release(&h);
        lists_.clear();
    }

    std::vector<int> lists_;
};
