#include "sitebuild/ScriptErrorCounts.h"

#include "platform/base/WireReader.h"
#include "platform/base/WireWriter.h"
#include "sitebuild/CQVBuild.h"
#include "templating/CQVScriptHost.h"

ScriptErrorCounts ScriptErrorCounts::Of(CQVBuild& build) {
    return {build.ScriptErrorCount, build.PageScriptHost().ScriptErrorCount};
}

void ScriptErrorCounts::WriteSince(CQVBuild& build, const ScriptErrorCounts& before,
                                   WireWriter& out) {
    const ScriptErrorCounts now = Of(build);
    out.Int(now.Build - before.Build).Int(now.Host - before.Host);
}

void ScriptErrorCounts::AddFrom(CQVBuild& build, WireReader& in) {
    build.ScriptErrorCount += in.Int32();
    build.PageScriptHost().ScriptErrorCount += in.Int32();
}
