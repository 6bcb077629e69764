#include "platform/writer_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace mk {
namespace {

// Records the order jobs ran in; a gate holds the thread inside the first job.
struct Journal {
  std::mutex m;
  std::vector<std::string> ran;
  void Add(const std::string& s) {
    std::lock_guard<std::mutex> lock(m);
    ran.push_back(s);
  }
};

TEST(WriterThread, RunsInOrderAndANewerJobOfAKeyReplacesTheWaitingOne) {
  for (bool threaded : {true, false}) {
    SCOPED_TRACE(threaded);
    Journal j;
    std::atomic<bool> open{!threaded};
    {
      WriterThread w(threaded);
      w.Post("gate", [&] {
        while (!open) std::this_thread::yield();
        j.Add("gate");
      });
      w.Post("a", [&] { j.Add("a1"); });
      w.Post("b", [&] { j.Add("b1"); });
      w.Post("a", [&] { j.Add("a2"); });  // a1 never ran: only a2 runs, after b1
      if (threaded) {
        EXPECT_FALSE(w.Flush(0.05)) << "the gate holds the thread";
        EXPECT_EQ(w.pending(), 3u);
      }
      open = true;
      EXPECT_TRUE(w.Flush(10));
      EXPECT_EQ(w.pending(), 0u);
      w.Post("c", [&] { j.Add("c"); });
    }  // the destructor runs what is still waiting
    const std::vector<std::string> want =
        threaded ? std::vector<std::string>{"gate", "b1", "a2", "c"}
                 : std::vector<std::string>{"gate", "a1", "b1", "a2", "c"};  // at once: nothing waits
    EXPECT_EQ(j.ran, want);
  }
}

TEST(WriterThread, AJobThatThrowsDoesNotEndTheThread) {
  Journal j;
  WriterThread w;
  w.Post("x", [] { throw std::runtime_error("disk"); });
  w.Post("y", [&] { j.Add("y"); });
  EXPECT_TRUE(w.Flush(10));
  EXPECT_EQ(j.ran, std::vector<std::string>{"y"});
}

}  // namespace
}  // namespace mk
