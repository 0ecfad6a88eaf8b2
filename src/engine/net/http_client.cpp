/*
 * Runs HTTP transfers on one worker thread through a curl multi handle and hands their outcomes
 * back to the engine's thread. Send and Abort push commands under a mutex and wake the worker,
 * whose loop starts or ends transfers, lets curl move bytes into memory or a file, and posts
 * progress and results as engine tasks. Those tasks look up the request's entry by id and call its
 * callbacks, so callbacks stay on the engine's thread. The two threads meet in the mutex-guarded
 * members of Shared and in the atomics of a download's progress slot. On destruction the worker
 * must be joined before the multi handle is freed.
 */
#include "engine/net/http_client.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/outside_text.h"
#include "engine/net/net_texts.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// How long the worker sleeps between checks of the idle clocks when
// nothing arrives; the idle time-out is exact to about this much.
constexpr int kPollMilliseconds = 50;
constexpr const char* kProtocols = "http,https";
constexpr const char* kUserAgent = "Velnari";

// If the start fails and the lambda throws, the once flag stays unset, so the next client made
// tries again.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      throw std::runtime_error(fmt::format(NetTexts::kStartFailed, "curl_global_init"));
  });
}

/// A streamed transfer's latest progress. The worker stores it; a report is
/// queued for the engine's thread only when none is waiting, so a slow frame
/// rate never piles reports up.
struct ProgressSlot {
  // Body bytes stored so far; together with the length this is overwritten in place, so a report
  // that runs late shows the newest numbers.
  std::atomic<std::int64_t> received{0};
  std::atomic<std::int64_t> length{-1};
  std::atomic<bool> queued{false};
};

// Builds a URL-encoded body in the order given, repeated keys included: the fields a = "1 2" and a
// = "x&y" become a=1%202&a=x%26y.
std::string FormBody(CURL* easy, const std::vector<std::pair<std::string, std::string>>& form) {
  std::string body;
  auto append = [&](const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (!escaped) throw std::bad_alloc();
    body += escaped;
    curl_free(escaped);
  };
  for (const auto& [key, value] : form) {
    if (!body.empty()) body += '&';
    append(key);
    body += '=';
    append(value);
  }
  return body;
}

}  // namespace

/// What the worker knows of one transfer; it alone touches it.
struct Transfer {
  HttpClient::Id id = 0;
  HttpRequest request;
  CURL* easy = nullptr;
  // Stays -1 for a body kept in memory; OnBody picks its destination by this.
  int fd = -1;
  std::string body;
  bool error_body = false;  // a streamed GET's HTTP error page, kept in `body`
  bool started_body = false;
  // Decides whether a time-out is reported as a connect or an idle one, and keeps the idle check
  // off until a connection is ready.
  bool connected = false;
  bool aborted = false;
  Clock::time_point last_byte;
  std::int64_t received = 0;
  std::int64_t length = -1;
  std::string failure;  // why the write callback refused, for kError
  // Set for file downloads. Shared, because a queued report may run after the worker has destroyed
  // the transfer.
  std::shared_ptr<ProgressSlot> progress;
  // curl writes its message here through a raw pointer, so the transfer has to stay at one address
  // while its handle lives.
  char error_text[CURL_ERROR_SIZE] = {};
};

/// The part of the client the worker shares with the engine's thread.
struct HttpClient::Shared {
  struct Command {
    Id id;
    std::unique_ptr<Transfer> start;  // null for an abort
  };

  // Set once in the constructor, before the worker exists.
  Engine* engine = nullptr;
  HttpClient* client = nullptr;  // engine's thread only; null once it is gone
  HttpClient::Options options;
  CURLM* multi = nullptr;
  std::thread worker;

  // Guards commands, stopping and both report counters.
  std::mutex mutex;
  std::vector<Command> commands;
  bool stopping = false;
  std::condition_variable delivered;
  std::uint64_t reports = 0;  // queued for the engine's thread so far
  std::uint64_t reports_seen = 0;

