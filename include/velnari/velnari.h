/*
 * Velnari: the avatar engine, as a host application sees it.
 *
 * How to use it
 * -------------
 * 1. Build a plugin library that exports the host functions listed below
 *    (VELNARI_HOST_FUNCTIONS) and name it libVelnariUnityPlugin.so, or pass its
 *    path as the "host_library" setting. The engine calls them to report to
 *    the host and to ask it for folders, paths and numbers.
 * 2. Start one engine per process:
 *
 *      const char* settings =
 *          "{\"packaged_data\": \"/app/packaged\", \"persistent_data\": \"/data\","
 *          " \"screen_width\": 720, \"screen_height\": 1280}";
 *      if (velnari_start(settings, NULL) != 0) puts(velnari_last_error());
 *
 * 3. Step frames with the time that passed, and talk to the scene objects:
 *
 *      velnari_frame(1.0 / 60.0);
 *      velnari_send_message("[Home]", "LoadScene", "Greeting");
 *
 *    The engine answers through the host functions, always on the thread that
 *    calls velnari_frame and always from inside a velnari_* call.
 * 4. Read what the user sees with velnari_read_screen; end with velnari_stop.
 *
 * Conventions: every function returning int gives 0 on success and non-zero
 * on failure, after which velnari_last_error() says what went wrong. Texts
 * are NUL-terminated UTF-8: a text that is not (settings, object, method,
 * argument or key name) is refused, and the error names the argument. Texts
 * may be of any length; an error or a log line repeats at most the first
 * 4096 bytes of one. No function may be called before velnari_start except
 * velnari_last_error, and velnari_start may not be called again until
 * velnari_stop.
 *
 * Threads: the thread that calls velnari_start successfully is the engine's
 * thread. Only it may call velnari_frame, velnari_read_screen and
 * velnari_stop; from another thread they are refused. Any thread may call
 * velnari_send_message, velnari_touch, velnari_key and velnari_set_*: from
 * another thread they are queued to the start of the next frame. Starts
 * from several threads at once are safe: one wins, the others are refused
 * as "already running".
 *
 * Calls from inside the engine's own calls (a host function or a device
 * callback calling back in): velnari_send_message and the reports are
 * queued; velnari_frame, velnari_start and velnari_stop are refused, and the
 * engine goes on running.
 *
 * The queue for the next frame holds at most VELNARI_QUEUED_CALLS_MAX calls
 * with VELNARI_QUEUED_BYTES_MAX bytes of text between them. A call that would
 * pass either is refused with an error; what is queued already stays.
 *
 * Settings (a JSON object):
 *   packaged_data, persistent_data   folders (required)
 *   screen_width, screen_height      pixels (required, positive)
 *   host_library                     path of the plugin library (optional)
 *   language, device_model           texts (optional)
 *   api_root, asset_root, app_key    the server's root URL, asset root and key (optional)
 *   console_log                      true copies the engine console to standard
 *                                    error even while the engine has it switched off
 */
#ifndef VELNARI_VELNARI_H
#define VELNARI_VELNARI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VELNARI_API __attribute__((visibility("default")))
#else
#define VELNARI_API
#endif

/* Device tables. Each device is a table of C callbacks that the host fills
 * in; a null pointer means the device is absent. The tables themselves are
 * declared by the releases that use them. Set `size` to sizeof(velnari_devices)
 * so that later releases can add devices without breaking older hosts. */
typedef struct velnari_window_device velnari_window_device;
typedef struct velnari_microphone_device velnari_microphone_device;
typedef struct velnari_speaker_device velnari_speaker_device;
typedef struct velnari_camera_device velnari_camera_device;
typedef struct velnari_face_tracker_device velnari_face_tracker_device;
typedef struct velnari_plane_tracker_device velnari_plane_tracker_device;

typedef struct velnari_devices {
  size_t size;
  const velnari_window_device* window;
  const velnari_microphone_device* microphone;
  const velnari_speaker_device* speaker;
  const velnari_camera_device* camera; /* with the torch */
  const velnari_face_tracker_device* face_tracker;
  const velnari_plane_tracker_device* plane_tracker;
} velnari_devices;

