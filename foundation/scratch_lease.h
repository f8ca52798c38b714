#pragma once
// Scratch objects kept between calls and lent to one caller at a time, in place of
// thread_local objects that own memory. With the MinGW run-time (emulated thread-local
// storage over winpthreads keys) a thread's thread_local storage is freed before the
// destructors of its objects run, so a thread that ended after using one read freed
// memory, and a large one faulted. The objects a store keeps are never destroyed: no
// code of ours runs as a thread or the program ends.
#include <mutex>
#include <thread>
#include <vector>

namespace Scratch {

// A T taken from the store of `Tag` for the lease's life (a new, value-initialised T
// when the store holds none free), given back when the lease ends. A thread gets back
// the object it gave back last when no other lease holds it, so a loop's bodies find
// their buffers already sized and in cache as with per-thread objects. A lease holds
// what the last holder left in the object: a caller must not read what it did not
// write, unless, like a cache, it checks what the contents belong to. The store grows
// to the most leases held at once and never shrinks.
template <class T, class Tag = T>
class cLease {
 public:
  cLease() {
    const std::thread::id self = std::this_thread::get_id();
    cStore& store = Store();
    {
      std::lock_guard<std::mutex> lock(store.lock);
      auto& kept = store.kept;
      if (!kept.empty()) {
        std::size_t pick = kept.size() - 1;
        for (std::size_t i = kept.size(); i-- > 0;)
          if (kept[i].lastHolder == self) {
            pick = i;
            break;
          }
        m_object = kept[pick].object;
        kept[pick] = kept.back();
        kept.pop_back();
        return;
      }
      ++store.made;
    }
    m_object = new T();
  }
  ~cLease() {
    cStore& store = Store();
    std::lock_guard<std::mutex> lock(store.lock);
    store.kept.push_back({m_object, std::this_thread::get_id()});
  }
  cLease(const cLease&) = delete;
  cLease& operator=(const cLease&) = delete;

  T& operator*() const { return *m_object; }
  T* operator->() const { return m_object; }

  // Objects the store holds, lent or not (for tests).
  static std::size_t Made() {
    cStore& store = Store();
    std::lock_guard<std::mutex> lock(store.lock);
    return store.made;
  }

 private:
  struct cKept {
    T* object;
    std::thread::id lastHolder;
  };
  struct cStore {
    std::mutex lock;
    std::vector<cKept> kept;
    std::size_t made = 0;
  };
  // Made on first use and never destroyed: a lease may end while the program ends.
  static cStore& Store() {
    static cStore* store = new cStore;
    return *store;
  }
  T* m_object = nullptr;
};

}  // namespace Scratch
