// Why a file could not be written, in a player's words ("the disk is full"), for the notices a
// player reads; the log and the report keep the system's own reason.
#pragma once

#include <string>

namespace engine {

class FileError;

std::string PlainReason(const FileError& error);

}  // namespace engine
