#pragma once

#include <string>

// The operations of `Help` that feed the server requests. Engine thread only.
namespace Velnari::Help {

/// BaseURL := the host's root URL (`_getRootUrl`) with a final "/"; a host
/// without one, or an empty answer, leaves BaseURL as it was.
void GetRootUrl();
/// "android".
std::string GetChannelPlanfrom();
/// VelnariInterface::APP_VESION.
std::string GetclientVersion();
/// The local time as "yyyyMMddHHmmss".
std::string GetCurrTime();
/// The MD5 of the text's bytes as 32 lowercase hexadecimal digits.
std::string GetMD5(const std::string& msg);
/// A random identifier made on first use and kept in the preferences, so
/// it stays the same from run to run.
std::string GetDeviceID();

}  // namespace Velnari::Help
