/*
 * Runs one HTTP GET through libcurl's multi interface on the Qt thread. Get builds a TTransfer,
 * sets the easy handle's options, installs callbacks and adds the handle. It then runs a nested
 * QEventLoop. curl's socket callback creates QSocketNotifiers and its timer callback drives a
 * QTimer; each event feeds curl_multi_socket_action, and CheckDone quits the loop once curl
 * reports the transfer done. Finish then turns the flags that the write and progress callbacks
 * set, and curl's result code, into a status code, a reason phrase and the document's end event,
 * throwing THttpError on failure.
 */
#include "http/httpclient.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <ostream>
#include <system_error>

#include <curl/curl.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

namespace {
// libcurl is set up once for the process.
void GlobalInit() {
  // A function-local static initializes once. The result is not checked later.
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

// The host and the port of a URL, as the Host header names them.
std::string HostPart(const std::string& url) {
  std::size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  const std::size_t end = url.find_first_of("/?#", start);
  std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const std::size_t at = host.rfind('@');
  if (at != std::string::npos) host = host.substr(at + 1);
  return host;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // The four-iterator form of std::equal returns false for strings of different lengths.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// One part of a parsed URL, or "" when it has none.
std::string UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return std::string();
  std::string value = text;
  curl_free(text);
  return value;
}

// Whether libcurl reads the proxy as exactly this host and port and
// nothing more. Anything it would read otherwise (user info, a line break,
// a second port) could send the request to another proxy, or to none.
bool ProxyReadsAsGiven(const std::string& host, const std::string& port) {
  // Spaces and control bytes are rejected before parsing, so no line break can reach the proxy
  // option.
  for (const char c : host + port)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  CURLU* url = curl_url();
  if (url == nullptr) return false;
  // The host and port are wrapped in a URL whose path is "/". Any extra text in them would then
  // show up as a user, password, other path, query or fragment, and fail one of the tests below.
  const std::string text = "http://" + host + (port.empty() ? "" : ":" + port) + "/";
  const bool parsed = curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
  // Names compare without regard to case, ports by their value ("080" is 80).
  const long given = port.empty() ? 0 : std::strtol(port.c_str(), nullptr, 10);
  const std::string read = UrlPart(url, CURLUPART_PORT);
  // With no port given, the parsed URL must hold none either. With a port given, it must be
  // positive, so "0" or text that is not a number fails.
  const bool samePort = port.empty() ? read.empty() : given > 0 && std::strtol(read.c_str(), nullptr, 10) == given;
  const bool same = parsed && samePort && SameIgnoringCase(UrlPart(url, CURLUPART_HOST), host) &&
                    UrlPart(url, CURLUPART_USER).empty() && UrlPart(url, CURLUPART_PASSWORD).empty() &&
                    UrlPart(url, CURLUPART_PATH) == "/" && UrlPart(url, CURLUPART_QUERY).empty() &&
                    UrlPart(url, CURLUPART_FRAGMENT).empty();
  curl_url_cleanup(url);
  return same;
}
}  // namespace

// what() reads, for example, "502 The proxy server's address or port cannot be used".
THttpError::THttpError(int statusCode, const std::string& reasonPhrase, bool cancelled)
    : std::runtime_error(std::to_string(statusCode) + " " + reasonPhrase),
      StatusCode(statusCode),
      ReasonPhrase(reasonPhrase),
      Cancelled(cancelled) {}

// One running request: the easy and multi handles, the notifiers of its
// sockets, and what arrived so far.
struct THttpCli::TTransfer {
  CURLM* Multi = nullptr;
  CURL* Easy = nullptr;
  curl_slist* Headers = nullptr;
  QTimer Timer;
  QEventLoop Loop;
  // These are keyed by the socket value and own their notifiers. Erasing an entry stops the
  // watching of that socket.
  std::map<long long, std::unique_ptr<QSocketNotifier>> Readers;
  std::map<long long, std::unique_ptr<QSocketNotifier>> Writers;
  // This is the stream OnDocBegin returned. The transfer writes to it but never closes it.
  std::ostream* Out = nullptr;
  // Begun is set once OnDocBegin has been called; only then does Finish send OnDocEnd.
  bool Begun = false;
  bool Aborted = false;
  bool Done = false;
  bool TooLarge = false;
  bool WriteFailed = false;
  bool PastDeadline = false;
  std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
  CURLcode Result = CURLE_OK;
  std::int64_t Received = 0;
  // This is the last status line seen, which after redirects is the final response's.
  std::string StatusLine;
  // curl writes its error text here. The buffer lives exactly as long as the easy handle that
  // points at it.
  char ErrorText[CURL_ERROR_SIZE] = {};

