#pragma once
// What the program writer reads from the machine configuration and from the
// identified controller, copied in when a program is written so that the
// writer needs neither the configuration store nor the live link.
#include <cstdint>
#include <string>

#include "controller/MachineParams.h"

namespace tresmont {

class TDlgkonfig;
class Controller;

// Configuration values, millimetres and mm/min.
struct WriterSettings {
  int PowerOutput = 0;  // 0 straight wire, 1 shaped wire
  double PrzeSpeed = 1000;
  double szybkoscObrobki = 1000;
  double szybkoscNaProstych = 1000;
  double work_power = 3000;
  double skala = 100;  // per cent
  double Srednicamaterialu = 500;
  bool Heavy = false;
  bool Wstrzymaj = false;
  bool cbZostawObrotyWlaczone = false;
  bool cbSzybkoscNaProstych = false;
  double feuGranicznaDlugoscProstej = 50;
  // The rotary and turning programs: the holder's place and the tool's
  // offset (mm), the turns along the drawn axis and the heat-up wait (ms).
  double Xwrzeciona = 0, Ywrzeciona = 0;
  double Xstolika = 0, Ystolika = 0;
  double Xnarzedzia = 0, Ynarzedzia = 0;
  double il_obr_rys = 1;
  int32_t CzasRozgrzewania = 500;
};

WriterSettings WriterSettingsFrom(const TDlgkonfig& konfig);

// The identified machine.
struct WriterMachine {
  MachineParams params;
  std::string model;          // the product string (info1)
  bool hasTurntable = false;  // a turntable is configured or reported
  bool KeyFront = false;      // the manual panel's front-key switch (o5 wire output)
};

WriterMachine WriterMachineFrom(const Controller& controller, bool keyFront);

// Families the writer treats apart.
bool IsO5Family(std::string_view model);
bool IsQq45Family(std::string_view model);  // "QQ", "YG", or a product string starting with 'J'

}  // namespace tresmont
