// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The queue of the backends that keep their own messages: a pump delivers
// what waited when it began, in order, and a form takes its messages along.
#include "platform/shared/queue.h"
#include "platform/null/native.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(QueueTest, APumpDeliversWhatWaitedWhenItBeganAndLeavesWhatCameMeanwhile) {
  TForm First, Second;
  TMessageQueue Queue;
  Queue.Post(First, TMessage{WM_USER + 1, 0, 0});
  Queue.PostKey(Second, VK_LEFT, ssShift);
  Queue.Post(First, TMessage{WM_USER + 2, 0, 0});
  std::vector<std::uint32_t> Delivered;
  const auto Deliver = [&](const TQueued& Entry) {
    Delivered.push_back(Entry.Kind == TQueuedKind::Key ? Entry.Key : Entry.Message.Msg);
    // What a handler posts, as a game loop's restart does, waits for the next pump.
    if (Entry.Message.Msg == WM_USER + 1)
      Queue.Post(Second, TMessage{WM_USER + 3, 0, 0});
  };
  Queue.DeliverWaiting(Deliver);
  EXPECT_EQ(Delivered, (std::vector<std::uint32_t>{WM_USER + 1, VK_LEFT, WM_USER + 2}));
  Delivered.clear();
  Queue.Post(First, TMessage{WM_USER + 4, 0, 0});
  Queue.Post(Second, TMessage{WM_USER + 5, 0, 0});
  Queue.PostKey(First, VK_RIGHT, 0);
  Queue.Forget(First);
  Queue.DeliverWaiting(Deliver);
  EXPECT_EQ(Delivered, (std::vector<std::uint32_t>{WM_USER + 3, WM_USER + 5}))
      << "a form's entries go with it, all";
  EXPECT_TRUE(Queue.Empty());
}

} // namespace