  ~TTransfer() {
    // Removing the handle reports its sockets gone: nobody listens any more.
    if (Multi != nullptr) {
      curl_multi_setopt(Multi, CURLMOPT_SOCKETFUNCTION, nullptr);
      curl_multi_setopt(Multi, CURLMOPT_TIMERFUNCTION, nullptr);
    }
    Timer.stop();
    Readers.clear();
    Writers.clear();
    // With progress calls off, no progress callback runs while the handle is removed.
    if (Easy != nullptr) curl_easy_setopt(Easy, CURLOPT_NOPROGRESS, 1L);
    if (Multi != nullptr && Easy != nullptr) curl_multi_remove_handle(Multi, Easy);
    if (Easy != nullptr) curl_easy_cleanup(Easy);
    if (Multi != nullptr) curl_multi_cleanup(Multi);
    // The header list is freed only after the easy handle that refers to it is cleaned up.
    curl_slist_free_all(Headers);
  }
};

THttpCli::THttpCli() { GlobalInit(); }

THttpCli::~THttpCli() = default;

std::string THttpCli::DocNameOf(const std::string& url) {
  std::size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  const std::size_t slash = url.find('/', start);
  std::string path = slash == std::string::npos ? std::string() : url.substr(slash);
  const std::size_t query = path.find('?');
  if (query != std::string::npos) path.resize(query);
  if (!path.empty() && path.back() == '/') path.pop_back();
  const std::size_t last = path.rfind('/');
  std::string name = last == std::string::npos ? path : path.substr(last + 1);
  return name.empty() ? "document.htm" : name;
}

long THttpCli::DeadlineSeconds(std::int64_t declaredBytes) const {
  const std::int64_t size = ExpectedBytes > 0 ? ExpectedBytes : declaredBytes;
  if (size <= 0) return DeadlineWithoutSizeSeconds;
  // For example, with ExpectedBytes 0 and a declared 1048576 bytes, the deadline is 120 + 1048576
  // / 4096 = 376 seconds. The max with 1 keeps a zero or negative rate from dividing by zero.
  return DeadlineBaseSeconds + static_cast<long>(size / std::max<long>(MinAverageBytesPerSecond, 1));
}

void THttpCli::Abort() {
  // Abort only marks the transfer and ends the loop. Get then returns through Finish, which
  // reports the aborted status.
  if (!Running || !Transfer) return;
  Transfer->Aborted = true;
  Transfer->Loop.quit();
}

namespace {
size_t HeaderCallback(char* data, size_t size, size_t count, void* user) {
  // Here the user data is the status line string, not the client. Returning the full length tells
  // curl that every header byte was taken.
  auto* transfer = static_cast<std::string*>(user);
  const std::string line(data, size * count);
  // Each response (also one redirected from) starts with its status line.
  if (line.rfind("HTTP/", 0) == 0) *transfer = line;
  return size * count;
}

// A reason phrase fit for a message: one line of printable text, cut short.
std::string ReasonForMessages(std::string reason) {
  const std::size_t end = reason.find_first_of("\r\n");
  if (end != std::string::npos) reason.resize(end);
  for (char& c : reason)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  if (reason.size() > THttpCli::MaxReasonLength) {
    // If the cut lands on a continuation byte (10xxxxxx), the cut moves back to the sequence's
    // lead byte, so a character is dropped whole. The result is at most 123 bytes long, including
    // "...".
    std::size_t cut = THttpCli::MaxReasonLength;
    // Not inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80) --cut;
    reason.resize(cut);
    reason += "...";
  }
  return reason;
}

// The host and the port a connection to the URL goes to, the port the
// scheme's own when the URL names none.
struct TEndpoint {
  std::string Host;
  std::string Port;
};

TEndpoint Endpoint(const std::string& text) {
  TEndpoint endpoint;
  CURLU* url = curl_url();
  if (url == nullptr) return endpoint;
  if (curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
    endpoint.Host = UrlPart(url, CURLUPART_HOST);
    char* port = nullptr;
    // CURLU_DEFAULT_PORT fills in the scheme's port when the URL names none: "443" for https, "80"
    // for http.
    if (curl_url_get(url, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK && port != nullptr) {
      endpoint.Port = port;
      curl_free(port);
    }
  }
  curl_url_cleanup(url);
  // If curl cannot parse the URL, the host is taken by hand and the port stays empty.
  if (endpoint.Host.empty()) endpoint.Host = HostPart(text);
  return endpoint;
}

// Why a connection was not made, from the system's error number; the
// library's own text when the system gave none.
std::string ConnectFailure(int osError, const char* libraryText) {
  if (osError != 0) {
    // The default error condition maps a platform's own error number, such as a socket error on
    // Windows, onto portable errc values.
    const std::error_condition condition = std::system_category().default_error_condition(osError);
    if (condition == std::errc::connection_refused) return "connection refused";
    if (condition == std::errc::timed_out) return "no answer in time";
    if (condition == std::errc::network_unreachable) return "the network cannot be reached";
    if (condition == std::errc::host_unreachable) return "the host cannot be reached";
    std::string text = std::system_category().message(osError);
    // The system's message is fitted inside the parentheses of a longer reason: its first letter
    // is lowercased and any trailing dots and spaces are removed.
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    while (!text.empty() && (text.back() == '.' || std::isspace(static_cast<unsigned char>(text.back()))))
      text.pop_back();
    if (!text.empty()) return ReasonForMessages(text);
  }
  return libraryText[0] != '\0' ? ReasonForMessages(libraryText) : std::string("no connection was made");
}
}  // namespace

// The callbacks curl makes during a transfer, each handing the event to
// the client it was given as its user data.
struct TCurlCallbacks {
  using TTransfer = THttpCli::TTransfer;

