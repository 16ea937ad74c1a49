// Answers in JSON: every refusal is {"error": "..."} with a 4xx or 5xx status.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace httplib {
struct Response;
}  // namespace httplib

namespace server {

void WriteJson(httplib::Response& response, int status, const nlohmann::json& body);
void WriteError(httplib::Response& response, int status, const std::string& message);

}  // namespace server
