// CRC-32 (the one of zlib, PNG and Ethernet: reflected polynomial 0xEDB88320): the replay's
// checksum against damage, not against forgery.
#pragma once

#include <cstdint>
#include <string_view>

namespace snowlark {

uint32_t Crc32(std::string_view bytes);

}  // namespace snowlark