  // The deadline is checked as the transfer goes; curl calls this at least
  // once a second while it waits.
  static int Progress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* self = static_cast<THttpCli*>(user);
    if (!self->Transfer) return 0;  // the transfer is being taken down
    TTransfer& tr = *self->Transfer;
    // Here, total is the size the response declares, or 0 while it is unknown, so the limit can
    // grow once the size becomes known.
    const auto limit = std::chrono::seconds(self->DeadlineSeconds(static_cast<std::int64_t>(total)));
    if (std::chrono::steady_clock::now() - tr.Start <= limit) return 0;
    tr.PastDeadline = true;
    // A nonzero return makes curl abort the transfer. PastDeadline lets FailureOf report 504
    // rather than curl's abort code.
    return 1;
  }

  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<THttpCli*>(user);
    if (!self->Transfer) return 0;
    TTransfer& tr = *self->Transfer;
    const size_t length = size * count;
    long code = 0;
    curl_easy_getinfo(tr.Easy, CURLINFO_RESPONSE_CODE, &code);
    // The body of an error response is consumed but dropped. The full length is returned so curl
    // does not fail the transfer, and OnDocBegin is never called for it.
    if (code >= 400) return length;  // an error page is no document
    // The size limit is checked before the first OnDocBegin call. A body of exactly MaxBodyBytes
    // still passes.
    if (tr.Received + static_cast<std::int64_t>(length) > self->MaxBodyBytes) {
      tr.TooLarge = true;
      // A short return makes curl end the transfer with a write error. The flag tells FailureOf
      // that it was the 413 case.
      return 0;
    }
    if (!tr.Begun) {
      tr.Begun = true;
      // OnDocBegin is called only on the first block of a successful response. Without a handler,
      // or with a null stream, the body is counted but not stored.
      tr.Out = self->OnDocBegin ? self->OnDocBegin() : nullptr;
    }
    if (tr.Out != nullptr) {
      tr.Out->write(data, static_cast<std::streamsize>(length));
      if (!*tr.Out) {
        // If the stream fails, the transfer is stopped and FailureOf reports 507.
        tr.WriteFailed = true;
        return 0;
      }
    }
    tr.Received += static_cast<std::int64_t>(length);
    if (self->OnDocData) self->OnDocData(length);
    return length;
  }

