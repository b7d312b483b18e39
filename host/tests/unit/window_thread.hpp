// The window's thread, played by a test's own thread: the bridge posts its answers here and they run only
// when the test pumps them.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "bridge.hpp"

namespace ostmere::test {

class WindowThread {
 public:
  // What the dispatcher is given to post a task to the window's thread.
  bridge::Post post() {
    return [this](std::function<void()> task) {
      std::lock_guard<std::mutex> lock(mutex_);
      tasks_.push_back(std::move(task));
    };
  }

  // Runs posted tasks until `done` holds; false when it still does not after a generous wait.
  bool pump_until(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::function<void()> task = next()) {
        task();
      } else if (std::chrono::steady_clock::now() > give_up) {
        return false;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    return true;
  }

  // How many posted tasks have not been run yet.
  std::size_t waiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
  }

 private:
  std::function<void()> next() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (tasks_.empty()) return {};
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
  }

  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace ostmere::test
