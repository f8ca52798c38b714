#pragma once
// Pen tablets through the tablet vendors' run-time library ("WinTab32.dll"):
// one system-wide context for the main window whose packets arrive as window
// messages and fill the frame's pen record. The four entry points are a table
// that the library fills when it loads and tests fill with fakes.
#include <windows.h>

#include <cstdint>

#include "document/image_brush.h"

namespace Tablet {

using HCTX = void*;

// The parts of the library's context record this program sets; the rest is
// passed back as the default context gives it.
struct cLogContext {
  wchar_t name[40];
  UINT options, status, locks, msgBase, device, pktRate;
  DWORD pktData, pktMode, moveMask, btnDnMask, btnUpMask;
  LONG inOrgX, inOrgY, inOrgZ, inExtX, inExtY, inExtZ;
  LONG outOrgX, outOrgY, outOrgZ, outExtX, outExtY, outExtZ;
  DWORD sensX, sensY, sensZ;
  BOOL sysMode;
  int sysOrgX, sysOrgY, sysExtX, sysExtY;
  DWORD sysSensX, sysSensY;
};

// The packet for the data mask kPacketData: every field but the serial number.
struct cPacket {
  HCTX context;
  UINT status;
  DWORD time;
  DWORD changed;
  UINT cursor;
  DWORD buttons;
  DWORD x, y, z;
  UINT normalPressure, tangentPressure;
  int orientation[3];
  int rotation[3];
};

struct cAxis {
  LONG minimum, maximum;
  UINT units;
  DWORD resolution;
};

constexpr UINT kInfoDefaultSystemContext = 4;  // WTI_DEFSYSCTX
constexpr UINT kInfoDevices = 100;             // WTI_DEVICES
constexpr UINT kDeviceNormalPressure = 15;     // DVC_NPRESSURE
constexpr UINT kContextSystem = 0x1, kContextMessages = 0x4;  // CXO_SYSTEM, CXO_MESSAGES
constexpr DWORD kPacketData = 0x3FEF;
constexpr UINT kStatusInvert = 0x10;  // TPS_INVERT

struct cEntryPoints {
  UINT(WINAPI* info)(UINT category, UINT index, void* out) = nullptr;
  HCTX(WINAPI* open)(HWND window, cLogContext* context, BOOL enable) = nullptr;
  BOOL(WINAPI* close)(HCTX context) = nullptr;
  BOOL(WINAPI* packet)(HCTX context, UINT serial, void* packet) = nullptr;
};
cEntryPoints& EntryPoints();

// Loads the library and its entry points; null (and empty entry points)
// without it.
HMODULE LoadWinTab();
void UnloadWinTab(HMODULE module);

struct cContext {
  HCTX handle = nullptr;
  std::int64_t maxPressure = 0;  // 0: the device did not say
};
// Opens the system context for the window; false without the library or
// when the library refuses.
bool OpenTabletContext(cContext& context, HWND window);
void CloseTabletContext(cContext& context);
// A packet message: the pen record follows the packet; packets of another
// context and undelivered packets change nothing.
std::intptr_t OnTabletPacket(cContext& context, Morlaven::cPenRecord& pen, std::uintptr_t serial,
                             std::intptr_t contextHandle);

}  // namespace Tablet
