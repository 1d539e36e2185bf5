#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/objects/event.h"
#include "tests/support/headless_fixture.h"

namespace {
struct Counter : engine::Component {
  int hits = 0;
  void Hit(int n) { hits += n; }
};
}  // namespace

using EventTest = HeadlessTest;

TEST_F(EventTest, RuntimeListenersAreRemovedByIdentityAndWiringSurvivesRemoveAll) {
  engine::Event<int> event;
  event.Invoke(1);  // no listener: harmless

  auto* a = runtime().CreateObject("a")->AddComponent<Counter>();
  auto* wired = runtime().CreateObject("w")->AddComponent<Counter>();
  int lambdaHits = 0;
  event.Wire(wired, &Counter::Hit);
  event.AddListener(a, &Counter::Hit);
  const auto id = event.AddListener([&](int n) { lambdaHits += n; });

  event.Invoke(2);
  EXPECT_EQ(a->hits, 2);
  EXPECT_EQ(wired->hits, 2);
  EXPECT_EQ(lambdaHits, 2);

  event.RemoveListener(a, &Counter::Hit);
  event.RemoveListener(a, &Counter::Hit);  // not there any more: harmless
  event.RemoveListener(id);
  event.Invoke(1);
  EXPECT_EQ(a->hits, 2);
  EXPECT_EQ(lambdaHits, 2);
  EXPECT_EQ(wired->hits, 3);

  event.AddListener(a, &Counter::Hit);
  event.RemoveAllListeners();
  event.Invoke(1);
  EXPECT_EQ(a->hits, 2);
  EXPECT_EQ(wired->hits, 4);
}

TEST_F(EventTest, ListenersOfADestroyedComponentAreSkippedAndListenersMayChangeTheListDuringARaise) {
  engine::Event<int> event;
  auto* a = runtime().CreateObject("a")->AddComponent<Counter>();
  event.AddListener(a, &Counter::Hit);
  runtime().DestroyNow(&a->object());
  event.Invoke(1);  // would touch freed memory if not skipped (caught by the sanitizer build)

  int calls = 0;
  engine::ListenerId self = 0;
  self = event.AddListener([&](int) {
    ++calls;
    event.RemoveListener(self);
    event.AddListener([&](int) { ++calls; });
  });
  event.Invoke(1);
  EXPECT_EQ(calls, 1);
  event.Invoke(1);
  EXPECT_EQ(calls, 2);
}

// A raise calls the listeners there when it began: one removed during it still
// has that raise, but not a raise begun after the removal.
TEST_F(EventTest, AListenerRemovedDuringARaiseStillHasThatRaiseButNotALaterOne) {
  engine::Event<int> event;
  std::vector<std::string> calls;
  engine::ListenerId later = 0;
  engine::ListenerId first = event.AddListener([&](int depth) {
    calls.push_back("first" + std::to_string(depth));
    if (depth > 0) return;
    event.Invoke(1);  // a listener raising the same event again
    event.RemoveListener(later);
    event.Invoke(2);  // begun after the removal
    event.AddListener([&](int d) { calls.push_back("added" + std::to_string(d)); });
  });
  later = event.AddListener([&](int d) { calls.push_back("later" + std::to_string(d)); });
  event.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first0", "first1", "later1", "first2", "later0"}));
  EXPECT_EQ(event.listenerCount(), 2u);

  calls.clear();
  event.RemoveListener(first);
  event.Invoke(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"added5"}));
}

