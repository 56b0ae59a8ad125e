/*
 * Runs HTTP requests through one libcurl multi handle. send() checks a request, gives it a
 * Transfer that owns its handle, headers, body and partial file, and adds it to the multi handle.
 * poll() lets libcurl move data through the Transfer callbacks, reports progress, turns ended
 * transfers into responses through finish() and then runs the completions that are due. Requests
 * refused early enter the same due queue, so send() never runs a completion itself. An id sits in
 * _transfers or in _due, not both, and abort() clears it from either.
 */
#include "platform/http/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/config/data_directory.h"
#include "platform/http/url_policy.h"

namespace platform::http {

namespace {
// curl_global_init must come before other libcurl use and is needed once per process, however many
// clients are made.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl reads 0 as "use the default" or "no limit", so a tiny positive time must not round down
// to it: 0.0002 s gives 1, 2.5 s gives 2500, and zero or less gives 0.
long millis(double seconds) { return seconds > 0 ? std::max(1L, static_cast<long>(seconds * 1000.0 + 0.5)) : 0L; }

std::string trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return std::string(s);
}

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }
}  // namespace

// Everything libcurl points at during a request lives here. It is held by unique_ptr so that its
// address stays fixed while the callbacks, the error buffer and the body pointer refer to it.
struct CurlHttpClient::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Request request;
  Completion onComplete;
  Response response;
  std::uint64_t cap = 0;
  std::uint64_t received = 0;
  bool capExceeded = false;
  std::FILE* file = nullptr;
  bool fileError = false;
  // A non-empty partPath means there is a partial file to delete; clearing it gives up that duty.
  std::filesystem::path partPath, finalPath;
  curl_off_t dlNow = 0, dlTotal = 0;
  // -1 differs from every real count, so the first report goes out even at 0 of 0 bytes.
  curl_off_t reportedNow = -1, reportedTotal = -1;
  char errbuf[CURL_ERROR_SIZE] = {0};

  // The easy handle goes first because it still refers to the header list and the error buffer.
  // The file is closed before its partial copy is deleted, which is how aborted and failed
  // downloads leave nothing behind.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    if (file) std::fclose(file);
    if (!partPath.empty()) {
      std::error_code ec;
      std::filesystem::remove(partPath, ec);
    }
  }

  static size_t onData(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t len = size * count;
    // Tested before storing, so a block that would pass the cap is dropped whole: with a cap of
    // 1000 and 900 received, 100 more bytes fit and 200 end the transfer. This also covers replies
    // that announce no length.
    if (t->received + len > t->cap) {
      t->capExceeded = true;
      return 0;  // libcurl ends the transfer with a write error
    }
    if (t->file) {
      if (std::fwrite(data, 1, len, t->file) != len) {
        t->fileError = true;
        return 0;
      }
    } else {
      t->response.body.append(data, len);
    }
    t->received += len;
    return len;
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t len = size * count;
    std::string_view line(data, len);
    if (line.starts_with("HTTP/")) {
      // Without this, headers of a redirect would mix with those of the final reply. Lines with no
      // colon, such as the blank one that ends the headers, are skipped.
      t->response.headers.clear();  // a new reply (after a redirect or an interim 1xx)
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      t->response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    return len;
  }

  // Only notes the counts. The user's callback waits for reportProgress(), since it may call
  // abort(), and libcurl refuses to remove a handle from inside its own callbacks. Returning
  // non-zero would end the transfer.
  static int onProgress(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    t->dlTotal = dltotal;
    t->dlNow = dlnow;
    return 0;
  }
};

