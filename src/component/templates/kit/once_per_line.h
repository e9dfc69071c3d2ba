// What the kit finds once per line (the room of a member's motion or
// devices) and shares with every later frame and every render worker. The
// first thread to ask for a line finds its value; a thread asking for the same
// line meanwhile waits for that value rather than finding it again, as the
// workers of an export do when they start a new line's frames together.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace component::templates::kit {

// The value of one line, once found.
template <class V>
struct FoundOnce {
    std::mutex mutex;
    std::optional<V> value;
};

// Values of type `V` by line key, in a `Map` from the key to
// std::shared_ptr<FoundOnce<V>>; past `kLimit` lines all are dropped together.
template <class V, class Map, std::size_t kLimit>
class OncePerLine {
public:
    template <class Find>
    V get(typename Map::key_type key, Find&& find) {
        std::shared_ptr<FoundOnce<V>> line;
        {
            std::lock_guard lock(mutex_);
            auto it = lines_.find(key);
            if (it == lines_.end()) {
                if (lines_.size() >= kLimit) lines_.clear();
                it = lines_.emplace(std::move(key), std::make_shared<FoundOnce<V>>()).first;
            }
            line = it->second;
        }
        // Found under the line's own lock: other lines are found meanwhile.
        // Where finding throws, the next to ask tries again.
        std::lock_guard lock(line->mutex);
        if (!line->value) line->value = std::forward<Find>(find)();
        return *line->value;
    }

private:
    std::mutex mutex_;
    Map lines_;
};

}  // namespace component::templates::kit
