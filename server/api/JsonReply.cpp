#include "server/api/JsonReply.h"

#include <httplib.h>

namespace server {

void WriteJson(httplib::Response& response, int status, const nlohmann::json& body) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  // Names are the players' own text: replaced, not refused, if they were ever not UTF-8.
  response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void WriteError(httplib::Response& response, int status, const std::string& message) {
  WriteJson(response, status, nlohmann::json{{"error", message}});
}

}  // namespace server
