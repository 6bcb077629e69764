#pragma once
// One HTTP(S) GET on a worker thread, with connect and total time-outs. The game never waits
// on it: the main thread looks for the answer once a frame and takes it when it is there.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace mk {

struct HttpResponse {
  bool received = false;  // the server answered (any status); false: no answer at all
  long status = 0;        // the HTTP status when received
  std::string body;
  std::string error;      // why there is no answer, when not received
};

struct HttpOptions {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 10000;
  // A longer body ends the request as a failure, so a wrong address cannot fill the memory.
  size_t maxBodyBytes = 64 * 1024;
};

class HttpGet {
 public:
  // Starts the request at once (http and https only). Throws std::system_error when no
  // thread can be started.
  HttpGet(const std::string& url, const HttpOptions& options);
  // Asks the worker to stop and gives it a moment to do so; a worker that is still busy
  // finishes on its own later and touches nothing of ours but what it shares with us.
  ~HttpGet();
  HttpGet(const HttpGet&) = delete;
  HttpGet& operator=(const HttpGet&) = delete;

  // The answer once the worker is done: returned exactly once, nullopt before and after.
  std::optional<HttpResponse> Take();
  bool Finished() const;

  // A run that must repeat exactly (headless) waits here before each frame, so an answer
  // lands on the same frame whatever the network's speed: blocks while any request is
  // still being worked on, at most until the latest one's time-out (and a little) is over.
  static void WaitWhileInFlight();

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace mk
