// The message queue record shared by the queue, input and timer files.
#pragma once

#include "platform/window/wnd_internal.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform {

// One thread's queue. Posted messages may come from any thread (under the lock); input events
// are queued and taken on the user-interface thread only.
struct QueueState {
    std::mutex lock;
    std::condition_variable wakeup;
    std::deque<MSG> posted;
    std::deque<InputEvent> input;
    bool quit = false;
    int quitCode = 0;
    LONG lastPos = 0;
    LONG lastTime = 0;
};

QueueState* WndQueueOfThread(DWORD thread);
// Queues an input event on the user-interface thread's queue.
void WndQueueInput(const InputEvent& ev);
// Puts an input event before every other one of that queue: an event taken that must be taken
// again (the key state already counts it).
void WndQueueInputFirst(const InputEvent& ev);
// Drops the posted messages of a window that is going away.
void WndQueueForget(HWND hwnd);

} // namespace platform
