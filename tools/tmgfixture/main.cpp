// tmgfixture: writes a TMG-style project folder from a text description, or a generated one.
//   tmgfixture DESCRIPTION OUTPUT-FOLDER
//   tmgfixture --people N [--seed S] [--name NAME] [--coordinates] OUTPUT-FOLDER
#include "platform/base/QVError.h"
#include "tools/tmgfixture/TMGFixture.h"

#include <cstdio>
#include <string>

// Returns 0 after printing the path that WriteProject answers, 2 for missing arguments and 1 for
// an exception, including the ones std::stoi throws for a bad number.
int main(int argc, char** argv) {
    try {
        TMGFixture::Project project;
        std::string description, output;
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            // Takes the argument after the current one and moves the loop's own index past it, so
            // it is not read again as a bare argument.
            auto value = [&]() -> std::string {
                if (i + 1 >= argc)
                    throw QVError(-1, arg + " needs a value");
                return argv[++i];
            };
            // A bare argument is the description only if none is set, no --people count came
            // before it and another argument follows. Otherwise it is the output folder, and the
            // last such argument wins.
            if (arg == "--people")
                project.GeneratePeople = std::stoi(value());
            else if (arg == "--seed")
                project.GenerateSeed = static_cast<uint32_t>(std::stoul(value()));
            else if (arg == "--name")
                project.Name = value();
            else if (arg == "--coordinates")
                project.GenerateCoordinates = true;
            else if (description.empty() && project.GeneratePeople == 0 && i + 1 < argc)
                description = arg;
            else
                output = arg;
        }
        if (output.empty() || (description.empty() && project.GeneratePeople <= 0)) {
            std::fprintf(stderr, "usage: tmgfixture DESCRIPTION OUTPUT-FOLDER\n"
                                 "       tmgfixture --people N [--seed S] [--name NAME] "
                                 "[--coordinates] OUTPUT-FOLDER\n");
            return 2;
        }
        // The project read here replaces the one filled from the options, so --seed, --name and
        // --coordinates count only for a generated project.
        if (!description.empty())
            project = TMGFixture::ReadDescription(description);
        std::string pjc = TMGFixture::WriteProject(project, output);
        std::printf("%s\n", pjc.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tmgfixture: %s\n", e.what());
        return 1;
    }
}