  // Worker only.
  std::vector<std::unique_ptr<Transfer>> running;

  void Work(std::weak_ptr<Shared> self);
  void Begin(std::unique_ptr<Transfer> transfer, const std::weak_ptr<Shared>& self);
  void Finish(std::size_t index, CURLcode code, const std::weak_ptr<Shared>& self);
  void CheckIdle(const std::weak_ptr<Shared>& self);
  // Posts first and counts afterwards, so a thread woken in WaitForDelivery finds the task already
  // posted. It takes the mutex itself and must not be called with it held.
  void Queue(std::function<void()> task) {
    engine->Post(std::move(task));
    {
      std::lock_guard lock(mutex);
      ++reports;
    }
    delivered.notify_all();
  }
  void ReportProgress(Transfer& t, const std::weak_ptr<Shared>& self);
  HttpResult ResultOf(Transfer& t, CURLcode code);
};

// The engine thread's half of a request, matched to the worker's Transfer by id alone.
struct HttpClient::Pending {
  Ref<Tracked> owner;
  HttpDone done;
  HttpProgress progress;
  std::filesystem::path file;
  // A request sent without an owner counts as alive; one whose owner was assigned and has since
  // gone does not.
  bool OwnerAlive() const { return !owner.assigned() || owner.get() != nullptr; }
};

namespace {

// curl's write callback. Returning fewer bytes than were offered makes curl end the transfer with
// CURLE_WRITE_ERROR, which ResultOf words with `failure`.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  t.last_byte = Clock::now();
  // Status and length are read at the first body bytes, since where the body goes depends on them:
  // a 404 to a download is collected in `body` and leaves the file empty.
  if (!t.started_body) {
    t.started_body = true;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    t.length = length;
    t.error_body = t.fd >= 0 && status >= 400;
  }
  // Counts every byte that arrives, including error page bytes that are then dropped.
  t.received += static_cast<std::int64_t>(bytes);
  if (t.fd < 0 || t.error_body) {
    const size_t limit = t.error_body ? HttpClient::kMaxErrorBodyBytes : HttpClient::kMaxBodyBytes;
    if (t.body.size() + bytes > limit) {
      // Claiming the bytes as taken lets the transfer run to its end, so the result carries the
      // HTTP status and not a write error.
      if (t.error_body) return bytes;  // the error page's head is enough to report it
      t.failure = fmt::format(NetTexts::kBodyTooLarge, limit);
      return 0;
    }
    t.body.append(data, bytes);
    return bytes;
  }
  // write() may take part of the data: of 4096 bytes it might store 1000, and the next turn then
  // offers the remaining 3096. An interrupted call is simply repeated.
  for (size_t done = 0; done < bytes;) {
    const ssize_t wrote = ::write(t.fd, data + done, bytes - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      t.failure = fmt::format(NetTexts::kFileFailed, t.request.file.string(), std::strerror(errno));
      return 0;
    }
    done += static_cast<size_t>(wrote);
  }
  // Published after the write loop, so progress does not run ahead of what the file has been
  // given.
  t.progress->received.store(t.received);
  t.progress->length.store(t.length);
  return bytes;
}

// Headers count as activity for the idle clock. The full size must be returned, or curl fails the
// transfer.
size_t OnHeader(char*, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->last_byte = Clock::now();
  return size * count;
}

// Called once a connection (new or reused) is ready: the idle clock starts.
int OnConnected(void* user, char*, char*, int, int) {
  auto& t = *static_cast<Transfer*>(user);
  t.connected = true;
  t.last_byte = Clock::now();
  return CURL_PREREQFUNC_OK;
}

}  // namespace

