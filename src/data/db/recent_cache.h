// A bounded cache that keeps the most recently used values by text key:
// the prepared statements an engine keeps for one connection (by statement
// text), and the query layer's memo of engine texts. Private to src/data/.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vdo {

// Values by key, the most recently used first; keeping one more value when
// `capacity` are kept drops (destroys) the least recently used one.
template <class Value>
class Recent_Cache {
 public:
  explicit Recent_Cache(std::size_t capacity) : capacity_(capacity) {}
  Recent_Cache(const Recent_Cache&) = delete;
  Recent_Cache& operator=(const Recent_Cache&) = delete;

  // The value kept under that key, now the most recently used; null when
  // none is kept. It stays owned by the cache.
  Value* find(std::string_view key) {
    const auto at = index_.find(key);
    if (at == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, at->second);
    return &at->second->second;
  }
  // Keeps a value under a key no value is kept under; returns it.
  Value& keep(std::string key, Value value) {
    if (order_.size() >= capacity_ && !order_.empty()) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(std::move(key), std::move(value));
    index_.emplace(order_.front().first, order_.begin());
    return order_.front().second;
  }
  // Drops the value kept under that key, if any.
  void drop(std::string_view key) {
    const auto at = index_.find(key);
    if (at == index_.end()) return;
    const auto node = at->second;
    index_.erase(at);
    order_.erase(node);
  }
  // Drops every value.
  void clear() {
    index_.clear();
    order_.clear();
  }
  std::size_t size() const { return order_.size(); }

 private:
  using Entry = std::pair<std::string, Value>;
  std::size_t capacity_;
  std::list<Entry> order_;
  // Keys point into the entries, whose nodes never move.
  std::unordered_map<std::string_view, typename std::list<Entry>::iterator> index_;
};

}  // namespace vdo
