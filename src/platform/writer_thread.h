#pragma once
// One thread that runs disk jobs in the order they were posted, so that the frame never waits
// on a disk. A job posted under the key of one still waiting replaces it (the newer content of
// a file is all that matters) and takes its turn at the end.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace mk {

class WriterThread {
 public:
  // threaded false: every job runs at once on the caller's thread. A build without threads
  // (WebAssembly without pthreads) always runs them so.
  explicit WriterThread(bool threaded = true);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr bool kThreadsAvailable = false;
#else
  static constexpr bool kThreadsAvailable = true;
#endif
  ~WriterThread();  // runs what is still waiting, then ends the thread
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  void Post(const std::string& key, std::function<void()> job);
  // Waits until every job posted so far has run; false when that took longer than the bound.
  bool Flush(double maxSeconds);
  // Jobs posted and not yet finished.
  size_t pending() const;

 private:
  struct Job {
    std::string key;
    std::function<void()> run;
  };
  void Loop();

  const bool threaded_;
  mutable std::mutex m_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  bool running_ = false;  // a job is being run
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace mk
