#pragma once

#include <cstdint>
#include <string>

class CSetLongSequence;

// What person entries, source pages, place information pages and custom person indexes need of
// the build's exhibit writer: the exhibits of one owner (a person, event, source, citation or
// place) as page markup, or written as "exhibit" elements into the person entry being built.
class IExhibitEntries {
public:
    // Owner kinds, as the exhibit loader numbers them.
    enum OwnerKind : int32_t {
        OwnerPerson = 1,
        OwnerEvent = 2,
        OwnerSource = 3,
        OwnerCitation = 4,
        OwnerRepository = 5,
        OwnerPlace = 6
    };

    virtual ~IExhibitEntries() = default;

    // The exhibits of one owner that the site shows there. forWitness: the owner is an event
    // of which the page's person is a witness. asXML: the exhibits go into the person entry as
    // "exhibit" elements and the result is "".
    virtual std::string Exhibits_GetForEntry(int32_t ownerKind, int32_t ownerNumber,
                                             bool forWitness, bool asXML) = 0;
    // The same for a given list of exhibit record numbers, in its order.
    virtual std::string Exhibits_Markup(int32_t ownerKind, const CSetLongSequence& exhibits,
                                        bool forWitness, bool asXML) = 0;
    // Whether an image written since the last call is a thumbnail that opens in the lightbox,
    // so that the page needs the lightbox script; the call clears it.
    virtual bool TakeLightbox() { return false; }
};

// TakeLightbox of a page's exhibit writer, which a page may lack.
inline bool TakeLightbox(IExhibitEntries* exhibits) {
    return exhibits && exhibits->TakeLightbox();
}
