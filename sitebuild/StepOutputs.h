#pragma once

#include <memory>

class CQVExhibitWriterBuild;
class CQVPersonPageLinks;
class IExhibitEntries;
class CQVPlaceIndexData;

// What a step of the build hands the steps after it. The step that makes a part sets it here;
// its readers were wired to this place once, when the build's helper objects were made, and
// find it empty until the step has run. Released with the project.
struct StepOutputs {
    // "Place index pages": the place index that place names in entries, sentences and page
    // scripts link into for the rest of the build.
    std::shared_ptr<CQVPlaceIndexData> PlaceIndex;
    // The person pages' links, made with them when the project opens: page scripts link people
    // through them in every step.
    CQVPersonPageLinks* PersonLinks = nullptr;
    // The exhibit writer, made with the person pages: page scripts link exhibit pages, their
    // back-links and image maps through it in every step.
    CQVExhibitWriterBuild* ExhibitWriter = nullptr;
    // The exhibits of people, events, sources, citations and places as page markup or person
    // entry elements, from the exhibit writer; empty until it is made.
    std::shared_ptr<IExhibitEntries> ExhibitEntries;
};