/* The window: where the host shows the screen. Without one the engine draws
 * the screen only when velnari_read_screen asks for it; with one it draws
 * the screen at every frame and hands it over to be shown. */
struct velnari_window_device {
  void* user; /* passed back to every callback */
  /* Shows one finished frame: screen_width x screen_height pixels, RGBA,
   * top row first. Called on the thread that calls velnari_frame, from
   * inside it; the pixels are valid only during the call. */
  void (*present)(void* user, const uint8_t* rgba, int width, int height);
};

/* Touch phases for velnari_touch. */
enum {
  VELNARI_TOUCH_BEGAN = 0,
  VELNARI_TOUCH_MOVED = 1,
  VELNARI_TOUCH_ENDED = 2,
  VELNARI_TOUCH_CANCELLED = 3
};

/* Reachability for velnari_set_reachability. */
enum {
  VELNARI_REACHABILITY_NONE = 0,
  VELNARI_REACHABILITY_LOCAL_NETWORK = 1,
  VELNARI_REACHABILITY_CARRIER = 2
};

/* The bounds of the queue for the next frame (see "Threads" above). */
#define VELNARI_QUEUED_CALLS_MAX 1024
#define VELNARI_QUEUED_BYTES_MAX (64u << 20)

/* Starts the engine. `devices` may be null (no devices). The engine draws
 * with OpenGL ES 3.0 on a context of its own (EGL, surfaceless); when none
 * can be had the start fails and says so. */
VELNARI_API int velnari_start(const char* settings_json, const velnari_devices* devices);

/* Runs one frame, `elapsed_seconds` after the previous one (0 or more).
 * Engine's thread only, and not from inside a frame or a host function. */
VELNARI_API int velnari_frame(double elapsed_seconds);

/* Calls `method` on the scene object named `object`, with one text or none
 * (`argument` null; a method that takes a text then gets ""). On the engine's
 * thread between frames it runs at once, and an unknown object or method is
 * an error. From inside a host function, or from another thread, it is queued
 * to the start of the next frame; when the queue is full (see "Threads") it
 * is refused, and an unknown object or method is then only logged. */
VELNARI_API int velnari_send_message(const char* object, const char* method, const char* argument);

/* A finger on the screen: `phase` is a VELNARI_TOUCH_* value, x and y are
 * pixels from the bottom left. */
VELNARI_API int velnari_touch(int finger, int phase, float x, float y);

/* A key: "Escape" or "A" to "Z"; `down` 1 pressed, 0 released. */
VELNARI_API int velnari_key(const char* name, int down);

VELNARI_API int velnari_set_focus(int focused);
VELNARI_API int velnari_set_paused(int paused);
/* A VELNARI_REACHABILITY_* value; the engine starts with local network. */
VELNARI_API int velnari_set_reachability(int reachability);

/* Copies the screen as drawn after the last frame, top row first, 4 bytes a
 * pixel (RGBA): the cameras that draw to the screen, over opaque black.
 * `size` must hold at least screen_width * screen_height * 4 bytes;
 * otherwise nothing is written and the call fails. */
VELNARI_API int velnari_read_screen(uint8_t* rgba, size_t size);

/* What the last failing call said; "" when nothing failed. Each thread has
 * its own. The text stays valid until the next velnari_* call on the same
 * thread. */
VELNARI_API const char* velnari_last_error(void);

/* Stops the engine and frees everything it holds: when it returns, no thread
 * of the engine's (bundle decoders, the drawing driver's) runs any more. On
 * another thread than the engine's, or from inside a host function or a
 * frame, it is refused: the engine goes on and velnari_last_error says why.
 * Stopping an engine that is not running does nothing. */
VELNARI_API void velnari_stop(void);

