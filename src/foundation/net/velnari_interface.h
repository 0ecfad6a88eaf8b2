#pragma once

#include <string>

namespace Velnari {

/// The server API's constants: the app version sent with every request,
/// the result keys and the paths. The roots and the key are settings of the
/// deployment (`api_root`, `app_key`), read from the running engine; none
/// is built in. `BaseURL` lasts for the run and changes only through
/// Help::GetRootUrl.
struct VelnariInterface {
  static constexpr const char* APP_VESION = "1.0";
  /// Preference key where the version check keeps the server's answer.
  static constexpr const char* ISCHANGE = "is_change";
  /// Key of a success map (and of an icon's success).
  static constexpr const char* REQUESTRS = "ReqestResult";
  /// Key of a failure map.
  static constexpr const char* ERRORMESSAGE = "ErrorMessage";

  static constexpr const char* GET_VERSION_CHECK = "v1/get_version_check";
  static constexpr const char* GET_BODY_TYPE_LIST_INFO = "v1/get_body_type_list_info";
  static constexpr const char* GET_BODY_LIST_INFO = "v1/get_body_list_info";
  static constexpr const char* GET_GIF_ANIMATION_INFO = "v1/get_gif_animation_info";
  static constexpr const char* GET_AR_ANIMATION_INFO = "v1/get_ar_animation_info";
  static constexpr const char* GET_SUIT_LIST_INFO = "v1/get_suit_list_info";
  static constexpr const char* GET_STICKERS_INFO = "v1/get_stickers_info";
  static constexpr const char* GET_OLD2NEW_DATA = "v1/get_old2new_data";

  /// The application key (the `app_key` setting, "" without one). Never logged.
  static std::string APP_KEY();
  /// The API root of the deployment (the `api_root` setting) with a final
  /// "/"; "" without one. Production and test share it.
  static std::string ROOT_RUL();
  static std::string TEST_ROOTURL() { return ROOT_RUL(); }
  /// The root that relative paths are appended to; starts as TEST_ROOTURL.
  static std::string& BaseURL();
};

}  // namespace Velnari
