#pragma once

// Every log and error text of the HTTP client, in one place. Each is a
// format string; the end-state texts are what callers pass on to the host.
namespace engine::NetTexts {

/// The end states' texts. The error and no-response ones take the
/// transport's own detail.
inline constexpr const char* kAborted = "Request Aborted!";
inline constexpr const char* kConnectTimeout = "Connection Timed Out!";
inline constexpr const char* kIdleTimeout = "Processing the request Timed Out!";
inline constexpr const char* kError = "Request Finished with Error! {}";
inline constexpr const char* kNoResponse = "No response from the server: {}";
/// The bytes received and the bytes the server announced.
inline constexpr const char* kIncomplete = "The stream ended after {} of {} bytes";

/// The details an error carries.
/// The limit in bytes.
inline constexpr const char* kBodyTooLarge = "the reply passes the {} bytes kept in memory";
/// The URL (echoed).
inline constexpr const char* kSchemeRefused = "only http and https are fetched, not {}";
/// The file and the system's reason.
inline constexpr const char* kFileFailed = "the download could not be written to {}: {}";

/// Setting problems, logged once when the client starts.
/// The setting's name and what it held.
inline constexpr const char* kBadSetting = "setting {} is not a positive number of seconds: {}; the default stands";
/// Transport failures of the client itself.
inline constexpr const char* kStartFailed = "the HTTP client could not start: {}";

}  // namespace engine::NetTexts
