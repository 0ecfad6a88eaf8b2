#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <velnari/velnari.h>

namespace Velnari::HomeNative {

/// A text passed to the host; nullopt passes a null pointer.
using HostArg = std::optional<std::string_view>;
/// A text the host returned; nullopt when it returned a null pointer.
using HostText = std::optional<std::string>;

/// One function per host entry point, with the entry's own name. Texts go
/// out as fresh NUL-terminated UTF-8 copies freed when the call returns;
/// texts coming back are copied and the host's buffer freed. A missing entry
/// point throws HostFunctionMissing. Main thread only.
#define VELNARI_NATIVE_DECLARE_V_V(name) void name();
#define VELNARI_NATIVE_DECLARE_V_S(name, a) void name(HostArg a);
#define VELNARI_NATIVE_DECLARE_V_SS(name, a, b) void name(HostArg a, HostArg b);
#define VELNARI_NATIVE_DECLARE_V_I(name, a) void name(std::int32_t a);
#define VELNARI_NATIVE_DECLARE_V_PI(name, a) void name(std::int32_t* a);
#define VELNARI_NATIVE_DECLARE_S_V(name) HostText name();
#define VELNARI_NATIVE_DECLARE_S_S(name, a) HostText name(HostArg a);
#define VELNARI_NATIVE_DECLARE_I_V(name) std::int32_t name();
#define VELNARI_NATIVE_DECLARE(kind, ...) VELNARI_NATIVE_DECLARE_##kind(__VA_ARGS__)
VELNARI_HOST_FUNCTIONS(VELNARI_NATIVE_DECLARE)
#undef VELNARI_NATIVE_DECLARE

/// Reads a number the host answered as decimal text, whatever the C locale:
/// no text reads as 0; an empty or non-numeric text gives nullopt, which the
/// caller handles as its own failure.
std::optional<double> ReadNumber(const HostText& text);

/// True while the engine is inside a call into the host, on this thread.
bool InsideHostCall();

}  // namespace Velnari::HomeNative
