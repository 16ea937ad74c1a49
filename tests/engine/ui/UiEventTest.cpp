// Listener lists changed by their own listeners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiEvent.h"

using engine::ui::UiEvent;

namespace {

// The first call logs one line although 20 listeners join during it; the second logs 1 + 20 = 21.
// The check for v == 1 stops the second call from adding 20 more.
TEST(UiEventTest, ListenersAddedDuringAnInvocationRunFromTheNextOne) {
  UiEvent<int> event;
  std::vector<std::string> log;
  // Enough additions to make the list grow while the first listener is running.
  event.AddListener([&](int v) {
    log.push_back("first " + std::to_string(v));
    if (v == 1)
      for (int i = 0; i < 20; ++i) event.AddListener([&log](int w) { log.push_back("added " + std::to_string(w)); });
  });
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first 1"}));
  log.clear();
  event.Invoke(2);
  EXPECT_EQ(log.size(), 21u);
  EXPECT_EQ(log.back(), "added 2");
}

TEST(UiEventTest, ListenersRemovedDuringAnInvocationAreNotCalled) {
  UiEvent<> event;
  int secondCalls = 0;
  UiEvent<>::ListenerId second = 0;
  // Captures the id by reference, because the second listener gets its id only after this one is
  // registered.
  event.AddListener([&] { event.RemoveListener(second); });
  second = event.AddListener([&] { ++secondCalls; });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(event.ListenerCount(), 1u);

  // Clears the whole list while it is being walked: the listener after this one must be skipped,
  // and none may remain.
  event.AddListener([&] { event.RemoveAllListeners(); });
  event.AddListener([&] { ++secondCalls; });
  event.Invoke();
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(event.ListenerCount(), 0u);
}

}  // namespace
