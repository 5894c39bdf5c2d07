#pragma once
// What a ship service keeps beside the object layer, kept so that the layer's roll-back undoes it
// with the layer's own changes.
#include <optional>
#include <utility>
#include <vector>

#include "host/objects/objects.h"

namespace host::ship {

// Keeps a value under a key; the roll-back puts back the one it replaced (or none).
template <class Map, class Value>
void keep_undoably(Map& map, const typename Map::key_type& key, Value value) {
    std::optional<typename Map::mapped_type> before;
    if (auto it = map.find(key); it != map.end()) before = it->second;
    map[key] = std::move(value);
    host::objects::record_change([&map, key, before] {
        if (before) map[key] = *before;
        else map.erase(key);
    });
}

template <class Item>
void append_undoably(std::vector<Item>& list, Item item) {
    list.push_back(std::move(item));
    host::objects::record_change([&list] { list.pop_back(); });
}

}  // namespace host::ship
