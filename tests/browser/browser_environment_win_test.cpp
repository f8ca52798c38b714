// The toolkit, a deterministic skin and OLE for the browser's window tests.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include "foundation/application.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/test_skin_win.h"

namespace {

// Starts OLE and, unless a skin is already current, the window toolkit before the first test, and
// closes OLE after the last.
class cBrowserEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    OleInitialize(nullptr);
    skin.FontHeight = 12;
    if (!Skin::GetCurrentSkin()) Window::InitWindowToolkit(App(), &skin, nullptr, 133);
  }
  void TearDown() override { OleUninitialize(); }
  static Application::cWinApp& App() {
    static Application::cWinApp app;
    return app;
  }
  TestSkin::cTestSkin skin;
};
// GoogleTest takes ownership of the object and deletes it; static initialisation registers it
// before the tests run.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new cBrowserEnvironment);

}  // namespace
