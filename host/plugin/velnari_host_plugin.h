/*
 * The desktop host's plugin library: libVelnariUnityPlugin.so.
 *
 * It exports every host function that velnari.h lists, so the engine can
 * load it as its host library, and this small control interface for the
 * program that drives the engine (the desktop host, or a test):
 *
 *   vhp_set_answer("_getRootUrl", NULL, "http://127.0.0.1:8080/");
 *   vhp_set_answer("_unityGetCharacterJson", "0", avatar_json);
 *   ... velnari_start, velnari_frame ...
 *   for (size_t i = 0; i < vhp_call_count(); ++i) {
 *     vhp_call call;
 *     vhp_get_call(i, &call);  // call.name, call.arguments, call.result
 *   }
 *
 * Queries answer from the table that vhp_set_answer fills: texts are handed
 * to the engine as malloc'd copies, numbers (the int32_t kinds) are parsed
 * from the answer's decimal text, and a missing or null answer gives a null
 * text or 0. Every host function call, report or query, is recorded in order
 * and printed to standard output as one line, `host: _toast("Saved")`,
 * unless printing is switched off.
 *
 * All functions may be called from any thread. Compiles as C and as C++.
 */
#ifndef VELNARI_HOST_PLUGIN_H
#define VELNARI_HOST_PLUGIN_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VHP_API __attribute__((visibility("default")))
#else
#define VHP_API
#endif

/* One recorded host function call. Every text is owned by the plugin. */
typedef struct vhp_call {
  const char* kind;               /* the velnari.h kind: "V_S", "S_S", ... */
  const char* name;               /* "_loadSceneComplete" */
  size_t argument_count;          /* the function's parameters, 0 to 2 */
  const char* const* arguments;   /* texts; a null entry where the engine passed
                                     null; an int32_t parameter as decimal text;
                                     the out-parameter of V_PI is not listed */
  const char* result;             /* what a query gave, as text (numbers in
                                     decimal); null for no text and for reports */
} vhp_call;

/* Sets the answer of the query `name`. `argument` is null for every call, or
 * the argument of a one-text query (S_S) that this answer is for; an answer
 * for the exact argument wins over the one for every call. `text` null makes
 * the query answer a null text (or 0). Both texts are copied. */
VHP_API void vhp_set_answer(const char* name, const char* argument, const char* text);

/* Forgets the answer for `argument`; with `argument` null, every answer of
 * `name`. An unanswered query gives a null text (or 0). */
VHP_API void vhp_clear_answer(const char* name, const char* argument);
VHP_API void vhp_clear_answers(void);

/* The recorded calls, oldest first. vhp_get_call fills `call` and returns 0,
 * or returns non-zero when `index` is not below vhp_call_count(). The texts
 * stay valid until vhp_clear_calls. */
VHP_API size_t vhp_call_count(void);
VHP_API int vhp_get_call(size_t index, vhp_call* call);
VHP_API void vhp_clear_calls(void);

/* 1 stops printing the calls, 0 (the default) prints them. */
VHP_API void vhp_set_quiet(int quiet);

/* Called after each call is recorded, on the thread that called the host
 * function (for the engine: its own thread, inside a velnari_* call), and
 * outside the plugin's locks, so it may use this interface and send messages
 * to the engine. `call` is valid during the callback only. A null `listener`
 * removes it. */
typedef void (*vhp_listener)(const vhp_call* call, void* user_data);
VHP_API void vhp_set_listener(vhp_listener listener, void* user_data);

#ifdef __cplusplus
}
#endif

#endif /* VELNARI_HOST_PLUGIN_H */
