#pragma once
// The components of one type that are active and enabled, kept by their own onEnable and
// onDisable so the renderer never searches the world. Removal swaps with the last entry, so
// the order is arbitrary; users sort what needs sorting.
#include <vector>

namespace engine {

// A component's position in its list. A copied component starts unlisted.
struct ListIndex {
  int value = -1;
  ListIndex() = default;
  ListIndex(const ListIndex&) {}
  ListIndex& operator=(const ListIndex&) { return *this; }
};

template <class T>
class EnabledList {
 public:
  static const std::vector<T*>& items() { return list(); }

  static void add(T* item, ListIndex& index) {
    if (index.value >= 0) return;
    index.value = static_cast<int>(list().size());
    list().push_back(item);
  }

  // `indexOf` reaches the ListIndex of another item (the one moved into the freed place).
  template <class IndexOf>
  static void remove(ListIndex& index, IndexOf indexOf) {
    if (index.value < 0) return;
    auto& l = list();
    T* last = l.back();
    l[static_cast<size_t>(index.value)] = last;
    indexOf(*last).value = index.value;
    l.pop_back();
    index.value = -1;
  }

 private:
  static std::vector<T*>& list() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace engine
