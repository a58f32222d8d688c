/*
 * Shows a controller-layer error in the program's message window, with its text looked up by
 * section and key and the header as caption.
 */
#include "gui/controller/ControllerMessageBox.h"

#include "gui/app/Komunikat.h"

namespace tresmont {

void ControllerMessageBox::Error(std::string_view section, std::string_view key, std::string_view header) {
  PokazKomunikat(&texts_, programDir_, QString::fromStdString(texts_.dajTxt(section, key)), true,
                 QString::fromUtf8(header.data(), qsizetype(header.size())));
}

}  // namespace tresmont
