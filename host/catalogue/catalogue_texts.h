#pragma once

// Every text the catalogue server answers, prints or fails with, in one
// place. Each is a format string.
namespace catalogue::CatalogueTexts {

/// The host and the port asked for.
inline constexpr const char* kCannotListen = "cannot listen on {}:{}";
inline constexpr const char* kBadCertificate = "the certificate or key could not be read";
/// The program's failure: what went wrong.
inline constexpr const char* kProgramFailed = "velnari-catalogue: {}";
/// The port file's path.
inline constexpr const char* kCannotWritePort = "cannot write {}";

/// Bodies of the answers that carry no item.
inline constexpr const char* kNoSuchItem = "no such item";
inline constexpr const char* kNotFound = "not found";
/// The status a `status=N` fault answers.
inline constexpr const char* kFaultStatus = "fault status {}";
/// The envelope a `code=N` fault answers, N twice.
inline constexpr const char* kFaultCode = R"({{"code":{},"data":{{}},"err_msg":"fault code {}"}})";
/// What could not be archived.
inline constexpr const char* kCannotArchive = "cannot archive {}";
/// A request as logged: method, path, the fields (each " name=value"),
/// status and body bytes sent.
inline constexpr const char* kRequestLine = "{} {}{} -> {}, {} bytes";
/// A clothing table file that is no JSON object of texts: its path.
inline constexpr const char* kBadOld2New = "the clothing table {} is no JSON object of texts";
inline constexpr const char* kNotJson = "<html><body>this is not JSON</body></html>";

}  // namespace catalogue::CatalogueTexts
