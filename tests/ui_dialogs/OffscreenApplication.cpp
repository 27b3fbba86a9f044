#include "tests/support/OffscreenApplication.h"

namespace {

// The one application of the dialog tests, on a laptop's screen: the screenshots show the
// dialogs as a user of a small screen sees them.
[[maybe_unused]] testing::Environment* const Offscreen = testing::AddGlobalTestEnvironment(
    new OffscreenApplication("test_ui_dialogs", OffscreenApplication::Screen::Laptop));

} // namespace