CurlHttpClient::CurlHttpClient() {
  globalInit();
  _multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  // Handles leave the multi handle before their Transfers free them, and the multi handle itself
  // goes last.
  for (auto& [id, t] : _transfers) curl_multi_remove_handle(static_cast<CURLM*>(_multi), t->easy);
  _transfers.clear();
  _due.clear();
  _dueOrder.clear();
  curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

RequestState CurlHttpClient::stateFor(int curlCode, bool negotiated) {
  switch (curlCode) {
    case CURLE_OK:
      return RequestState::FINISHED;
    case CURLE_OPERATION_TIMEDOUT:
      // The same libcurl code covers both time-outs; whether the connection was ready for the
      // request tells them apart.
      return negotiated ? RequestState::TIMED_OUT : RequestState::CONNECTION_TIMED_OUT;
    case CURLE_ABORTED_BY_CALLBACK:
      return RequestState::ABORTED;
    default:
      return RequestState::ERROR;
  }
}

// Queues an error response for poll() to deliver, so a caller has the id from send() before its
// completion runs.
void CurlHttpClient::fail(RequestId id, Completion onComplete, std::string error) {
  Response r;
  r.state = RequestState::ERROR;
  r.error = std::move(error);
  _due.emplace(id, std::make_pair(std::move(onComplete), std::move(r)));
  _dueOrder.push_back(id);
}

RequestId CurlHttpClient::send(Request request, Completion onComplete) {
  // Ids start at 1, and refused requests use one up too.
  const RequestId id = ++_next;
  if (!_multi) {
    fail(id, std::move(onComplete), "the HTTP client could not start");
    return id;
  }
  if (std::string why = checkUrl(request.url); !why.empty()) {
    fail(id, std::move(onComplete), why);
    return id;
  }
  // The upper-cased copy is what gets matched and sent, so "patch" works as PATCH.
  std::string method = request.method;
  std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return std::toupper(c); });
  static const char* const methods[] = {"GET", "PUT", "PATCH", "POST", "DELETE", "HEAD"};
  if (std::none_of(std::begin(methods), std::end(methods), [&](const char* m) { return method == m; })) {
    fail(id, std::move(onComplete), "unsupported method " + request.method);
    return id;
  }
  for (const auto& [name, value] : request.headers) {
    // A line break would split one header into two, and a colon in the name would move the point
    // where the value starts.
    if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos) {
      fail(id, std::move(onComplete), "malformed request header");
      return id;
    }
  }

  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->onComplete = std::move(onComplete);
  t->request = std::move(request);
  const bool download = !t->request.downloadPath.empty();
  // A cap set on the request wins over both defaults; 0 selects the one for its kind.
  t->cap = t->request.maxBodyBytes ? t->request.maxBodyBytes
                                   : (download ? _settings.maxDownloadBytes : _settings.maxBodyBytes);
  if (download) {
    t->finalPath = t->request.downloadPath;
    if (!DataDirectory::contains(t->finalPath)) {
      fail(id, std::move(t->onComplete), "download path is outside the data directory");
      return id;
    }
    std::error_code ec;
    std::filesystem::create_directories(t->finalPath.parent_path(), ec);
    t->partPath = t->finalPath;
    // The id keeps two downloads to the same path from sharing a partial file. Staying in the
    // target's directory lets the final rename replace the old file in one step.
    t->partPath += ".part-" + std::to_string(id);
    t->file = std::fopen(t->partPath.c_str(), "wb");
    if (!t->file) {
      // No file was created, so the destructor must not try to delete one.
      t->partPath.clear();
      fail(id, std::move(t->onComplete), "cannot create the download file " + t->finalPath.string());
      return id;
    }
  }

  CURL* e = curl_easy_init();
  if (!e) {
    fail(id, std::move(t->onComplete), "out of memory");
    return id;
  }
  t->easy = e;
  const Request& rq = t->request;
  curl_easy_setopt(e, CURLOPT_URL, rq.url.c_str());
  // Lets poll() get from a finished handle back to its id.
  curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
  // Keeps libcurl from using signals for time-outs, which would affect the whole process.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // Setting an empty string also stops libcurl from taking a proxy from environment variables.
  curl_easy_setopt(e, CURLOPT_PROXY, _settings.proxy.c_str());
  curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "bingo/1");
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(rq.connectTimeout.value_or(_settings.connectTimeout)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(rq.timeout.value_or(_settings.timeout)));
  // Refuses a reply at once when its announced length is over the cap; onData() counts the bytes
  // that really arrive.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  if (download) curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024L);
  if (rq.onProgress) {
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  }

  const bool sendsBody = method == "POST" || method == "PUT" || method == "PATCH" || !rq.body.empty();
  if (method == "GET" && rq.body.empty()) {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    // POSTFIELDS below already implies POST; PUT, PATCH, DELETE and a GET with a body need their
    // name set. A DELETE without a body sets only the name.
    if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (sendsBody) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(rq.body.size()));
      // libcurl does not copy this body, so it must point into the Transfer's own request, not a
      // local. The explicit size lets it contain NUL bytes.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, rq.body.c_str());
    }
  }
  for (const auto& [name, value] : rq.headers)
    t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
  t->headers = curl_slist_append(t->headers, "Expect:");  // no 100-continue round trip
  // The list is not copied either; the Transfer frees it after the handle.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  auto* multi = static_cast<CURLM*>(_multi);
  // At least 1, because libcurl takes 0 as no limit. A changed setting takes effect at the next
  // send().
  const long hostLimit = std::max(1, _settings.connectionsPerServer);
  if (hostLimit != _appliedHostLimit) {
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, hostLimit);
    _appliedHostLimit = hostLimit;
  }
  if (curl_multi_add_handle(multi, e) != CURLM_OK) {
    fail(id, std::move(t->onComplete), "the request could not be started");
    return id;
  }
  _transfers.emplace(id, std::move(t));
  return id;
}

void CurlHttpClient::abort(RequestId id) {
  if (auto it = _transfers.find(id); it != _transfers.end()) {
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), it->second->easy);
    _transfers.erase(it);
  }
  // Covers a request that has ended but whose completion has not run. Its id stays in _dueOrder,
  // where poll() skips it; busy() therefore looks at _due.
  _due.erase(id);
}