/*
 * Host functions: what the plugin library exports for the engine. Texts the
 * engine passes are freed when the call returns, so copy what you keep.
 * A text you return must be allocated with malloc; the engine frees it. A
 * null result means "no text". Numbers are returned as decimal text, flags as
 * "0" or "1". The engine looks each function up by name when it first needs
 * it; those marked "never called" may be left out.
 *
 * Each line is X(kind, name, parameter names...), where kind is one of
 *   V_V   void f(void)                     S_V   char* f(void)
 *   V_S   void f(const char*)              S_S   char* f(const char*)
 *   V_SS  void f(const char*, const char*) V_I   void f(int32_t)
 *   I_V   int32_t f(void)                  V_PI  void f(int32_t*)
 */
#define VELNARI_HOST_FUNCTIONS(X)                                   \
  /* scene and page flow */                                         \
  X(V_S, _loadSceneComplete, sceneName)                             \
  X(V_S, _loadSceneAssetsComplete, name)                            \
  X(V_S, _unityShowCurrentSceneSuccess, resName)                    \
  X(V_S, _unityAssembleCharacterFinish, sceneName)                  \
  X(V_V, _wantToBack)                                               \
  X(V_V, _unityCallNativeAddPage)                                   \
  /* host folders, settings and switches */                         \
  X(S_V, _getCurrentFeatureSaveBundleFolder)                        \
  X(S_V, _getCurrentUserInfoFolder)                                 \
  X(S_V, _getRootUrl)                                               \
  X(S_V, _getAppCurrentVersion)                                     \
  X(S_V, _unityGetAppIsForeign)                                     \
  X(S_V, _getKivIsInstall)                                          \
  X(S_V, _getFriendsCount)                                          \
  X(S_V, _getCharacterIsChange)                                     \
  X(S_V, _unityARInitWithFrontCamera)                               \
  X(S_V, _unityCheckBOtherHomeNow)                                  \
  X(S_V, _unityGetProfileCharacterOffset)                           \
  /* avatar descriptions and scene data */                          \
  X(S_S, _unityGetCharacterJson, type)                              \
  X(S_S, _unityGetDefaultCharacterJson, type)                       \
  X(S_V, _getPhotoBoothOtherJson)                                   \
  X(S_V, _unityGetFriendJsonPath)                                   \
  X(S_V, _unityGetFriendGreetJson)                                  \
  X(S_V, _getMyHomeJsonData)                                        \
  X(S_V, _getFilmPath)                                              \
  /* capture */                                                     \
  X(S_V, _getCurrentRenderGifSaveFolder)                            \
  X(S_V, _getCurrentGifBundlePath)                                  \
  X(S_V, _getCurrentGifFrameRate)                                   \
  X(S_V, _getCurrentGifFrameWidth)                                  \
  X(S_V, _getCurrentGifFrameHeight)                                 \
  X(S_V, _getCurrentDoubleLensBundlePath)                           \
  X(V_S, _margeGifFromNativeReceived, path)                         \
  X(V_S, _margeDoubleGifFromNativeReceived, path)                   \
  X(V_S, _margeGifFromNativeError, strError)                        \
  X(V_S, _unityReloadData, folderPath)                              \
  X(V_S, _unityAvatatPath, avatatPath)                              \
  X(V_S, _unityTakePhotePath, photePath)                            \
  X(V_S, _unityScenarioName, scenarioName)                          \
  X(V_V, _hideRecordBtn)                                            \
  X(V_V, _showRecordBtn)                                            \
  X(V_S, _switchFlashLights, isLightOn)                             \
  X(V_I, _unityCameraFrontNow, bFront)                              \
  X(V_V, _unityARNotSupport)                                        \
  X(V_V, _unityTapScreenAction)                                     \
  /* editor, downloads and diagnostics */                           \
  X(V_S, _setUpComplete, isChange)                                  \
  X(V_SS, _unityCallbacFeatureIsChanged, isChange, strCharatorJosn) \
  X(V_S, _toast, message)                                           \
  X(V_S, _unityDialogCallback, type)                                \
  X(V_S, _unityDownloadDataStatus, status)                          \
  X(V_S, _unityDownloadProcess, process)                            \
  X(V_SS, _unityFeatureItemLockToNative, featureType, lockType)     \
  X(V_V, _unityFeatureInvariant)                                    \
  X(V_S, _unityLogError, log)                                       \
  /* social scenes */                                               \
  X(V_V, _unityGreetingPreRecordAudio)                              \
  X(V_V, _unityGreetingBackPreRecord)                               \
  X(V_S, _unityGreetingRecordAudioFinish, greetingAudioPath)        \
  X(V_S, _unityGreetingRecordFinish, greetingSavePath)              \
  X(V_V, _reloadData)                                               \
  X(V_S, _unityGreetPlayNext, greetID)                              \
  X(V_S, _unityGreetPlayFinish, greetID)                            \
  X(V_V, _unityExitFriendGreetScene)                                \
  X(V_V, _unityFilmAllCharaterLoadDoneCallback)                     \
  X(V_S, _unityVrFilmRecordDoneCallback, vrFilmSavePath)            \
  X(V_S, _unitySenderPhotoBothJsonConfig, ConfigJsonPath)           \
  X(V_V, _unityCanNotAddSticker)                                    \
  X(V_SS, _unityRenderResult, imageSavePath, renderType)            \
  X(V_V, _unityStopPhotoBoothRenderSucces)                          \
  X(V_S, _unitySenderMyhomeJsonConfig, ConfigJsonPath)              \
  X(V_S, _unityMyHomePhotoSaveDone, saveSavePath)                   \
  X(V_S, _unityAddStickerSuccess, resName)                          \
  X(V_S, _unityDelStickerName, resName)                             \
  X(V_S, _unityCanNotAddAinmSticker, _str)                          \
  X(V_S, _unityMyhomeIsChange, isChange)                            \
  /* never called */                                                \
  X(S_V, _getCurrentInitSenceName)                                  \
  X(S_V, _getCurrentRecordVideoPath)                                \
  X(V_S, _setCurrentInitSenceName, strName)                         \
  X(V_S, _setCurrentRecordVideoPath, strVideoPath)                  \
  X(I_V, _getNetworkStatus)                                         \
  X(V_S, _unityShareToMusiclly, strVideoPath)                       \
  X(V_S, _unityShareToInstagram, strVideoPath)                      \
  X(V_S, _unityShareToSnapchat, strVideoPath)                       \
  X(V_S, _unityShareToFacebook, strVideoPath)                       \
  X(V_S, _unityShareToTwitter, strVideoPath)                        \
  X(V_S, _unityShareToMore, strVideoPath)                           \
  X(V_S, _unitySaveToAlbum, strVideoPath)                           \
  X(V_S, _unityGifCount, gifCount)                                  \
  X(V_S, _unityGifMainfest, mainfestJson)                           \
  X(V_PI, _detectFacebookInstall, _iInstall)                        \
  X(V_PI, _detectMusicllyInstall, _iInstall)                        \
  X(V_PI, _detectInstagramInstall, _iInstall)                       \
  X(V_PI, _detectSnapchatInstall, _iInstall)

