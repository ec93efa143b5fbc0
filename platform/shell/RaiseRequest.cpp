/*
 * Gathers a request's bytes across calls until the newline, then checks the verb and cuts out the
 * title once.
 */
#include "platform/shell/RaiseRequest.h"

#include <cstring>

namespace shell {

RaiseRequest::State RaiseRequest::Take(const char* bytes, std::size_t size) {
  if (state_ != State::Reading) return state_;
  // An empty chunk may carry a null pointer, which memchr must not get.
  const void* end = size ? std::memchr(bytes, '\n', size) : nullptr;
  const std::size_t used = end ? static_cast<std::size_t>(static_cast<const char*>(end) - bytes) : size;
  // The line and its end must fit the room.
  if (line_.size() + used + (end ? 1 : 0) > kMaxBytes) return state_ = State::Refused;
  line_.append(bytes, used);
  if (!end) return state_;
  static constexpr char kVerb[] = "RAISE ";
  // The literal's closing null is left out, so 6 bytes are compared; "RAISE " alone completes with
  // an empty title.
  if (line_.compare(0, sizeof kVerb - 1, kVerb) != 0) return state_ = State::Refused;
  title_ = line_.substr(sizeof kVerb - 1);
  return state_ = State::Complete;
}

}  // namespace shell
