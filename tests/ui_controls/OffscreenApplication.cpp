/*
 * Registers the application environment during static initialisation, before gtest runs the tests;
 * gtest owns the object.
 */
#include "tests/support/OffscreenApplication.h"

namespace {

[[maybe_unused]] testing::Environment* const Offscreen =
    testing::AddGlobalTestEnvironment(new OffscreenApplication("test_ui_controls"));

} // namespace