// Opens the target file, sets up the curl handle and adds it to the multi handle. A transfer that
// cannot get that far never enters `running`; its error is queued like any other result, so the
// caller still hears of it through `done`.
void HttpClient::Shared::Begin(std::unique_ptr<Transfer> transfer, const std::weak_ptr<Shared>& self) {
  Transfer& t = *transfer;
  t.easy = curl_easy_init();
  HttpResult refused;
  if (!t.easy) {
    refused.text = fmt::format(NetTexts::kError, "curl_easy_init");
  } else if (!t.request.file.empty()) {
    t.fd = ::open(t.request.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (t.fd < 0)
      refused.text = fmt::format(NetTexts::kError,
                                 fmt::format(NetTexts::kFileFailed, t.request.file.string(), std::strerror(errno)));
  }
  if (!refused.text.empty()) {
    if (t.easy) curl_easy_cleanup(t.easy);
    refused.url = t.request.url;
    // The task holds a weak pointer and tests `client`, because it may run when the client is
    // already gone. That test needs no lock, as `client` is cleared on the engine's thread too.
    Queue([self, id = t.id, refused] {
      if (auto shared = self.lock(); shared && shared->client) shared->client->Deliver(id, refused);
    });
    return;
  }
  const auto& o = options;
  curl_easy_setopt(t.easy, CURLOPT_URL, t.request.url.c_str());
  curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(t.easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, static_cast<long>(HttpClient::kMaxRedirects));
  // Limits the connection phase alone. No total time limit is set, so a long download may run on
  // while bytes keep coming; silence is caught by CheckIdle.
  curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connect_timeout.count()));
  // Keeps curl from using signals for its time-outs, which does not work in a program with several
  // threads.
  curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(t.easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(t.easy, CURLOPT_BUFFERSIZE, static_cast<long>(HttpClient::kFragmentBytes));
  curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.error_text);
  curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, OnBody);
  // The address stays valid after the move into `running`, since that moves the unique_ptr and not
  // the Transfer itself.
  curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(t.easy, CURLOPT_PREREQFUNCTION, OnConnected);
  curl_easy_setopt(t.easy, CURLOPT_PREREQDATA, &t);
  if (!o.ca_file.empty()) curl_easy_setopt(t.easy, CURLOPT_CAINFO, o.ca_file.c_str());
  if (t.request.post) {
    const std::string body = FormBody(t.easy, t.request.form);
    // Makes the request a POST and has curl copy the text, as `body` ends with this block.
    curl_easy_setopt(t.easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
  }
  t.last_byte = Clock::now();
  curl_multi_add_handle(multi, t.easy);
  running.push_back(std::move(transfer));
}

// Turns curl's code and the transfer's state into a result. It queries the easy handle, so it must
// run before the handle is cleaned up.
HttpResult HttpClient::Shared::ResultOf(Transfer& t, CURLcode code) {
  HttpResult r;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  char* url = nullptr;
  curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url);
  r.url = url ? url : t.request.url;
  // Still unknown when no body byte arrived, as OnBody is what normally reads it.
  if (t.length < 0) {
    curl_off_t length = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    t.length = length;
  }
  r.received = t.received;
  r.length = t.length;
  const std::string detail = t.error_text[0] ? t.error_text : curl_easy_strerror(code);
  // Checked before the code, because the code passed along with an abort is a mere placeholder.
  if (t.aborted) {
    r.end = HttpEnd::kAborted;
    r.text = NetTexts::kAborted;
    return r;
  }
  switch (code) {
    case CURLE_OK:
      r.end = HttpEnd::kFinished;
      break;
    case CURLE_OPERATION_TIMEDOUT:
      // CheckIdle passes this same code for a silent connection, so `connected` tells the two
      // time-outs apart.
      r.end = t.connected ? HttpEnd::kIdleTimeout : HttpEnd::kConnectTimeout;
      r.text = t.connected ? NetTexts::kIdleTimeout : NetTexts::kConnectTimeout;
      break;
    case CURLE_PARTIAL_FILE:
      r.end = HttpEnd::kIncomplete;
      r.text = fmt::format(NetTexts::kIncomplete, t.received, t.length);
      break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      // The connection broke. Without a status no reply had come; with a status, 400 bytes
      // received of 1000 announced is an incomplete reply, while an unknown length (-1) falls
      // through to a plain error.
      if (r.status == 0) {
        r.end = HttpEnd::kNoResponse;
        r.text = fmt::format(NetTexts::kNoResponse, detail);
      } else if (t.length > t.received) {
        r.end = HttpEnd::kIncomplete;
        r.text = fmt::format(NetTexts::kIncomplete, t.received, t.length);
      } else {
        r.end = HttpEnd::kError;
        r.text = fmt::format(NetTexts::kError, detail);
      }
      break;
    case CURLE_UNSUPPORTED_PROTOCOL: {
      char* target = nullptr;
      curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &target);
      r.end = HttpEnd::kError;
      r.text = fmt::format(NetTexts::kError, fmt::format(NetTexts::kSchemeRefused, Echo(target ? target : r.url)));
      break;
    }
    case CURLE_WRITE_ERROR:
      r.end = HttpEnd::kError;
      r.text = fmt::format(NetTexts::kError, t.failure.empty() ? detail : t.failure);
      break;
    default:
      r.end = HttpEnd::kError;
      r.text = fmt::format(NetTexts::kError, detail);
  }
  return r;
}

