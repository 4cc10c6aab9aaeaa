#pragma once
// SpareLists: the lists of scene objects that have gone, kept with their room for the objects of
// the same kind made next. What every play makes and unmakes (a floating text's runs, a tray's
// slots) then takes a list that has had the room already instead of asking the heap, once as many
// have been alive at once as will be. At most `Keep` lists wait per kind; the store is made once
// and kept for the life of the process (reachable, so leak checkers see no leak).
//
// The scene's thread only, as the block pool its objects come from.
#include <cstddef>
#include <vector>

template <class T, std::size_t Keep = 64>
class SpareLists {
public:
    SpareLists() = delete;

    // Gives `list` the room of a waiting list, elements and all, when it has no room of its own.
    static void Take(std::vector<T>& list) {
        std::vector<std::vector<T>>& spares = Store();
        if (list.capacity() > 0 || spares.empty()) return;
        list.swap(spares.back());
        spares.pop_back();
    }

    // Keeps `list`'s room, with whatever elements it holds, for a later Take; `list` is left
    // empty. A list without room, or one past the first `Keep` waiting, is left as it is.
    static void GiveBack(std::vector<T>& list) {
        std::vector<std::vector<T>>& spares = Store();
        if (list.capacity() == 0 || spares.size() >= Keep) return;
        spares.push_back(std::move(list));
        list = std::vector<T>();
    }

    // Makes lists of `room` elements' room wait until `count` do (at most `Keep`): made when a
    // scene is built, so that the first objects made in play already find one.
    static void Prepare(std::size_t count, std::size_t room) {
        std::vector<std::vector<T>>& spares = Store();
        while (spares.size() < count && spares.size() < Keep) {
            spares.emplace_back();
            spares.back().reserve(room);
        }
    }

    static std::size_t Waiting() { return Store().size(); }

private:
    static std::vector<std::vector<T>>& Store() {
        static std::vector<std::vector<T>>* const spares = [] {
            auto* lists = new std::vector<std::vector<T>>;
            lists->reserve(Keep);
            return lists;
        }();
        return *spares;
    }
};
