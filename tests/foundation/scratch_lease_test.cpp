#include "foundation/scratch_lease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <thread>
#include <vector>

namespace {

// Each test leases from stores of its own.
struct cAffinity {};
struct cGrowth {};
struct cOutlives {};

TEST(ScratchLease, AThreadGetsBackTheObjectItGaveBackLast) {
  using cLease = Scratch::cLease<std::vector<int>, cAffinity>;
  std::vector<int>* first = nullptr;
  std::vector<int>* second = nullptr;
  std::barrier both(2);
  // Both hold one at once, so there are two; the main thread gives its back first.
  std::thread other([&] {
    {
      cLease lease;
      second = &*lease;
      both.arrive_and_wait();  // both held
      both.arrive_and_wait();  // the main thread's is back
    }
    both.arrive_and_wait();  // this one is back, given back last
    both.arrive_and_wait();  // the main thread leased again
    cLease again;
    EXPECT_EQ(&*again, second);
  });
  {
    cLease lease;
    first = &*lease;
    both.arrive_and_wait();
  }
  both.arrive_and_wait();
  both.arrive_and_wait();
  {
    cLease again;  // not the one given back last: its own
    EXPECT_EQ(&*again, first);
    both.arrive_and_wait();
    other.join();
  }
  EXPECT_NE(first, second);
  EXPECT_EQ(cLease::Made(), 2u);
}

TEST(ScratchLease, LeasesHeldAtOnceGetObjectsOfTheirOwnAndTheStoreKeepsThem) {
  using cLease = Scratch::cLease<std::vector<int>, cGrowth>;
  std::vector<std::vector<int>*> held;
  {
    cLease a, b, c;
    held = {&*a, &*b, &*c};
    a->assign(3, 1);
  }
  EXPECT_NE(held[0], held[1]);
  EXPECT_NE(held[1], held[2]);
  EXPECT_NE(held[0], held[2]);
  {
    cLease a, b, c;  // the same three again, none new
    for (auto* p : {&*a, &*b, &*c}) EXPECT_NE(std::find(held.begin(), held.end(), p), held.end());
  }
  EXPECT_EQ(cLease::Made(), 3u);
}

// What a thread leased stays whole after the thread has ended: nothing of the store
// belongs to a thread.
TEST(ScratchLease, AnObjectOutlivesTheThreadThatUsedIt) {
  using cLease = Scratch::cLease<std::vector<int>, cOutlives>;
  std::vector<int>* used = nullptr;
  std::thread([&] {
    cLease lease;
    lease->assign(100000, 7);
    used = &*lease;
  }).join();
  cLease lease;
  EXPECT_EQ(&*lease, used);
  ASSERT_EQ(lease->size(), 100000u);
  EXPECT_EQ((*lease)[99999], 7);
}

}  // namespace
