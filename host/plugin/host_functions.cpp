// Every host function of velnari.h, defined from its list: one definition
// per kind. Texts the engine passes are copied into the record before the
// call returns; texts given back are malloc'd, and the engine frees them.
#include <string>

#include "plugin.h"
#include "velnari/velnari.h"

#define VHP_EXPORT extern "C" __attribute__((visibility("default")))

using velnari_host::Text;

#define VHP_DEFINE_V_V(kind, name) \
  VHP_EXPORT void name(void) { velnari_host::Report(kind, #name, {}); }
#define VHP_DEFINE_V_S(kind, name, a) \
  VHP_EXPORT void name(const char* a) { velnari_host::Report(kind, #name, {Text(a)}); }
#define VHP_DEFINE_V_SS(kind, name, a, b) \
  VHP_EXPORT void name(const char* a, const char* b) { velnari_host::Report(kind, #name, {Text(a), Text(b)}); }
#define VHP_DEFINE_V_I(kind, name, a) \
  VHP_EXPORT void name(int32_t a) { velnari_host::Report(kind, #name, {std::to_string(a)}); }
#define VHP_DEFINE_S_V(kind, name) \
  VHP_EXPORT char* name(void) { return velnari_host::AskText(kind, #name, {}); }
#define VHP_DEFINE_S_S(kind, name, a) \
  VHP_EXPORT char* name(const char* a) { return velnari_host::AskText(kind, #name, {Text(a)}); }
#define VHP_DEFINE_I_V(kind, name) \
  VHP_EXPORT int32_t name(void) { return velnari_host::AskNumber(kind, #name); }
#define VHP_DEFINE_V_PI(kind, name, a)                        \
  VHP_EXPORT void name(int32_t* a) {                          \
    const int32_t answer = velnari_host::AskNumber(kind, #name); \
    if (a) *a = answer;                                       \
  }

#define VHP_DEFINE(kind, ...) VHP_DEFINE_##kind(#kind, __VA_ARGS__)
VELNARI_HOST_FUNCTIONS(VHP_DEFINE)
