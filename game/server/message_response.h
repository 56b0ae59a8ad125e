#pragma once
// The head of every reply from the game server: whether it handled the request, its error code
// and text, a free message, its current time and a machine-readable error id. Reading a reply
// starts from the record's defaults, so a missing key keeps its default and unknown keys are
// ignored. Payload records owned by later features travel as JSON values until those features
// give them records of their own.

#include <string>

#include "platform/json/json_record.h"

namespace com::ostrevan::server {

using Json = platform::json::Json;

class MessageResponse {
 public:
  enum class ErrorID : int { NONE = 0, DATA_ERROR = 1, DUPLICATE_ABORT = 2, FORCE_ABORT = 3 };

  bool success = false;
  std::string code;
  std::string error;
  std::string message;
  std::string time;
  ErrorID error_id = ErrorID::NONE;

  template <class V>
  void fields(V& v) {
    v("success", success);
    v("code", code);
    v("error", error);
    v("message", message);
    v("time", time);
    v("error_id", error_id);
  }
};

}  // namespace com::ostrevan::server
