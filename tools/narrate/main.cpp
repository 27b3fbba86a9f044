// narrate: people's entries as a build of the site would write them: the events each tag
// group of the site chooses, in the group's form, and the entry's footnotes.
//   narrate SITE.sdf [--person N]... [--set "Section.Property=value"]... [--program FOLDER]
// Without --person, every person of the data set. --set changes a site setting for this run
// only (the site file is not written). The program folder defaults to the source tree's data.
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "tools/narrate/CQVNarrator.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#ifndef QV_PROGRAM_FOLDER
#define QV_PROGRAM_FOLDER "data"
#endif

namespace {

int Usage() {
    std::fprintf(stderr, "usage: narrate SITE.sdf [--person N]... "
                         "[--set \"Section.Property=value\"]... [--program FOLDER]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string sdf;
    std::string programFolder = QV_PROGRAM_FOLDER;
    std::vector<long> people;
    std::vector<std::pair<std::string, std::string>> settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--person" && i + 1 < argc) {
            people.push_back(std::atol(argv[++i]));
        } else if (arg == "--set" && i + 1 < argc) {
            const std::string setting = argv[++i];
            const std::size_t equals = setting.find('=');
            if (equals == std::string::npos)
                return Usage();
            settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        } else if (arg == "--program" && i + 1 < argc) {
            programFolder = argv[++i];
        } else if (sdf.empty() && !arg.starts_with("--")) {
            sdf = arg;
        } else {
            return Usage();
        }
    }
    if (sdf.empty())
        return Usage();
    try {
        CQVNarrator narrator(programFolder, std::cerr);
        if (!narrator.OpenSite(sdf)) {
            std::fprintf(stderr, "narrate: cannot open %s\n", sdf.c_str());
            return 1;
        }
        for (const auto& [name, value] : settings)
            narrator.Site().SetValue(name, value);
        if (!narrator.OpenProject())
            return 1;
        if (people.empty())
            for (long person = 1; person <= narrator.HighPerson(); ++person)
                people.push_back(person);
        for (long person : people)
            std::cout << narrator.PersonNarrative(static_cast<int32_t>(person));
        return 0;
    } catch (const QVError& error) {
        std::fprintf(stderr, "narrate: %s\n", error.Description().c_str());
        return 1;
    }
}
