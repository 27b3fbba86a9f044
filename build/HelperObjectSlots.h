#pragma once

class CQVHelperObjects;

// The narrative objects that every build's set-up makes at their place in the order: the
// people filter (loaded and its pages numbered) and the citation stack, both put into the
// build's locator for the page writers and the witness list.
namespace HelperObjectSlots {

void Install(CQVHelperObjects& helpers);

} // namespace HelperObjectSlots
