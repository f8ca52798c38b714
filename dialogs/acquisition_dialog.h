#pragma once
// Scanner and camera acquisition on the user's screen: the device choice, the device's
// own dialog, then every chosen item's pages with a progress dialog.
#include <cstdint>
#include <vector>

#include "dialogs/acquisition.h"

class cProgressDialog;

// The progress function of a transfer: the message for status 1 (reading from the
// device), 2 (processing) or 4 (transferring) with the percentage, and the bar at it.
// E_POINTER without dialog, S_FALSE once the user cancelled, E_INVALIDARG for any
// other status (the dialog then unchanged).
WiaWrap::HResult WiaTransferProgress(std::int32_t status, std::int32_t percent, cProgressDialog* dialog);

// Brings pages in from a device that system offers, with owner as the dialogs' parent.
// E_POINTER when an out pointer is missing; both are emptied first. The result of the
// first failing step (S_FALSE when the user cancelled); pageCount and pages then hold
// every page received before it, each a BMP file for bitmap transfers (other formats
// as the device sent them).
WiaWrap::HResult AcquireFromScanner(WiaWrap::cWiaSystem* system, Window::cWindow* owner, std::int32_t* pageCount,
                                    std::vector<WiaWrap::cImageStream>* pages);

// The platform's acquisition service.
WiaWrap::cWiaSystem& SystemWiaDevices();
