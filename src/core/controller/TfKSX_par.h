#pragma once
// The service window of the controller's stored machine geometry, headless:
// one field per parameter with its own set button, filled from the values
// the program holds (no read on opening), refreshed from the controller
// after every set. A set is checked against the parameter's width in the
// memory before anything is sent.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controller/ParameterMemory.h"

namespace tresmont {

class Controller;

// One row of the window, in the window's order.
struct KsxField {
  const MemoryParameter* parameter;
  const char* label;      // l...
  const char* field;      // feu...
  const char* unitLabel;  // l...JM
  const char* button;     // btnUstaw...
  const char* caption;    // the label's fixed text
  bool inDisplayUnit;     // a length of the frame, shown in the display unit
};
std::span<const KsxField> KsxFields();

class TfKSX_par {
 public:
  static constexpr const char* kCaption = "Parametry KSX (eeprom)";

  // displayUnit: the configuration's display unit (0 mm, 1 inch, 2 foot).
  TfKSX_par(Controller& ctl, int32_t displayUnit);

  // The fields' values, in the order of KsxFields(), each in its unit.
  std::vector<double> values;
  // "[mm]", "[in]", "[ft]" for the frame's lengths; "[mm]" or "[°]" for the rest.
  std::string UnitLabel(const KsxField& f) const;

  // Fills every field from the program's copies of the parameters.
  void Fill();
  // The set button of field i with value in the field's unit: the value in
  // millimetres (or degrees), rounded to a whole number and checked, is
  // written; then the memory is read again (btnOdswiezClick).
  MemoryWriteResult Set(std::size_t i, double value);
  // Reads the memory and fills every field; false when the read failed.
  bool btnOdswiezClick();
  // The range the field's value must lie in, in the field's unit.
  MemoryRange FieldRange(std::size_t i) const;

 private:
  Controller& ctl_;
  int32_t unit_;
};

}  // namespace tresmont