// Ends one transfer whatever the cause: takes it out of `running`, builds the result, frees the
// handle, settles the file and queues the delivery last, so the file is closed or removed before
// `done` can look at it. Later entries move down by one.
void HttpClient::Shared::Finish(std::size_t index, CURLcode code, const std::weak_ptr<Shared>& self) {
  std::unique_ptr<Transfer> t = std::move(running[index]);
  running.erase(running.begin() + static_cast<std::ptrdiff_t>(index));
  HttpResult result = ResultOf(*t, code);
  curl_multi_remove_handle(multi, t->easy);
  curl_easy_cleanup(t->easy);
  if (t->fd >= 0) {
    // Closing can reveal a late write failure, so it can still turn a success into an error; an
    // earlier error keeps its own text.
    if (::close(t->fd) != 0 && result.ok()) {
      result.end = HttpEnd::kError;
      result.text = fmt::format(NetTexts::kError,
                                fmt::format(NetTexts::kFileFailed, t->request.file.string(), std::strerror(errno)));
    }
    std::error_code ignored;
    // ok() also wants a 2xx status, so a completed 404 removes the file as well.
    if (!result.ok()) std::filesystem::remove(t->request.file, ignored);
  }
  result.body = std::move(t->body);
  Queue([self, id = t->id, result = std::move(result)]() mutable {
    if (auto shared = self.lock(); shared && shared->client) shared->client->Deliver(id, std::move(result));
  });
}

void HttpClient::Shared::ReportProgress(Transfer& t, const std::weak_ptr<Shared>& self) {
  if (!t.progress || t.received == 0 || t.error_body) return;
  // If a report is already waiting, it will read the newer numbers itself, so none is added.
  if (t.progress->queued.exchange(true)) return;
  Queue([self, id = t.id, slot = t.progress] {
    // Cleared before the numbers are read: bytes stored after the reading can then queue a fresh
    // report instead of being missed.
    slot->queued.store(false);
    if (auto shared = self.lock(); shared && shared->client)
      shared->client->Report(id, slot->received.load(), slot->length.load());
  });
}

void HttpClient::Shared::CheckIdle(const std::weak_ptr<Shared>& self) {
  const auto now = Clock::now();
  // Goes backwards because Finish erases: when entry 1 of 3 ends, entry 2 slides into its place,
  // and it has been checked already.
  for (std::size_t i = running.size(); i-- > 0;) {
    Transfer& t = *running[i];
    if (t.connected && now - t.last_byte >= options.idle_timeout) Finish(i, CURLE_OPERATION_TIMEDOUT, self);
  }
}

