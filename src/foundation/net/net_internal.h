#pragma once

#include <string>

// What the network service's files share and nobody else uses.
namespace Velnari::NetworkService::detail {

/// The server-error text for an HTTP error reply: status, reason, body.
std::string ServerErrorText(long status, const std::string& body);

}  // namespace Velnari::NetworkService::detail
