#pragma once
// The online services' exchanges over a transport: the daily update check, the home
// page's notices and the photo upload. Each runs on a worker; none touches a window:
// results go back through the caller's callbacks, which post to the interface thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dialogs/online/online_protocol.h"
#include "dialogs/online/transport.h"

namespace Online {

// The update request's absolute address: origin + "/checkupdate.php?app=%s&version=%s",
// both values as they are.
std::u16string UpdateCheckAddress(const cServiceAddress& server, std::u16string_view appName,
                                  std::u16string_view ownVersion);
// Asks the update server for the newest version: the request, the capped reply read in
// chunks of at most 1024 bytes, and its "url" and "version" into the reply. True when a
// connection was made, whatever came back; a stop request is seen between receives.
bool CheckForUpdate(cTransport& transport, const cServiceAddress& server, cUpdateCheckResult& reply,
                    std::u16string_view appName, std::u16string_view ownVersion,
                    const std::atomic<bool>* stop = nullptr);

// The notice text: GET "/notice/?app_id=<id>" as UTF-8, capped; empty on any failure.
std::u16string DownloadNoticeText(cTransport& transport, const cServiceAddress& server, std::u16string_view appId,
                                  cConnection** running = nullptr, std::mutex* runningLock = nullptr);

// A worker whose state outlives its owner: the owner's end cancels the work and waits
// a bounded time, and a thread still blocked then keeps the shared state alive until
// it returns, so the interface thread never waits on the network without limit.
class cOnlineWorker {
 public:
  static constexpr std::uint32_t kEndWaitMs = 2000;
  cOnlineWorker();
  ~cOnlineWorker();
  // False while a run is going on.
  bool Start(std::function<void(const std::atomic<bool>& cancelled)> body);
  bool Running() const;
  // Raises the flag and closes the connection registered by the body.
  void Cancel();
  // Waits up to timeoutMs for the run to end; true when it did (or none ran).
  bool WaitForEnd(std::uint32_t timeoutMs);
  // The body registers its open connection here so Cancel can close it.
  cConnection** RunningConnection();
  std::mutex* RunningLock();

 private:
  struct cShared;
  std::shared_ptr<cShared> m_shared;
};

// The home page's notice download on its own thread. `done` runs on the worker once the
// items are complete (whatever came back); it must only post to the interface thread.
class cNoticeChecker {
 public:
  cNoticeChecker(std::shared_ptr<cTransport> transport, cServiceAddress server, std::u16string appId,
                 std::function<void()> done);
  ~cNoticeChecker();

  bool Start();
  // The items, taken after `done` came.
  std::vector<cNotice> TakeItems();
  void ClearItems();
  void Cancel() { m_worker.Cancel(); }
  bool WaitForEnd(std::uint32_t timeoutMs) { return m_worker.WaitForEnd(timeoutMs); }

 private:
  struct cItems {
    std::mutex lock;
    std::vector<cNotice> items;
  };
  std::shared_ptr<cTransport> m_transport;
  cServiceAddress m_server;
  std::u16string m_appId;
  std::function<void()> m_done;
  std::shared_ptr<cItems> m_items = std::make_shared<cItems>();
  cOnlineWorker m_worker;
};

// The progress of an upload as the worker reports it.
struct cUploadProgress {
  enum Kind { Started, Sent, Waiting, Finished };
  explicit cUploadProgress(Kind k) : kind(k) {}
  Kind kind;
  std::int32_t rangeKb = 0;     // Started: 0 .. length / 1024
  std::int32_t positionKb = 0;  // Sent, Finished
  std::u16string text;          // Sent: "%2.0f%%"
  bool cancelled = false;       // Finished
  bool failed = false;          // Finished: nothing was sent or the service refused
  std::string photoId;          // Finished: 1 to 32 digits when the service took it
};

struct cUploadRequest {
  cServiceAddress apiHost;
  std::u16string targetId;  // empty: "me"
  std::u16string filePath;
  std::u16string caption;
  std::u16string appName, homePage;
  std::int32_t privacyIndex = 0;
  std::string accessToken;
};

// Sends the picture as multipart/form-data in chunks of 9062 bytes. The token travels
// in an "Authorization: Bearer" header, never in the path. `report` runs on the
// calling thread; `cancelled` is read between chunks and between reply reads.
cUploadProgress UploadPhoto(cTransport& transport, const cUploadRequest& request,
                            const std::function<void(const cUploadProgress&)>& report,
                            const std::atomic<bool>& cancelled, cConnection** running = nullptr,
                            std::mutex* runningLock = nullptr);

// "https://" + web host + "/photo.php?fbid=<id>".
std::u16string PhotoPageAddress(std::u16string_view webHost, std::string_view photoId);

// Gives the access token when an upload starts (the sign-in flow answers it).
class cUploadTokenOwner {
 public:
  virtual ~cUploadTokenOwner() = default;
  virtual std::string GetAccessToken() = 0;
};

// One upload at a time on a worker. Start during a run refuses (the interface thread
// never waits for the network); Cancel closes the running request.
class cFacebookPhotoUploader {
 public:
  cFacebookPhotoUploader(std::shared_ptr<cTransport> transport, cUploadTokenOwner* owner);
  ~cFacebookPhotoUploader();

  std::u16string targetId, filePath, caption;
  std::int32_t privacyIndex = 0;
  cServiceAddress apiHost;
  std::u16string appName, homePage;
  // Runs on the worker; the program's version posts to the progress dialog.
  std::function<void(const cUploadProgress&)> report;

  // False while an upload runs, without a token, or when the thread cannot start.
  bool Start();
  void Cancel() { m_worker.Cancel(); }
  bool Running() const { return m_worker.Running(); }
  bool WaitForEnd(std::uint32_t timeoutMs) { return m_worker.WaitForEnd(timeoutMs); }
  void ClearRequest();

 private:
  std::shared_ptr<cTransport> m_transport;
  cUploadTokenOwner* m_owner;
  cOnlineWorker m_worker;
};

}  // namespace Online
