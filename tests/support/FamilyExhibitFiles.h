#pragma once

#include "tests/support/ScratchFolder.h"

#include <string>

// A 3 x 2 RGB picture.
inline const std::string TinyPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00"
    "\x00\x02\x08\x02\x00\x00\x00\x12\x16\xf1\x4d\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63"
    "\x68\x70\x50\x80\x20\x06\x38\x0b\x00\x36\xd4\x05\x41\x61\x50\x19\x34\x00\x00\x00\x00\x49"
    "\x45\x4e\x44\xae\x42\x60\x82",
    73);

// The files of the family project's exhibits on its drive C, here a scratch folder. Some names
// on disk differ in letter case from the paths the project records, as on a copied drive;
// record.jpg and farm.tif cannot be read as pictures, missing.jpg is not there.
inline void WriteFamilyExhibitFiles(const ScratchFolder& drive, const std::string& letter) {
    drive.Write("Family/Pictures/wedding.jpg", TinyPng);
    drive.Write("Family/Pictures/farm.tif", "TIFF-like bytes");
    drive.Write("Family/Pictures/LUND.png", TinyPng);
    drive.Write("Family/Pictures/maria.png", TinyPng);
    drive.Write("Family/Pictures/record.jpg", "not a picture");
    drive.Write("Family/Docs/letter.txt", letter);
    drive.Write("Family/Docs/will.pdf", "%PDF-1.4");
    drive.Write("Family/Sound/song.wav", "RIFF");
    drive.Write("Family/Video/reel.avi", "RIFF");
}
