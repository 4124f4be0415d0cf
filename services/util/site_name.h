// Reduces a web address to a comparable site name ("www.sina.com.cn" ->
// "sina"), the key the ad and page rules are matched on.
#pragma once

#include <string>

namespace vexo {

// The host of an address, lower-cased, without the "http://" or "https://"
// scheme, the path and the port.
std::wstring GetHostOfAddress(const std::wstring& address);

// The site name of an address; a dotted IPv4 host is returned whole.
std::wstring GetSiteName(const std::wstring& address);

}  // namespace vexo
