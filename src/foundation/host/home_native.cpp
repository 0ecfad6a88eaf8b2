#include "foundation/host/home_native.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "foundation/host/host_library.h"

namespace Velnari::HomeNative {
namespace {

thread_local int g_host_depth = 0;

/// Counts the calls into the host that are under way on this thread.
struct HostCallScope {
  HostCallScope() { ++g_host_depth; }
  ~HostCallScope() { --g_host_depth; }
};

/// A NUL-terminated copy of a text for the host, freed with free().
class CText {
 public:
  explicit CText(HostArg text) : text_(text ? strndup(text->data(), text->size()) : nullptr) {}
  ~CText() { std::free(text_); }
  CText(const CText&) = delete;
  CText& operator=(const CText&) = delete;
  const char* get() const { return text_; }

 private:
  char* text_;
};

/// Takes over a text the host malloc'd.
HostText Take(char* text) {
  if (!text) return std::nullopt;
  std::string copy(text);
  std::free(text);
  return copy;
}

template <class Fn>
Fn Entry(const char* name) {
  return reinterpret_cast<Fn>(HostLibrary::Current().Resolve(name));
}

}  // namespace

#define VELNARI_NATIVE_DEFINE_V_V(name)      \
  void name() {                              \
    auto entry = Entry<void (*)()>(#name);   \
    HostCallScope scope;                     \
    entry();                                 \
  }
#define VELNARI_NATIVE_DEFINE_V_S(name, a)              \
  void name(HostArg a) {                                \
    auto entry = Entry<void (*)(const char*)>(#name);   \
    CText c_##a(a);                                     \
    HostCallScope scope;                                \
    entry(c_##a.get());                                 \
  }
#define VELNARI_NATIVE_DEFINE_V_SS(name, a, b)                       \
  void name(HostArg a, HostArg b) {                                  \
    auto entry = Entry<void (*)(const char*, const char*)>(#name);   \
    CText c_##a(a), c_##b(b);                                        \
    HostCallScope scope;                                             \
    entry(c_##a.get(), c_##b.get());                                 \
  }
#define VELNARI_NATIVE_DEFINE_V_I(name, a)              \
  void name(std::int32_t a) {                           \
    auto entry = Entry<void (*)(std::int32_t)>(#name);  \
    HostCallScope scope;                                \
    entry(a);                                           \
  }
#define VELNARI_NATIVE_DEFINE_V_PI(name, a)              \
  void name(std::int32_t* a) {                           \
    auto entry = Entry<void (*)(std::int32_t*)>(#name);  \
    HostCallScope scope;                                 \
    entry(a);                                            \
  }
#define VELNARI_NATIVE_DEFINE_S_V(name)        \
  HostText name() {                            \
    auto entry = Entry<char* (*)()>(#name);    \
    HostCallScope scope;                       \
    return Take(entry());                      \
  }
#define VELNARI_NATIVE_DEFINE_S_S(name, a)                \
  HostText name(HostArg a) {                              \
    auto entry = Entry<char* (*)(const char*)>(#name);    \
    CText c_##a(a);                                       \
    HostCallScope scope;                                  \
    return Take(entry(c_##a.get()));                      \
  }
#define VELNARI_NATIVE_DEFINE_I_V(name)               \
  std::int32_t name() {                               \
    auto entry = Entry<std::int32_t (*)()>(#name);    \
    HostCallScope scope;                              \
    return entry();                                   \
  }
#define VELNARI_NATIVE_DEFINE(kind, ...) VELNARI_NATIVE_DEFINE_##kind(__VA_ARGS__)
VELNARI_HOST_FUNCTIONS(VELNARI_NATIVE_DEFINE)
#undef VELNARI_NATIVE_DEFINE

std::optional<double> ReadNumber(const HostText& text) {
  if (!text) return 0.0;
  const char* begin = text->data();
  const char* end = begin + text->size();
  if (begin != end && *begin == '+') ++begin;
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end || begin == end) return std::nullopt;
  return value;
}

bool InsideHostCall() { return g_host_depth > 0; }

}  // namespace Velnari::HomeNative
