#include "catalogue_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>

#include "asset_root.h"
#include "catalogue_api.h"
#include "catalogue_texts.h"
#include "folder_archive.h"

namespace catalogue {

namespace {

// Enough threads that stalled answers never hold up a test's other requests.
constexpr std::size_t kServerThreads = 32;
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr int kMaxFd = 4096;
constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kFaultPrefix = "/fault/";
constexpr const char* kOutsideTarget = "file:///etc/hostname";
constexpr std::string_view kItemsPrefix = "/items/", kIconsPrefix = "/icons/", kApiPrefix = "/v1/";
constexpr const char* kIconsFolder = "icons";
constexpr const char* kZipSuffix = ".zip";
constexpr const char* kPngSuffix = ".png";

/// The faults a `/fault/a/b=1/…` prefix asks for, in any combination.
struct Faults {
  std::optional<int> status, code;
  bool notjson = false, nolength = false, redirect_loop = false, redirect_file = false, reset = false;
  bool hostile = false;
  ArchiveFault archive = ArchiveFault::kNone;
  std::optional<std::uint64_t> slow_ms, stall, truncate, huge;
  int redirects = 0;
  std::vector<std::string> kept;  // the segments, to rebuild the prefix for a redirect
};

std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// Reads one fault segment into `f`; false when it is not one (the path
/// proper begins there).
bool ReadFault(const std::string& segment, Faults& f) {
  const auto eq = segment.find('=');
  const std::string name = segment.substr(0, eq);
  const std::optional<std::uint64_t> value =
      eq == std::string::npos ? std::nullopt : Number(std::string_view(segment).substr(eq + 1));
  if (eq == std::string::npos) {
    if (name == "notjson") return f.notjson = true;
    if (name == "nolength") return f.nolength = true;
    if (name == "redirect-loop") return f.redirect_loop = true;
    if (name == "redirect-file") return f.redirect_file = true;
    if (name == "reset") return f.reset = true;
    if (name == "hostile") return f.hostile = true;
    return false;
  }
  if (name == "zip") return ReadArchiveFault(segment.substr(eq + 1), f.archive);
  if (!value) return false;
  if (name == "status") f.status = static_cast<int>(*value);
  else if (name == "code") f.code = static_cast<int>(*value);
  else if (name == "slow") f.slow_ms = value;
  else if (name == "stall") f.stall = value;
  else if (name == "truncate") f.truncate = value;
  else if (name == "huge") f.huge = value;
  else if (name == "redirect") f.redirects = static_cast<int>(*value);
  else return false;
  return true;
}

/// Splits a path into its faults and the path they apply to.
std::pair<Faults, std::string> SplitFaults(const std::string& path) {
  Faults f;
  if (!path.starts_with(kFaultPrefix)) return {f, path};
  std::size_t at = std::string_view(kFaultPrefix).size();
  while (at <= path.size()) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string segment = path.substr(at, slash - at);
    if (!ReadFault(segment, f)) break;
    f.kept.push_back(segment);
    at = slash + 1;
  }
  return {f, at <= path.size() ? "/" + path.substr(at) : "/"};
}

std::string Prefix(const std::vector<std::string>& segments) {
  if (segments.empty()) return "";
  std::string out = "/fault";
  for (const auto& s : segments) out += "/" + s;
  return out;
}

/// Decodes an `a=1&b=2` text into its fields, in order.
void ReadFields(const std::string& text, Fields& out) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t amp = std::min(text.find('&', at), text.size());
    const std::string pair = text.substr(at, amp - at);
    const auto eq = pair.find('=');
    if (!pair.empty())
      out.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                       eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true));
    at = amp + 1;
  }
}

/// The store's file (or, asked, folder) for `rest`, or none when it names
/// none inside it.
std::optional<std::filesystem::path> StoreFile(const std::filesystem::path& store, const std::string& rest,
                                               bool folder = false) {
  if (rest.empty() || rest.find('\0') != std::string::npos || rest.front() == '/') return std::nullopt;
  const std::filesystem::path relative(rest);
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  std::error_code error;
  const auto root = std::filesystem::canonical(store, error);
  if (error) return std::nullopt;
  const auto file = std::filesystem::canonical(root / relative, error);
  if (error || !(folder ? std::filesystem::is_directory(file, error) : std::filesystem::is_regular_file(file, error)))
    return std::nullopt;
  const auto inside = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (inside.first != root.end()) return std::nullopt;  // a link that leads out
  return file;
}

