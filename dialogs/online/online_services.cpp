/*
 * Runs the update check, the notice download and the photo upload over a cTransport, and supplies
 * the worker thread for the last two. cNoticeChecker and cFacebookPhotoUploader copy what a run
 * needs into a body for cOnlineWorker, which runs it on a detached thread. The body's open
 * connection is registered in the worker's shared state, so Cancel can raise the flag and close
 * the connection from another thread. Shared ownership of that state, the transport and the item
 * list lets a blocked run outlive its owner. CheckForUpdate runs on its caller's thread and takes
 * a stop flag instead.
 */
#include "dialogs/online/online_services.h"

#include <algorithm>
#include <condition_variable>
#include <optional>
#include <cstdio>
#include <thread>

#include "foundation/utf.h"
#include "settings/app_commands_model.h"
#include "settings/update_schedule.h"

namespace Online {

namespace {

// Registers the open connection so a Cancel from the interface thread can close it.
class cRunningGuard {
 public:
  // Does nothing when slot or lock is null, as for callers that offer no way to cancel. Declare
  // the guard after the connection's unique_ptr: it is then destroyed first and empties the slot
  // while the connection still exists.
  cRunningGuard(cConnection* connection, cConnection** slot, std::mutex* lock) : m_slot(slot), m_lock(lock) {
    if (!m_slot || !m_lock) return;
    std::lock_guard<std::mutex> hold(*m_lock);
    *m_slot = connection;
  }
  ~cRunningGuard() {
    if (!m_slot || !m_lock) return;
    std::lock_guard<std::mutex> hold(*m_lock);
    *m_slot = nullptr;
  }

