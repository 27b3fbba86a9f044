#pragma once

#include "pages/PageWriterContext.h"

class CQVBuild;

// The page context that the page writers of the build share, made from its per-build objects
// and what the steps so far have handed on; its parts are absent before the helper objects
// exist.
PageWriterContext PageContextOf(CQVBuild& build);