Answer Reply(int status, std::string type, std::string body) {
  Answer a;
  a.status = status;
  a.type = std::move(type);
  a.body = std::move(body);
  return a;
}

Answer Redirect(std::string location) {
  Answer a = Reply(302, "text/plain", "");
  a.location = std::move(location);
  return a;
}

/// The socket of the connection from `peer_port`, or -1.
int FindConnection(int server_port, int peer_port) {
  for (int fd = 0; fd < kMaxFd; ++fd) {
    sockaddr_in local{}, peer{};
    socklen_t local_size = sizeof local, peer_size = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_size) != 0 || local.sin_family != AF_INET) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_size) != 0) continue;
    if (ntohs(local.sin_port) == server_port && ntohs(peer.sin_port) == peer_port) return fd;
  }
  return -1;
}

/// True once the client has closed its end (or the socket failed).
bool PeerGone(int fd) {
  char byte = 0;
  const ssize_t got = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

/// Resets the connection a request came on: a TCP disconnect sends RST, and
/// the server's own write and close then fail quietly.
void ResetConnection(int server_port, int peer_port) {
  const int fd = FindConnection(server_port, peer_port);
  if (fd < 0) return;
  linger hard{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  sockaddr none{};
  none.sa_family = AF_UNSPEC;
  connect(fd, &none, sizeof none);
}

/// Deepens the listening socket's backlog: tests open many connections at
/// once, and a dropped handshake would wait a second to try again.
void ListenDeeper(int server_port) {
  for (int fd = 0; fd < kMaxFd; ++fd) {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    int listening = 0;
    socklen_t flag_size = sizeof listening;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.sin_family != AF_INET) continue;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flag_size) != 0 || !listening) continue;
    if (ntohs(local.sin_port) == server_port) listen(fd, SOMAXCONN);
  }
}

}  // namespace

char HugeByte(std::uint64_t offset) { return static_cast<char>('a' + offset % 26); }

struct CatalogueServer::Impl {
  ServerOptions options;
  std::unique_ptr<httplib::Server> server;
  int port = 0;
  std::string root;
  std::thread listener;

  mutable std::mutex mutex;
  std::condition_variable stop_signal;
  bool stopping = false;
  std::vector<std::shared_ptr<RequestRecord>> records;
  std::vector<std::pair<std::string, Route>> routes;