  // The multi interface tells which sockets to watch and when to call it
  // back; Qt's notifiers and a timer do the watching.
  static int Socket(CURL*, curl_socket_t socket, int what, void* user, void*) {
    auto* self = static_cast<THttpCli*>(user);
    if (!self->Transfer) return 0;
    TTransfer& tr = *self->Transfer;
    const long long key = static_cast<long long>(socket);
    if (what == CURL_POLL_REMOVE) {
      tr.Readers.erase(key);
      tr.Writers.erase(key);
      return 0;
    }
    const auto watch = [&](std::map<long long, std::unique_ptr<QSocketNotifier>>& set, QSocketNotifier::Type type,
                           bool wanted, int action) {
      if (!wanted) {
        set.erase(key);
        return;
      }
      if (set.count(key) != 0) return;
      auto notifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(socket), type);
      // The client is the connection's context object, so the lambda is dropped along with the
      // client. Each activation passes curl the event type that this notifier watches.
      QObject::connect(notifier.get(), &QSocketNotifier::activated, self,
                       [self, key, action] { self->SocketEvent(key, action); });
      set[key] = std::move(notifier);
    };
    // For example, CURL_POLL_INOUT creates both notifiers, and a later CURL_POLL_IN erases the
    // write notifier while keeping the read one.
    watch(tr.Readers, QSocketNotifier::Read, what == CURL_POLL_IN || what == CURL_POLL_INOUT, CURL_CSELECT_IN);
    watch(tr.Writers, QSocketNotifier::Write, what == CURL_POLL_OUT || what == CURL_POLL_INOUT, CURL_CSELECT_OUT);
    return 0;
  }

  static int Timer(CURLM*, long timeoutMs, void* user) {
    auto* self = static_cast<THttpCli*>(user);
    if (!self->Transfer) return 0;
    TTransfer& tr = *self->Transfer;
    // A negative timeout means curl wants no timer call. A timeout of 0 fires at the loop's next
    // turn.
    if (timeoutMs < 0) {
      tr.Timer.stop();
    } else {
      tr.Timer.start(static_cast<int>(timeoutMs));
    }
    return 0;
  }
};

void THttpCli::SetRequestOptions(TTransfer& t) {
  CURL* easy = t.Easy;
  curl_easy_setopt(easy, CURLOPT_URL, URL.c_str());
  // HTTP/1.0 is used only over http and https, and the same holds for redirects.
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, LowSpeedBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, LowSpeedSeconds);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.ErrorText);
  // With a null encoding, no Accept-Encoding header is sent and the body is not decoded.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, nullptr);
  // Exactly the three headers of the protocol, in its order; curl's own
  // Host, User-Agent and Accept give way to these, and a proxy gets no
  // Proxy-Connection header.
  t.Headers = curl_slist_append(t.Headers, ("Accept: " + Accept).c_str());
  t.Headers = curl_slist_append(t.Headers, ("User-Agent: " + Agent).c_str());
  t.Headers = curl_slist_append(t.Headers, ("Host: " + HostPart(URL)).c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.Headers);
  // The list is built once and kept for the process's life; every transfer points at it.
  static curl_slist* noProxyHeaders = curl_slist_append(nullptr, "Proxy-Connection:");
  curl_easy_setopt(easy, CURLOPT_PROXYHEADER, noProxyHeaders);
  // With SEPARATE, the three request headers are not sent to the proxy, which gets only the proxy
  // header list.
  curl_easy_setopt(easy, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE);
  if (!Proxy.empty()) {
    curl_easy_setopt(easy, CURLOPT_PROXY, (Proxy + (ProxyPort.empty() ? "" : ":" + ProxyPort)).c_str());
    curl_easy_setopt(easy, CURLOPT_PROXYTYPE, CURLPROXY_HTTP);
  } else {
    // An empty string turns off any proxy taken from the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");  // never one from the environment
  }
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HeaderCallback);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t.StatusLine);
}

