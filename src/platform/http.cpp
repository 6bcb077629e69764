#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace mk {

struct HttpGet::Shared {
  std::mutex mutex;
  std::condition_variable doneChanged;
  bool cancel = false;
  bool done = false;
  bool taken = false;
  CURLM* multi = nullptr;  // set while the worker waits in it, so a cancel can wake it
  HttpResponse response;
};

namespace {

// The requests still being worked on. Never freed: detached workers may finish after main.
struct InFlight {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  std::chrono::steady_clock::time_point latestDeadline;
};

InFlight& Pending() {
  static InFlight* pending = new InFlight;
  return *pending;
}

// curl_global_init is not safe to run beside other threads' libcurl calls: once, from the
// thread that makes the first request (the main thread), never cleaned up while detached
// workers may still run.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Body {
  std::string text;
  size_t limit = 0;
  bool tooLong = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t n = size * count;
  if (body->text.size() + n > body->limit) {
    body->tooLong = true;
    return 0;  // ends the transfer with a write error
  }
  body->text.append(data, n);
  return n;
}

HttpResponse Perform(HttpGet::Shared& s, const std::string& url, const HttpOptions& o) {
  HttpResponse r;
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    r.error = "cannot create a request";
    return r;
  }
  Body body;
  body.limit = o.maxBodyBytes;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // threads and signals do not mix
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  curl_multi_add_handle(multi, easy);
  {
    std::lock_guard lock(s.mutex);
    s.multi = multi;
  }

  bool cancelled = false;
  CURLMcode mc = CURLM_OK;
  for (int running = 1;;) {
    {
      std::lock_guard lock(s.mutex);
      cancelled = s.cancel;
    }
    if (cancelled) break;
    mc = curl_multi_perform(multi, &running);
    if (mc != CURLM_OK || running == 0) break;
    // libcurl shortens the wait to its own time-outs; a cancel wakes it at once.
    mc = curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    if (mc != CURLM_OK) break;
  }
  {
    std::lock_guard lock(s.mutex);
    s.multi = nullptr;
  }

  if (cancelled) {
    r.error = "cancelled";
  } else if (mc != CURLM_OK) {
    r.error = curl_multi_strerror(mc);
  } else {
    CURLcode result = CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
    if (result == CURLE_OK) {
      r.received = true;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
      r.body = std::move(body.text);
    } else {
      r.error = body.tooLong ? "answer too long" : curl_easy_strerror(result);
    }
  }
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  return r;
}

}  // namespace

HttpGet::HttpGet(const std::string& url, const HttpOptions& options) : shared_(std::make_shared<Shared>()) {
  GlobalInit();
  InFlight& pending = Pending();
  {
    // A request without a total time-out is not waited for longer than this.
    const long limitMs = options.totalTimeoutMs > 0 ? options.totalTimeoutMs : 30000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs + 1000);
    std::lock_guard lock(pending.mutex);
    ++pending.count;
    pending.latestDeadline = std::max(pending.latestDeadline, deadline);
  }
  auto finished = [p = &pending] {
    {
      std::lock_guard lock(p->mutex);
      --p->count;
    }
    p->changed.notify_all();
  };
  // The worker owns a share of the state, so it may outlive this object safely.
  try {
    std::thread([s = shared_, url, options, finished] {
      HttpResponse r = Perform(*s, url, options);
      {
        std::lock_guard lock(s->mutex);
        s->response = std::move(r);
        s->done = true;
      }
      s->doneChanged.notify_all();
      finished();
    }).detach();
  } catch (...) {
    finished();
    throw;
  }
}

void HttpGet::WaitWhileInFlight() {
  InFlight& pending = Pending();
  std::unique_lock lock(pending.mutex);
  pending.changed.wait_until(lock, pending.latestDeadline, [&pending] { return pending.count == 0; });
}

HttpGet::~HttpGet() {
  std::unique_lock lock(shared_->mutex);
  shared_->cancel = true;
  if (shared_->multi) curl_multi_wakeup(shared_->multi);
  // Usually over within milliseconds; a name lookup that blocks is not waited for long.
  shared_->doneChanged.wait_for(lock, std::chrono::milliseconds(500), [this] { return shared_->done; });
}

std::optional<HttpResponse> HttpGet::Take() {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->done || shared_->taken) return std::nullopt;
  shared_->taken = true;
  return std::move(shared_->response);
}

bool HttpGet::Finished() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->done;
}

}  // namespace mk
