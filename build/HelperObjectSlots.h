#pragma once

class CQVHelperObjects;

// The narrative objects that every build's set-up makes at their place in the order: the
// citation stack, put into the build's locator for the page writers.
namespace HelperObjectSlots {

void Install(CQVHelperObjects& helpers);

} // namespace HelperObjectSlots
