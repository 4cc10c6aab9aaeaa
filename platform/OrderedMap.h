#pragma once
// A dictionary that walks its entries in the order they were first inserted. Writing an existing
// key replaces the value in place (its position stays); erasing keeps the order of the rest.
// The game's tray dictionaries rely on this order: lids open, trays are chosen and matched in it.
#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    // Inserts or replaces; returns the stored value.
    V& Set(const K& key, V value) {
        auto it = index.find(key);
        if (it != index.end()) {
            entries[it->second].second = std::move(value);
            return entries[it->second].second;
        }
        index.emplace(key, entries.size());
        entries.emplace_back(key, std::move(value));
        return entries.back().second;
    }

    bool Contains(const K& key) const { return index.count(key) != 0; }

    V* Find(const K& key) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }

    // The value of a key that must be present.
    V& At(const K& key) {
        V* v = Find(key);
        assert(v && "OrderedMap::At: key not present; test with Contains or use Find");
        return *v;
    }

    bool Erase(const K& key) {
        auto it = index.find(key);
        if (it == index.end()) return false;
        const std::size_t pos = it->second;
        index.erase(it);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(pos));
        for (auto& [k, p] : index)
            if (p > pos) --p;
        return true;
    }

    void Clear() {
        entries.clear();
        index.clear();
    }

    // Room for `count` entries, so that filling it grows nothing.
    void Reserve(std::size_t count) {
        entries.reserve(count);
        index.reserve(count);
    }

    std::size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<Entry> entries;
    std::unordered_map<K, std::size_t> index;
};