// The worker's loop: take commands, let curl work, finish what ended, report progress, check idle
// clocks, then sleep until something happens.
void HttpClient::Shared::Work(std::weak_ptr<Shared> self) {
  for (;;) {
    std::vector<Command> now;
    {
      std::lock_guard lock(mutex);
      if (stopping) break;
      now.swap(commands);
    }
    // Runs on the swapped-out list with the mutex released, since Begin and Finish reach Queue,
    // which locks it. Commands keep their order, so a Send followed at once by its Abort is
    // started and then aborted.
    for (Command& c : now) {
      if (c.start) {
        Begin(std::move(c.start), self);
        continue;
      }
      auto it = std::find_if(running.begin(), running.end(), [&](const auto& t) { return t->id == c.id; });
      // The transfer ended before the abort got here; its own result stands.
      if (it == running.end()) continue;
      (*it)->aborted = true;
      Finish(static_cast<std::size_t>(it - running.begin()), CURLE_ABORTED_BY_CALLBACK, self);
    }
    int still_running = 0;
    curl_multi_perform(multi, &still_running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(running.begin(), running.end(),
                             [&](const auto& t) { return t->easy == message->easy_handle; });
      // The result code is passed by value, as removing the handle inside Finish invalidates
      // `message`.
      if (it != running.end()) Finish(static_cast<std::size_t>(it - running.begin()), message->data.result, self);
    }
    // Comes after the finishing step, so a transfer that ended this round queues no progress
    // behind its result.
    for (auto& t : running) ReportProgress(*t, self);
    CheckIdle(self);
    // Returns early on socket activity or on curl_multi_wakeup, so a new command does not wait out
    // the full interval.
    curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
  }
  // The engine stops: nobody hears of these any more, and no file is left.
  for (auto& t : running) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
    if (t->fd >= 0) {
      ::close(t->fd);
      std::error_code ignored;
      std::filesystem::remove(t->request.file, ignored);
    }
  }
  running.clear();
}

HttpClient& HttpClient::Current() {
  struct Holder {
    std::unique_ptr<HttpClient> client;
  };
  Engine& engine = Engine::Current();
  // The holder lives in the engine's own storage, which gives each engine its own client.
  auto& holder = engine.Local<Holder>();
  if (!holder.client) holder.client = std::make_unique<HttpClient>(engine, OptionsFrom(engine));
  return *holder.client;
}

HttpClient::Options HttpClient::OptionsFrom(const Engine& engine) {
  Options options;
  const auto& extra = engine.settings().extra;
  if (!extra || !extra->is_object()) return options;
  // Reads a time in seconds from a number or a numeric string: 2.5 or "2.5" gives 2500 ms. Zero,
  // negatives, values from 1e6 up and other types bring a warning and leave the default; an absent
  // key leaves it silently.
  auto seconds = [&](const char* key, std::chrono::milliseconds& out) {
    auto it = extra->find(key);
    if (it == extra->end()) return;
    double value = 0;
    if (it->is_number()) value = it->get<double>();
    else if (it->is_string()) {
      try {
        value = std::stod(it->get<std::string>());
      } catch (const std::exception&) {
        value = 0;
      }
    }
    if (value > 0 && value < 1e6) {
      out = std::chrono::milliseconds(static_cast<long>(value * 1000));
      return;
    }
    Engine::Current().console().Warning(fmt::format(NetTexts::kBadSetting, key, Echo(it->dump())));
  };
  seconds("http_connect_timeout", options.connect_timeout);
  seconds("http_idle_timeout", options.idle_timeout);
  if (const std::string ca = engine.settings().Text("http_ca_file"); !ca.empty()) options.ca_file = ca;
  return options;
}

HttpClient::HttpClient(Engine& engine, Options options) : engine_(engine), options_(std::move(options)) {
  InitCurlOnce();
  shared_ = std::make_shared<Shared>();
  shared_->engine = &engine_;
  shared_->client = this;
  shared_->options = options_;
  shared_->multi = curl_multi_init();
  if (!shared_->multi) throw std::runtime_error(fmt::format(NetTexts::kStartFailed, "curl_multi_init"));
}

