/*
 * Acts as a small HTTP game server inside the test process, so that tests can drive the client
 * over real requests. start() brings the listener up and points OstrevanWebServices at it.
 * Requests then go to route(), which finds the endpoint, lets a test's override answer first and
 * otherwise builds the reply from the stored state. Tests change and read that state through the
 * setters, player() and received(). Requests can arrive while the test does so, which is why
 * _mutex guards the shared members.
 */
#include "tests/support/loopback_game_server.h"

#include <regex>
#include <thread>

#include "game/server/ostrevan_web_services.h"

namespace testsupport {

using Json = nlohmann::ordered_json;

namespace {
const std::string kGame = "/games/Wimo Bingo";

Json ok() { return Json{{"success", true}}; }

void reply(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "application/json");
}

// The server keeps a profile's nested records as JSON texts and sends them so.
Json escapeNested(const Json& player) {
  Json out = Json::object();
  // Only direct members that are objects turn into text: {"info":{"a":1}} is sent as
  // {"info":"{\"a\":1}"}, while numbers, strings and arrays stay as they are.
  for (auto it = player.begin(); it != player.end(); ++it)
    out[it.key()] = it->is_object() ? Json(it->dump()) : *it;
  return out;
}
}  // namespace

LoopbackGameServer::LoopbackGameServer() {
  _versionReply = {{"success", true}, {"versionAction", 0}, {"jsonAction", 0}, {"md5", ""}};
  // The handler uses this object's members, so the destructor stops the listener before they are
  // destroyed.
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { route(req, res); };
  _http.server().Get(".*", handler);
  _http.server().Put(".*", handler);
  _http.server().Patch(".*", handler);
  _http.server().Post(".*", handler);
}

LoopbackGameServer::~LoopbackGameServer() { stop(); }

bool LoopbackGameServer::start() {
  if (!_http.start()) return false;
  // The address is set only after the start has succeeded; on failure the client keeps the one it
  // had. stop() doesn't take it back.
  com::ostrevan::server::OstrevanWebServices::setServerAddress(_http.url());
  return true;
}

void LoopbackGameServer::stop() { _http.stop(); }

void LoopbackGameServer::setOverride(Endpoint endpoint, Override o) {
  std::lock_guard lock(_mutex);
  _overrides[endpoint] = std::move(o);
}

void LoopbackGameServer::clearOverrides() {
  std::lock_guard lock(_mutex);
  _overrides.clear();
}

void LoopbackGameServer::setServerTime(std::string time) {
  std::lock_guard lock(_mutex);
  _time = std::move(time);
}

void LoopbackGameServer::setVersionReply(Json r) {
  std::lock_guard lock(_mutex);
  _versionReply = std::move(r);
}

void LoopbackGameServer::setEvents(Json events) {
  std::lock_guard lock(_mutex);
  _events = std::move(events);
}

void LoopbackGameServer::setMailbox(const std::string& device, Json messages) {
  std::lock_guard lock(_mutex);
  _mailboxes[device] = std::move(messages);
}

void LoopbackGameServer::setPlayer(const std::string& device, Json p) {
  std::lock_guard lock(_mutex);
  _players[device] = std::move(p);
}

std::optional<Json> LoopbackGameServer::player(const std::string& device) const {
  std::lock_guard lock(_mutex);
  auto it = _players.find(device);
  if (it == _players.end()) return std::nullopt;
  return it->second;
}

void LoopbackGameServer::setUserGroup(int group) {
  std::lock_guard lock(_mutex);
  _userGroup = group;
}

void LoopbackGameServer::addFile(const std::string& name, std::string bytes, std::optional<std::string> etag) {
  std::lock_guard lock(_mutex);
  _files[name] = File{std::move(bytes), std::move(etag)};
}

std::vector<std::string> LoopbackGameServer::received(Endpoint endpoint) const {
  std::lock_guard lock(_mutex);
  auto it = _received.find(endpoint);
  return it == _received.end() ? std::vector<std::string>{} : it->second;
}