 private:
  cConnection** m_slot;
  std::mutex* m_lock;
};

}  // namespace

// Appends to out until the peer ends the stream; limit counts what out already held. On false, out
// may keep a partial reply, which the caller has to discard.
bool ReceiveAll(cConnection& connection, std::string& out, std::size_t limit) {
  char buffer[4096];
  for (;;) {
    const std::ptrdiff_t got = connection.Receive(buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return true;
    if (out.size() + std::size_t(got) > limit) return false;
    out.append(buffer, std::size_t(got));
  }
}

// ---------------------------------------------------------------- the update check

std::u16string UpdateCheckAddress(const cServiceAddress& server, std::u16string_view appName,
                                  std::u16string_view ownVersion) {
  std::u16string address(server.origin.begin(), server.origin.end());
  address += u"/checkupdate.php?app=";
  address += appName;
  address += u"&version=";
  address += ownVersion;
  return address;
}

bool CheckForUpdate(cTransport& transport, const cServiceAddress& server, cUpdateCheckResult& reply,
                    std::u16string_view appName, std::u16string_view ownVersion, const std::atomic<bool>* stop) {
  std::unique_ptr<cConnection> connection = transport.Connect(server);
  if (!connection) return false;
  const std::string request = WideToNarrowText(BuildUpdateRequest(UpdateCheckAddress(server, appName, ownVersion)));
  // From here on a failure still returns true, since the connection was made; reply is simply left
  // as the caller passed it.
  if (!connection->Send(request.data(), request.size())) return true;
  cReplyReader reader;
  char chunk[1024];
  while (!(stop && stop->load())) {
    const std::ptrdiff_t got = connection->Receive(chunk, sizeof chunk);
    // An error ends the loop just as a normal end does, and what arrived so far is still parsed.
    if (got <= 0) break;
    if (!reader.Feed(chunk, std::size_t(got))) return true;
  }
  // Asked again because the flag may have been raised during the last Receive; a stopped check
  // leaves reply unchanged.
  if (stop && stop->load()) return true;
  ReadUpdateReply(reader.Body(), reply);
  std::int32_t own[4], newest[4];
  ParseVersionText(std::u16string(ownVersion).c_str(), own);
  // When the body held no "version", this reads whatever reply.version contained before the call,
  // so callers should pass a fresh result.
  ParseVersionText(reply.version.c_str(), newest);
  reply.newer = IsNewerVersion(newest, own);
  return true;
}

// ---------------------------------------------------------------- notices

std::u16string DownloadNoticeText(cTransport& transport, const cServiceAddress& server, std::u16string_view appId,
                                  cConnection** running, std::mutex* runningLock) {
  cHttpRequest request;
  request.method = "GET";
  // The id is the program's own key name; encoded all the same, so no setting can
  // bend the request line.
  request.path = "/notice/?app_id=" + AppCommands::PercentEncode(appId);
  std::unique_ptr<cConnection> connection = transport.Request(server, request);
  if (!connection) return {};
  cRunningGuard guard(connection.get(), running, runningLock);
  std::string body;
  // A reply that breaks off or passes kMaxBody is dropped whole, so no half text reaches the
  // parser.
  if (!ReceiveAll(*connection, body, kMaxBody)) return {};
  return Utf8ToUtf16(body);
}

// ---------------------------------------------------------------- the worker

struct cOnlineWorker::cShared {
  // Guards running and goes with ended; the connection slot has its own lock below, so Cancel
  // never has to take this one.
  std::mutex lock;
  std::condition_variable ended;
  bool running = false;
  std::atomic<bool> cancelled{false};
  // Held while the slot is set, emptied or used to close the connection.
  std::mutex connectionLock;
  cConnection* connection = nullptr;
};

cOnlineWorker::cOnlineWorker() : m_shared(std::make_shared<cShared>()) {}

cOnlineWorker::~cOnlineWorker() {
  Cancel();
  WaitForEnd(kEndWaitMs);
  // A run still blocked holds its own reference to the shared state.
}

// Claims the worker by setting running under the lock, so of two simultaneous calls only one goes
// on. The thread is detached and holds the shared state, not this object, which may be gone before
// the body returns.
bool cOnlineWorker::Start(std::function<void(const std::atomic<bool>& cancelled)> body) {
  {
    std::lock_guard<std::mutex> hold(m_shared->lock);
    if (m_shared->running) return false;
    m_shared->running = true;
  }
  // Clears a Cancel left from an earlier run, which would otherwise stop the new one; done before
  // the thread exists, so the body cannot see the old value.
  m_shared->cancelled = false;
  std::shared_ptr<cShared> shared = m_shared;
  try {
    std::thread([shared, body = std::move(body)] {
      body(shared->cancelled);
      // The body has returned by now, so a waiter that sees running false knows that its callbacks
      // are over too.
      std::lock_guard<std::mutex> hold(shared->lock);
      shared->running = false;
      shared->ended.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    // No thread was created, so the claim is taken back; otherwise Start would refuse from now on.
    std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->running = false;
    return false;
  }
  return true;
}

bool cOnlineWorker::Running() const {
  std::lock_guard<std::mutex> hold(m_shared->lock);
  return m_shared->running;
}

void cOnlineWorker::Cancel() {
  // The flag goes up before the connection is closed, so a body whose Send or Receive fails
  // because of it finds the flag set and can report a cancel instead of a failure.
  m_shared->cancelled = true;
  std::lock_guard<std::mutex> hold(m_shared->connectionLock);
  // Called under the lock, so cRunningGuard cannot empty the slot and let the connection be
  // destroyed in the middle of the call.
  if (m_shared->connection) m_shared->connection->Cancel();
}

bool cOnlineWorker::WaitForEnd(std::uint32_t timeoutMs) {
  std::unique_lock<std::mutex> hold(m_shared->lock);
  // The condition covers a run that ended before the wait as well as spurious wake-ups; a timeout
  // of 0 just asks whether a run is going on.
  return m_shared->ended.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return !m_shared->running; });
}

// Both pointers lead into the shared state. They stay valid inside a body after the worker is
// destroyed, because the thread holds that state.
cConnection** cOnlineWorker::RunningConnection() { return &m_shared->connection; }
std::mutex* cOnlineWorker::RunningLock() { return &m_shared->connectionLock; }

// ---------------------------------------------------------------- the notice checker

cNoticeChecker::cNoticeChecker(std::shared_ptr<cTransport> transport, cServiceAddress server, std::u16string appId,
                               std::function<void()> done)
    : m_transport(std::move(transport)),
      m_server(std::move(server)),
      m_appId(std::move(appId)),
      m_done(std::move(done)) {}

cNoticeChecker::~cNoticeChecker() {
  m_worker.Cancel();
  m_worker.WaitForEnd(cOnlineWorker::kEndWaitMs);
}

bool cNoticeChecker::Start() {
  // The body keeps what it uses alive by value: the checker may go before it ends.
  std::shared_ptr<cTransport> transport = m_transport;
  std::shared_ptr<cItems> items = m_items;
  cConnection** running = m_worker.RunningConnection();
  std::mutex* runningLock = m_worker.RunningLock();
  return m_worker.Start([transport, items, server = m_server, appId = m_appId, done = m_done, running,
                         runningLock](const std::atomic<bool>& cancelled) {
    {
      // Old items go first, so TakeItems during the download finds nothing rather than the
      // previous notices. The lock is not held over the network call, which would block the
      // interface thread in TakeItems.
      std::lock_guard<std::mutex> hold(items->lock);
      items->items.clear();
    }
    const std::u16string text = DownloadNoticeText(*transport, server, appId, running, runningLock);
    std::vector<cNotice> parsed = ParseNoticeText(text);
    {
      std::lock_guard<std::mutex> hold(items->lock);
      items->items = std::move(parsed);
    }
    // After a cancel the parsed items are still stored, but done is not called.
    if (!cancelled && done) done();
  });
}

std::vector<cNotice> cNoticeChecker::TakeItems() {
  std::lock_guard<std::mutex> hold(m_items->lock);
  // Moving leaves the list empty, so a second call returns no notices until another run has
  // finished.
  return std::move(m_items->items);
}

void cNoticeChecker::ClearItems() {
  std::lock_guard<std::mutex> hold(m_items->lock);
  m_items->items.clear();
}

// ---------------------------------------------------------------- the photo upload

std::u16string PhotoPageAddress(std::u16string_view webHost, std::string_view photoId) {
  std::u16string address = u"https://";
  address += webHost;
  address += u"/photo.php?fbid=";
  address.append(photoId.begin(), photoId.end());
  return address;
}

// Checks the file, announces the exact body length, then sends head, file and tail and reads the
// reply to its end. Progress goes through report, but the final state is only returned, so the
// caller passes it on.
cUploadProgress UploadPhoto(cTransport& transport, const cUploadRequest& request,
                            const std::function<void(const cUploadProgress&)>& report,
                            const std::atomic<bool>& cancelled, cConnection** running, std::mutex* runningLock) {
  cUploadProgress finished(cUploadProgress::Finished);
  // Preset as failed, so each early return below can hand it back unchanged.
  finished.failed = true;
  if (!IsUploadExtension(request.filePath)) return finished;
  std::FILE* file = nullptr;
#ifdef _WIN32
  file = _wfopen(reinterpret_cast<const wchar_t*>(request.filePath.c_str()), L"rb");
#else
  file = std::fopen(Utf16ToUtf8(request.filePath).c_str(), "rb");
#endif
  if (!file) return finished;
  // Closes the file on every way out of the function.
  struct cCloser {
    std::FILE*& f;
    ~cCloser() {
      if (f) std::fclose(f);
    }
  } closer{file};

  // A length the announced 32-bit total cannot hold is refused.
  std::int64_t length = -1;
#ifdef _WIN32
  // The file is measured by seeking to its end and then rewound, or the first fread would find
  // nothing. A failed seek leaves length at -1.
  if (_fseeki64(file, 0, SEEK_END) == 0) length = _ftelli64(file);
  _fseeki64(file, 0, SEEK_SET);
#else
  // Same measurement and rewind with the POSIX calls.
  if (fseeko(file, 0, SEEK_END) == 0) length = ftello(file);
  fseeko(file, 0, SEEK_SET);
#endif
  const std::u16string message = BuildUploadMessage(request.caption, request.appName, request.homePage);
  const std::string head = BuildUploadHead(request.privacyIndex, message);
  const std::string tail = BuildUploadTail();
  const std::uint64_t total = std::uint64_t(head.size()) + tail.size() + std::uint64_t(length < 0 ? 0 : length);
  if (length < 0 || total > 0xFFFFFFFFull) return finished;

  cHttpRequest http;
  http.method = "POST";
  // The target is percent-encoded so that it stays a single path segment; an empty one gives
  // "/me/photos".
  http.path = "/" + (request.targetId.empty() ? std::string("me") : AppCommands::PercentEncode(request.targetId)) + "/photos";
  http.headers.push_back("Authorization: Bearer " + request.accessToken);
  // Has to name the same boundary that BuildUploadHead and BuildUploadTail write, or the server
  // cannot split the parts.
  http.headers.push_back("Content-Type: multipart/form-data; boundary=" + std::string(kUploadBoundary));
  http.bodyLength = static_cast<std::uint32_t>(total);
  std::unique_ptr<cConnection> connection = transport.Request(request.apiHost, http);
  if (!connection) return finished;
  cRunningGuard guard(connection.get(), running, runningLock);

  cUploadProgress started(cUploadProgress::Started);
  // Whole kilobytes, rounded down: 20000 bytes give 19. The limit on total keeps the value well
  // inside 32 bits.
  started.rangeKb = static_cast<std::int32_t>(length / 1024);
  if (report) report(started);

  auto cancelledResult = [&] {
    cUploadProgress result(cUploadProgress::Finished);
    result.cancelled = true;
    return result;
  };
  // A Send can fail because Cancel closed the connection, so the flag decides between cancelled
  // and failed.
  if (!connection->Send(head.data(), head.size())) return cancelled ? cancelledResult() : finished;
  std::vector<char> chunk(kUploadChunk);
  std::int64_t sent = 0;
  // A file of 20000 bytes goes out as 9062, 9062 and 1876 bytes, reported as 8, 17 and 19 KB with
  // "45%", "91%" and "100%". An empty file skips the loop, so the percentage never divides by
  // zero.
  while (sent < length) {
    if (cancelled) return cancelledResult();
    const std::size_t want = std::size_t(std::min<std::int64_t>(std::int64_t(kUploadChunk), length - sent));
    const std::size_t got = std::fread(chunk.data(), 1, want, file);
    // Zero means the end of the file or a read error; either way sent stays below length and the
    // check after the loop fails the upload.
    if (got == 0) break;
    if (!connection->Send(chunk.data(), got)) return cancelled ? cancelledResult() : finished;
    sent += std::int64_t(got);
    cUploadProgress step(cUploadProgress::Sent);
    step.positionKb = static_cast<std::int32_t>(sent / 1024);
    char percent[16];
    std::snprintf(percent, sizeof percent, "%2.0f%%", double(float(sent) * 100.0f / float(length)));
    step.text.assign(percent, percent + std::char_traits<char>::length(percent));
    if (report) report(step);
  }
  // A file that shrank under the upload cannot fill the announced body.
  if (sent != length) return finished;
  if (cancelled) return cancelledResult();
  // Reported before the tail because the server can only answer a complete body.
  if (report) report(cUploadProgress(cUploadProgress::Waiting));
  if (!connection->Send(tail.data(), tail.size())) return cancelled ? cancelledResult() : finished;
  if (cancelled) return cancelledResult();

  std::string reply;
  char buffer[4096];
  for (;;) {
    const std::ptrdiff_t got = connection->Receive(buffer, sizeof buffer);
    // Tested before got, since after a cancel the result of Receive says nothing about the
    // service.
    if (cancelled) return cancelledResult();
    if (got < 0) return finished;
    if (got == 0) break;
    if (reply.size() + std::size_t(got) > kMaxBody) return finished;
    reply.append(buffer, std::size_t(got));
  }
  cUploadProgress done(cUploadProgress::Finished);
  // Puts the position at the end of the announced range, also for a reply without a usable id.
  done.positionKb = started.rangeKb;
  if (std::optional<std::string> id = ExtractPhotoId(reply))
    done.photoId = *id;
  else
    done.failed = true;
  return done;
}

// The owner is a plain pointer that is not deleted here; it must stay valid for as long as Start
// may be called. The worker thread never uses it.
cFacebookPhotoUploader::cFacebookPhotoUploader(std::shared_ptr<cTransport> transport, cUploadTokenOwner* owner)
    : m_transport(std::move(transport)), m_owner(owner) {}

cFacebookPhotoUploader::~cFacebookPhotoUploader() {
  m_worker.Cancel();
  m_worker.WaitForEnd(cOnlineWorker::kEndWaitMs);
}

bool cFacebookPhotoUploader::Start() {
  // Asked before the token is fetched, so a refused start does not bother the owner;
  // m_worker.Start makes the binding check again.
  if (m_worker.Running() || !m_owner) return false;
  cUploadRequest request;
  // The run works on this copy, so the public fields may be changed for the next upload while it
  // goes on.
  request.apiHost = apiHost;
  request.targetId = targetId;
  request.filePath = filePath;
  request.caption = caption;
  request.appName = appName;
  request.homePage = homePage;
  request.privacyIndex = privacyIndex;
  // Read once here: the sign-in runs on the interface thread, never during a run.
  request.accessToken = m_owner->GetAccessToken();
  if (request.accessToken.empty()) return false;
  std::shared_ptr<cTransport> transport = m_transport;
  cConnection** running = m_worker.RunningConnection();
  std::mutex* runningLock = m_worker.RunningLock();
  const bool started = m_worker.Start(
      [transport, request = std::move(request), report = report, running, runningLock](
          const std::atomic<bool>& cancelled) {
        const cUploadProgress result = UploadPhoto(*transport, request, report, cancelled, running, runningLock);
        // The worker still counts as running during this last report, so a Start called from
        // inside it is refused.
        if (report) report(result);
      });
  // Cleared only after a successful start; a refused one keeps the target and file for another
  // try.
  if (started) ClearRequest();
  return started;
}

// Caption, privacy index, host and the application's texts stay set and carry over to the next
// upload.
void cFacebookPhotoUploader::ClearRequest() {
  targetId.clear();
  filePath.clear();
}

}  // namespace Online