/* The number of host functions the engine may call, before the 18 that it
 * never calls. */
#define VELNARI_HOST_FUNCTIONS_CALLED 72

/* Prototypes of the host functions, for the plugin library. */
#define VELNARI_HOST_PROTOTYPE_V_V(name) void name(void);
#define VELNARI_HOST_PROTOTYPE_V_S(name, a) void name(const char* a);
#define VELNARI_HOST_PROTOTYPE_V_SS(name, a, b) void name(const char* a, const char* b);
#define VELNARI_HOST_PROTOTYPE_V_I(name, a) void name(int32_t a);
#define VELNARI_HOST_PROTOTYPE_V_PI(name, a) void name(int32_t* a);
#define VELNARI_HOST_PROTOTYPE_S_V(name) char* name(void);
#define VELNARI_HOST_PROTOTYPE_S_S(name, a) char* name(const char* a);
#define VELNARI_HOST_PROTOTYPE_I_V(name) int32_t name(void);
#define VELNARI_HOST_PROTOTYPE(kind, ...) VELNARI_HOST_PROTOTYPE_##kind(__VA_ARGS__)
VELNARI_HOST_FUNCTIONS(VELNARI_HOST_PROTOTYPE)

#ifdef __cplusplus
}
#endif

#endif /* VELNARI_VELNARI_H */