bool CurlHttpClient::busy() const { return !_transfers.empty() || !_due.empty(); }

// Builds the response while the handle is still alive, since status and timing are read from it.
// The callback and response are moved out, so the Transfer is fit only for destruction afterwards.
std::pair<Completion, Response> CurlHttpClient::finish(Transfer& t, int curlCode) {
  Response& r = t.response;
  curl_off_t pretransfer = 0;
  curl_easy_getinfo(t.easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
  r.state = stateFor(curlCode, pretransfer > 0);
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  // Checked before the general case: when our own callback stopped the transfer, libcurl reports
  // just a write error, and these flags hold the real reason.
  if (t.capExceeded || curlCode == CURLE_FILESIZE_EXCEEDED) {
    r.state = RequestState::ERROR;
    r.error = "the reply is larger than " + std::to_string(t.cap) + " bytes";
  } else if (t.fileError) {
    r.state = RequestState::ERROR;
    r.error = "cannot write the download to " + t.finalPath.string();
  } else if (r.state != RequestState::FINISHED) {
    r.error = t.errbuf[0] ? std::string(t.errbuf) : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  }
  if (t.file) {
    // fclose writes out buffered data, so its failure means the file may be incomplete and must
    // not be renamed into place. A reply such as 404 stays FINISHED, but its partial file is left
    // for the destructor to delete.
    const bool closed = std::fclose(t.file) == 0;
    t.file = nullptr;
    if (r.state == RequestState::FINISHED && r.isSuccessStatus()) {
      std::error_code ec;
      if (closed) std::filesystem::rename(t.partPath, t.finalPath, ec);
      if (!closed || ec) {
        r.state = RequestState::ERROR;
        r.error = "cannot store the download in " + t.finalPath.string();
      } else {
        t.partPath.clear();
        r.bodyFile = t.finalPath.string();
      }
    }
  }
  return {std::move(t.onComplete), std::move(r)};
}

void CurlHttpClient::reportProgress() {
  // Ids are collected first because a callback may send or abort, which changes the map being
  // walked.
  std::vector<RequestId> ids;
  for (const auto& [id, t] : _transfers)
    if (t->request.onProgress && (t->dlNow != t->reportedNow || t->dlTotal != t->reportedTotal)) ids.push_back(id);
  for (RequestId id : ids) {
    auto it = _transfers.find(id);  // an earlier report may have aborted it
    if (it == _transfers.end()) continue;
    Transfer& t = *it->second;
    // Recorded before the callback, after which `t` may no longer exist.
    t.reportedNow = t.dlNow;
    t.reportedTotal = t.dlTotal;
    auto cb = t.request.onProgress;  // the callback may abort its own request
    cb(static_cast<std::uint64_t>(t.dlNow), static_cast<std::uint64_t>(t.dlTotal));
  }
}

void CurlHttpClient::poll() {
  // A completion or progress callback that calls poll() gets an immediate return instead of a
  // nested pass.
  if (_polling || !_multi) return;
  _polling = true;
  auto* multi = static_cast<CURLM*>(_multi);
  if (!_transfers.empty()) {
    int running = 0;
    curl_multi_perform(multi, &running);
    reportProgress();
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      void* priv = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
      const auto id = static_cast<RequestId>(reinterpret_cast<std::uintptr_t>(priv));
      // Copied now because `msg` is no longer valid once its handle is removed below.
      const CURLcode code = msg->data.result;
      auto it = _transfers.find(id);
      if (it == _transfers.end()) continue;
      auto completion = finish(*it->second, code);
      curl_multi_remove_handle(multi, it->second->easy);
      _transfers.erase(it);
      _due.emplace(id, std::move(completion));
      _dueOrder.push_back(id);
    }
  }
  // Only what is due now: a completion that sends a request which fails at once does not
  // get its own completion in this same pass.
  for (std::size_t n = _dueOrder.size(); n > 0 && !_dueOrder.empty(); --n) {
    const RequestId id = _dueOrder.front();
    _dueOrder.pop_front();
    auto it = _due.find(id);
    if (it == _due.end()) continue;  // aborted meanwhile
    auto [cb, response] = std::move(it->second);
    // Both parts are taken out and the entry erased before the callback runs, so it can freely
    // send or abort.
    _due.erase(it);
    if (cb) cb(response);
  }
  _polling = false;
}

void CurlHttpClient::flush(double maxSeconds) {
  // A negative limit counts as zero, and even then one poll() takes place.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, maxSeconds));
  poll();
  while (busy() && _multi) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // Sleeps until there is network activity, 50 ms at most. The lower bound of 1 keeps a
    // remainder under a millisecond from becoming a busy loop.
    curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, static_cast<int>(std::clamp<long long>(left, 1, 50)),
                    nullptr);
    poll();
  }
}

}  // namespace platform::http
