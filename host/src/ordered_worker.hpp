// One thread that runs jobs one at a time, strictly in the order they were handed over.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ostmere {

class OrderedWorker {
 public:
  OrderedWorker();
  ~OrderedWorker();  // finish()
  OrderedWorker(const OrderedWorker&) = delete;
  OrderedWorker& operator=(const OrderedWorker&) = delete;

  // Queues the job behind every job handed over before it; false, and the job dropped, once finish()
  // has begun.
  bool submit(std::function<void()> job);

  // Takes no more jobs, runs every job already queued (the one under way completes), then ends the
  // thread. Called from any thread but the worker's own; later calls return at once.
  void finish();

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace ostmere