void THttpCli::InstallCallbacks(TTransfer& t) {
  curl_easy_setopt(t.Easy, CURLOPT_XFERINFOFUNCTION, &TCurlCallbacks::Progress);
  // The callbacks get the client, not the transfer. Each checks Transfer first, which is null once
  // Finish has moved it out.
  curl_easy_setopt(t.Easy, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(t.Easy, CURLOPT_WRITEFUNCTION, &TCurlCallbacks::Write);
  curl_easy_setopt(t.Easy, CURLOPT_WRITEDATA, this);
  curl_multi_setopt(t.Multi, CURLMOPT_SOCKETFUNCTION, &TCurlCallbacks::Socket);
  curl_multi_setopt(t.Multi, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(t.Multi, CURLMOPT_TIMERFUNCTION, &TCurlCallbacks::Timer);
  curl_multi_setopt(t.Multi, CURLMOPT_TIMERDATA, this);
  t.Timer.setSingleShot(true);
  connect(&t.Timer, &QTimer::timeout, this, [this] { TimerEvent(); });
}

void THttpCli::Get() {
  if (Running) throw THttpError(500, "A transfer is already running");
  // The status and reason are reset, so a failure before the request reports only its own values.
  Status = 0;
  Reason.clear();
  // A proxy asked for but unusable fails here: the request never goes out
  // without it.
  if (!Proxy.empty() && !ProxyReadsAsGiven(Proxy, ProxyPort)) {
    Status = 502;
    Reason = "The proxy server's address or port cannot be used";
    throw THttpError(Status, Reason);
  }
  Transfer = std::make_unique<TTransfer>();
  TTransfer& t = *Transfer;
  t.Multi = curl_multi_init();
  t.Easy = curl_easy_init();
  if (t.Multi == nullptr || t.Easy == nullptr) throw THttpError(500, "The HTTP library could not start");
  SetRequestOptions(t);
  InstallCallbacks(t);

  Running = true;
  // Adding the handle makes curl set its timer, which starts the transfer once the loop runs.
  curl_multi_add_handle(t.Multi, t.Easy);
  // The loop runs only if the transfer has not already finished or been aborted.
  if (!t.Done && !t.Aborted) t.Loop.exec();
  // Running is cleared before Finish, because Finish may throw, and a later Get must not be
  // refused.
  Running = false;
  Finish();
}

void THttpCli::SocketEvent(long long socket, int action) {
  if (!Transfer || Transfer->Done) return;
  int running = 0;
  // The count of running handles is not used; completion is read from curl's messages in
  // CheckDone.
  curl_multi_socket_action(Transfer->Multi, static_cast<curl_socket_t>(socket), action, &running);
  CheckDone();
}

void THttpCli::TimerEvent() {
  if (!Transfer || Transfer->Done) return;
  int running = 0;
  curl_multi_socket_action(Transfer->Multi, CURL_SOCKET_TIMEOUT, 0, &running);
  CheckDone();
}

void THttpCli::CheckDone() {
  TTransfer& t = *Transfer;
  int left = 0;
  // Every queued message is drained. With one easy handle, at most one is CURLMSG_DONE.
  while (CURLMsg* message = curl_multi_info_read(t.Multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    t.Result = message->data.result;
    t.Done = true;
  }
  if (t.Done) t.Loop.quit();
}

void THttpCli::Finish() {
  // Moving the transfer out makes any callback during teardown see a null Transfer. The handles
  // are released when this function returns, and also when it throws.
  std::unique_ptr<TTransfer> transfer = std::move(Transfer);
  TTransfer& t = *transfer;
  long code = 0;
  curl_easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &code);
  Status = static_cast<int>(code);
  // The reason phrase: the status line after "HTTP/x.y NNN ".
  const std::size_t first = t.StatusLine.find(' ');
  const std::size_t second = first == std::string::npos ? std::string::npos : t.StatusLine.find(' ', first + 1);
  // For example, "HTTP/1.1 404 Not Found\r\n" has spaces at 8 and 12, so the reason is "Not Found"
  // once the line end is cut.
  Reason = ReasonForMessages(second == std::string::npos ? std::string() : t.StatusLine.substr(second + 1));

  // FailureOf may overwrite the Status and Reason set just above.
  const std::string failure = FailureOf(t);
  if (failure.empty() && !t.Begun && Status < 400) {
    // A document without a body is still a document: an empty one.
    t.Begun = true;
    if (OnDocBegin) OnDocBegin();
  }
  // A document that began gets its end event even when the transfer failed, so the handler can
  // close its stream before the exception.
  if (t.Begun && OnDocEnd) OnDocEnd();
  // A transport failure is thrown first, and only an abort sets Cancelled. An error status with a
  // complete transfer is thrown second.
  if (!failure.empty()) throw THttpError(Status, Reason, t.Aborted);
  if (Status >= 400) throw THttpError(Status, Reason);
}

std::string THttpCli::FailureOf(const TTransfer& t) {
  const std::string host = HostPart(URL);
  const auto fail = [this](int status, const std::string& reason) {
    Status = status;
    Reason = reason;
    return reason;
  };
  // The flags are checked before curl's result, because a deadline stop, an oversize body or a
  // failed write reaches curl as its own abort or write error code.
  if (t.Aborted) return fail(AbortedStatus, AbortedReason);
  if (!t.Done) return fail(500, "The transfer ended without an answer");
  // With the default limit of 1 << 30 bytes, this reads "1024 MB".
  if (t.TooLarge) return fail(413, "The document is larger than " + std::to_string(MaxBodyBytes >> 20) + " MB");
  if (t.WriteFailed) return fail(507, "The document could not be written to disk");
  if (t.PastDeadline)
    return fail(504, "The transfer from " + host + " took longer than " +
                         std::to_string(DeadlineSeconds(t.Received) / 60 + 1) + " minutes");
  switch (t.Result) {
    case CURLE_OK:
      return std::string();
    // No connection came about, so there is no reply: the reason says
    // which step failed, where, and why.
    case CURLE_COULDNT_RESOLVE_HOST:
      return fail(502, "could not find the address of " + Endpoint(URL).Host + " (the name lookup failed)");
    case CURLE_COULDNT_RESOLVE_PROXY:
      return fail(502, "could not find the address of the proxy server " + Proxy + " (the name lookup failed)");
    case CURLE_COULDNT_CONNECT: {
      long osError = 0;
      curl_easy_getinfo(t.Easy, CURLINFO_OS_ERRNO, &osError);
      const std::string why = ConnectFailure(static_cast<int>(osError), t.ErrorText);
      // When a proxy is set, the failed connection is reported as the proxy's. With ProxyPort
      // empty, Endpoint names the http default port, "80".
      if (!Proxy.empty()) {
        const TEndpoint proxy = Endpoint("http://" + Proxy + (ProxyPort.empty() ? "" : ":" + ProxyPort) + "/");
        return fail(503, "could not connect to the proxy server " + proxy.Host + " port " + proxy.Port + " (" +
                             why + ")");
      }
      const TEndpoint server = Endpoint(URL);
      return fail(503, "could not connect to " + server.Host + " port " + server.Port + " (" + why + ")");
    }
    // This covers both the connect timeout and the low-speed limit. A status line already seen
    // means an answer had begun.
    case CURLE_OPERATION_TIMEDOUT:
      // An answer that began, then slowed to a trickle, or none at all.
      if (!t.StatusLine.empty())
        return fail(504, "The transfer from " + host + " was too slow (under " +
                             std::to_string(LowSpeedBytesPerSecond) + " bytes a second for " +
                             std::to_string(LowSpeedSeconds) + " seconds)");
      return fail(504, "No answer from " + host + " in time");
    case CURLE_TOO_MANY_REDIRECTS:
      return fail(508, "Too many redirects");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR: {
      const TEndpoint server = Endpoint(URL);
      const std::string step = t.Result == CURLE_PEER_FAILED_VERIFICATION ? "the server's certificate was not accepted"
                                                                          : "the TLS handshake failed";
      // curl's error text, when there is any, is added after the failed step to give its detail.
      const std::string detail = t.ErrorText[0] != '\0' ? ": " + ReasonForMessages(t.ErrorText) : std::string();
      return fail(495, "could not make a secure connection to " + server.Host + " port " + server.Port + " (" +
                           step + detail + ")");
    }
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return fail(502, "The connection to " + host + " was closed before the document was complete");
    default:
      // Any other result takes curl's error buffer, or else curl's generic text for the code, with
      // status 500.
      return fail(500, ReasonForMessages(t.ErrorText[0] != '\0' ? std::string(t.ErrorText)
                                                                : curl_easy_strerror(t.Result)));
  }
}
