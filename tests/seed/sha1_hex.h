// SHA-1 as lower-case hex through CryptoAPI, to check the seed server's task
// hashes and piece hashes with an implementation of the platform's own.
#pragma once

#include <string>

namespace vexo::test {

std::string Sha1Hex(const std::string& bytes);

}  // namespace vexo::test