bool LoopbackGameServer::applyOverride(Endpoint endpoint, httplib::Response& res) {
  Override o;
  {
    std::lock_guard lock(_mutex);
    auto it = _overrides.find(endpoint);
    if (it == _overrides.end()) return false;
    // Copied before the count is lowered, because erase destroys the stored one. times = 1 drops
    // to 0 and serves one request; a value of 0 or less is not counted down and stays until it is
    // replaced or cleared.
    o = it->second;
    if (it->second.times > 0 && --it->second.times == 0) _overrides.erase(it);
  }
  // The wait runs without the lock, so the test's setters aren't blocked meanwhile. It looks at
  // stopping() about every 2 ms, so that a long delay doesn't hold up stop().
  if (o.delay.count() > 0) {
    const auto end = std::chrono::steady_clock::now() + o.delay;
    while (!_http.stopping() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // An override with only a delay makes the normal reply late. A body alone goes out with status
  // 200, a status alone with an empty body.
  if (!o.status && !o.body) return false;
  reply(res, o.status.value_or(200), o.body.value_or(""));
  return true;
}

void LoopbackGameServer::route(const httplib::Request& req, httplib::Response& res) {
  static const std::regex connections("^" + kGame + "/connections/$");
  static const std::regex versions("^" + kGame + "/versions/([0-9]+)/$");
  static const std::regex events("^" + kGame + "/events//$");
  static const std::regex mailbox("^" + kGame + "/mailbox/([^/]+)/$");
  static const std::regex messageUpdate("^" + kGame + "/support/([^/]+)/message/([0-9]+)//$");
  static const std::regex support("^" + kGame + "/support/([^/]+)//$");
  static const std::regex users("^" + kGame + "/users/([^/]+)/$");
  static const std::regex history("^" + kGame + "/users/([^/]+)/history//$");
  static const std::regex purchases("^" + kGame + "/purchases/([^/]+)/$");
  static const std::regex content("^/content/(.+)$");

  std::smatch m;
  const std::string& path = req.path;
  const std::string& method = req.method;
  // A successful match leaves its groups in m, which the code below reads for the file name or the
  // device. The groups point into path, so path must outlive them.
  auto matches = [&](const std::regex& re, const char* want) { return method == want && std::regex_match(path, m, re); };
  auto record = [&](Endpoint e) {
    std::lock_guard lock(_mutex);
    _received[e].push_back(req.body);
  };

  // File downloads are answered apart from the JSON endpoints and aren't recorded, so received()
  // has nothing for CONTENT.
  if (matches(content, "GET")) {
    if (applyOverride(Endpoint::CONTENT, res)) return;
    std::lock_guard lock(_mutex);
    auto it = _files.find(m[1]);
    if (it == _files.end()) return reply(res, 404, "Not Found");
    res.status = 200;
    if (it->second.etag) res.set_header("ETag", "\"" + *it->second.etag + "\"");
    res.set_content(it->second.bytes, "application/octet-stream");
    return;
  }

  Endpoint endpoint;
  if (matches(connections, "GET")) endpoint = Endpoint::CONNECTIONS;
  else if (matches(versions, "GET")) endpoint = Endpoint::VERSIONS;
  else if (matches(events, "GET")) endpoint = Endpoint::EVENTS;
  else if (matches(mailbox, "GET")) endpoint = Endpoint::MAILBOX;
  else if (matches(messageUpdate, "PATCH")) endpoint = Endpoint::MESSAGE_UPDATE;
  else if (matches(support, "POST")) endpoint = Endpoint::SUPPORT;
  else if (matches(users, "GET")) endpoint = Endpoint::USER_RESTORE;
  else if (matches(users, "PUT")) endpoint = Endpoint::USER_SAVE;
  else if (matches(users, "PATCH")) endpoint = Endpoint::ACCOUNT_UPDATE;
  else if (matches(history, "POST")) endpoint = Endpoint::EVENT_LOG;
  else if (matches(purchases, "PUT")) endpoint = Endpoint::PURCHASE;
  else return reply(res, 404, R"({"success":false,"code":"NOT_FOUND","error":"No such endpoint"})");
  const std::string device = m.size() > 1 ? m[1].str() : std::string();
  // Recorded before the override is applied, so a request answered with a forced failure still
  // shows in received().
  record(endpoint);
  if (applyOverride(endpoint, res)) return;

  // applyOverride takes the same lock itself, so route locks only after it has returned.
  std::lock_guard lock(_mutex);
  Json out = ok();
  switch (endpoint) {
    case Endpoint::CONNECTIONS:
      out["time"] = _time;
      break;
    case Endpoint::VERSIONS:
      out = _versionReply;
      break;
    case Endpoint::EVENTS:
      out["events"] = _events;
      break;
    case Endpoint::MAILBOX: {
      auto it = _mailboxes.find(device);
      out["messages"] = it == _mailboxes.end() ? Json::array() : it->second;
      break;
    }
    case Endpoint::MESSAGE_UPDATE:
      out["messages"] = Json::array();
      break;
    case Endpoint::USER_RESTORE: {
      auto it = _players.find(device);
      if (it == _players.end())
        return reply(res, 404, R"({"success":false,"code":"NO_USER","error":"User not found"})");
      out["player"] = escapeNested(it->second);
      break;
    }
    case Endpoint::USER_SAVE: {
      // With exceptions turned off, bad JSON comes back as a discarded value. An accepted body
      // replaces the whole stored profile, which a later USER_RESTORE for the same device reads.
      Json body = Json::parse(req.body, nullptr, false);
      if (body.is_discarded() || !body.is_object())
        return reply(res, 400, R"({"success":false,"code":"BAD_PROFILE","error":"Profile is not JSON"})");
      _players[device] = body;
      out["message"] = "Profile saved";
      out["userGroup"] = _userGroup;
      break;
    }
    // ACCOUNT_UPDATE, SUPPORT, EVENT_LOG and PURCHASE change no stored profile or mailbox and get
    // the bare success reply; a test checks their bodies through received().
    default:
      break;
  }
  reply(res, 200, out.dump());
}

}  // namespace testsupport
