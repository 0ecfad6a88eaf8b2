#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Engine;

/// How a transfer ended.
enum class HttpEnd {
  kFinished,        // a whole reply came, of any status
  kNoResponse,      // refused, reset, or closed before any reply
  kConnectTimeout,  // no connection within `http_connect_timeout`
  kIdleTimeout,     // connected, then no byte for `http_idle_timeout`
  kIncomplete,      // fewer bytes than the announced Content-Length
  kError,           // anything else: a refused scheme, too many redirects, a bad certificate, a full disk
  kAborted,         // HttpClient::Abort, or the owner was destroyed
};

/// One request. A form makes it a POST (fields sent in order, repeats kept);
/// a `file` makes it a streamed GET written there, else the body is kept in
/// memory up to HttpClient::kMaxBodyBytes.
struct HttpRequest {
  std::string url;
  bool post = false;
  std::vector<std::pair<std::string, std::string>> form;
  /// Streamed downloads only: made empty when the transfer starts, and
  /// deleted by the client on every end but a finished 2xx reply.
  std::filesystem::path file;

  static HttpRequest Get(std::string url) { return Make(std::move(url), false, {}, {}); }
  static HttpRequest Post(std::string url, std::vector<std::pair<std::string, std::string>> form) {
    return Make(std::move(url), true, std::move(form), {});
  }
  static HttpRequest Download(std::string url, std::filesystem::path file) {
    return Make(std::move(url), false, {}, std::move(file));
  }

 private:
  static HttpRequest Make(std::string url, bool post, std::vector<std::pair<std::string, std::string>> form,
                          std::filesystem::path file) {
    HttpRequest r;
    r.url = std::move(url);
    r.post = post;
    r.form = std::move(form);
    r.file = std::move(file);
    return r;
  }
};

struct HttpResult {
  HttpEnd end = HttpEnd::kError;
  long status = 0;  // the HTTP status of the last reply; 0 when none came
  /// The reply's body when kept in memory; for a streamed GET whose reply
  /// was an HTTP error, the error page (up to kMaxErrorBodyBytes), which
  /// never reaches the file.
  std::string body;
  /// The end state's text ("" when finished), from NetTexts.
  std::string text;
  std::string url;               // where the last redirect led
  std::int64_t received = 0;     // body bytes
  std::int64_t length = -1;      // the announced Content-Length, -1 when none
  bool ok() const { return end == HttpEnd::kFinished && status >= 200 && status < 300; }
};

/// The body bytes so far and the announced length (-1 when none).
using HttpProgress = std::function<void(std::int64_t received, std::int64_t length)>;
using HttpDone = std::function<void(const HttpResult& result)>;

/// The engine's HTTP(S) client: one worker thread runs every transfer over
/// reused connections; results and progress come to the engine's thread at
/// step 1 of a frame. Progress is coalesced (at most one report waits per
/// transfer), so memory stays flat at any frame rate. http and https only,
/// redirects too (at most kMaxRedirects); certificates are checked. Settings:
/// `http_connect_timeout` (20 s), `http_idle_timeout` (60 s) and
/// `http_ca_file` (a PEM file of the roots to trust instead of the system's). Destroying the client
/// (the engine's stop) aborts every transfer without calling back and
/// deletes their files; it must go before its engine. Engine thread only,
/// but for WaitForDelivery.
class HttpClient {
 public:
  static constexpr int kMaxRedirects = 10;
  static constexpr std::size_t kMaxBodyBytes = std::size_t{16} << 20;
  static constexpr std::size_t kMaxErrorBodyBytes = std::size_t{64} << 10;
  static constexpr std::size_t kFragmentBytes = 4096;
  static constexpr double kDefaultConnectTimeout = 20;
  static constexpr double kDefaultIdleTimeout = 60;

  struct Options {
    std::chrono::milliseconds connect_timeout{static_cast<long>(kDefaultConnectTimeout * 1000)};
    std::chrono::milliseconds idle_timeout{static_cast<long>(kDefaultIdleTimeout * 1000)};
    std::filesystem::path ca_file;  // trusted instead of the system's roots when set
  };

  /// The running engine's client, made on first use from its settings.
  static HttpClient& Current();

  HttpClient(Engine& engine, Options options);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  using Id = std::uint64_t;
  /// Starts `request`. `done` is called once, and `progress` (streamed
  /// GETs; may be empty) any number of times before it, while `owner` lives;
  /// a destroyed owner's transfer is aborted without a call. Never 0.
  Id Send(HttpRequest request, Ref<Tracked> owner, HttpDone done, HttpProgress progress = {});
  /// Aborts a transfer still running: `done` hears kAborted at a later
  /// step 1. Unknown or ended ids are ignored.
  void Abort(Id id);
  /// The transfers not yet called back.
  std::size_t pending() const;
  const Options& options() const { return options_; }

  /// Blocks up to `limit` until the worker has queued a report for the
  /// engine's thread (any thread). For hosts and tests that run frames in
  /// wall time without spinning.
  bool WaitForDelivery(std::chrono::milliseconds limit);

  /// The options the engine's settings give.
  static Options OptionsFrom(const Engine& engine);

 private:
  struct Shared;
  struct Pending;
  void Deliver(Id id, HttpResult result);
  void Report(Id id, std::int64_t received, std::int64_t length);

  Engine& engine_;
  Options options_;
  std::shared_ptr<Shared> shared_;
  std::vector<std::pair<Id, std::unique_ptr<Pending>>> pending_;
  Id next_id_ = 1;
};

}  // namespace engine