HttpClient::~HttpClient() {
  // Reports still queued on the engine then find no client and do nothing.
  shared_->client = nullptr;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
  }
  curl_multi_wakeup(shared_->multi);
  // The worker runs on a raw Shared pointer and uses the multi handle, so both must outlive it. No
  // worker exists if nothing was ever sent.
  if (shared_->worker.joinable()) shared_->worker.join();
  curl_multi_cleanup(shared_->multi);
  // Finished downloads whose report never ran are nobody's either.
  for (const auto& [id, pending] : pending_) {
    std::error_code ignored;
    if (!pending->file.empty()) std::filesystem::remove(pending->file, ignored);
  }
}

// Registers the callbacks in `pending_` before the worker can see the command, so a result finds
// its entry. The first call also starts the worker.
HttpClient::Id HttpClient::Send(HttpRequest request, Ref<Tracked> owner, HttpDone done, HttpProgress progress) {
  if (!engine_.OnEngineThread()) throw std::logic_error("HttpClient::Send is for the engine's thread");
  const Id id = next_id_++;
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  if (!request.file.empty()) transfer->progress = std::make_shared<ProgressSlot>();
  auto pending = std::make_unique<Pending>();
  pending->owner = std::move(owner);
  pending->done = std::move(done);
  pending->progress = std::move(progress);
  // Copied before the request is moved away; the engine's side needs the path to delete a file
  // nobody will receive.
  pending->file = request.file;
  transfer->request = std::move(request);
  pending_.emplace_back(id, std::move(pending));
  {
    std::lock_guard lock(shared_->mutex);
    shared_->commands.push_back({id, std::move(transfer)});
  }
  if (!shared_->worker.joinable())
    shared_->worker = std::thread([shared = shared_.get(), self = std::weak_ptr<Shared>(shared_)] { shared->Work(self); });
  curl_multi_wakeup(shared_->multi);
  return id;
}

// Queues the id with a null start and returns at once. The entry in `pending_` stays until the
// worker's result comes back.
void HttpClient::Abort(Id id) {
  if (!engine_.OnEngineThread()) throw std::logic_error("HttpClient::Abort is for the engine's thread");
  {
    std::lock_guard lock(shared_->mutex);
    shared_->commands.push_back({id, nullptr});
  }
  curl_multi_wakeup(shared_->multi);
}

std::size_t HttpClient::pending() const { return pending_.size(); }

bool HttpClient::WaitForDelivery(std::chrono::milliseconds limit) {
  std::unique_lock lock(shared_->mutex);
  // Compares counters instead of relying on the wake-up, so a report queued before the call is not
  // missed: with 5 queued and 3 seen it returns true at once, and all 5 then count as seen.
  const bool came = shared_->delivered.wait_for(lock, limit, [&] { return shared_->reports != shared_->reports_seen; });
  shared_->reports_seen = shared_->reports;
  return came;
}

void HttpClient::Deliver(Id id, HttpResult result) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == id; });
  if (it == pending_.end()) return;
  // Taken out of the list before `done` runs, so the callback may itself call Send or Abort, and
  // pending() no longer counts this request.
  std::unique_ptr<Pending> pending = std::move(it->second);
  pending_.erase(it);
  if (!pending->OwnerAlive()) {
    std::error_code ignored;
    if (!pending->file.empty()) std::filesystem::remove(pending->file, ignored);
    // With the owner gone, even a finished download is deleted, since no callback will take it
    // over.
    return;
  }
  if (pending->done) pending->done(result);
}

void HttpClient::Report(Id id, std::int64_t received, std::int64_t length) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == id; });
  // The request has already been delivered, so a late report is dropped.
  if (it == pending_.end()) return;
  if (!it->second->OwnerAlive()) {
    Abort(id);  // its aborted end finds no owner to call and removes the file
    return;
  }
  if (it->second->progress) it->second->progress(received, length);
}

}  // namespace engine
