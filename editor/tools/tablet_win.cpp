/*
 * Connects a pen tablet to the program through a library loaded at run time. Loading fills a
 * shared table of entry points, opening a context uses it to ask for packet messages, and each
 * message then fetches its packet and updates the pen record. Close the context before unloading,
 * because unloading empties the table that closing needs.
 */
#include "editor/tools/tablet_win.h"

#include <cwchar>

#include "editor/tools/paint_tools.h"

namespace Tablet {

cEntryPoints& EntryPoints() {
  static cEntryPoints points;
  return points;
}

HMODULE LoadWinTab() {
  HMODULE module = LoadLibraryW(L"WinTab32.dll");
  if (!module) return nullptr;
  cEntryPoints& e = EntryPoints();
  e.info = reinterpret_cast<decltype(e.info)>(reinterpret_cast<void*>(GetProcAddress(module, "WTInfoW")));
  e.open = reinterpret_cast<decltype(e.open)>(reinterpret_cast<void*>(GetProcAddress(module, "WTOpenW")));
  e.close = reinterpret_cast<decltype(e.close)>(reinterpret_cast<void*>(GetProcAddress(module, "WTClose")));
  e.packet = reinterpret_cast<decltype(e.packet)>(reinterpret_cast<void*>(GetProcAddress(module, "WTPacket")));
  return module;
}

void UnloadWinTab(HMODULE module) {
  // Cleared before the library is freed, so that no pointer into unloaded code remains.
  EntryPoints() = {};
  if (module) FreeLibrary(module);
}

bool OpenTabletContext(cContext& context, HWND window) {
  const cEntryPoints& e = EntryPoints();
  if (!e.info || !e.open) return false;
  cLogContext settings{};
  if (!e.info(kInfoDefaultSystemContext, 0, &settings)) return false;
  std::wcsncpy(settings.name, L"Zelvik", 39);
  settings.options |= kContextSystem | kContextMessages;
  // The library lays out a packet by this mask, so the mask and the fields of cPacket must change
  // together.
  settings.pktData = kPacketData;
  settings.moveMask = kPacketData;
  settings.btnUpMask = settings.btnDnMask;
  settings.outOrgX = 0;
  settings.outExtX = GetSystemMetrics(SM_CXSCREEN);
  // The negative height turns the y axis over, since tablet y grows upwards and screen y
  // downwards.
  settings.outExtY = -GetSystemMetrics(SM_CYSCREEN);
  context.handle = e.open(window, &settings, TRUE);
  // Pens differ in their pressure levels; the device tells its range.
  cAxis axis{};
  context.maxPressure = 0;
  if (context.handle && e.info(kInfoDevices, kDeviceNormalPressure, &axis) && axis.maximum > 0)
    context.maxPressure = axis.maximum;
  return context.handle != nullptr;
}

void CloseTabletContext(cContext& context) {
  if (context.handle && EntryPoints().close) EntryPoints().close(context.handle);
  context.handle = nullptr;
}

std::intptr_t OnTabletPacket(cContext& context, Morlaven::cPenRecord& pen, std::uintptr_t serial,
                             std::intptr_t contextHandle) {
  const cEntryPoints& e = EntryPoints();
  // A null own handle is refused first, so a message with a null handle cannot match a closed
  // context.
  if (!e.packet || !context.handle || reinterpret_cast<HCTX>(contextHandle) != context.handle) return 0;
  cPacket packet{};
  if (!e.packet(context.handle, UINT(serial), &packet)) return 0;
  ApplyTabletPacket(pen, packet.status, packet.normalPressure, context.maxPressure);
  return 0;
}

}  // namespace Tablet
