#pragma once
// Controller program images for the virtual cutter: what a "*.rom" file
// holds for its firmware. The program words are the firmware's own; the
// virtual cutter reads its program's version from the first of them (low
// byte major, high byte minor), so an image made here reports its version
// once written and the controller restarted.
#include <string>

#include "controller/FirmwareImage.h"

namespace tresmont {

// The whole image file: the two version words, then the program words.
std::string VirtualFirmwareImage(ProgramVersion version);

}  // namespace tresmont
