// HttpClient for the browser: Emscripten's fetch, which calls back on the page's one thread
// once the browser has the answer; the answers wait in a queue for Poll, like the native
// client's. A path without a scheme goes to the page's own origin.
#include <emscripten/fetch.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "engine/app/HttpClient.h"

namespace engine {

namespace {

// Send hands a request to the browser, and Finished, called for success and failure alike, turns
// the outcome into a queued HttpResponse that Poll passes to the caller's callback. A
// heap-allocated Call carries the request and its callback across that gap, and Finished takes
// ownership of it again through userData. The callbacks therefore run inside Poll, never inside
// Send or the browser's own callback.
class WebHttpClient final : public HttpClient {
 public:
  static constexpr int MAX_PENDING = 16;

  void Send(HttpRequest request, Done done) override {
    if (_pending >= MAX_PENDING) {
      HttpResponse busy;
      busy.error = "too many requests under way";
      // A refused request counts as pending too, since Poll subtracts one for each queued answer:
      // a 17th request raises _pending to 17 until the next Poll.
      ++_pending;
      _answers.emplace_back(std::move(busy), std::move(done));
      return;
    }
    ++_pending;
    auto* call = new Call{this, std::move(request), std::move(done)};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, call->request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(call->request.timeoutMs);
    attr.userData = call;
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    call->headers[0] = "Content-Type";
    call->headers[1] = call->request.contentType.c_str();
    call->headers[2] = nullptr;
    attr.requestHeaders = call->headers;
    if (call->request.method == "POST") {
      // The fetch gets a pointer into the request, so the body has to live in the Call until
      // Finished.
      attr.requestData = call->request.body.data();
      attr.requestDataSize = call->request.body.size();
    }
    emscripten_fetch(&attr, call->request.url.c_str());
  }

  void Poll() override {
    std::deque<std::pair<HttpResponse, Done>> ready;
    // Swapping the queue out first lets a callback call Send: the freed places are already
    // counted, and a new refusal waits for the next Poll.
    ready.swap(_answers);
    _pending -= static_cast<int>(ready.size());
    for (auto& [response, done] : ready)
      if (done) done(response);
  }

  int Pending() const override { return _pending; }

 private:
  struct Call {
    WebHttpClient* client;
    HttpRequest request;
    Done done;
    const char* headers[3] = {};
  };

  static int RetryAfter(emscripten_fetch_t* fetch) {
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return 0;
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    for (char& c : headers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Header names may come in any case, hence the lowercasing; "Retry-After: 30" gives 30, while
    // a date gives 0.
    const std::size_t at = headers.find("retry-after:");
    return at == std::string::npos ? 0 : std::atoi(headers.c_str() + at + 12);
  }

  static void Finished(emscripten_fetch_t* fetch) {
    std::unique_ptr<Call> call(static_cast<Call*>(fetch->userData));
    HttpResponse response;
    response.status = fetch->status;
    if (fetch->numBytes > 0) response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    if (response.status == 0) response.error = "no answer from " + call->request.url;
    response.retryAfterSeconds = RetryAfter(fetch);
    // Status, body and headers are copied before this, as closing frees the fetch and its data.
    emscripten_fetch_close(fetch);
    call->client->_answers.emplace_back(std::move(response), std::move(call->done));
  }

  std::deque<std::pair<HttpResponse, Done>> _answers;
  int _pending = 0;
};

}  // namespace

HttpClient& PlatformHttpClient() {
  static WebHttpClient client;
  return client;
}

}  // namespace engine
