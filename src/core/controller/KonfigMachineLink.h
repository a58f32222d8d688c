#pragma once
// What the configuration window does with the controller: the machine it
// shows pages for, the controller-memory fields of the machine page and the
// roof-panel page, and the commands sent after the window closed.
#include <string_view>

#include "config/KonfigPages.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "controller/ParameterMemory.h"

namespace tresmont {

// The attached controller as the window sees it (not present: no controller).
KonfigMachine MachineOf(Controller& controller);

// Where a memory field of the window lies in the controller's memory
// (feuStolik_Yf: the first of its two places); nullptr for other fields.
const MemoryParameter* MemoryParameterOfField(std::string_view fieldName);

// Reads the parameter memory and fills the four memory fields of the
// machine page. False when the read failed (the fields then show 0).
bool RefreshMemoryFields(TDlgkonfig& konfig, Controller& controller);

struct MemoryFieldWrite {
  enum class Status {
    Written,
    OutOfRange,  // refused before anything was sent; see min and max
    LinkFailed,  // the link reported it
    NotAMemoryField,
  };
  Status status = Status::NotAMemoryField;
  double min = 0, max = 0;  // the range the field's value must lie in
};

// A set button of the machine page (feuRozstawramion, feuKorektaSzerokosciSilownik,
// feuSrednicaKol, feuStolik_Yf) or of the roof-panel page (feuKorektaSzerokosci,
// whose own range 0 .. 100 applies and which is read back from the controller
// afterwards). value is the field's value as the operator typed it (not yet
// bounded); rounded, it is checked against the parameter's width in memory
// before anything is sent, and becomes the field's value once written.
MemoryFieldWrite WriteMemoryField(TDlgkonfig& konfig, Controller& controller, std::string_view fieldName,
                                  double value);

struct KonfigCommandsSent {
  bool wireOutput = false;
  bool units = false;
  bool acceleration = false;
  bool scales = false;  // step scales recomputed after a calibration change
};

// After the configuration window closed: the controller layer takes the
// settings it reads; an edited calibration correction recomputes the
// scales; a changed wire output goes to a present, idle controller; a
// changed rotation direction or rotary device with open projects sends the
// unit setting; an edited acceleration factor is sent.
KonfigCommandsSent SendKonfigChanges(TDlgkonfig& konfig, Controller& controller, bool projectsOpen);

}  // namespace tresmont
