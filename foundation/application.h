#pragma once
// The process's application object: who the process is, the modules resources
// come from, and the life of the process (start, initialisation, message loop,
// shut-down). Win32 only; the header stays free of <windows.h>.
#include <cstdint>

#include "foundation/wide_string.h"

struct HINSTANCE__;
struct tagMSG;
struct tagVS_FIXEDFILEINFO;
struct _IMAGELIST;

namespace Painter {
class cPicture;
class cPictureList;
}  // namespace Painter

namespace Window {
class cWindow;
}

namespace Container {

// Base of objects that may carry a queue of pending nodes. Nothing fills the
// queue; the destructor's walk keeps its contract should anything start to.
class cAsyncObject {
 public:
  struct Node {
    Node* next = nullptr;
  };

  cAsyncObject() = default;
  cAsyncObject(const cAsyncObject&) = delete;
  cAsyncObject& operator=(const cAsyncObject&) = delete;
  virtual ~cAsyncObject();
  virtual std::int64_t Pending() { return 0; }

 protected:
  Node* m_queueHead = nullptr;
  std::int64_t m_counter1 = 0;
  std::int64_t m_counter2 = 0;
};

}  // namespace Container

namespace Application {

using ModuleHandle = HINSTANCE__*;

// One loaded module: the executable or a resource library.
class cModule : public Container::cAsyncObject {
 public:
  cModule() = default;
  ~cModule() override;

  ModuleHandle GetHandle() const { return m_handle; }
  bool OwnsLibrary() const { return m_ownsLibrary; }
  // Takes a module; with owns set, the module is released by Release or the destructor.
  void Attach(ModuleHandle handle, bool owns);
  void Release();

  // --- resources (application_resources_win.cpp; the pictures in raster/) ---
  bool HasBitmap(int number) const;
  // A 16-, 24- or 32-bit bitmap resource as an Argb32 picture, rows top-down (16 bits
  // are 5-6-5, 24 bits get alpha 255). False, with the picture untouched, when the
  // resource is missing, has fewer than 16 bits, another header than the plain
  // 40-byte one, compression or colour masks, or fewer bytes than its rows need.
  bool LoadBitmapPicture(Painter::cPicture& picture, int number) const;
  // The fixed part of version resource 1; false when there is none or it is too short.
  bool GetVersionInfo(tagVS_FIXEDFILEINFO& info) const;

 private:
  ModuleHandle m_handle = nullptr;
  bool m_ownsLibrary = false;
};

// Owns one platform image list; destroyed with the holder.
class cImageListHolder {
 public:
  cImageListHolder() = default;
  cImageListHolder(const cImageListHolder&) = delete;
  cImageListHolder& operator=(const cImageListHolder&) = delete;
  ~cImageListHolder() { Reset(nullptr); }
  // Destroys the list held, then holds the given one.
  void Reset(_IMAGELIST* list);
  int GetCount() const;

  _IMAGELIST* handle = nullptr;
};

class cWinApp {
 public:
  cWinApp();
  cWinApp(const cWinApp&) = delete;
  cWinApp& operator=(const cWinApp&) = delete;
  virtual ~cWinApp();

  // Records the process and runs it; the result is the process's exit code.
  int Start(ModuleHandle instance, const char16_t* commandLine, int showCommand);

  virtual bool PreTranslateMessage(tagMSG* message);
  virtual int Run(const char16_t* commandLine, int showCommand);
  virtual bool InitInstance(const char16_t* commandLine, int showCommand);
  virtual int ExitInstance();
  virtual int MessageLoop();
  // Handles every waiting message; false (with the exit code) when a quit
  // message or a failure ended it, true when the queue is empty.
  virtual bool PumpMessages(int* exitCode);

  ModuleHandle GetInstanceHandle() const { return m_instance; }
  cModule& GetExecutableModule() { return m_executable; }
  cModule& GetResourceModule() { return m_resources; }
  const Container::cWideString& GetMakerName() const { return m_makerName; }
  const Container::cWideString& GetProductKeyName() const { return m_productKeyName; }
  const Container::cWideString& GetExecutablePath() const { return m_executablePath; }
  const Container::cWideString& GetExecutableFolder() const { return m_executableFolder; }
  Window::cWindow* GetMainWindow() const { return m_mainWindow; }

  void SetMakerName(const char16_t* name) { m_makerName.Assign(name); }
  void SetProductKeyName(const char16_t* name) { m_productKeyName.Assign(name); }
  void SetMainWindow(Window::cWindow* window) { m_mainWindow = window; }

  // --- resources: the resource module first, then the executable ---
  // The version as "%d.%d.%d.%d" from the file version; empty without a version resource.
  Container::cWideString GetVersionText();
  // Replaces the holder's list by one made from bitmap 1291 (0xC0C0C0 transparent);
  // false, with no list held, when none could be made.
  bool LoadToolbarImageList(cImageListHolder& holder, int imageWidth);
  // Appends count equal slices of a bitmap to the list.
  bool LoadBitmapStrip(Painter::cPictureList& list, int number, int count);
  // The same after resampling the strip to the height (area average).
  bool LoadBitmapStripScaled(Painter::cPictureList& list, int number, int count, int height);
  // The module that answers for a bitmap: the resource module when it has it, else the
  // executable; null when neither has it.
  const cModule* BitmapModule(int number) const;

 protected:
  // Dispatch of one taken message, shared by the loop and the pump.
  void HandleMessage(tagMSG* message);

  cModule m_executable;
  cModule m_resources;
  Container::cWideString m_makerName;
  Container::cWideString m_productKeyName;
  ModuleHandle m_instance = nullptr;
  Window::cWindow* m_mainWindow = nullptr;
  Container::cWideString m_executablePath;
  Container::cWideString m_executableFolder;
};

// The process's one application object, set by the program's constructor.
extern cWinApp* g_app;
// The instance handle recorded by Start.
extern ModuleHandle g_instance;

}  // namespace Application