  /// Waits `ms` unless the server stops first; false when it stopped.
  bool Pause(std::uint64_t ms) {
    std::unique_lock lock(mutex);
    return !stop_signal.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping; });
  }

  /// A file of the store or of the icons, or a folder of the store zipped.
  Answer StoreAnswer(const std::filesystem::path& base, const std::string& rest, ArchiveFault archive) {
    Answer a;
    if (auto file = StoreFile(base, rest)) {
      a.file = *file;
      if (rest.ends_with(kPngSuffix)) a.type = "image/png";
      return a;
    }
    if (rest.ends_with(kZipSuffix) && base == options.store)
      if (auto folder = StoreFile(base, rest.substr(0, rest.size() - std::string_view(kZipSuffix).size()), true)) {
        try {
          return Reply(200, "application/zip", ZipFolder(*folder, archive));
        } catch (const std::runtime_error&) {
        }
      }
    return Reply(404, "text/plain", CatalogueTexts::kNoSuchItem);
  }

  Answer Dispatch(const Asked& asked, ArchiveFault archive) {
    if (asked.rest.starts_with(kItemsPrefix)) return StoreAnswer(options.store, asked.rest.substr(kItemsPrefix.size()), archive);
    if (asked.rest.starts_with(kIconsPrefix)) return StoreAnswer(options.icons, asked.rest.substr(kIconsPrefix.size()), archive);
    std::unique_lock lock(mutex);
    const std::pair<std::string, catalogue::Route>* best = nullptr;
    for (const auto& r : routes)
      if (asked.rest.starts_with(r.first) && (!best || r.first.size() > best->first.size())) best = &r;
    if (!best && asked.rest.starts_with(kApiPrefix)) {
      lock.unlock();
      Asked below = asked;
      below.rest = asked.rest.substr(kApiPrefix.size());
      return CatalogueAnswer(below, ListStore(options.store), root, asked.hostile, options);
    }
    if (!best && asked.rest.starts_with(kAssetRootPrefix)) {
      lock.unlock();
      return AssetRootAnswer(asked.rest.substr(std::string_view(kAssetRootPrefix).size()), options.store,
                             options.manifest, root);
    }
    if (!best) return Reply(404, "text/plain", CatalogueTexts::kNotFound);
    Asked below = asked;
    below.rest = asked.rest.substr(best->first.size());
    return best->second(below);
  }

  Answer FaultAnswer(const Faults& f, const std::string& rest, const Asked& asked) {
    if (f.redirect_file) return Redirect(kOutsideTarget);
    if (f.redirect_loop) return Redirect(Prefix(f.kept) + rest);
    if (f.redirects > 0) {
      std::vector<std::string> next;
      for (const auto& s : f.kept)
        if (!s.starts_with("redirect=")) next.push_back(s);
      if (f.redirects > 1) next.insert(next.begin(), "redirect=" + std::to_string(f.redirects - 1));
      return Redirect(Prefix(next) + rest);
    }
    if (f.status) return Reply(*f.status, "text/plain", fmt::format(CatalogueTexts::kFaultStatus, *f.status));
    if (f.code)
      return Reply(200, "application/json", fmt::format(CatalogueTexts::kFaultCode, *f.code, *f.code));
    if (f.notjson) return Reply(200, "text/html", CatalogueTexts::kNotJson);
    if (f.huge) return Reply(200, "application/octet-stream", "");
    return Dispatch(asked, f.archive);
  }

  void Serve(const httplib::Request& req, httplib::Response& res) {
    auto record = std::make_shared<RequestRecord>();
    answering = record;
    record->method = req.method;
    record->path = req.path;
    record->peer_port = req.remote_port;
    const auto query = req.target.find('?');
    if (query != std::string::npos) ReadFields(req.target.substr(query + 1), record->fields);
    if (req.method == "POST" && req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
      ReadFields(req.body, record->fields);
    {
      std::lock_guard lock(mutex);
      records.push_back(record);
    }
    auto [faults, rest] = SplitFaults(req.path);
    if (faults.reset) {
      ResetConnection(port, req.remote_port);
      res.status = 0;
      return;
    }
    if (faults.slow_ms && !Pause(*faults.slow_ms)) return;
    Asked asked{req.method, rest, record->fields, faults.hostile};
    Answer answer = FaultAnswer(faults, rest, asked);
    {
      std::lock_guard lock(mutex);
      record->status = answer.status;
    }
    res.status = answer.status;
    if (!answer.location.empty()) {
      res.set_header("Location", answer.location);
      return;
    }
    Send(faults, std::move(answer), record, req.remote_port, res);
  }

  void Send(const Faults& f, Answer answer, std::shared_ptr<RequestRecord> record, int peer_port,
            httplib::Response& res) {
    std::error_code error;
    const std::uint64_t size = f.huge ? *f.huge
                               : answer.file.empty() ? answer.body.size()
                                                     : std::filesystem::file_size(answer.file, error);
    const std::uint64_t limit = std::min({size, f.stall.value_or(size), f.truncate.value_or(size)});
    auto body = std::make_shared<Answer>(std::move(answer));
    auto stream = std::make_shared<std::ifstream>();
    if (!body->file.empty()) stream->open(body->file, std::ios::binary);
    const bool huge = f.huge.has_value();
    const bool stall = f.stall && *f.stall < size;
    auto provider = [this, body, stream, huge, stall, limit, record, peer_port](std::size_t offset, std::size_t,
                                                                               httplib::DataSink& sink) {
      if (offset >= limit) {
        // A stall keeps the connection silent until the client gives up;
        // a truncation (or a stop) closes it short.
        const int fd = stall ? FindConnection(port, peer_port) : -1;
        while (fd >= 0 && !PeerGone(fd) && Pause(kPollMs)) {
        }
        return false;
      }
      const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, limit - offset));
      std::string chunk(count, '\0');
      if (huge) {
        for (std::size_t i = 0; i < count; ++i) chunk[i] = HugeByte(offset + i);
      } else if (!body->file.empty()) {
        stream->seekg(static_cast<std::streamoff>(offset));
        stream->read(chunk.data(), static_cast<std::streamsize>(count));
        if (stream->gcount() != static_cast<std::streamsize>(count)) return false;
      } else {
        chunk = body->body.substr(offset, count);
      }
      // Counted first, so a client that has the bytes finds them logged.
      Count(*record, static_cast<std::int64_t>(count));
      if (sink.write(chunk.data(), chunk.size())) return true;
      Count(*record, -static_cast<std::int64_t>(count));
      return false;
    };
    if (!f.nolength) {
      res.set_content_provider(static_cast<std::size_t>(size), body->type, provider);
      return;
    }
    // Without a length the end of the body is the end of the connection,
    // which the server would otherwise keep open for the next request.
    res.set_header("Connection", "close");
    auto sent = std::make_shared<std::uint64_t>(0);
    res.set_content_provider(body->type, [this, provider, sent, size, peer_port](std::size_t, httplib::DataSink& sink) {
      if (*sent >= size) {
        if (const int fd = FindConnection(port, peer_port); fd >= 0) shutdown(fd, SHUT_WR);
        sink.done();
        return true;
      }
      httplib::DataSink counted;
      std::size_t wrote = 0;
      counted.write = [&](const char* data, std::size_t n) {
        wrote += n;
        return sink.write(data, n);
      };
      counted.is_writable = sink.is_writable;
      const bool more = provider(static_cast<std::size_t>(*sent), 0, counted);
      *sent += wrote;
      return more;
    });
  }

  void Count(RequestRecord& record, std::int64_t bytes) {
    std::lock_guard lock(mutex);
    record.bytes = static_cast<std::uint64_t>(static_cast<std::int64_t>(record.bytes) + bytes);
  }

  /// After an answer has gone out: on the thread that answered it.
  void Answered() {
    std::shared_ptr<RequestRecord> record = std::exchange(answering, nullptr);
    if (!record || !options.on_answered) return;
    RequestRecord copy;
    {
      std::lock_guard lock(mutex);
      copy = *record;
    }
    options.on_answered(copy);
  }

  static constexpr std::uint64_t kPollMs = 50;
  /// The request this thread is answering: the server logs an answer on
  /// the thread that sent it.
  static thread_local std::shared_ptr<RequestRecord> answering;
};

