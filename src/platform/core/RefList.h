#pragma once
// Lists of live objects (the players of a match, the bots of a room): entries turn
// invisible the moment their object is destroyed, so no loop meets a dead one.
//
//     RefList<Player> players;
//     players.Add(this);
//     for (Player* p : players) ...      // the live ones, as the list stood when the loop began
//     players.Count(); players.At(i);    // counted and indexed over the live ones
#include <iterator>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"

namespace bf {

// Drops the entries of `refs` whose object is gone; returns how many were dropped.
template <class T>
size_t EraseDead(std::vector<Ref<T>>& refs) {
    return std::erase_if(refs, [](const Ref<T>& r) { return !r; });
}

template <class T>
class RefList {
public:
    // Null is ignored. Dead entries are dropped here, so a list that only grows through
    // Add never keeps more than its live objects and the ones that died since.
    void Add(T* item) {
        bf::EraseDead(items_);
        if (item)
            items_.emplace_back(item);
    }
    // Removes the first entry of `item`; false when it was not there.
    bool Remove(const T* item) {
        bf::EraseDead(items_);
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->Get() == item) {
                items_.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { items_.clear(); }
    void EraseDead() { bf::EraseDead(items_); }

    bool Contains(const T* item) const {
        if (!item)
            return false;
        for (const Ref<T>& r : items_)
            if (r.Get() == item)
                return true;
        return false;
    }
    int Count() const {
        int n = 0;
        for (const Ref<T>& r : items_)
            n += r ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    // The live entry at `index` in order of addition, or null when there is none.
    T* At(int index) const {
        for (const Ref<T>& r : items_)
            if (r && index-- == 0)
                return r.Get();
        return nullptr;
    }

    // Iteration sees the live entries as they stood when the loop began: the loop body
    // may add, remove and destroy, and an entry destroyed meanwhile is skipped.
    class Iterator {
    public:
        T* operator*() const { return (*items_)[index_].Get(); }
        Iterator& operator++() {
            ++index_;
            SkipDead();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return index_ == items_->size(); }

    private:
        friend class RefList;
        explicit Iterator(std::shared_ptr<const std::vector<Ref<T>>> items) : items_(std::move(items)) { SkipDead(); }
        void SkipDead() {
            while (index_ < items_->size() && !(*items_)[index_])
                ++index_;
        }
        std::shared_ptr<const std::vector<Ref<T>>> items_;
        size_t index_ = 0;
    };
    Iterator begin() const { return Iterator(std::make_shared<const std::vector<Ref<T>>>(items_)); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::vector<Ref<T>> items_;
};

} // namespace bf
