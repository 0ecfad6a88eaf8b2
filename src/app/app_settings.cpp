/*
 * Turns the host's JSON text into the EngineSettings that MakeEngine builds the engine from.
 * ReadSettings parses the text, has two helpers check the required keys, and only then touches the
 * disk, so a setting of the wrong type creates no folder. Each refusal it makes is a
 * SettingsError, whose text velnari_start passes on as the last error.
 */
#include "app/app_settings.h"
#include "engine/core/field_traits.h"

#include <filesystem>

#include <fmt/format.h>

namespace Velnari {
namespace {

std::filesystem::path RequiredFolder(const engine::Json& settings, const char* key) {
  // The JSON is const here, and its operator[] must not be asked for a missing key, so presence is
  // tested first.
  if (!settings.contains(key)) throw SettingsError(fmt::format("the setting \"{}\" is missing", key));
  if (!settings[key].is_string() || settings[key].get<std::string>().empty())
    throw SettingsError(fmt::format("the setting \"{}\" must be a folder path", key));
  return settings[key].get<std::string>();
}

int RequiredSize(const engine::Json& settings, const char* key) {
  if (!settings.contains(key)) throw SettingsError(fmt::format("the setting \"{}\" is missing", key));
  const engine::Json& value = settings[key];
  // The range is tested as long long before narrowing to int, so 5000000000 is refused and not cut
  // down to some other width; 1080.0 is refused too, because JSON parsing makes it a float.
  if (!value.is_number_integer() || value.get<long long>() <= 0 || value.get<long long>() > 16384)
    throw SettingsError(fmt::format("the setting \"{}\" must be a whole number of pixels from 1 to 16384", key));
  return value.get<int>();
}

}  // namespace

engine::EngineSettings ReadSettings(const char* json) {
  if (!json) throw SettingsError("no settings were given");
  engine::Json settings;
  try {
    settings = engine::Json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    throw SettingsError(fmt::format("the settings are not JSON: {}", e.what()));
  }
  if (!settings.is_object()) throw SettingsError("the settings must be a JSON object");

  engine::EngineSettings result;
  result.packaged_data = RequiredFolder(settings, "packaged_data");
  result.persistent_data = RequiredFolder(settings, "persistent_data");
  result.screen_width = RequiredSize(settings, "screen_width");
  result.screen_height = RequiredSize(settings, "screen_height");
  if (settings.contains("console_log")) {
    if (!settings["console_log"].is_boolean()) throw SettingsError("the setting \"console_log\" must be true or false");
    result.console_log = settings["console_log"].get<bool>();
  }
  // Only the types are checked here; the values stay in the JSON kept as extra.
  for (const char* text_key : {"host_library", "language", "device_model", "api_root", "asset_root", "app_key"})
    if (settings.contains(text_key) && !settings[text_key].is_string())
      throw SettingsError(fmt::format("the setting \"{}\" must be a text", text_key));

  std::error_code error;
  if (!std::filesystem::is_directory(result.packaged_data, error))
    throw SettingsError(fmt::format("packaged_data {} is not a folder", result.packaged_data.string()));
  // The error is not looked at, because the check below decides whether the folder is there.
  std::filesystem::create_directories(result.persistent_data, error);
  if (!std::filesystem::is_directory(result.persistent_data, error))
    throw SettingsError(fmt::format("persistent_data {} cannot be made", result.persistent_data.string()));
  // Moved last, since every check above still reads from settings.
  result.extra = std::make_shared<const engine::Json>(std::move(settings));
  return result;
}

}  // namespace Velnari