thread_local std::shared_ptr<RequestRecord> CatalogueServer::Impl::answering;

CatalogueServer::CatalogueServer(ServerOptions options) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.options = std::move(options);
  if (s.options.icons.empty()) s.options.icons = s.options.store.parent_path() / kIconsFolder;
  const bool https = !s.options.cert_file.empty() && !s.options.key_file.empty();
  if (https) {
    auto secure = std::make_unique<httplib::SSLServer>(s.options.cert_file.c_str(), s.options.key_file.c_str());
    if (!secure->is_valid()) throw std::runtime_error(CatalogueTexts::kBadCertificate);
    s.server = std::move(secure);
  } else {
    s.server = std::make_unique<httplib::Server>();
  }
  s.server->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  s.server->set_keep_alive_timeout(1);
  // An answer goes out as a header and a body: without this the body of a
  // request on a kept connection waits for the client's delayed ACK.
  s.server->set_tcp_nodelay(true);
  auto serve = [&s](const httplib::Request& req, httplib::Response& res) { s.Serve(req, res); };
  s.server->Get(".*", serve);
  s.server->Post(".*", serve);
  s.server->set_logger([&s](const httplib::Request&, const httplib::Response&) { s.Answered(); });
  s.port = s.options.port == 0 ? s.server->bind_to_any_port(kLoopback) : s.options.port;
  if (s.options.port != 0 && !s.server->bind_to_port(kLoopback, s.options.port)) s.port = -1;
  if (s.port <= 0) throw std::runtime_error(fmt::format(CatalogueTexts::kCannotListen, kLoopback, s.options.port));
  ListenDeeper(s.port);
  s.root = std::string(https ? "https://" : "http://") + kLoopback + ":" + std::to_string(s.port);
  s.listener = std::thread([&s] { s.server->listen_after_bind(); });
  // A stop before the loop runs would be missed, and the loop never end.
  while (!s.server->is_running()) std::this_thread::yield();
}

CatalogueServer::~CatalogueServer() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->stop_signal.notify_all();
  impl_->server->stop();
  if (impl_->listener.joinable()) impl_->listener.join();
}

int CatalogueServer::port() const { return impl_->port; }

std::string CatalogueServer::root() const { return impl_->root; }

std::string DescribeRequest(const RequestRecord& record) {
  std::string fields;
  for (const auto& [name, value] : record.fields) fields += fmt::format(" {}={}", name, value);
  return fmt::format(CatalogueTexts::kRequestLine, record.method, record.path, fields, record.status, record.bytes);
}

void CatalogueServer::AddRoute(std::string prefix, catalogue::Route route) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes.emplace_back(std::move(prefix), std::move(route));
}

std::vector<RequestRecord> CatalogueServer::log() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<RequestRecord> out;
  for (const auto& r : impl_->records) out.push_back(*r);
  return out;
}

void CatalogueServer::ClearLog() {
  std::lock_guard lock(impl_->mutex);
  impl_->records.clear();
}

}  // namespace catalogue
