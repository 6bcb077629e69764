#include "platform/writer_thread.h"

#include <chrono>
#include <utility>

namespace mk {

WriterThread::WriterThread(bool threaded) : threaded_(threaded && kThreadsAvailable) {
  if (threaded_) thread_ = std::thread([this] { Loop(); });
}

WriterThread::~WriterThread() {
  if (!threaded_) return;
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void WriterThread::Post(const std::string& key, std::function<void()> job) {
  if (!threaded_) {
    job();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_);
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
      if (it->key == key) {
        queue_.erase(it);
        break;  // at most one job per key waits
      }
    }
    queue_.push_back({key, std::move(job)});
  }
  wake_.notify_one();
}

bool WriterThread::Flush(double maxSeconds) {
  if (!threaded_) return true;
  std::unique_lock<std::mutex> lock(m_);
  return idle_.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                        [this] { return queue_.empty() && !running_; });
}

size_t WriterThread::pending() const {
  std::lock_guard<std::mutex> lock(m_);
  return queue_.size() + (running_ ? 1 : 0);
}

void WriterThread::Loop() {
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) {
      if (stop_) return;
      continue;
    }
    Job job = std::move(queue_.front());
    queue_.pop_front();
    running_ = true;
    lock.unlock();
    try {
      job.run();  // jobs report their own failures; one that escapes must not end the thread
    } catch (...) {
    }
    lock.lock();
    running_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace mk
