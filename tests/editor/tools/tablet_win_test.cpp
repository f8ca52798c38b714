// Tablet packets through fake entry points of the tablet library.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "editor/tools/paint_tools.h"
#include "editor/tools/tablet_win.h"

namespace {

Tablet::cLogContext g_opened;
// While this is 0, FakeInfo answers 0 for the pressure axis, as if the device reported no range.
std::int64_t g_maxPressure = 0;
Tablet::cPacket g_packet;
bool g_deliver = true;
const Tablet::HCTX kContext = reinterpret_cast<Tablet::HCTX>(std::intptr_t(0x1234));

UINT WINAPI FakeInfo(UINT category, UINT index, void* out) {
  if (category == Tablet::kInfoDefaultSystemContext) {
    auto* context = static_cast<Tablet::cLogContext*>(out);
    *context = {};
    // The nonzero values show what opening keeps and what it replaces: option bit 0x80 must
    // survive, while outExtY 100 must give way to the screen height.
    context->options = 0x80;
    context->btnDnMask = 0x3;
    context->btnUpMask = 0;
    context->outExtY = 100;
    return sizeof *context;
  }
  if (category == Tablet::kInfoDevices && index == Tablet::kDeviceNormalPressure && g_maxPressure) {
    auto* axis = static_cast<Tablet::cAxis*>(out);
    *axis = {0, LONG(g_maxPressure), 0, 0};
    return sizeof *axis;
  }
  return 0;
}
Tablet::HCTX WINAPI FakeOpen(HWND, Tablet::cLogContext* context, BOOL enable) {
  // The context is copied because the caller's struct may be gone when a test reads the settings.
  g_opened = *context;
  return enable ? kContext : nullptr;
}
BOOL WINAPI FakeClose(Tablet::HCTX) { return TRUE; }
BOOL WINAPI FakePacket(Tablet::HCTX, UINT, void* out) {
  if (!g_deliver) return FALSE;
  *static_cast<Tablet::cPacket*>(out) = g_packet;
  return TRUE;
}

class TabletInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order is info, open, close, packet, as in cEntryPoints.
    Tablet::EntryPoints() = {FakeInfo, FakeOpen, FakeClose, FakePacket};
    g_maxPressure = 0;
    g_deliver = true;
    g_packet = {};
  }
  void TearDown() override {
    // Closing comes before the table is cleared, so the fake close can still be reached. Two tests
    // arrive here with an empty table, so closing must also work without entry points.
    Tablet::CloseTabletContext(context);
    Tablet::EntryPoints() = {};
  }
  void Packet(UINT status, UINT pressure, Tablet::HCTX from = kContext) {
    // FakePacket hands out g_packet, so it is filled before the handler is told of a packet.
    g_packet.status = status;
    g_packet.normalPressure = pressure;
    Tablet::OnTabletPacket(context, pen, 7, std::intptr_t(from));
  }
  Tablet::cContext context;
  Morlaven::cPenRecord pen;
};

TEST_F(TabletInput, TheContextIsTheSystemsDefaultWithOurSettings) {
  ASSERT_TRUE(Tablet::OpenTabletContext(context, nullptr));
  EXPECT_EQ(std::wstring(g_opened.name), L"Zelvik");
  // The default's 0x80 joined with 0x05 gives 0x85.
  EXPECT_EQ(g_opened.options, 0x85u);
  EXPECT_EQ(g_opened.pktData, 0x3FEFu);
  EXPECT_EQ(g_opened.moveMask, 0x3FEFu);
  // The button-up mask started at 0 and must end equal to btnDnMask, 0x3.
  EXPECT_EQ(g_opened.btnUpMask, 0x3u);
  EXPECT_EQ(g_opened.outExtX, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(g_opened.outExtY, -GetSystemMetrics(SM_CYSCREEN));
  // The packet layout of that mask on this platform.
  EXPECT_EQ(offsetof(Tablet::cPacket, normalPressure), 40u);
  EXPECT_EQ(sizeof(Tablet::cPacket), 72u);
}

TEST_F(TabletInput, PressureIsScaledByTheDevicesRangeAndOtherContextsAreIgnored) {
  // The axis runs from 0 to 8191, which is 8192 levels, so 4096 gives 4096 / 8192 = 0.5.
  g_maxPressure = 8191;
  ASSERT_TRUE(Tablet::OpenTabletContext(context, nullptr));
  Packet(0, 8192);  // full pressure of an 8192-level pen
  EXPECT_FLOAT_EQ(pen.pressure, 1.0f);
  Packet(0, 4096);
  EXPECT_FLOAT_EQ(pen.pressure, 0.5f);
  Packet(0, 100, reinterpret_cast<Tablet::HCTX>(std::intptr_t(0x999)));
  EXPECT_FLOAT_EQ(pen.pressure, 0.5f);
  // The handle matches this time but the fetch fails, so the last pressure must stay.
  g_deliver = false;
  Packet(0, 100);
  EXPECT_FLOAT_EQ(pen.pressure, 0.5f);
  g_deliver = true;
  Packet(Tablet::kStatusInvert, 100);
  EXPECT_TRUE(PenEraser(pen));
  EXPECT_EQ(pen.hasPressure, 1);
}

TEST_F(TabletInput, WithoutTheDeviceRangeFullPressureIs1024) {
  ASSERT_TRUE(Tablet::OpenTabletContext(context, nullptr));
  // 512 / 1024 = 0.5, while 4096 would give 4 and is limited to 1.
  Packet(0, 512);
  EXPECT_FLOAT_EQ(pen.pressure, 0.5f);
  Packet(0, 4096);
  EXPECT_FLOAT_EQ(pen.pressure, 1.0f);
}

TEST_F(TabletInput, WithoutTheLibraryNothingOpensAndThePenKeepsFullPressure) {
  Tablet::EntryPoints() = {};
  if (HMODULE module = Tablet::LoadWinTab()) Tablet::UnloadWinTab(module);  // a machine with a tablet driver
  // Emptied again, so the open below finds no entry points whatever the load did.
  Tablet::EntryPoints() = {};
  EXPECT_FALSE(Tablet::OpenTabletContext(context, nullptr));
  Packet(0, 512);
  EXPECT_FLOAT_EQ(pen.pressure, 1.0f);
  EXPECT_EQ(pen.hasPressure, 0);
}

TEST_F(TabletInput, FreeingTheLibraryAtExitClearsItsEntryPoints) {
  ASSERT_TRUE(Tablet::OpenTabletContext(context, nullptr));
  Tablet::UnloadWinTab(nullptr);  // no module to free: the table goes all the same
  const Tablet::cEntryPoints& e = Tablet::EntryPoints();
  EXPECT_EQ(e.info, nullptr);
  EXPECT_EQ(e.open, nullptr);
  EXPECT_EQ(e.close, nullptr);
  EXPECT_EQ(e.packet, nullptr);
  // A packet still queued for the old context reaches no freed code.
  Packet(0, 512);
  // The context was not closed, so its handle still matches and the empty table has to stop the
  // packet.
  EXPECT_FLOAT_EQ(pen.pressure, 1.0f);
  EXPECT_EQ(pen.hasPressure, 0);
  Tablet::cContext fresh;
  EXPECT_FALSE(Tablet::OpenTabletContext(fresh, nullptr));
}

}  // namespace
