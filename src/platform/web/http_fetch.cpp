// HttpGet in the browser: the browser's fetch (emscripten's fetch API) in place of libcurl.
// The request runs in the browser's event loop and its answer lands between two frames; the
// main thread takes it as on the desktop. The same rules: http and https only, no redirect
// followed to another answer than the browser's own, the total time-out, the body limit.

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>

#include "platform/http.h"

namespace mk {

struct HttpGet::Shared {
  emscripten_fetch_t* fetch = nullptr;  // while in flight
  bool done = false;
  bool taken = false;
  size_t maxBodyBytes = 0;
  HttpResponse response;
  // Keeps the state alive while the browser may still call back, after the HttpGet is gone.
  std::shared_ptr<Shared> self;
};

namespace {

HttpGet::Shared* SharedOf(emscripten_fetch_t* f) { return static_cast<HttpGet::Shared*>(f->userData); }

void Finish(emscripten_fetch_t* f, bool ok) {
  HttpGet::Shared* s = SharedOf(f);
  HttpResponse r;
  // status 0: no answer at all (a network error, a refused connection, a time-out, CORS).
  if (f->status != 0) {
    if (f->numBytes > s->maxBodyBytes) {
      r.error = "answer too long";
    } else {
      r.received = true;
      r.status = f->status;
      r.body.assign(f->data ? f->data : "", size_t(f->numBytes));
    }
  } else {
    r.error = ok ? "no answer" : (f->statusText[0] ? f->statusText : "the request failed");
  }
  s->response = std::move(r);
  s->done = true;
  s->fetch = nullptr;
  emscripten_fetch_close(f);
  s->self.reset();  // may free s: nothing of it is touched after this
}

void OnSuccess(emscripten_fetch_t* f) { Finish(f, true); }
void OnError(emscripten_fetch_t* f) { Finish(f, false); }

}  // namespace

HttpGet::HttpGet(const std::string& url, const HttpOptions& options) : shared_(std::make_shared<Shared>()) {
  shared_->maxBodyBytes = options.maxBodyBytes;
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    shared_->response.error = "only http and https addresses";
    shared_->done = true;
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // The browser has no separate connect time-out: the total one bounds both.
  attr.timeoutMSecs = options.totalTimeoutMs > 0 ? (unsigned long)options.totalTimeoutMs : 0;
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  attr.userData = shared_.get();
  shared_->self = shared_;
  shared_->fetch = emscripten_fetch(&attr, url.c_str());
  if (!shared_->fetch && !shared_->done) {
    shared_->self.reset();
    shared_->response.error = "cannot create a request";
    shared_->done = true;
  }
}

HttpGet::~HttpGet() {
  // A request still in flight is abandoned: the browser drops it and calls back no more.
  if (shared_->fetch) {
    emscripten_fetch_t* f = shared_->fetch;
    shared_->fetch = nullptr;
    emscripten_fetch_close(f);
    shared_->self.reset();
  }
}

std::optional<HttpResponse> HttpGet::Take() {
  if (!shared_->done || shared_->taken) return std::nullopt;
  shared_->taken = true;
  return std::move(shared_->response);
}

bool HttpGet::Finished() const { return shared_->done; }

// The browser cannot block a frame on the network; runs in a page are not repeated to the frame.
void HttpGet::WaitWhileInFlight() {}

}  // namespace mk
